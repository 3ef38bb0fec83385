// Reading macro bodies back as input, macro calls and their arguments.
#ifndef KAZEL_MACRO_INPUT_H
#define KAZEL_MACRO_INPUT_H

#include "input.h"
#include "request.h"

// Lets macros and strings be read back as input. One class walks a macro's stored contents, and
// one derived from it adds a chain of arguments that can be fetched by number or shifted. The base
// also keeps a compatible-mode flag on behalf of the token reader. The free functions make such
// input from a C string, read a call's arguments into it and start a macro by name.
class string_iterator : public input_iterator {
  macro mac;
  const char *how_invoked;
  int newline_flag = 0;
  int lineno = 1;
  char_block *bp = nullptr;
  int count;
  node *nd = nullptr;
  int saved_compatible_flag = 0;
  int with_break;
  int body_line_number() const;

protected:
  symbol nm;
  string_iterator();

public:
  string_iterator(const macro &m, const char *how_invoked = nullptr,
                  symbol nm = NULL_SYMBOL);
  int fill(node **) override;
  int peek() override;
  int get_location(int, const char **, int *) override;
  void backtrace() override;
  int get_break_flag() override { return with_break; }
  void save_compatible_flag(int f) override { saved_compatible_flag = f; }
  int get_compatible_flag() override { return saved_compatible_flag; }
};

struct arg_list {
  macro mac;
  int space_follows;
  arg_list *next = nullptr;
  arg_list(const macro &m, int s) : mac(m), space_follows(s) {}
  // Takes a pointer, so it is explicit: a bare chain pointer never turns into a copied chain by
  // accident.
  explicit arg_list(const arg_list *al);  // deep copy of the chain
};

class macro_iterator : public string_iterator {
  arg_list *args = nullptr;
  int argc = 0;
  // Separate from the private member of the same name in the base class; get_break_flag() here
  // returns this one.
  int with_break;

public:
  macro_iterator(symbol nm, macro &m, const char *how_invoked = "macro",
                 int init_args = 0);
  macro_iterator();
  ~macro_iterator() override;
  void add_arg(const macro &m, int space_follows);
  int has_args() override { return 1; }
  int nargs() override { return argc; }
  input_iterator *get_arg(int i) override;
  arg_list *get_arg_list() override { return args; }
  symbol get_macro_name() override { return nm; }
  int space_follows_arg(int i) override;
  int get_break_flag() override { return with_break; }
  void shift(int n) override;
  int is_macro() override { return 1; }
};

input_iterator *make_temp_iterator(const char *s);
void decode_args(macro_iterator *mi);
void decode_string_args(macro_iterator *mi);
void interpolate_macro(symbol nm, int no_next = 0);
int operator==(const macro &a, const macro &b);

#endif
