// Writing to standard error without stdio (safe when memory has run out).

#include <string.h>
#include <unistd.h>

#include "lib.h"

void ewrite(const char* s)
{
  // A write error on stderr has nowhere to be reported.
  ssize_t n = write(2, s, strlen(s));
  (void)n;
}
