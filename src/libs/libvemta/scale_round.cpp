// Integer scaling n * x / y rounded half away from zero.
#include <limits.h>

#include "font.h"
#include "int_range.h"
#include "lib.h"

// Results outside the range of int are clamped to it.

int scale_round(int n, int x, int y)
{
  vemta_assert(x >= 0 && y > 0);
  if (x == 0)
    return 0;
  int h = y / 2;
  if (n >= 0) {
    if (n <= (INT_MAX - h) / x)
      return (n * x + h) / y;
    return clamp_to_int(n * double(x) / y + 0.5);
  }
  if (-(unsigned)n <= (unsigned(INT_MAX) + 1 - h) / unsigned(x))
    return int((long long)n * x - h) / y;
  return clamp_to_int(n * double(x) / y - 0.5);
}

int scale_round(int n, int x, int y, int z)
{
  vemta_assert(x >= 0 && y > 0 && z > 0);
  if (x == 0)
    return 0;
  double d = (double(n) * double(x) / double(y)) * (double(z) / 1000.0);
  return clamp_to_int(n >= 0 ? d + 0.5 : d - 0.5);
}
