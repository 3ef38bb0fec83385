// Failed internal consistency checks.

#include <stdio.h>
#include <stdlib.h>

#include "error.h"
#include "lib.h"

// Prints the program name, when set, with the line and file of the failed check, then aborts.
void assertion_failed(int lineno, const char* filename)
{
  if (program_name != nullptr)
    fprintf(stderr, "%s: ", program_name);
  fprintf(stderr, "Failed assertion at line %d, file `%s'.\n", lineno,
          filename);
  fflush(stderr);
  abort();
}
