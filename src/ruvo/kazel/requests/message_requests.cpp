// Messages to the terminal: tm, tm1, tmc and ab.
#include <stdio.h>

#include "div.h"
#include "file_request_handlers.h"
#include "token.h"

namespace {

// The message is written and flushed before tok.next() reads on, so it comes ahead of whatever
// that reading reports.
void do_terminal(int drop_quote, int newline)
{
  std::string text = read_rest_of_line(1, drop_quote);
  write_asciified(text, stderr);
  if (newline)
    putc('\n', stderr);
  fflush(stderr);
  tok.next();
}

}  // namespace

void terminal() { do_terminal(0, 1); }

void terminal1() { do_terminal(1, 1); }

// Leaves the terminal line open, so a following tm completes it.
void terminal_continue() { do_terminal(1, 0); }

// Ends with status 1 and, unlike do_terminal, does not advance the token.
void abort_request()
{
  std::string text = read_rest_of_line(0, 0);
  if (text.empty())
    fputs("User Abort.", stderr);
  else
    write_asciified(text, stderr);
  putc('\n', stderr);
  fflush(stderr);
  cleanup_and_exit(1);
}
