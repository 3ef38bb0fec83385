// Decimal text of integers, in static buffers or in the caller's.

#include "lib.h"

#include <bit>

namespace {

constexpr unsigned powers_of_ten[] = {1,         10,        100,     1000,
                                      10000,     100000,    1000000, 10000000,
                                      100000000, 1000000000};

// "00" to "99": two digits at each division.
constexpr char digit_pairs[] = "00010203040506070809"
                               "10111213141516171819"
                               "20212223242526272829"
                               "30313233343536373839"
                               "40414243444546474849"
                               "50515253545556575859"
                               "60616263646566676869"
                               "70717273747576777879"
                               "80818283848586878889"
                               "90919293949596979899";

// Writes the digits of u backwards, ending at `end'; returns the first.
inline char* write_whole(char* end, unsigned u)
{
  char* p = end;
  for (; u >= 100; u /= 100) {
    const char* pair = digit_pairs + 2 * (u % 100);
    *--p = pair[1];
    *--p = pair[0];
  }
  if (u >= 10) {
    *--p = digit_pairs[2 * u + 1];
    *--p = digit_pairs[2 * u];
  }
  else
    *--p = static_cast<char>('0' + u);
  return p;
}

// The magnitude of n as unsigned, which holds INT_MIN's too.
unsigned magnitude(int n)
{
  return n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
}

// Writes the digits of n backwards, ending at `end'; returns the first.
char* write_digits(char* end, int n)
{
  char* p = write_whole(end, magnitude(n));
  if (n < 0)
    *--p = '-';
  return p;
}

// The number of decimal digits of u.
int decimal_length(unsigned u)
{
  // u | 1 has as many digits (10^k - 1 is odd) and at least one bit.
  // Each bit is worth log10(2), about 1233 / 4096, of a digit.
  unsigned v = u | 1;
  int n = (std::bit_width(v) * 1233) >> 12;
  return n + (v >= powers_of_ten[n]);
}

}  // namespace

char* write_decimal(char* p, int n)
{
  if (n < 0)
    *p++ = '-';
  unsigned u = magnitude(n);
  char* end = p + decimal_length(u);
  write_whole(end, u);
  return end;
}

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
