// The constant lists behind the Unicode tables (generated data).
#ifndef VEMTA_UNICODE_DATA_H
#define VEMTA_UNICODE_DATA_H

// Declares four constant lists of text pairs, each with its element count, since the array bounds
// are not visible here. Tables built from them keep the pointers, so the texts must stay in place.
struct unicode_pair {
  const char *key;
  const char *value;
};

extern const unicode_pair glyph_to_unicode_list[];
extern const int glyph_to_unicode_count;
extern const unicode_pair unicode_to_glyph_list[];
extern const int unicode_to_glyph_count;
extern const unicode_pair unicode_decompose_list[];
extern const int unicode_decompose_count;
extern const unicode_pair unicode_compose_list[];
extern const int unicode_compose_count;

#endif
