// The layout of a bibliographic index file, and the key hash that its
// writer (tolmask) and its reader (the search library) share.
#ifndef VEMTA_BIBINDEX_H
#define VEMTA_BIBINDEX_H

#include <stdint.h>

// Every field is a 32-bit integer in the writing machine's byte order.
const int32_t INDEX_MAGIC = 0x23021964;
const int32_t INDEX_VERSION = 1;

struct index_header {
  int32_t magic;
  int32_t version;
  int32_t tags_size;     // references
  int32_t table_size;    // hash buckets, a prime
  int32_t lists_size;    // integers in the lists section
  int32_t strings_size;  // bytes in the string pool
  int32_t truncate;      // key truncation length
  int32_t shortest;      // shortest key length
  int32_t common;        // common words read
};

// Where one reference lies: its database's name in the pool, its offset
// and length in that database (length 0: the whole file).
struct tag {
  int32_t filename_index;
  int32_t start;
  int32_t length;
};

static_assert(sizeof(index_header) == 36 && sizeof(tag) == 12,
              "the index sections are packed 32-bit integers");

// The key hash: h = h * 65587 + (signed) byte, modulo 2^32.
unsigned hash(const char* s, int len);

// True for a key of digits only that the index leaves out: every such key
// but a four-digit year beginning with "19".
bool is_dropped_number(const char* key, int len);

#endif
