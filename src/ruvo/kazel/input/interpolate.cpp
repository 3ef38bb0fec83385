// The string escape and the argument escape.
#include <limits.h>
#include <stdio.h>

#include <string>

#include "definitions.h"
#include "input.h"
#include "input_codes.h"
#include "kmessages.h"
#include "macro_input.h"
#include "request.h"

namespace {

macro *string_or_macro(symbol nm)
{
  macro *m = lookup_request(nm)->to_macro();
  if (!m)
    error("you can only invoke a string or macro using \\*");
  return m;
}

enum join_style {
  JOIN_PLAIN,   // \$*: the arguments
  JOIN_QUOTED,  // \$@: each argument in quotes
  JOIN_AS_READ  // \$^: the arguments as they were written
};

// Appends the text of one argument; returns 0 when it met a node, which
// ends the joined text.
int append_arg_text(std::string &text, const macro &m, join_style style)
{
  string_iterator iter(m);
  for (;;) {
    int c = iter.get(nullptr);
    switch (c) {
    case EOF:
      return 1;
    case 0:
      return 0;
    case PUSH_VEMTA_MODE:
    case PUSH_COMP_MODE:
    case POP_VEMTACOMP_MODE:
      break;
    case DOUBLE_QUOTE:
      if (style == JOIN_AS_READ)
        text += '"';
      break;
    default:
      text += char(c);
    }
  }
}

// All arguments of the innermost macro call as one text.
std::string join_args(join_style style)
{
  std::string text;
  int i = 1;
  for (arg_list *al = input_stack::get_arg_list(); al; al = al->next, i++) {
    if (style != JOIN_AS_READ && i > 1)
      text += ' ';
    if (style == JOIN_QUOTED) {
      text += '"';
      text += char(BEGIN_QUOTE);
    }
    if (!append_arg_text(text, al->mac, style))
      break;
    if (style == JOIN_QUOTED) {
      text += char(END_QUOTE);
      text += '"';
    }
    if (style == JOIN_AS_READ && al->space_follows)
      text += ' ';
  }
  return text;
}

// The number of an argument name made of digits; INT_MAX when too large.
int arg_number(const char *s)
{
  int n = 0;
  for (; *s; s++) {
    if (*s < '0' || *s > '9')
      return -1;
    int digit = *s - '0';
    n = n > (INT_MAX - digit) / 10 ? INT_MAX : n * 10 + digit;
  }
  return n;
}

}  // namespace

void interpolate_string(symbol nm)
{
  macro *m = string_or_macro(nm);
  if (!m)
    return;
  if (m->is_string())
    input_stack::push(new string_iterator(*m, "string", nm));
  else
    input_stack::push(
      new macro_iterator(input_stack::get_macro_name(), *m, "string", 1));
}

void interpolate_string_with_args(symbol nm)
{
  macro *m = string_or_macro(nm);
  if (!m)
    return;
  auto *mi = new macro_iterator(nm, *m, "macro");
  decode_string_args(mi);
  input_stack::push(mi);
}

void interpolate_arg(symbol nm)
{
  const char *s = nm.contents();
  join_style style;
  if (s[0] == '*' && s[1] == '\0')
    style = JOIN_PLAIN;
  else if (s[0] == '@' && s[1] == '\0')
    style = JOIN_QUOTED;
  else if (s[0] == '^' && s[1] == '\0')
    style = JOIN_AS_READ;
  else {
    int i = arg_number(s);
    if (i < 0)
      copy_mode_error("bad argument name `%1'", s);
    else
      input_stack::push(input_stack::get_arg(i));
    return;
  }
  if (input_stack::nargs() == 0)
    return;
  std::string text = join_args(style);
  input_stack::push(make_temp_iterator(text.c_str()));
}
