// The font description: header keywords, ligatures, kerning pairs and the
// charset.

#include <ctype.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "error.h"
#include "pelkor.h"

namespace {

// Text of an ASCII tag: its inline bytes when the count is at most 4, else
// up to `limit' bytes at its offset; stops at a NUL byte.
std::vector<char> tag_text(File& f, const entry& e, uint32_t limit)
{
  std::vector<char> text;
  if (e.count <= 4) {
    for (uint32_t i = 0; i < limit && i < 4 && e.orig_value[i] != 0; i++)
      text.push_back(char(e.orig_value[i]));
    return text;
  }
  f.seek(e.value);
  for (uint32_t i = 0; i < limit; i++) {
    char c = char(f.get_byte());
    if (c == '\0')
      break;
    text.push_back(c);
  }
  return text;
}

// Drops one byte of the count, so a count of 5 reads at most 4 characters, then trims trailing
// white space. A count of zero must leave early, as count - 1 would wrap to a huge limit.
void write_typeface_comment(File& f)
{
  const entry& e = tag_info(font_name_tag);
  if (!e.present || e.count == 0)
    return;
  std::vector<char> text = tag_text(f, e, e.count - 1);
  while (!text.empty() && isspace((unsigned char)text.back()))
    text.pop_back();
  // The vector has no closing NUL, so its length goes in as the precision.
  printf("# %.*s\n", int(text.size()), text.data());
}

// Maps a stroke weight onto a coarse scale with uneven steps: 127 gives -3, 128 gives 0, 140 gives
// 1, 146 gives 3 and 180 gives 4.
int pcl_weight(uint32_t w)
{
  if (w < 128)
    return -3;
  if (w == 128)
    return 0;
  if (w <= 145)
    return 1;
  if (w <= 179)
    return 3;
  return 4;
}

// Builds the style from bits: 1 for a slanted font, 4 for a width below 100, so both give 5. The
// slant tag is consulted here only when the posture tag is absent.
int pcl_style()
{
  const entry& posture = tag_info(posture_tag);
  int style = 0;
  if (posture.present ? posture.value != 0 : signed_value(require_tag(slant_tag)) != 0)
    style |= 1;
  if (require_tag(appearance_width_tag).value < 100)
    style |= 4;
  return style;
}

bool in_symbol_set(uint16_t index)
{
  // Indexes come straight from the file's kerning pairs, so the bound is tested before the table
  // is touched.
  return index < char_table.size() &&
         char_table[index].symbol_set != NO_SYMBOL_SET;
}

// Must follow the line of the first name: the lone " in the second field gives the alias the
// metrics of the line before it.
void write_aliases(const name_list* names)
{
  for (const name_list* p = names->next; p != nullptr; p = p->next)
    printf("%s\t\"\n", p->name);
}

// Prints width and height, then only as many further fields as the last nonzero one needs, with
// zeros kept in between: a depth of 0 and an ic of 4 give ",0,4".
void write_metrics(const char_info& c, double t, int x_height)
{
  printf("\t%d,%d", scale(c.width), scale(c.ascent));
  int depth = scale(-c.descent);
  if (depth < 0)
    depth = 0;
  int ic = 0, lic = 0, sc = 0;
  if (italic_flag) {
    // With a right extent of 520, an italic_sep of 50 and a width of 500 this is 70 before
    // scaling. A negative result becomes 0, while lic below may stay negative.
    ic = scale(to_int(double(c.right_extent) + italic_sep - c.width));
    if (ic < 0)
      ic = 0;
    lic = scale(to_int(double(italic_sep) - c.left_extent));
    sc = to_int(x_height * multiplier * t * 0.8 + 0.5);
    if (sc > ic)
      sc = ic;
  }
  if (sc != 0)
    printf(",%d,%d,%d,%d", depth, ic, lic, sc);
  else if (lic != 0)
    printf(",%d,%d,%d", depth, ic, lic);
  else if (ic != 0)
    printf(",%d,%d", depth, ic);
  else if (depth != 0)
    printf(",%d", depth);
}

void warn_not_placed(const char_info& c, const name_list* names)
{
  if (type == UNICODE)
    fprintf(stderr, "%s: warning: symbol U+%04X (%s", program_name,
            c.charcode, names->name);
  else
    fprintf(stderr, "%s: warning: symbol MSL %d (%s", program_name,
            c.charcode, names->name);
  for (const name_list* p = names->next; p != nullptr; p = p->next)
    fprintf(stderr, ", %s", p->name);
  fputs(") not in any searched symbol set\n", stderr);
}

}  // namespace

