// What a Unicode device writes for a glyph its font does not list.
#ifndef VEMTA_UNICODE_GLYPH_H
#define VEMTA_UNICODE_GLYPH_H

#include <span>

#include "glyph.h"

// The character of g on a Unicode device without an entry for it, or -1
// when the device has no such glyph: the code of a small "char" name, of a
// Unicode glyph name (its precomposed character when Unicode has one for
// the sequence), of a name that maps to one code point, or g's number.
// *marks, when given, gets the combining marks written after that
// character, in its place: the rest of a sequence of code points that
// Unicode has no one character for (empty for most glyphs).
int unicode_glyph_code(glyph *g, std::span<const int> *marks = nullptr);

#endif
