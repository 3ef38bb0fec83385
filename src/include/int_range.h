// Clamping to the range of int, for values read or computed beyond it.
#ifndef VEMTA_INT_RANGE_H
#define VEMTA_INT_RANGE_H

#include <limits.h>

// Truncates toward zero; values outside the range of int give its ends.
inline int clamp_to_int(double d)
{
  if (d >= double(INT_MAX))
    return INT_MAX;
  if (d <= double(INT_MIN))
    return INT_MIN;
  return int(d);
}

inline int clamp_to_int(long long n)
{
  return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : int(n);
}

#endif
