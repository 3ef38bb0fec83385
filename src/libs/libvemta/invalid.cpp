// Bytes that may not appear in input: NUL, VT, CR..US and 128..159.

#include "lib.h"

namespace {

struct invalid_table {
  bool v[256];
  constexpr invalid_table() : v{}
  {
    v[0] = v[11] = true;
    for (int c = 13; c <= 31; c++)
      v[c] = true;
    for (int c = 128; c <= 159; c++)
      v[c] = true;
  }
};

constinit const invalid_table invalid_char_table;

}  // namespace

int invalid_input_char(int c)
{
  return c >= 0 && c < 256 && invalid_char_table.v[c];
}
