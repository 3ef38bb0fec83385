// Number registers.
#ifndef KAZEL_REG_H
#define KAZEL_REG_H

#include "request.h"
#include "units.h"

class reg : public object {
public:
  virtual const char *get_string() = 0;
  virtual int get_value(units *v);  // 0 when there is no numeric value
  virtual void increment();
  virtual void decrement();
  virtual void set_increment(units n);
  virtual void alter_format(char f, int w = 0);
  virtual const char *get_format();
  virtual void set_value(units n);
};

// A register with a format and an auto-increment.
class general_reg : public reg {
  char format = '1';  // '1', 'i', 'I', 'a' or 'A'
  int width = 0;      // minimum digits of the decimal format
  int inc = 0;

public:
  const char *get_string() override;
  void increment() override;
  void decrement() override;
  void set_increment(units n) override;
  void alter_format(char f, int w = 0) override;
  const char *get_format() override;
  int get_value(units *v) override = 0;
  void set_value(units n) override = 0;
};

// The ordinary register that documents create.
class number_reg : public general_reg {
  units value = 0;

public:
  int get_value(units *v) override;
  void set_value(units n) override;
};

// Shows and sets a variable of the formatter.
class variable_reg : public general_reg {
  units *ptr;

public:
  explicit variable_reg(units *p) : ptr(p) {}
  int get_value(units *v) override;
  void set_value(units n) override;
};

class constant_reg : public reg {
  const char *s;

public:
  explicit constant_reg(const char *text) : s(text) {}
  const char *get_string() override { return s; }
};

// An int variable shown read-only.
class constant_int_reg : public reg {
  int *p;

public:
  explicit constant_int_reg(int *q) : p(q) {}
  const char *get_string() override;
};

// A read-only register whose text a function of the formatter's state
// gives each time it is read: a number, or a text.
class computed_reg : public reg {
public:
  typedef int (*number_getter)();
  typedef const char *(*text_getter)();
  explicit computed_reg(number_getter f) : number(f) {}
  explicit computed_reg(text_getter f) : text(f) {}
  const char *get_string() override;

private:
  number_getter number = nullptr;
  text_getter text = nullptr;
};

// A read-only register of a distance in basic units (or a count), which
// expressions also read as a number.
class computed_units_reg : public reg {
public:
  typedef units (*getter)();
  explicit computed_units_reg(getter f) : func(f) {}
  int get_value(units *v) override;
  const char *get_string() override;

private:
  getter func;
};

// The input line number (.c reads it, c. also sets it).
class writable_lineno_reg : public general_reg {
public:
  int get_value(units *v) override;
  void set_value(units n) override;
};

// Registers of the input state (reg_input.cpp).
int current_file_line();          // the line of the innermost file, or 0
const char *current_file_name();  // its name, or null

// The register name space (defined in reg.cpp).
extern object_dictionary &number_reg_dictionary;

// Value and format texts, in static buffers overwritten by the next call.
const char *number_value_to_ascii(int value, char format, int width);
const char *number_format_to_ascii(char format, int width);

// The register of that name; an undefined one is warned about and
// created with the value 0.
reg *lookup_number_reg(symbol name);
// The register of that name, created silently with the value 0 when
// there is none.
reg *find_or_create_number_reg(symbol name);
// Sets the register, creating it when needed.
void set_number_reg(symbol name, units n);
// Shorthand for set_number_reg(symbol(name), n).
void set_number_reg(const char *name, units n);

void init_reg_requests();

#endif
