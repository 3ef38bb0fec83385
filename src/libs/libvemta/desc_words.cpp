// Words and numbers of the lines of font and device description files.
#include <limits.h>
#include <string.h>

#include "cset.h"
#include "desc_words.h"
#include "int_range.h"
#include "textfile.h"

// The word separators: blank, tab, carriage return and newline.
static inline bool is_separator(char c)
{
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

static inline char *skip_separators(char *s)
{
  while (is_separator(*s))
    s++;
  return s;
}

static inline char *word_end(char *s)
{
  while (*s != '\0' && !is_separator(*s))
    s++;
  return s;
}

char *next_word(char **p)
{
  if (!*p)
    return nullptr;
  char *s = skip_separators(*p);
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

char *split_command(char *line, char **arg)
{
  char *word = skip_separators(line);
  if (*word == '\0') {
    *arg = nullptr;
    return nullptr;
  }
  char *end = word_end(word);
  if (*end == '\0' || *end == '\n') {
    *end = '\0';
    *arg = nullptr;
  }
  else {
    *end = '\0';
    *arg = trim_arg(end + 1);
  }
  return word;
}

const char *scan_int(const char *s, int *n)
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
