// Numeric option values of the drivers.

#include <errno.h>
#include <stdlib.h>

#include "driver.h"

// Reads a decimal option value, storing it only if digits were found and it lies within min to
// max; otherwise reports the caller's matching message.
bool get_option_number(const char *arg, long min, long max,
                       const char *no_digits, const char *out_of_range,
                       long *result)
{
  char *end;
  errno = 0;
  long n = strtol(arg, &end, 10);
  if (end == arg) {
    error(no_digits);
    return false;
  }
  if (errno == ERANGE || n < min || n > max) {
    error(out_of_range);
    return false;
  }
  *result = n;
  return true;
}
