// Decimal text of integers, in static buffers or in the caller's.

#include "decimal.h"
#include "lib.h"

namespace {

using decimal::magnitude;
using decimal::powers_of_ten;
using decimal::write_whole;

// Writes the digits of n backwards, ending at `end'; returns the first.
char* write_digits(char* end, int n)
{
  char* p = write_whole(end, magnitude(n));
  if (n < 0)
    *--p = '-';
  return p;
}

}  // namespace

const char* i_to_a(int n)
{
  static char buf[21];
  buf[20] = '\0';
  return write_digits(buf + 20, n);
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

char* write_fixed(char* end, int n, int decimal_point)
{
  vemta_assert(decimal_point <= 19);  // digits, point and sign must fit
  if (decimal_point < 0)
    decimal_point = 0;
  char* p = end;
  // From ten decimals on, every magnitude is all fraction.
  unsigned whole = 0;
  unsigned fraction = magnitude(n);
  if (decimal_point < 10) {
    whole = fraction / powers_of_ten[decimal_point];
    fraction %= powers_of_ten[decimal_point];
  }
  if (fraction != 0) {
    int digits = decimal_point;
    for (; fraction % 10 == 0; fraction /= 10)
      digits--;
    for (; digits > 0; digits--) {
      *--p = static_cast<char>('0' + fraction % 10);
      fraction /= 10;
    }
    *--p = '.';
  }
  if (whole != 0 || p == end)
    p = write_whole(p, whole);
  if (n < 0)
    *--p = '-';
  return p;
}

const char* if_to_a(int n, int decimal_point)
{
  static char buf[22];
  buf[21] = '\0';
  return write_fixed(buf + 21, n, decimal_point);
}
