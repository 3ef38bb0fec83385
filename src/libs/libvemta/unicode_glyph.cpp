// The characters a Unicode device writes for the glyphs its fonts do not
// list: a glyph named by a sequence of code points is written as the
// precomposed character when Unicode has one (the canonical decompositions
// read backwards), as the base character and its combining marks when not.
#include "unicode_glyph.h"

#include <stdlib.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "unicode.h"

namespace {

// The value of "char" + a decimal number below 128 (one to three digits
// without a leading zero), or -1.
int small_char_code(const char *nm)
{
  if (strncmp(nm, "char", 4) != 0)
    return -1;
  const char *digits = nm + 4;
  size_t n = strspn(digits, "0123456789");
  if (n == 0 || n > 3 || digits[n] != '\0' || (digits[0] == '0' && n > 1))
    return -1;
  int value = atoi(digits);
  return value < 128 ? value : -1;
}

struct unicode_glyph_form {
  static constexpr int UNKNOWN = -2;
  int code = UNKNOWN;
  std::span<const int> marks;
  std::unique_ptr<int[]> mark_store;  // stays put while the table grows
};

// The forms by glyph index.
std::vector<unicode_glyph_form> forms;

// The form of a valid Unicode glyph name's code points (hex: the text
// after the "u"): the longest leading run of two or more that composes to
// one character is written as that character.
void form_of_code_points(const char *hex, unicode_glyph_form &form)
{
  std::vector<int> codes;
  std::vector<size_t> ends;  // where each code point's digits end in hex
  for (const char *p = hex;; p++) {
    char *end;
    codes.push_back(int(strtol(p, &end, 16)));
    ends.push_back(size_t(end - hex));
    if (*end != '_')
      break;
    p = end;
  }
  size_t composed = 1;
  form.code = codes[0];
  for (size_t n = codes.size(); n >= 2; n--) {
    std::string run(hex, ends[n - 1]);
    if (const char *c = compose_unicode(run.c_str())) {
      form.code = int(strtol(c, nullptr, 16));
      composed = n;
      break;
    }
  }
  size_t mark_count = codes.size() - composed;
  if (mark_count > 0) {
    form.mark_store = std::make_unique<int[]>(mark_count);
    std::copy(codes.begin() + long(composed), codes.end(),
              form.mark_store.get());
    form.marks = {form.mark_store.get(), mark_count};
  }
}

void compute_form(glyph *g, unicode_glyph_form &form)
{
  form.code = -1;
  if (const char *nm = glyph_to_name(g)) {
    int code = small_char_code(nm);
    if (code >= 0) {
      form.code = code;
      return;
    }
    if (const char *hex = check_unicode_name(nm)) {
      form_of_code_points(hex, form);
      return;
    }
    char escaped[3] = {'\\', nm[0], '\0'};
    const char *u = glyph_name_to_unicode(nm[0] && !nm[1] ? escaped : nm);
    if (u && !strchr(u, '_')) {
      form.code = int(strtol(u, nullptr, 16));
      return;
    }
  }
  if (glyph_to_number(g) >= 0)
    form.code = glyph_to_number(g);
}

// The form of g, computed once per glyph: it depends only on the glyph,
// and the drivers and the formatter ask for it for every glyph they print.
inline const unicode_glyph_form &form_of(glyph *g)
{
  size_t index = size_t(glyph_to_index(g));
  if (index >= forms.size()) [[unlikely]]
    forms.resize(index + index / 2 + 64);
  unicode_glyph_form &form = forms[index];
  if (form.code == unicode_glyph_form::UNKNOWN) [[unlikely]]
    compute_form(g, form);
  return form;
}

}  // namespace

int unicode_glyph_code(glyph *g, std::span<const int> *marks)
{
  const unicode_glyph_form &form = form_of(g);
  if (marks != nullptr)
    *marks = form.marks;
  return form.code;
}
