// The key hash and the number rule shared by the index writer and reader.

#include "bibindex.h"
#include "cset.h"

unsigned hash(const char* s, int len)
{
  unsigned h = 0;
  for (int i = 0; i < len; i++)
    h = h * 65587u + static_cast<unsigned>(static_cast<int>(
            static_cast<signed char>(s[i])));
  return h;
}

bool is_dropped_number(const char* key, int len)
{
  for (int i = 0; i < len; i++)
    if (!csdigit(static_cast<unsigned char>(key[i])))
      return false;
  return !(len == 4 && key[0] == '1' && key[1] == '9');
}
