// Byte input and argument syntax of the intermediate output.

#include "input_args.h"

#include <algorithm>

#include "driver.h"
#include "input_buffer.h"

namespace {

StringBuf word_buf;
StringBuf extended_buf;

bool is_digit(Char c) { return c >= '0' && c <= '9'; }

// get_char, inlined in the argument readers of this file.
inline Char read_byte() { return current_input->get(); }

// Appends c to buf; a NUL byte would cut the text short and is dropped.
void append_checked(StringBuf &buf, Char c)
{
  if (c == 0)
    error("NUL character ignored");
  else
    buf.append(c);
}

// Values beyond INTARG_MAX stay at this one.
constexpr unsigned long long TOO_LARGE = INTARG_MAX + 1ULL;

// Adds the digits at s to *valuep, leaving s after them (at the latest at
// the block's limit, where a NUL stands).
inline void scan_digits(unsigned char *&s, unsigned long long *valuep)
{
  unsigned long long value = *valuep;  // at most TOO_LARGE
  unsigned char *start = s;
  for (unsigned d; (d = unsigned(*s - '0')) <= 9; s++)
    value = value * 10 + d;
  // Nine digits more cannot overflow; from ten on (leading zeros, or a
  // value too large) they are added again, the value kept at TOO_LARGE.
  if (s - start >= 10) {
    value = *valuep;
    for (unsigned char *p = start; p < s; p++)
      value = std::min(value * 10 + unsigned(*p - '0'), TOO_LARGE);
  }
  *valuep = std::min(value, TOO_LARGE);
}

// Reads the digits that follow the digit c just read, leaving the byte
// after them unread; the value, or -1 when it exceeds INTARG_MAX.
long long read_digits(Char c)
{
  unsigned long long value = unsigned(int(c) - '0');
  input_buffer *in = current_input;
  unsigned char *s = in->pos;
  for (;;) {
    scan_digits(s, &value);
    if (s != in->limit)
      break;
    // The digits go on in the next block.
    in->pos = s;
    if (!in->refill())
      break;
    s = in->pos;
  }
  in->pos = s;
  return value == TOO_LARGE ? -1 : (long long)value;
}

// Appends to buf the bytes of the word that begins with the byte just
// read, leaving the byte after it unread.
void read_word(StringBuf &buf)
{
  input_buffer *in = current_input;
  unsigned char *s = in->pos - 1;
  for (;;) {
    unsigned char *start = s;
    while (!ends_word(*s))
      s++;
    buf.append(reinterpret_cast<const char *>(start), size_t(s - start));
    if (*s != '\0')
      break;
    in->pos = s;
    if (s == in->limit) {
      if (!in->refill())
        break;
    } else {
      error("NUL character ignored");
      in->pos++;
    }
    s = in->pos;
  }
  in->pos = s;
}

}  // namespace

Char get_char() { return read_byte(); }

void unget_char(Char c)
{
  if (c != EOF)
    current_input->unget(c);
}

Char next_command_any()
{
  for (;;) {
    Char c = read_byte();
    if (c == '\n')
      current_lineno++;
    else if (c == '#')
      skip_line();
    else if (!is_space_or_tab(c))
      return c;
  }
}

Char next_arg_begin()
{
  Char c = read_byte();
  while (is_space_or_tab(c))
    c = read_byte();
  if (is_line_end(c))
    error("missing argument");
  return c;
}

Char get_char_arg_any()
{
  Char c = next_arg_begin();
  if (c == '\n')
    unget_char(c);
  return c;
}

IntArg get_integer_arg_any()
{
  Char c = next_arg_begin();
  bool negative = c == '-';
  if (negative)
    c = read_byte();
  if (!is_digit(c)) {
    error("integer argument expected");
    unget_char(c);
    return 0;
  }
  long long value = read_digits(c);
  if (value < 0) {
    error("integer argument too large");
    return 0;
  }
  return IntArg(negative ? -value : value);
}

ColorArg get_color_arg()
{
  IntArg n = get_integer_arg();
  if (n < 0 || ColorArg(n) > COLORARG_MAX) {
    error("color component argument out of range");
    return 0;
  }
  return ColorArg(n);
}

char *get_string_arg()
{
  word_buf.reset();
  Char c = next_arg_begin();
  if (is_line_end(c))
    unget_char(c);
  else
    read_word(word_buf);
  word_buf.append(0);
  return word_buf.get_string();
}

// A missing word, a NUL byte, or the end of the block: the word is read
// byte by byte and copied.
const char *get_word_arg_any(size_t *lenp)
{
  Char c = next_arg_begin();
  word_buf.reset();
  if (is_line_end(c))
    unget_char(c);
  else
    read_word(word_buf);
  *lenp = word_buf.length();
  return word_buf.get_string();
}

char *get_extended_arg()
{
  extended_buf.reset();
  Char c = read_byte();
  while (is_space_or_tab(c))
    c = read_byte();
  for (; c != EOF; c = read_byte()) {
    if (c != '\n') {
      append_checked(extended_buf, c);
      continue;
    }
    c = read_byte();
    if (c != '+') {
      // The line end is read again (and counted) with the next command,
      // so that what this one does is reported at its own line.
      if (c != EOF) {
        unget_char(c);
        unget_char('\n');
      }
      break;
    }
    current_lineno++;
    extended_buf.append('\n');
  }
  extended_buf.append(0);
  return extended_buf.get_string();
}

IntArray get_possibly_integer_args()
{
  IntArray args;
  Char c = read_byte();
  for (;;) {
    while (is_space_or_tab(c))
      c = read_byte();
    bool negative = false;
    if (c == '-') {
      Char next = read_byte();
      if (is_digit(next)) {
        negative = true;
        c = next;
      } else {
        unget_char(next);
      }
    }
    if (is_digit(c)) {
      long long value = read_digits(c);
      c = read_byte();
      if (value < 0) {
        error("invalid integer argument, set to 0");
        value = 0;
      }
      args.push_back(IntArg(negative ? -value : value));
      if (is_space_or_tab(c))
        continue;
    }
    if (c == '\n') {
      unget_char(c);
      return args;
    }
    if (c == EOF)
      return args;
    if (c == '#') {
      skip_to_end_of_line();
      return args;
    }
    if (!is_space_or_tab(c)) {
      error("integer argument expected");
      c = read_byte();
    }
  }
}

void skip_line()
{
  Char c;
  do
    c = read_byte();
  while (!is_line_end(c));
  if (c == '\n')
    current_lineno++;
}

void skip_to_end_of_line()
{
  Char c;
  do
    c = read_byte();
  while (!is_line_end(c));
  unget_char(c);
}

// The newline is left for next_command, which counts it.
bool skip_line_checked()
{
  Char c = read_byte();
  while (is_space_or_tab(c))
    c = read_byte();
  if (is_line_end(c)) {
    unget_char(c);
    return true;
  }
  skip_to_end_of_line();
  return c == '#';
}

void skip_line_warn()
{
  if (!skip_line_checked())
    warning("too many arguments on current line");
}
