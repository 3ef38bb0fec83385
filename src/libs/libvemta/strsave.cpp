// Copies of C strings.

#include <string.h>

#include "lib.h"

char* strsave(const char* s)
{
  if (s == nullptr)
    return nullptr;
  size_t n = strlen(s) + 1;
  char* p = new char[n];
  memcpy(p, s, n);
  return p;
}
