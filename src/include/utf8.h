// UTF-8 encoding of a character code.
#ifndef VEMTA_UTF8_H
#define VEMTA_UTF8_H

// The longest encoding utf8_encode writes.
const int UTF8_MAX_BYTES = 6;

// Writes the UTF-8 bytes of code (in the original scheme of up to six bytes,
// so codes up to 0x7FFFFFFF) to out; the number written, 0 for a code
// beyond that.
int utf8_encode(unsigned long code, unsigned char out[UTF8_MAX_BYTES]);

#endif
