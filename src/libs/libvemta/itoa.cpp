// Decimal text of integers in static buffers.

#include "lib.h"

namespace {

// Writes the digits of n backwards, ending at `end'; returns the first.
// The digits come from the magnitude as unsigned, which holds INT_MIN's
// too, and unsigned division by ten is the cheaper one.
char* write_digits(char* end, int n, int decimal_point)
{
  char* p = end;
  unsigned u = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
  if (decimal_point == 0) {
    do {
      *--p = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u != 0);
  }
  else {
    int count = 0;
    do {
      *--p = static_cast<char>('0' + u % 10);
      u /= 10;
      if (++count == decimal_point)
        *--p = '.';
    } while (u != 0 || count < decimal_point);
  }
  if (n < 0)
    *--p = '-';
  return p;
}

}  // namespace

const char* i_to_a(int n)
{
  static char buf[21];
  buf[20] = '\0';
  return write_digits(buf + 20, n, 0);
}

const char* ui_to_a(unsigned n)
{
  static char buf[21];
  char* p = buf + 20;
  *p = '\0';
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  return p;
}

const char* if_to_a(int n, int decimal_point)
{
  static char buf[22];
  vemta_assert(decimal_point <= 19);  // digits, point and sign must fit
  buf[21] = '\0';
  char* start = write_digits(buf + 21, n, decimal_point);
  if (decimal_point > 0) {
    char* end = buf + 21;
    while (end[-1] == '0')
      end--;
    if (end[-1] == '.') {
      if (end - 1 == start)
        end[-1] = '0';
      else
        end--;
    }
    *end = '\0';
  }
  return start;
}
