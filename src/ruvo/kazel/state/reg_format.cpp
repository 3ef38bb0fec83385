// Register values as text: decimal, roman numerals and letters.
#include <stdio.h>

#include "kmessages.h"
#include "lib.h"
#include "reg.h"

namespace {

char value_buf[128];

// Appends the roman numeral digit `d' written with the letters for one,
// five and ten of its position.
char *roman_digit(char *p, int d, char one, char five, char ten)
{
  if (d == 9) {
    *p++ = one;
    *p++ = ten;
    return p;
  }
  if (d == 4) {
    *p++ = one;
    *p++ = five;
    return p;
  }
  if (d >= 5) {
    *p++ = five;
    d -= 5;
  }
  while (d-- > 0)
    *p++ = one;
  return p;
}

const char *roman_to_ascii(int value, const char *letters)
{
  if (value >= 40000 || value <= -40000) {
    error("magnitude of `%1' too big for i or I format", value);
    return i_to_a(value);
  }
  if (value == 0)
    return "0";
  char *p = value_buf;
  if (value < 0) {
    *p++ = '-';
    value = -value;
  }
  // letters: z w m d c l x v i (10000 down to 1)
  for (; value >= 10000; value -= 10000)
    *p++ = letters[0];
  p = roman_digit(p, value / 1000, letters[2], letters[1], letters[0]);
  p = roman_digit(p, value / 100 % 10, letters[4], letters[3], letters[2]);
  p = roman_digit(p, value / 10 % 10, letters[6], letters[5], letters[4]);
  p = roman_digit(p, value % 10, letters[8], letters[7], letters[6]);
  *p = '\0';
  return value_buf;
}

// Bijective base 26: 1 is a, 26 is z, 27 is aa.
const char *alpha_to_ascii(int value, char a)
{
  if (value == 0)
    return "0";
  char digits[16];
  int nd = 0;
  unsigned n = value < 0 ? 0u - unsigned(value) : unsigned(value);
  while (n > 0) {
    unsigned d = n % 26;
    if (d == 0)
      d = 26;
    digits[nd++] = char(a + d - 1);
    n = (n - d) / 26;
  }
  char *p = value_buf;
  if (value < 0)
    *p++ = '-';
  while (nd > 0)
    *p++ = digits[--nd];
  *p = '\0';
  return value_buf;
}

}  // namespace

const char *number_value_to_ascii(int value, char format, int width)
{
  switch (format) {
  case '1':
    if (width <= 0)
      return i_to_a(value);
    snprintf(value_buf, sizeof value_buf, "%.*d", width < 126 ? width : 126,
             value);
    return value_buf;
  case 'i':
    return roman_to_ascii(value, "zwmdclxvi");
  case 'I':
    return roman_to_ascii(value, "ZWMDCLXVI");
  case 'a':
    return alpha_to_ascii(value, 'a');
  case 'A':
    return alpha_to_ascii(value, 'A');
  default:
    vemta_assert(0);
    return "";
  }
}

const char *number_format_to_ascii(char format, int width)
{
  static char buf[24];
  if (format != '1') {
    buf[0] = format;
    buf[1] = '\0';
    return buf;
  }
  if (width <= 0)
    return "0";
  int n = width < 23 ? width : 23;
  for (int i = 0; i < n; i++)
    buf[i] = '0';
  buf[n] = '\0';
  return buf;
}
