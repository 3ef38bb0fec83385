// Layout and state assertions of documents, checked against what the HTML
// driver sees.
#ifndef VEMTA_POST_JOVHTML_HTML_ASSERT_H
#define VEMTA_POST_JOVHTML_HTML_ASSERT_H

#include <string>

// One recorded position of an identifier.
struct assert_pos {
  assert_pos *next;
  std::string val;
  std::string id;
};

// An open expectation on the formatting state.
struct state_expectation {
  int flag = 0;
  std::string val;
  std::string file;
  std::string line;
};

class assert_state {
public:
  assert_state() = default;
  ~assert_state();
  assert_state(const assert_state &) = delete;
  assert_state &operator=(const assert_state &) = delete;

  void addx(const char *c, const char *i, const char *v, const char *f,
            const char *l);
  void addy(const char *c, const char *i, const char *v, const char *f,
            const char *l);
  void build(const char *c, const char *v, const char *f, const char *l);
  void check_br(int br);
  void check_ce(int ce);
  void check_fi(int fi);
  void check_sp(int sp);

private:
  state_expectation br;
  state_expectation ce;
  state_expectation fi;
  state_expectation sp;
  assert_pos *xhead = nullptr;
  assert_pos *yhead = nullptr;

  void add(assert_pos **h, const char *c, const char *i, const char *v,
           const char *f, const char *l);
  void set(const char *name, const char *v, const char *f, const char *l);
  void close(const char *name);
  void check_value(state_expectation &e, int value, const char *name);
};

// Reads the next field of an assertion: a new copy (the caller frees it
// with delete[]) or null when it is empty; *rest gets the text after it.
char *get_str(const char *s, const char **rest);
// The value of a position assertion: checked against pos when given,
// else pos itself.  A new copy the caller frees with delete[].
char *make_val(const char *s, int pos, const char *id, const char *f,
               const char *l);

#endif
