// The input stack: every byte the formatter interprets comes from the top
// input source; exhausted sources are popped, except at a boundary.
#ifndef KAZEL_INPUT_H
#define KAZEL_INPUT_H

#include <cstdio>

#include "file_reader.h"
#include "mainloop.h"
#include "symbol.h"

class node;
class statem;
struct arg_list;

class input_iterator {
public:
  int is_diversion = 0;
  statem *diversion_state = nullptr;

protected:
  const unsigned char *ptr = nullptr;
  const unsigned char *eptr = nullptr;

public:
  input_iterator *next = nullptr;

private:
  // Quote levels raised by codes read from this source and not yet
  // lowered; undone when the source leaves the stack.
  int quote_level = 0;
  friend class input_stack;

public:
  input_iterator() = default;
  explicit input_iterator(int is_div) : is_diversion(is_div) {}
  input_iterator(const input_iterator &) = delete;
  input_iterator &operator=(const input_iterator &) = delete;
  virtual ~input_iterator() = default;

  int get(node **np) { return ptr < eptr ? *ptr++ : fill(np); }
  bool window_empty() const { return ptr >= eptr; }
  int window_peek() const { return *ptr; }

  virtual int fill(node **np);
  virtual int peek();
  virtual int has_args() { return 0; }
  virtual int nargs() { return 0; }
  virtual input_iterator *get_arg(int) { return nullptr; }
  virtual arg_list *get_arg_list() { return nullptr; }
  virtual symbol get_macro_name() { return NULL_SYMBOL; }
  virtual int space_follows_arg(int) { return 0; }
  virtual int get_break_flag() { return 0; }
  virtual int get_location(int allow_macro, const char **filename, int *lineno);
  virtual void backtrace() {}
  virtual int set_location(const char *, int) { return 0; }
  virtual int next_file(FILE *, const char *) { return 0; }
  virtual void shift(int) {}
  virtual int is_boundary() { return 0; }
  virtual int is_file() { return 0; }
  virtual int is_macro() { return 0; }
  virtual void save_compatible_flag(int) {}
  virtual int get_compatible_flag() { return 0; }
};

class file_iterator : public input_iterator {
  FILE *fp;
  file_reader in;  // the bytes of fp
  int lineno;
  const char *filename;
  int popened;
  int newline_flag;
  enum { BUF_SIZE = 512 };
  unsigned char buf[BUF_SIZE];
  int read_valid_char();
  int checked_char(int c);
  bool take_line_ahead();

public:
  file_iterator(FILE *fp, const char *filename, int popened = 0);
  ~file_iterator() override;
  void close();
  int fill(node **) override;
  int peek() override;
  int get_location(int, const char **, int *) override;
  void backtrace() override;
  int set_location(const char *, int) override;
  int next_file(FILE *, const char *) override;
  int is_file() override { return 1; }
};

class input_stack {
  static input_iterator *top;
  static int level;
  static int div_level;
  static statem *diversion_state;
  static int finish_get(node **);
  static int finish_peek();
  static void pop_top();
  static int pop_to_boundaries(bool stop_after_macro);

public:
  static int limit;
  static int get(node **np)
  {
    int c = top->ptr < top->eptr ? *top->ptr++ : finish_get(np);
    if (c == '\n') {
      loop.old_have_input = loop.have_input;
      loop.have_input = 0;
    }
    return c;
  }
  static int peek();
  // The byte at the front of the top source's window, not taken; -1 when
  // the window is empty.  window_skip() takes it.
  static int window_peek() { return top->ptr < top->eptr ? *top->ptr : -1; }
  static void window_skip(int n = 1) { top->ptr += n; }
  // The bytes of the top source's window not yet taken: [*begin, *end).
  static void window(const unsigned char **begin, const unsigned char **end)
  {
    *begin = top->ptr;
    *end = top->eptr;
  }
  static void push(input_iterator *);
  static void add_boundary();
  static void add_return_boundary();
  static int is_return_boundary();
  static void remove_boundary();
  static input_iterator *get_arg(int i);
  static arg_list *get_arg_list();
  static symbol get_macro_name();
  static int space_follows_arg(int i);
  static int nargs();
  static void shift(int n);
  static int get_break_flag();
  static int get_location(int allow_macro, const char **filename, int *lineno);
  static int set_location(const char *filename, int lineno);
  static void backtrace();
  static void backtrace_all();
  static void next_file(FILE *fp, const char *name);
  static void end_file();
  static void clear();
  static void pop_macro();
  static int get_level() { return level; }
  static void increase_level()
  {
    ++level;
    ++top->quote_level;
  }
  static void decrease_level()
  {
    --level;
    --top->quote_level;
  }
  static int get_div_level() { return div_level; }
  static statem *get_diversion_state();

  static int get_compatible_flag();
  static void save_compatible_flag(int);
  static void check_end_diversion(input_iterator *t);
};

statem *get_diversion_state();

// Bounds how deeply the readers that the input can make call themselves
// (escapes read inside escape names and arguments, loops inside loops)
// nest on the C++ stack, whatever the input stack's limit is.
class reader_nesting {
  static int depth;
  [[noreturn]] static void too_deep();

public:
  enum { MAX_DEPTH = 3000 };
  reader_nesting()
  {
    if (++depth > MAX_DEPTH)
      too_deep();
  }
  ~reader_nesting() { --depth; }
  reader_nesting(const reader_nesting &) = delete;
  reader_nesting &operator=(const reader_nesting &) = delete;
};

// The escape character (ec, eo; 0 when escapes are off) and the one that
// ecs saved for ecr (defined in input.cpp).
extern int escape_char;
extern int saved_escape_char;

// Requests of the input stack.
void set_escape_char();
void escape_off();
void save_escape_char();
void restore_escape_char();
void backtrace_request();
void next_file();
void shift();

#endif
