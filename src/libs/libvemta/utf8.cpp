// UTF-8 encoding of a character code.

#include "utf8.h"

// Encodes a code in one to six bytes and returns how many it wrote, or 0 with out untouched above
// 0x7fffffff. No NUL is added.
int utf8_encode(unsigned long code, unsigned char out[UTF8_MAX_BYTES])
{
  if (code < 0x80) {
    out[0] = static_cast<unsigned char>(code);
    return 1;
  }
  int nbytes;
  if (code < 0x800)
    nbytes = 2;
  else if (code < 0x10000)
    nbytes = 3;
  else if (code < 0x200000)
    nbytes = 4;
  else if (code < 0x4000000)
    nbytes = 5;
  else if (code <= 0x7fffffff)
    nbytes = 6;
  else
    return 0;
  static const unsigned char lead[UTF8_MAX_BYTES + 1] = {0,    0,    0xc0, 0xe0,
                                                         0xf0, 0xf8, 0xfc};
  // The lead byte takes the bits above the six-bit groups: 0x20ac needs three bytes, e2 82 ac.
  out[0] = static_cast<unsigned char>(lead[nbytes] | code >> (6 * (nbytes - 1)));
  for (int i = 1; i < nbytes; i++)
    out[i] = static_cast<unsigned char>(
        0x80 | (code >> (6 * (nbytes - 1 - i)) & 0x3f));
  return nbytes;
}
