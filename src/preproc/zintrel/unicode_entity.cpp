// Writing characters in the formatter's input form.

#include "zintrel.h"

void unicode_entity(unsigned code)
{
  if (code < 128)
    putchar(int(code));
  else if (code == 0xAD)
    fputs("\\%", stdout);
  else
    printf("\\[u%04X]", code);
}
