// The rd request: text read from standard input.
#include <stdio.h>
#include <unistd.h>

#include "definition_handlers.h"
#include "input.h"
#include "kmessages.h"
#include "lib.h"
#include "macro_input.h"
#include "node.h"
#include "token.h"

namespace {

// Reads the prompt word and the arguments after it; returns 1 when there
// was a prompt.
int read_prompt(macro_iterator *mi, int echo)
{
  node *n = nullptr;
  int c;
  do
    c = get_copy(&n);
  while (c == ' ');
  int had_prompt = 0;
  while (c != EOF && c != '\n' && c != ' ') {
    had_prompt = 1;
    if (c == 0)
      delete n;
    else if (echo && !invalid_input_char(c))
      putc(c, stderr);
    n = nullptr;
    c = get_copy(&n);
  }
  if (c == ' ') {
    tok.make_space();
    decode_args(mi);
  }
  return had_prompt;
}

// Standard input up to its end or an empty line.
macro read_text()
{
  macro mac;
  int after_newline = 0;
  int c;
  while ((c = getchar()) != EOF) {
    if (invalid_input_char(c)) {
      warning(WARN_INPUT, "invalid input character code %1", c);
      continue;
    }
    if (c == '\n') {
      if (after_newline)
        break;
      after_newline = 1;
    }
    else
      after_newline = 0;
    mac.append((unsigned char)c);
  }
  return mac;
}

}  // namespace

void read_request()
{
  auto *mi = new macro_iterator;
  int terminal = isatty(fileno(stdin));
  int had_prompt = 0;
  if (!tok.newline() && !tok.eof())
    had_prompt = read_prompt(mi, terminal);
  if (terminal) {
    putc(had_prompt ? ':' : '\a', stderr);
    fflush(stderr);
  }
  input_stack::push(mi);
  macro mac = read_text();
  if (terminal)
    clearerr(stdin);
  input_stack::push(new string_iterator(mac));
  tok.next();
}
