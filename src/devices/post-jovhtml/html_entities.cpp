// Character references: named entities, numeric references and the
// references of named glyphs; attribute values and file names as URIs.

#include <ctype.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "glyph.h"
#include "html_entities.h"
#include "html_entity_data.h"
#include "html_page.h"

// Translates between character codes and the text that stands for them in HTML, and escapes names
// for attributes and links. Going from code to reference uses a binary search, so the table must
// stay in ascending order of code; the four ASCII specials are answered before it. A null result
// tells the caller to write the byte itself. Glyph output builds on this: the code and its marks
// are checked first and appended only if all are allowed.
const char *get_html_entity(unsigned int code)
{
  if (code < 128) {
    switch (code) {
    case 34:
      return "&quot;";
    case 38:
      return "&amp;";
    case 60:
      return "&lt;";
    case 62:
      return "&gt;";
    default:
      return nullptr;
    }
  }
  const html_entity *end = html_entities + html_entity_count;
  const html_entity *e = std::lower_bound(
    html_entities, end, code,
    [](const html_entity &a, unsigned int c) { return a.code < c; });
  if (e != end && e->code == code)
    return e->reference;
  return to_unicode(code);
}

// For "&amp;" the scan stops at index 4, so *length becomes 5 and the code is 38. Another "&" ends
// the scan, since it would begin a new reference. *length may be set even when the result is 0, so
// callers must test the result first.
unsigned int read_character_reference(const char *s, int n, int *length)
{
  const int max_length = 12;  // "&#1114111;", "&thetasym;"
  int end = 1;
  while (end < n && end < max_length && s[end] != ';' && s[end] != '&')
    end++;
  if (end >= n || s[end] != ';' || end < 2)
    return 0;
  *length = end + 1;
  std::string ref(s, size_t(end + 1));
  unsigned int code = 0;
  if (s[1] == '#') {
    for (int i = 2; i < end; i++) {
      // Testing code before each multiplication keeps it from overflowing on long digit strings.
      // Hexadecimal references fail here at the "x".
      if (s[i] < '0' || s[i] > '9' || code > 0x10FFFF)
        return 0;
      code = code * 10 + unsigned(s[i] - '0');
    }
    return code;
  }
  static const struct {
    const char *reference;
    unsigned int code;
  } ascii[] = {{"&quot;", 34}, {"&amp;", 38}, {"&lt;", 60}, {"&gt;", 62}};
  for (const auto &a : ascii)
    if (ref == a.reference)
      return a.code;
  // The table is ordered by code, not by name, hence the linear search.
  for (int i = 0; i < html_entity_count; i++)
    if (ref == html_entities[i].reference)
      return html_entities[i].code;
  return 0;
}

bool is_html_character(unsigned int code)
{
  if (code < 32)
    return code == '\t' || code == '\n' || code == '\r';
  if (code >= 127 && code < 160)
    return false;
  if (code >= 0xD800 && code < 0xE000)
    return false;
  // The upper bound also turns away negative codes, which become huge when cast to unsigned.
  return code != 0xFFFE && code != 0xFFFF && code <= 0x10FFFF;
}

string escape_attribute(const char *s, int n)
{
  string out;
  for (int i = 0; i < n; i++) {
    if (s[i] == '"' || s[i] == '&' || s[i] == '<')
      out += get_html_entity(unsigned(s[i]));
    else
      out += s[i];
  }
  return out;
}

string escape_attribute(const string &s)
{
  return escape_attribute(s.contents(), s.length());
}

string file_name_uri(const char *s, int n)
{
  static const char hex[] = "0123456789ABCDEF";
  string out;
  for (int i = 0; i < n; i++) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // strchr would find the string's own terminator, so NUL is excluded first. A blank becomes
    // %20, and "%" itself %25.
    if (isalnum(c) || (c != '\0' && strchr("-._~/!$'()*+,;=:@", c) != nullptr))
      out += char(c);
    else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0xf];
    }
  }
  return out;
}

string file_name_uri(const string &s)
{
  return file_name_uri(s.contents(), s.length());
}

bool is_glyph_name(const string &name)
{
  if (name.empty())
    return false;
  for (int i = 0; i < name.length(); i++)
    if (name[i] == '\0' || name[i] == ' ' || name[i] == '\t' || name[i] == '\n')
      return false;
  return true;
}

namespace {

void append_character(string &out, unsigned int code)
{
  if (const char *text = get_html_entity(code))
    out += text;
  else
    out += char(code);
}

}  // namespace

bool append_glyph_html(string &out, font *f, glyph *g)
{
  if (!f->contains(g))
    return false;
  std::span<const int> marks;
  unsigned int code = unsigned(f->get_code(g, marks));
  // Everything is checked before the first append, so that out is unchanged on failure.
  if (!is_html_character(code)
      || !std::all_of(marks.begin(), marks.end(), [](int m) {
           return is_html_character(unsigned(m));
         }))
    return false;
  append_character(out, code);
  for (int m : marks)
    append_character(out, unsigned(m));
  return true;
}

bool get_html_translation(font *f, const string &name, string &out)
{
  if (f == nullptr || !is_glyph_name(name))
    return false;
  string nm(name);
  nm += '\0';
  return append_glyph_html(out, f, name_to_glyph(nm.contents()));
}
