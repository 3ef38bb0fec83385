// Words and numbers of the lines of font and device description files.
#ifndef VEMTA_DESC_WORDS_H
#define VEMTA_DESC_WORDS_H

#include <limits.h>

#include "cset.h"
#include "int_range.h"

// The word separators: blank, tab, carriage return and newline.
constexpr bool is_word_separator(char c)
{
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

inline const char *skip_word_separators(const char *s)
{
  while (is_word_separator(*s))
    s++;
  return s;
}

inline char *skip_word_separators(char *s)
{
  return const_cast<char *>(skip_word_separators(static_cast<const char *>(s)));
}

// The bytes that end a word: a separator or the line's NUL.  A table, so
// that the scan of a word's bytes costs a load and a test each.
struct line_word_end_table {
  bool v[256] = {};
  constexpr line_word_end_table()
  {
    for (int c = 0; c < 256; c++)
      v[c] = c == '\0' || is_word_separator(char(c));
  }
};

inline constexpr line_word_end_table line_word_ends;

inline char *word_end(char *s)
{
  while (!line_word_ends.v[static_cast<unsigned char>(*s)])
    s++;
  return s;
}

// The next word at *p, NUL-terminated in place; *p moves past it.  Null
// when the line holds no further word, or when *p is null.  Inline: the
// readers split every line of every font with it.
inline char *next_word(char **p)
{
  if (!*p)
    return nullptr;
  char *s = skip_word_separators(*p);
  if (*s == '\0') {
    *p = s;
    return nullptr;
  }
  char *end = word_end(s);
  if (*end != '\0')
    *end++ = '\0';
  *p = end;
  return s;
}

// Splits a line into its first word and the rest: *arg gets the rest after
// the white space that ends the word, trimmed, or null when the line ends
// right after the word.  Null when the line holds no word.
char *split_command(char *line, char **arg);

// Reads a decimal int as the C conversion "%d" does (leading white space,
// an optional sign, digits), clamping values outside the range of int.
// Returns the position after the number, or null when there is none.
inline const char *scan_int(const char *s, int *n)
{
  while (csspace(static_cast<unsigned char>(*s)))
    s++;
  bool negative = *s == '-';
  if (*s == '-' || *s == '+')
    s++;
  if (!csdigit(static_cast<unsigned char>(*s)))
    return nullptr;
  long long value = 0;
  for (; csdigit(static_cast<unsigned char>(*s)); s++)
    if (value <= INT_MAX)
      value = value * 10 + (*s - '0');
  if (negative)
    value = -value;
  *n = clamp_to_int(value);
  return s;
}

#endif