void output_font_header(File& f, const char* font_name)
{
  write_typeface_comment(f);
  const char* base = strrchr(font_name, '/');
  printf("name %s\n", base ? base + 1 : font_name);
  if (special_flag)
    fputs("special\n", stdout);
  printf("spacewidth %d\n", scale(int(require_tag(word_spacing_tag).value)));
  int slant = signed_value(require_tag(slant_tag));
  if (slant != 0)
    printf("slant %f\n", slant / 100.0);
  // Held in the entry itself, the typeface is all of its four bytes (up to
  // a NUL), whatever the count says.
  const entry& typeface_entry = require_tag(typeface_tag);
  std::vector<char> typeface =
      tag_text(f, typeface_entry,
               typeface_entry.count <= 4 ? 4 : typeface_entry.count);
  printf("pcltypeface %.*s\n", int(typeface.size()), typeface.data());
  printf("pclproportional %d\n", require_tag(spacing_tag).value == 0);
  printf("pclweight %d\n", pcl_weight(require_tag(stroke_weight_tag).value));
  printf("pclstyle %d\n", pcl_style());
}

// Only fonts with spacing 0 get the line. The two arrays run in parallel, so a glyph named "Fi" is
// announced as the ligature ffi and "Fl" as ffl. Unplaced characters do not count, since
// output_charset leaves them out.
void output_ligatures()
{
  if (require_tag(spacing_tag).value != 0)
    return;
  static const char* const glyphs[] = {"fi", "fl", "ff", "Fi", "Fl"};
  static const char* const ligatures[] = {"fi", "fl", "ff", "ffi", "ffl"};
  bool found[5] = {};
  bool any = false;
  for (const char_info& c : char_table) {
    if (c.symbol_set == NO_SYMBOL_SET)
      continue;
    for (const name_list* p = names_of(c.charcode); p != nullptr; p = p->next)
      for (int i = 0; i < 5; i++)
        if (strcmp(p->name, glyphs[i]) == 0)
          found[i] = any = true;
  }
  if (!any)
    return;
  fputs("ligatures", stdout);
  for (int i = 0; i < 5; i++)
    if (found[i])
      printf(" %s", ligatures[i]);
  fputs(" 0\n", stdout);
}

void read_and_output_kernpairs(File& f)
{
  const entry& e = tag_info(pair_kern_tag);
  if (!e.present)
    return;
  fputs("kernpairs\n", stdout);
  f.seek(e.value);
  unsigned n = f.get_uint16();
  for (unsigned k = 0; k < n; k++) {
    uint16_t i1 = f.get_uint16();
    uint16_t i2 = f.get_uint16();
    int16_t amount = int16_t(f.get_uint16());
    // Besides dropping pairs that output_charset would not define, this keeps the char_table
    // accesses below in bounds.
    if (!in_symbol_set(i1) || !in_symbol_set(i2))
      continue;
    const name_list* n1 = names_of(char_table[i1].charcode);
    const name_list* n2 = names_of(char_table[i2].charcode);
    // Each name of one character is paired with each name of the other: two and three names make
    // six lines.
    for (const name_list* p = n1; p != nullptr; p = p->next)
      for (const name_list* q = n2; q != nullptr; q = q->next)
        if (strcmp(p->name, "---") != 0 && strcmp(q->name, "---") != 0)
          printf("%s %s %d\n", p->name, q->name, scale(amount));
  }
}

void output_charset()
{
  // The slant is in hundredths of a degree, hence 18000: 1750 is 17.5 degrees, which makes t about
  // 0.315.
  double angle = signed_value(require_tag(slant_tag)) * M_PI / 18000.0;
  double t = sin(angle) / cos(angle);
  int x_height = italic_flag ? int(require_tag(x_height_tag).value) : 0;
  int lower_ascent = signed_value(require_tag(lower_ascent_tag));
  int lower_descent = signed_value(require_tag(lower_descent_tag));
  fputs("charset\n", stdout);
  for (const char_info& c : char_table) {
    const name_list* names = names_of(c.charcode);
    if (c.symbol_set == NO_SYMBOL_SET) {
      if (names != nullptr && strcmp(names->name, "---") != 0 &&
          !is_uname(names->name) && !quiet_flag)
        warn_not_placed(c, names);
      continue;
    }
    if (names != nullptr)
      fputs(names->name, stdout);
    else if (all_flag)
      fputs(type == UNICODE ? unicode_to_ucode_name(c.charcode)
                            : hp_msl_to_ucode_name(c.charcode),
            stdout);
    else
      continue;
    write_metrics(c, t, x_height);
    // The value 2 marks a tall character and 1 a deep one. Descents are negative, so with a lower
    // descent of -200 anything under -180 counts as deep.
    int char_type = (c.ascent > lower_ascent * 9 / 10 ? 2 : 0) +
                    (c.descent < lower_descent * 9 / 10 ? 1 : 0);
    // Symbol set and code are packed into one number: 277 and 65 give 277 * 256 + 65 = 70977.
    printf("\t%d\t%d", char_type, c.symbol_set * 256 + c.code);
    if (type == UNICODE)
      printf(c.charcode >= 0xE000 && c.charcode <= 0xF8FF
                 ? "\t-- HP PUA U+%04X"
                 : "\t-- U+%04X",
             c.charcode);
    else
      printf("\t-- MSL %4d", c.charcode);
    printf(" (%3s %3d)\n", show_symset(c.symbol_set), c.code);
    if (names != nullptr)
      write_aliases(names);
  }
}
