// The interpreter loop, trap springing, pushed-back input, conditionals
// and the end of the run.
#ifndef KAZEL_MAINLOOP_H
#define KAZEL_MAINLOOP_H

#include "symbol.h"

class token;

class int_stack {
  struct int_stack_element {
    int n;
    int_stack_element *next;
  };
  int_stack_element *top = nullptr;

public:
  int_stack() = default;
  ~int_stack();
  int_stack(const int_stack &) = delete;
  int_stack &operator=(const int_stack &) = delete;
  void push(int n);
  int pop();
  int is_empty() const { return top == nullptr; }
};

// Where the interpreter loop stands, for the requests and the layout that
// act on it.
struct main_loop_state {
  // The current request was called with the control character, not the
  // no-break control character: it may break the line.
  int break_flag = 0;
  // The current input line has given the environment material; a line
  // that gives none (a control line, an escaped newline) keeps it 0.
  int have_input = 0;
  // have_input of the previous input line (a blank line after one that
  // had input is a break).
  int old_have_input = 0;
  // A trap was sprung while the current line was output.
  int trap_sprung_flag = 0;
  // The end of the run has begun: the end macro and the last pages.
  int exit_started = 0;
  // The end macro has been run.
  int done_end_macro = 0;
  // The last page ejection was pushed or read.
  int seen_last_page_ejector = 0;
  // Nodes made now get no formatting-state snapshot (text of a comparison
  // formatted into scratch environments).
  int suppress_push = 0;
  // A diverted vertical space is being read back: the break it causes
  // does not count as an input break.
  int global_diverted_space = 0;
};

extern main_loop_state loop;  // defined in mainloop.cpp

// The macros of em and blm, or null (defined in mainloop.cpp).
extern symbol end_macro_name;
extern symbol blank_line_macro_name;

void process_input_stack();
[[noreturn]] void exit_kazel();
void spring_trap(symbol name);
void postpone_traps();
int unpostpone_traps();
void push_token(const token &t);
void push_page_ejector();
int possibly_handle_first_page_transition();
void handle_first_page_transition();
void handle_initial_request(unsigned char code);
void handle_initial_title();
void trapping_blank_line();
int transparent_translate(int c);
int get_file_line(const char **file, int *line);
int do_if_request();
void init_control_requests();

#endif
