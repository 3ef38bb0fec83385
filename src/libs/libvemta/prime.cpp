// Primality by trial division with the divisors 6k-1 and 6k+1.

#include <math.h>

#include "lib.h"

int is_prime(unsigned n)
{
  if (n <= 3)
    return 1;
  if (n % 2 == 0 || n % 3 == 0)
    return 0;
  unsigned q = static_cast<unsigned>(sqrt(static_cast<double>(n)));
  unsigned d = 5;
  for (unsigned step = 2; d <= q; d += step, step = 6 - step)
    if (n % d == 0)
      return 0;
  return 1;
}
