// Syntax of Unicode glyph names: "u" and '_'-joined upper-case code points.
#include "unicode.h"

namespace {

int hex_digit_value(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Checks one code point starting at p; returns the position after it, or
// null when it is not valid.
const char *check_code_point(const char *p)
{
  const char *start = p;
  long value = 0;
  for (int d; (d = hex_digit_value(*p)) >= 0; p++) {
    value = value * 16 + d;
    if (value > 0x10FFFF)
      return nullptr;
  }
  long digits = p - start;
  if (digits == 0 || (value >= 0xD800 && value <= 0xDFFF))
    return nullptr;
  if (value < 0x10000 ? digits != 4 : *start == '0')
    return nullptr;
  return p;
}

} // namespace

const char *check_unicode_name(const char *name)
{
  if (*name != 'u')
    return nullptr;
  const char *digits = name + 1;
  for (const char *p = digits;;) {
    p = check_code_point(p);
    if (!p)
      return nullptr;
    if (*p == '\0')
      return digits;
    if (*p != '_')
      return nullptr;
    p++;
  }
}
