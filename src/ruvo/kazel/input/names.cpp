// Readers of request-argument names and the descriptions of input codes
// used in messages.
#include "token.h"

#include <cstring>

#include "input.h"
#include "input_codes.h"
#include "kmessages.h"
#include "lib.h"
#include "startup.h"

// Reads names for request arguments from the global token and words the messages about input that
// cannot be part of one. Characters are gathered while the token has a character code, into a
// growing buffer or, in compatible mode, at most two of them. A missing name comes back as the
// null symbol, with a message where one is due.
void empty_name_warning(int required)
{
  if (tok.newline() || tok.eof()) {
    if (required)
      warning(WARN_MISSING, "missing name");
    return;
  }
  if (tok.right_brace() || tok.tab()) {
    // Copied before the loop moves the global token on, because the error names the first of the
    // skipped tokens.
    token first = tok;
    while (tok.space() || tok.right_brace() || tok.tab())
      tok.next();
    if (tok.newline() || tok.eof()) {
      if (required)
        warning(WARN_MISSING, "missing name");
    }
    else
      error("%1 is not allowed before an argument", first.description());
    return;
  }
  if (required)
    error("name expected (got %1)", tok.description());
  else
    error("name expected (got %1): treated as missing", tok.description());
}

void non_empty_name_warning()
{
  if (!tok.newline() && !tok.eof() && !tok.space() && !tok.tab()
      && !tok.right_brace() && !tok.left_brace())
    error("%1 is not allowed in a name", tok.description());
}

static symbol get_compatible_name(int required)
{
  tok.skip();
  char buf[3];
  buf[0] = static_cast<char>(tok.ch());
  if (buf[0] == '\0') {
    empty_name_warning(required);
    return NULL_SYMBOL;
  }
  tok.next();
  buf[1] = static_cast<char>(tok.ch());
  if (buf[1] == '\0')
    non_empty_name_warning();
  else {
    // The second character is used up by turning its token into a space, not by reading on: of
    // `abc' the name is `ab', and the next read gives `c'.
    tok.make_space();
  }
  buf[2] = '\0';
  return symbol(buf);
}

symbol get_name(int required)
{
  if (settings.compatible_flag)
    return get_compatible_name(required);
  return get_long_name(required);
}

symbol get_long_name(int required) { return do_get_long_name(required, 0); }

name_buffer::~name_buffer()
{
  if (buf != small)
    delete[] buf;
}

void name_buffer::add(char c)
{
  // Leaves room for c and for the terminator that get() writes: with size 8 a seventh character
  // still fits (6 + 2), and the eighth doubles the buffer.
  if (len + 2 > size) {
    char *p = new char[2 * size];
    memcpy(p, buf, size_t(len));
    if (buf != small)
      delete[] buf;
    buf = p;
    size *= 2;
  }
  buf[len++] = c;
}

symbol name_buffer::get()
{
  buf[len] = '\0';
  return symbol(buf);
}

symbol do_get_long_name(int required, char end)
{
  tok.skip();
  name_buffer name;
  bool stopped_at_end = false;
  for (unsigned char c; (c = tok.ch()) != 0; tok.next()) {
    name.add(static_cast<char>(c));
    // The end character becomes the last one of the name and stays the current token, as the break
    // comes before tok.next().
    if (end != 0 && c == static_cast<unsigned char>(end)) {
      stopped_at_end = true;
      break;
    }
  }
  if (name.length() == 0) {
    empty_name_warning(required);
    return NULL_SYMBOL;
  }
  if (!stopped_at_end)
    non_empty_name_warning();
  return name.get();
}

const char *asciify(int c)
{
  // The result stands only until the next call; an empty string means that the code has no written
  // form.
  static char buf[3];
  buf[0] = static_cast<char>(escape_char == 0 ? '\\' : escape_char);
  buf[1] = buf[2] = '\0';
  if (const simple_escape *e = simple_escape_of_code(c))
    buf[1] = static_cast<char>(e->ch);
  else if (invalid_input_char(c))
    buf[0] = '\0';
  else
    buf[0] = static_cast<char>(c);
  return buf;
}

const char *input_char_description(int c)
{
  switch (c) {
  case '\n':
    return "a newline character";
  case BACKSPACE_CODE:
    return "a backspace character";
  case LEADER_CODE:
    return "a leader character";
  case TAB_CODE:
    return "a tab character";
  case ' ':
    return "a space character";
  case '\0':
    return "a node";
  default:
    break;
  }
  // With a 4-byte int the number has 12 places, enough for the 11 characters of the longest
  // negative value.
  static char buf[sizeof "magic character code " + 3 * sizeof(int)];
  if (invalid_input_char(c)) {
    const char *form = asciify(c);
    if (*form != '\0') {
      buf[0] = '`';
      strcpy(buf + 1, form);
      strcat(buf, "'");
    }
    else {
      strcpy(buf, "magic character code ");
      strcat(buf, i_to_a(c));
    }
    return buf;
  }
  if (c >= 0x20 && c < 0x7f) {
    buf[0] = '`';
    buf[1] = static_cast<char>(c);
    buf[2] = '\'';
    buf[3] = '\0';
    return buf;
  }
  strcpy(buf, "character code ");
  strcat(buf, i_to_a(c));
  return buf;
}
