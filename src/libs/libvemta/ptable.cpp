// Sizes of the string- and integer-keyed tables.

#include "error.h"
#include "lib.h"
#include "ptable.h"

// Picks the first listed size strictly greater than n, so 101 gives 503; the closing 0 stops the
// scan and makes the request fatal.
static const unsigned table_sizes[] = {
  101, 503, 1009, 2003, 3001, 4001, 5003, 10007, 20011, 40009, 80021,
  160001, 500009, 1000003, 2000003, 4000037, 8000009, 16000057, 32000011,
  64000031, 128000003, 0
};

unsigned next_ptable_size(unsigned n)
{
  const unsigned* p = table_sizes;
  while (*p != 0 && *p <= n)
    p++;
  if (*p == 0)
    fatal("cannot expand table");
  return *p;
}
