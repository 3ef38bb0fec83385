// The debug listing (-d): the tag directory and the characters in
// readable form.

#include <stdio.h>

#include "pelkor.h"

namespace {

// The listing has two parts: dump_tags walks the tag directory in ascending order, and
// dump_symbols lists the character table. For a tag, the entry's type selects a label function,
// which may seek in the file when the entry's value is an offset. This variable links the label
// functions: rational_label sets it at the design units tag, and ems divides by it for tags that
// come later. A measure listed before that shows 0.00 em.
double dump_upem = -1;  // design units per em once tag 408 is dumped

// With 1000 units per em, 500 units give 0.50.
double ems(double v)
{
  return dump_upem < 0 ? 0.0 : v / dump_upem;
}

struct tag_label {
  int tag;
  const char* label;
};

// A null result means that the tag is not in this table, and the caller goes on to another table
// or prints no label.
const char* find_label(const tag_label* table, size_t n, int tag)
{
  for (size_t i = 0; i < n; i++)
    if (table[i].tag == tag)
      return table[i].label;
  return nullptr;
}

// Unsigned tags shown with their value in design units and ems.
const char* unsigned_measure_label(int tag)
{
  static const tag_label labels[] = {
    {max_width_tag, " Maximum Width"},
    {word_spacing_tag, " Interword Spacing"},
    {recommended_line_spacing_tag, " Recommended Line Spacing"},
    {cap_height_tag, " Cap Height"},
    {x_height_tag, " x-Height"},
    {max_ascent_tag, " Maximum Ascent"},
    {lower_ascent_tag, " Lowercase Ascent"},
    {underscore_thickness_tag, " Underscore Thickness"},
    {uppercase_accent_height_tag, " Uppercase Accent Height"},
    {lowercase_accent_height_tag, " Lowercase Accent Height"},
  };
  return find_label(labels, sizeof labels / sizeof labels[0], tag);
}

// Unsigned tags that hold the offset of an array.
const char* unsigned_array_label(int tag)
{
  static const tag_label labels[] = {
    {width_tag, " Horizontal Escapement array"},
    {vertical_escapement_tag, " Vertical Escapement array"},
    {right_extent_tag, " Right Extent array"},
    {ascent_tag, " Character Ascent array"},
    {panose_tag, " PANOSE Classification array"},
  };
  return find_label(labels, sizeof labels / sizeof labels[0], tag);
}

// The names of the file's symbol sets: their digits and letters, a comma
// after each letter but in the last set.
void dump_symbol_set_names(File& f, const entry& e)
{
  // Each set has a 14-byte record, so a count of 28 means two sets, at e.value and e.value + 14.
  uint32_t n = e.count / 14;
  for (uint32_t i = 0; i < n; i++) {
    f.seek(uint32_t(e.value + 14 * i));
    // Read only to step over the record's first four bytes; the two offsets of the name follow.
    f.get_uint32();
    // The declarators are evaluated from left to right, so start takes the first offset and end
    // the second.
    uint32_t start = f.get_uint32(), end = f.get_uint32();
    f.seek(start);
    // The byte at end is not part of the name.
    for (uint32_t k = start; k < end; k++) {
      unsigned char c = f.get_byte();
      if (c >= '0' && c <= '9')
        putchar(c);
      else if (c >= 'A' && c <= 'Z') {
        putchar(c);
        // A letter closes a set's name, so the comma goes after it: sets 8U and 10U print as
        // 8U,10U.
        if (i + 1 < n)
          putchar(',');
      }
    }
  }
}

// Tags that need their own wording are handled in the switch and return there. The rest try the
// measure table and then the array table; a tag in neither gets no label.
void unsigned_label(File& f, int tag, const entry& e)
{
  uint32_t v = e.value;
  switch (tag) {
  case type_tag:
    // Values 0 and 1 share a label, and a value above 2 leaves the type blank.
    printf(" Font Type %s", v <= 1 ? "(Intellifont)" : v == 2 ? "(TrueType)" : "");
    return;
  case charcode_tag:
    printf(" Number of Symbols (%u)", e.count);
    return;
  case symbol_set_tag:
    printf(" Symbol Sets (%u): ", e.count / 14);
    dump_symbol_set_names(f, e);
    return;
  case posture_tag:
    printf(" Posture (%s)", v == 0 ? "Upright" : v == 1 ? "Italic" : "Alternate Italic");
    return;
  case type_structure_tag:
    printf(" Type Structure (%u)", v);
    return;
  case stroke_weight_tag:
    printf(" Stroke Weight (%u)", v);
    return;
  case appearance_width_tag:
    printf(" Appearance Width (%u)", v);
    return;
  case serif_style_tag:
    printf(" Serif Style (%u)", v);
    return;
  case spacing_tag:
    if (v == 0)
      fputs(" Spacing (Proportional)", stdout);
    else if (v == 1)
      printf(" Spacing (Fixed Pitch: %u DU: %.2f em)", v, ems(v));
    else
      fputs(" Spacing ", stdout);
    return;
  case pair_kern_tag:
    // The value is an offset here: the number of pairs is the 16-bit number stored at that place.
    f.seek(e.value);
    printf(" Kern Pairs (%u)", unsigned(f.get_uint16()));
    return;
  }
  if (const char* label = unsigned_measure_label(tag)) {
    printf("%s (%u DU: %.2f em)", label, v, ems(v));
    return;
  }
  if (const char* label = unsigned_array_label(tag))
    fputs(label, stdout);
}

void ascii_label(File& f, int tag, const entry& e)
{
  switch (tag) {
  case copyright_tag: fputs("Copyright ", stdout); break;
  case comment_tag: fputs("Comment ", stdout); break;
  case unique_identifier_tag: fputs("Unique ID ", stdout); break;
  case font_name_tag: fputs("Typeface Name ", stdout); break;
  case typeface_source_tag: fputs("Typeface Source ", stdout); break;
  case typeface_tag: fputs("PCL Typeface ", stdout); break;
  }
  putchar('"');
  // Text of up to four bytes sits in the directory entry itself, so there is nothing to seek to.
  // The precision stops printf after four bytes even without a terminating null.
  if (e.count <= 4)
    printf("%.4s", reinterpret_cast<const char*>(e.orig_value));
  else {
    f.seek(e.value);
    // The last counted byte is left out, so a count of 12 prints 11 characters.
    for (uint32_t i = 0; i + 1 < e.count; i++)
      putchar(f.get_byte());
  }
  putchar('"');
}

void rational_label(File& f, int tag, const entry& e)
{
  switch (tag) {
  case inches_per_point_tag: fputs(" Inches per Point", stdout); break;
  case nominal_point_size_tag: fputs(" Nominal Point Size", stdout); break;
  case design_units_per_em_tag: fputs(" Design Units per Em", stdout); break;
  case average_width_tag: fputs(" Average Width", stdout); break;
  }
  // Only a single fraction is shown; with another count the label stands alone.
  if (e.count != 1)
    return;
  f.seek(e.value);
  // Numerator first, then denominator, each 32 bits; separate declarators keep the two reads in
  // that order.
  uint32_t num = f.get_uint32(), den = f.get_uint32();
  // A zero denominator is shown as 0 instead of being divided by.
  double q = den == 0 ? 0.0 : double(num) / den;
  printf(" (%u/%u = %g)", num, den, q);
  if (tag == design_units_per_em_tag)
    dump_upem = q;
}

void signed_short_label(int tag, const entry& e)
{
  int v = signed_value(e);
  const char* label = nullptr;
  switch (tag) {
  case slant_tag:
    // The slant is held in hundredths of a degree: 1550 prints as 15.50.
    printf(" Slant (%.2f degrees)", v / 100.0);
    return;
  case max_descent_tag: label = " Maximum Descent"; break;
  case lower_descent_tag: label = " Lowercase Descent"; break;
  case underscore_depth_tag: label = " Underscore Depth"; break;
  case left_extent_tag: fputs(" Left Extent array", stdout); return;
  // This tag has a label in unsigned_array_label too, because the entry's type, not its tag,
  // decides which function is called.
  case ascent_tag: fputs(" Character Ascent array", stdout); return;
  case descent_tag: fputs(" Character Descent array", stdout); return;
  }
  if (label != nullptr)
    printf("%s (%d DU: %.2f em)", label, v, ems(v));
}

}  // namespace

