// Glyphs: dense indices standing for the characters of a device.
#ifndef VEMTA_GLYPH_H
#define VEMTA_GLYPH_H

// The identity of one glyph.  Two glyphs are the same glyph exactly when
// their pointers are equal.  The formatter derives its charinfo from it.
struct glyph {
  int index;   // position in the program's glyph table, from 0, never reused
  int number;  // value of a numbered glyph, or -1 for a named glyph

  glyph(int i = -1, int n = -1) : index(i), number(n) {}
};

inline int glyph_to_index(const glyph *g) { return g->index; }
inline int glyph_to_number(const glyph *g) { return g->number; }

// The glyph table.  Every program but the formatter uses the library's;
// the formatter defines these three functions itself (with the same
// contract), so the library's table is then not linked in.
//
// A one-byte name stands for that byte ("A" and "char65" are one glyph);
// glyphs are made on first use and never freed.  Results are never null.
glyph *name_to_glyph(const char *name);
glyph *number_to_glyph(int n);
// The glyph's name (owned by the table), or null for a numbered glyph.
const char *glyph_to_name(glyph *g);

#endif
