// Copy mode: the character-level reader used while bodies, strings and
// arguments are collected. Interpolating escapes act at once; the others
// are stored as internal codes.
#include "token.h"

#include <cstdio>
#include <cstring>

#include "definitions.h"
#include "escapes.h"
#include "input.h"
#include "input_codes.h"
#include "kmessages.h"
#include "lib.h"
#include "macro_input.h"
#include "mainloop.h"
#include "startup.h"

// Delivers input characters with interpolating escapes already carried out, and reads the names of
// those escapes. get_copy loops until it has a character or code to return, going back to the
// input stack after each interpolation. Names are read through get_char_for_escape_name, which
// calls get_copy again, so a name may itself contain interpolations. have_string_arg links two
// steps: read_long_escape_name sets it when a space ends a name, and interpolate_string_escape
// must consume it before another string escape is handled.
int have_string_arg = 0;

namespace {

// A failed read gives a null symbol, or an empty one from read_two_char_escape_name; both have
// been reported already, so callers just skip the interpolation.
bool usable(symbol s) { return !s.is_null() && !s.is_empty(); }

// The code copy mode stores for the escape whose character is c; 0 when
// the sequence is stored as written.
int copy_mode_code(int c)
{
  switch (c) {
  case '.':
    return '.';
  case 'a':
    return LEADER_CODE;
  case 't':
    return TAB_CODE;
  default:
    const simple_escape *e = simple_escape_of_char(c);
    return e != nullptr ? e->code : 0;
  }
}

// Returns the newline, or EOF when the input ends first.
int skip_to_newline()
{
  int c;
  do
    c = input_stack::get(nullptr);
  while (c != '\n' && c != EOF);
  return c;
}

}  // namespace

void interpolate_string_escape(symbol nm)
{
  if (have_string_arg) {
    // Cleared before the call, so that string escapes met while the arguments are read do not see
    // a stale flag.
    have_string_arg = 0;
    interpolate_string_with_args(nm);
  }
  else
    interpolate_string(nm);
}

void interpolate_escape(int c)
{
  symbol s;
  int inc;
  switch (c) {
  case '$':
    s = read_escape_name(NO_ARGS);
    if (usable(s))
      interpolate_arg(s);
    break;
  case '*':
    s = read_escape_name(WITH_ARGS);
    if (usable(s))
      interpolate_string_escape(s);
    break;
  case 'g':
    s = read_escape_name(NO_ARGS);
    if (usable(s))
      interpolate_number_format(s);
    break;
  case 'n':
    s = read_increment_and_escape_name(&inc);
    if (usable(s))
      interpolate_number_reg(s, inc);
    break;
  case 'V':
    s = read_escape_name(NO_ARGS);
    if (usable(s))
      interpolate_environment_variable(s);
    break;
  }
}

int get_copy(node **nd, int defining, int handle_escape_E)
{
  // Lives for the whole call, since names within names make this function recursive.
  reader_nesting guard;
  for (;;) {
    int c = input_stack::get(nd);
    switch (c) {
    case PUSH_VEMTA_MODE:
      // The current flag is saved on the input stack, where POP_VEMTACOMP_MODE finds it again.
      input_stack::save_compatible_flag(settings.compatible_flag);
      settings.compatible_flag = 0;
      continue;
    case PUSH_COMP_MODE:
      input_stack::save_compatible_flag(settings.compatible_flag);
      settings.compatible_flag = 1;
      continue;
    case POP_VEMTACOMP_MODE:
      settings.compatible_flag = input_stack::get_compatible_flag();
      continue;
    case BEGIN_QUOTE:
      // read_long_escape_name compares this level to tell its own closing bracket from one inside
      // quoted text.
      input_stack::increase_level();
      continue;
    case END_QUOTE:
      input_stack::decrease_level();
      continue;
    case DOUBLE_QUOTE:
      continue;
    default:
      break;
    }
    // The substituted character goes on to the tests below and so can start an escape.
    if (c == ESCAPE_E && handle_escape_E)
      c = escape_char;
    if (c == ESCAPE_NEWLINE) {
      // A body being defined keeps the escaped newline as a code; otherwise it vanishes and the
      // lines are joined.
      if (defining)
        return c;
      continue;
    }
    if (c != escape_char || escape_char <= 0)
      return c;
    // The next character is only peeked at, so it remains in the input if the escape turns out to
    // be stored as written.
    int next = input_stack::peek();
    // For the escape-name readers \E is the escape character itself.
    while (next == 'E' && handle_escape_E) {
      input_stack::get(nullptr);
      next = input_stack::peek();
    }
    switch (next) {
    case '\n':
      input_stack::get(nullptr);
      if (defining)
        return ESCAPE_NEWLINE;
      continue;
    case '"':
      // The newline is returned and the line still ends; after the # form it is swallowed and
      // reading goes on with the next line.
      return skip_to_newline();
    case '#':
      skip_to_newline();
      continue;
    case '$':
    case '*':
    case 'g':
    case 'n':
    case 'V':
      input_stack::get(nullptr);
      interpolate_escape(next);
      continue;
    default:
      break;
    }
    // A doubled escape character becomes a single one that is not interpreted now, which delays
    // the escape until the stored text is read again.
    if (next == escape_char) {
      input_stack::get(nullptr);
      return escape_char;
    }
    if (next == EOF || next == 0)
      return escape_char;
    int code = copy_mode_code(next);
    // Without a code the escape character is returned alone, and the following call delivers the
    // character after it.
    if (code == 0)
      return escape_char;
    input_stack::get(nullptr);
    return code;
  }
}

