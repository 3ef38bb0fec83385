// What follows a fatal message; a program may define its own.

#include <stdlib.h>

#include "error.h"

__attribute__((weak)) void fatal_error_exit()
{
  exit(3);
}
