// Fixed tables between glyph names, Unicode values and decompositions.
//
// A Unicode value is upper-case hexadecimal, at least four digits, without
// prefix ("00E9", "1D15E"); a sequence is the values joined with '_'
// ("0066_0069").  Results point to storage owned by the tables.
#ifndef VEMTA_UNICODE_H
#define VEMTA_UNICODE_H

// Glyph name to Unicode value ("mi" -> "2212"), or null.
const char *glyph_name_to_unicode(const char *name);

// Unicode value (possibly a '_'-joined sequence) to glyph name, or null.
const char *unicode_to_glyph_name(const char *code);

// Unicode value to its full canonical decomposition, or null: a digit
// giving the number of code points, then the code points joined with '_'
// ("00C0" -> "20041_0300").  Hangul syllables are not in the table.
const char *decompose_unicode(const char *code);

// The precomposed character of a full canonical decomposition (code
// points joined with '_', without the count: "0065_0302_0301" -> "1EBF"),
// or null when canonical composition makes none of it.
const char *compose_unicode(const char *decomposition);

// For a valid Unicode glyph name ("u00E9", "u0041_0301") a pointer just
// after its leading 'u'; null otherwise.
const char *check_unicode_name(const char *name);

#endif