// Returns 0 for a character that cannot be in a name, after reporting it.
int get_char_for_escape_name(int allow_space)
{
  int c = get_copy(nullptr, 0, 1);
  switch (c) {
  case EOF:
    copy_mode_error("end of input in escape name");
    return 0;
  case '\n':
    // The newline is put back so that the line still ends for whoever reads on after the failed
    // name.
    input_stack::push(make_temp_iterator("\n"));
    // fall through
  case LEADER_CODE:
  case BACKSPACE_CODE:
  case TAB_CODE:
    copy_mode_error("%1 is not allowed in an escape name",
                    input_char_description(c));
    return 0;
  case ' ':
    if (allow_space)
      return c;
    copy_mode_error("%1 is not allowed in an escape name",
                    input_char_description(c));
    return 0;
  default:
    if (invalid_input_char(c)) {
      copy_mode_error("%1 is not allowed in an escape name",
                      input_char_description(c));
      return 0;
    }
    return c;
  }
}

// If either character is bad the result is an empty symbol: a failure on the second also wipes the
// first.
symbol read_two_char_escape_name()
{
  char buf[3];
  buf[0] = static_cast<char>(get_char_for_escape_name());
  if (buf[0] != '\0') {
    buf[1] = static_cast<char>(get_char_for_escape_name());
    if (buf[1] == '\0')
      buf[0] = '\0';
    else
      buf[2] = '\0';
  }
  return symbol(buf);
}

symbol read_long_escape_name(read_mode mode)
{
  int start_level = input_stack::get_level();
  name_buffer name;
  for (;;) {
    // A space is accepted only with WITH_ARGS and after the first character. For "[ab cd]" the
    // name is ab, and "cd]" stays unread for interpolate_string_with_args.
    int c = get_char_for_escape_name(mode == WITH_ARGS && name.length() > 0);
    if (c == 0)
      return NULL_SYMBOL;
    if (c == ' ') {
      have_string_arg = 1;
      break;
    }
    // A bracket read at another input level, as inside a quoted argument, becomes part of the
    // name.
    if (c == ']' && input_stack::get_level() == start_level)
      break;
    name.add(static_cast<char>(c));
  }
  if (name.length() == 0 && mode != ALLOW_EMPTY)
    copy_mode_error("empty escape name");
  return name.get();
}

// Takes the forms x, (xy and [xyz]. In compatible mode the bracket is itself a one-character name.
symbol read_escape_name(read_mode mode)
{
  int c = get_char_for_escape_name();
  if (c == 0)
    return NULL_SYMBOL;
  if (c == '(')
    return read_two_char_escape_name();
  if (c == '[' && !settings.compatible_flag)
    return read_long_escape_name(mode);
  char buf[2] = {static_cast<char>(c), '\0'};
  return symbol(buf);
}

// Sets *incp on every path: "+x" gives 1 and the name x, "-(xy" gives -1 and xy, and an unsigned
// name gives 0.
symbol read_increment_and_escape_name(int *incp)
{
  int c = get_char_for_escape_name();
  switch (c) {
  case 0:
    *incp = 0;
    return NULL_SYMBOL;
  case '(':
    *incp = 0;
    return read_two_char_escape_name();
  case '+':
    *incp = 1;
    return read_escape_name();
  case '-':
    *incp = -1;
    return read_escape_name();
  case '[':
    if (!settings.compatible_flag) {
      *incp = 0;
      return read_long_escape_name();
    }
    break;
  default:
    break;
  }
  *incp = 0;
  char buf[2] = {static_cast<char>(c), '\0'};
  return symbol(buf);
}
