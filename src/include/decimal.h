// Decimal digits of integers, written in place: inline, since writers of
// the intermediate output write numbers in almost every command.
#ifndef VEMTA_DECIMAL_H
#define VEMTA_DECIMAL_H

#include <bit>
#include <cstring>

namespace decimal {

inline constexpr unsigned powers_of_ten[] = {
  1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// "00" to "99": two digits at each division.
inline constexpr char digit_pairs[] = "00010203040506070809"
                                      "10111213141516171819"
                                      "20212223242526272829"
                                      "30313233343536373839"
                                      "40414243444546474849"
                                      "50515253545556575859"
                                      "60616263646566676869"
                                      "70717273747576777879"
                                      "80818283848586878889"
                                      "90919293949596979899";

// The magnitude of n as unsigned, which holds INT_MIN's too.
inline unsigned magnitude(int n)
{
  return n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
}

// Writes the digits of u backwards, ending at `end'; returns the first.
inline char* write_whole(char* end, unsigned u)
{
  char* p = end;
  for (; u >= 100; u /= 100) {
    p -= 2;
    std::memcpy(p, digit_pairs + 2 * (u % 100), 2);
  }
  if (u >= 10) {
    p -= 2;
    std::memcpy(p, digit_pairs + 2 * u, 2);
  }
  else
    *--p = static_cast<char>('0' + u);
  return p;
}

// The number of decimal digits of u.
inline int length(unsigned u)
{
  // u | 1 has as many digits (10^k - 1 is odd) and at least one bit.
  // Each bit is worth log10(2), about 1233 / 4096, of a digit.
  unsigned v = u | 1;
  int n = (std::bit_width(v) * 1233) >> 12;
  return n + (v >= powers_of_ten[n]);
}

}  // namespace decimal

// Writes the decimal text of n (at most 11 bytes, no null) from p on;
// returns the end.
inline char* write_decimal(char* p, int n)
{
  if (n < 0)
    *p++ = '-';
  unsigned u = decimal::magnitude(n);
  char* end = p + decimal::length(u);
  decimal::write_whole(end, u);
  return end;
}

#endif
