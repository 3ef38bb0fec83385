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

extern int break_flag;
extern int have_input;
extern int old_have_input;
extern int trap_sprung_flag;
extern int exit_started;
extern int done_end_macro;
extern int seen_last_page_ejector;
extern int suppress_push;
extern int global_diverted_space;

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
