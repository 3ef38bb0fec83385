// Decimal text of integers in static buffers.

#include "lib.h"

namespace {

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

// Writes the digits of n backwards, ending at `end', with a point before
// the last `decimal_point' of them (no digits before the point when the
// whole part is 0); returns the first.  The digits come from the
// magnitude as unsigned, which holds INT_MIN's too.
char* write_digits(char* end, int n, int decimal_point)
{
  char* p = end;
  unsigned u = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
  if (decimal_point > 0) {
    for (int count = 0; count < decimal_point; count++) {
      *--p = static_cast<char>('0' + u % 10);
      u /= 10;
    }
    *--p = '.';
  }
  if (decimal_point == 0 || u != 0) {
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