void dump_tags(File& f)
{
  fputs("TFM tags\n\ntag# type count value\n---------------------\n", stdout);
  // Ascending order matters: the em values of later tags depend on the design units tag having
  // been dumped.
  for (int tag = min_tag; tag <= max_tag; tag++) {
    const entry& e = tag_info(tag);
    if (!e.present)
      continue;
    printf("%4d %4d %5d", tag, e.type, int(e.count));
    // An entry of another type shows its number, type and count, but no value or label.
    switch (e.type) {
    case BYTE_TYPE:
    case USHORT_TYPE:
      printf(" %5u", e.value);
      unsigned_label(f, tag, e);
      break;
    case ASCII_TYPE:
      printf(" %5u ", e.value);
      ascii_label(f, tag, e);
      break;
    case RATIONAL_TYPE:
      printf(" %5u", e.value);
      rational_label(f, tag, e);
      break;
    case SIGNED_SHORT_TYPE:
      printf(" %5d", signed_value(e));
      signed_short_label(tag, e);
      break;
    }
    putchar('\n');
  }
  putchar('\n');
}

// Run once the character table and the symbol sets have been read. Names appear only if a map file
// was read as well.
void dump_symbols()
{
  fputs("Symbols:\n\n glyph id#     symbol set  name(s)\n"
        "----------------------------------\n",
        stdout);
  for (size_t i = 0; i < char_table.size(); i++) {
    const char_info& c = char_table[i];
    const name_list* names = names_of(c.charcode);
    bool placed = c.symbol_set != NO_SYMBOL_SET;
    // A glyph with names but no place in a symbol set is skipped. One with neither is still
    // listed, by index and code.
    if (names != nullptr && !placed)
      continue;
    // The font type decides whether charcode is a Unicode value or an MSL number, just as it does
    // for the keys of the name table.
    if (type == UNICODE)
      printf("%4d (U+%04X)   ", int(i), c.charcode);
    else
      printf("%4d (MSL %4d) ", int(i), c.charcode);
    if (placed)
      printf("(%3s %3d)", show_symset(c.symbol_set), c.code);
    if (names != nullptr) {
      printf("  %s", names->name);
      // add_name puts new names at the head of the list, so they come out in reverse: a map line
      // with names A B prints B, A.
      for (const name_list* p = names->next; p != nullptr; p = p->next)
        printf(", %s", p->name);
    }
    putchar('\n');
  }
  putchar('\n');
}
