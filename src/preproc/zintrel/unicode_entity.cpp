// Writing characters in the formatter's input form.

#include "zintrel.h"

void unicode_entity(unsigned code)
{
  if (code < 128) {
    putchar_unlocked(int(code));
    return;
  }
  if (code == 0xAD) {
    fputs_unlocked("\\%", stdout);
    return;
  }
  // "\[u%04X]", formatted by hand: this runs for every character.
  static const char hex[] = "0123456789ABCDEF";
  char buf[16];
  char* p = buf + sizeof buf;
  *--p = ']';
  int digits = 0;
  do {
    *--p = hex[code & 0xF];
    code >>= 4;
    digits++;
  } while (code != 0 || digits < 4);
  *--p = 'u';
  *--p = '[';
  *--p = '\\';
  fwrite_unlocked(p, 1, size_t(buf + sizeof buf - p), stdout);
}
