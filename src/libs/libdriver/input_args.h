// The intermediate output reader's byte input and argument readers.
#ifndef VEMTA_LIBDRIVER_INPUT_ARGS_H
#define VEMTA_LIBDRIVER_INPUT_ARGS_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <bit>

#include <vector>

#include "error.h"
#include "input_buffer.h"

typedef int IntArg;
typedef unsigned int ColorArg;

constexpr IntArg INTARG_MAX = 2147483647;
constexpr ColorArg COLORARG_MAX = 65536;

// One input character: a byte value, or EOF at the end of the input.
class Char {
public:
  constexpr Char() : data(0) {}
  constexpr Char(int c) : data(c) {}
  constexpr operator int() const { return data; }

private:
  int data;
};

typedef std::vector<IntArg> IntArray;

// A reused buffer of the bytes of one word or extended argument; what it
// hands out stays valid until the next argument is read.
class StringBuf {
public:
  StringBuf() : data(128) {}
  void append(Char c)
  {
    if (len == data.size())
      data.resize(2 * len);
    data[len++] = char(int(c));
  }
  void append(const char *s, size_t n)
  {
    if (len + n > data.size())
      data.resize(2 * (len + n));
    for (size_t i = 0; i < n; i++)
      data[len + i] = s[i];
    len += n;
  }
  void reset() { len = 0; }
  bool is_empty() const { return len == 0; }
  size_t length() const { return len; }
  char *get_string() { return data.data(); }

private:
  std::vector<char> data;  // the bytes, then room
  size_t len = 0;          // bytes in use
};

Char get_char();
void unget_char(Char c);
inline bool is_space_or_tab(Char c) { return c == ' ' || c == '\t'; }
inline bool is_line_end(Char c) { return c == '\n' || c == EOF; }

// next_command beyond its short way.
Char next_command_any();
// The next command's letter after blanks, line ends and comment lines;
// inline for a command that follows at once or at the start of the next
// line.
inline Char next_command()
{
  const unsigned char *s = current_input->pos;
  bool line_end = s[0] == '\n';
  unsigned char c = s[line_end];
  if (c > ' ' && c != '#') {
    current_lineno += line_end;
    current_input->pos += line_end + 1;
    return c;
  }
  return next_command_any();
}
Char next_arg_begin();
// get_char_arg beyond its short way.
Char get_char_arg_any();
// An argument character for "c", the two-digit form, a drawing code or a
// colour scheme: the line end after "missing argument" is put back.
// Inline for a byte that is not a blank, a line end or a NUL.
inline Char get_char_arg()
{
  unsigned char c = *current_input->pos;
  if (c <= ' ')
    return get_char_arg_any();
  current_input->pos++;
  return c;
}
// The value of the decimal digits that begin the eight bytes at s, and
// their count; a count of 0 or 8 leaves *valuep unset.  The eight bytes
// are taken at once as one word (on a little-endian machine; byte by byte
// elsewhere).
inline int scan_short_decimal(const unsigned char *s, unsigned *valuep)
{
  if constexpr (std::endian::native != std::endian::little) {
    int n = 0;
    unsigned value = 0;
    for (unsigned d; n < 8 && (d = unsigned(s[n] - '0')) <= 9; n++)
      value = value * 10 + d;
    if (n > 0 && n < 8)
      *valuep = value;
    return n;
  }
  constexpr uint64_t ONES = 0x0101010101010101;
  uint64_t v;
  memcpy(&v, s, 8);
  // A nonzero byte for each byte up to the first that is not a digit (a
  // carry from a byte beyond it can only reach bytes after it).
  uint64_t not_digit = ((v & 0xf0 * ONES) ^ 0x30 * ONES)
                       | (((v + 0x06 * ONES) & 0xf0 * ONES) ^ 0x30 * ONES);
  if (not_digit == 0)
    return 8;
  int n = std::countr_zero(not_digit) / 8;
  if (n == 0)
    return 0;
  // The digits' values moved to the top, as eight digits with leading
  // zeros, added in pairs, fours and eights.
  uint64_t d = (v - 0x30 * ONES) << (8 * (8 - n));
  d = d * 10 + (d >> 8);
  d = ((d & 0x000000ff000000ff) * (100 + (1000000ULL << 32))
       + ((d >> 16) & 0x000000ff000000ff) * (1 + (10000ULL << 32)))
      >> 32;
  *valuep = unsigned(d);
  return n;
}

// get_integer_arg beyond its short way.
IntArg get_integer_arg_any();
// Inline for an argument of at most seven digits ended in the block.
inline IntArg get_integer_arg()
{
  const unsigned char *s = current_input->pos;
  while (*s == ' ' || *s == '\t')
    s++;
  bool negative = *s == '-';
  s += negative;
  unsigned value;
  int n = scan_short_decimal(s, &value);
  if (n == 0 || n == 8 || s + n == current_input->limit)
    return get_integer_arg_any();
  current_input->pos = const_cast<unsigned char *>(s + n);
  return negative ? -IntArg(value) : IntArg(value);
}
ColorArg get_color_arg();
// Both return a text in a buffer that the next call reuses.
char *get_string_arg();
char *get_extended_arg();
// The bytes that end a word: blanks, the line end, and NUL (the
// buffer's end, or a NUL byte of the input, which is dropped).
inline bool ends_word(unsigned char c)
{
  return c <= ' ' && (c == ' ' || c == '\t' || c == '\n' || c == '\0');
}
// get_word_arg beyond its short way.
const char *get_word_arg_any(size_t *lenp);
// The word of a text command: *lenp bytes, without a NUL after them, in
// the input buffer itself when they lie whole in it (inline); valid until
// the input is read again.
inline const char *get_word_arg(size_t *lenp)
{
  unsigned char *start = current_input->pos;
  while (*start == ' ' || *start == '\t')
    start++;
  unsigned char *s = start;
  while (!ends_word(*s))
    s++;
  if (s == start || *s == '\0')
    return get_word_arg_any(lenp);
  current_input->pos = s;
  *lenp = size_t(s - start);
  return reinterpret_cast<const char *>(start);
}
IntArray get_possibly_integer_args();

void skip_line();
void skip_to_end_of_line();
bool skip_line_checked();
void skip_line_warn();
inline void skip_line_D() { skip_line_warn(); }
inline void skip_line_x() { skip_line_warn(); }

#endif
