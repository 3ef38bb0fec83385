// Device parameters and the scaling of distances.
#include "units.h"

#include <limits.h>

#include "kmessages.h"
#include "lib.h"

// Defines the zero distances and multiplies before dividing, so that scaling keeps its precision.
const hunits H0;
const vunits V0;

units scale(units n, units x, units y)
{
  vemta_assert(x >= 0 && y > 0);
  if (x == 0)
    return 0;
  // Multiplies in int if the product fits, else in double. The negative side works in long long
  // because -INT_MIN exceeds INT_MAX.
  if (n >= 0 ? n <= INT_MAX / x : -(long long)n <= -(long long)INT_MIN / x)
    return n * x / y;
  double res = n * double(x) / double(y);
  if (res > INT_MAX) {
    error("numeric overflow");
    return INT_MAX;
  }
  if (res < INT_MIN) {
    error("numeric overflow");
    return INT_MIN;
  }
  return int(res);
}
