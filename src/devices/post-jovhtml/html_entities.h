// Character references of the HTML driver, and the escaping of the
// attribute values it writes.
#ifndef VEMTA_POST_JOVHTML_HTML_ENTITIES_H
#define VEMTA_POST_JOVHTML_HTML_ENTITIES_H

#include "font.h"
#include "stringclass.h"

// The reference of a character code: a named entity, a numeric reference
// for codes from 128 on without a name, null for the other ASCII codes
// (written as themselves).  Numeric references share a static buffer.
const char *get_html_entity(unsigned int code);
// Whether both HTML 4.01 and XML 1.0 allow a document to hold the
// character of that code (control characters and non-characters they
// forbid, as bytes and as references alike).
bool is_html_character(unsigned int code);
// The code of the character reference at s (of n bytes, beginning with
// "&"): *length becomes its length; 0 when s holds none.
unsigned int read_character_reference(const char *s, int n, int *length);
// The n bytes at s as the value of an attribute between double quotes
// (or as text): `"', `&' and `<' become their references, so that no
// name a document chooses can end the value or start markup.
string escape_attribute(const char *s, int n);
string escape_attribute(const string &s);
// The n bytes at s, the name of a file, as a relative URI for `href' or
// `src': every byte but letters, digits and "-._~/!$'()*+,;=:@" is
// written as a % escape, so that the value needs no reference and no
// byte of the name is taken for a fragment, a query or markup.
string file_name_uri(const char *s, int n);
string file_name_uri(const string &s);
// Whether name can name a glyph: not empty, and free of blanks and NULs
// (text of a device control's `\[...]' may be anything).
bool is_glyph_name(const string &name);
// Appends the HTML text of g in f to out: the reference of its character
// (or the byte, for ASCII that needs none), then those of the combining
// marks that go on it.  False, with nothing appended, when f lacks g or
// an HTML document may not hold one of its characters.
bool append_glyph_html(string &out, font *f, glyph *g);
// The same for the glyph named name; false also when f is null or the
// name cannot name a glyph.
bool get_html_translation(font *f, const string &name, string &out);

#endif
