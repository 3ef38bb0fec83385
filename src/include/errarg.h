// One typed argument of a message, and the placeholder expansion.
#ifndef VEMTA_ERRARG_H
#define VEMTA_ERRARG_H

class errarg {
public:
  errarg();
  errarg(const char* s);
  errarg(char c);
  errarg(unsigned char c);
  errarg(int n);
  errarg(unsigned n);
  errarg(double d);
  bool empty() const;
  void print() const;

private:
  enum kind { EMPTY, STRING, CHAR, INTEGER, UNSIGNED_INTEGER, DOUBLE };
  kind type;
  union {
    const char* s;
    char c;
    int n;
    unsigned u;
    double d;
  };
};

extern const errarg empty_errarg;  // an absent argument

// Writes `format' to stderr with %1, %2, %3 replaced by the arguments and
// %% by a single %.  Does not flush.
void errprint(const char* format, const errarg& arg1 = empty_errarg,
              const errarg& arg2 = empty_errarg,
              const errarg& arg3 = empty_errarg);

#endif
