// The tag directory, the font type and units, the character table and the
// symbol sets that place the characters.

#include <limits.h>

#include "error.h"
#include "pelkor.h"

// Fills global tables from the metric file in stages that build on each other. read_tags must run
// first, since the other readers find their data through the tag directory. check_type sets the
// type that check_units tests. read_char_table sizes char_table, which read_symbol_sets then marks
// with a symbol set and a code for each character it can place.
entry tags[max_tag - min_tag + 1];
font_type type;
std::vector<char_info> char_table;
std::vector<symbol_set> symbol_set_table;
double multiplier = 3.0;
double upem;

namespace {

// Selection values of the symbol sets searched, in order; 0 ends a list.
constexpr uint16_t sel(unsigned number, char letter)
{
  // The letter counts from A = 1 in the low five bits: 8 and 'U' give 8 * 32 + 21 = 277.
  return uint16_t(number * 32 + unsigned(letter - 64));
}

const uint16_t text_symbol_sets[] = {
  sel(19, 'U'), sel(9, 'E'),  sel(5, 'T'),  sel(7, 'J'),  sel(6, 'J'),
  sel(0, 'N'),  sel(2, 'N'),  sel(8, 'U'),  sel(10, 'J'), sel(9, 'U'),
  sel(1, 'U'),  sel(12, 'J'), sel(10, 'U'), sel(11, 'U'), sel(17, 'U'),
  sel(12, 'U'), sel(9, 'T'),  0,
};

const uint16_t special_symbol_sets[] = {
  sel(8, 'M'), sel(5, 'M'), sel(15, 'U'), sel(13, 'J'), sel(19, 'M'),
  sel(579, 'L'), 0,
};

// Reads the rational (numerator, denominator) at a tag's offset.
void read_rational(File& f, int tag, uint32_t* num, uint32_t* den)
{
  f.seek(require_tag(tag).value);
  *num = f.get_uint32();
  *den = f.get_uint32();
  // Each term ends up in a divisor, in check_units itself or through the multiplier it computes.
  if (*num == 0 || *den == 0)
    fatal("bad rational value of tag %1", tag);
}

// Reads nchars 16-bit values at the offset of a required tag.
template <class Store>
void read_array(File& f, int tag, Store store)
{
  f.seek(require_tag(tag).value);
  for (char_info& c : char_table)
    store(c, f.get_uint16());
}

void assign_symbol_sets(const uint16_t* list)
{
  for (; *list != 0; list++)
    for (const symbol_set& s : symbol_set_table) {
      if (s.select != *list)
        continue;
      for (int p = 0; p < 256; p++) {
        uint16_t i = s.index[p];
        // A character keeps the first place it gets, so earlier list entries win, and within one
        // set the lowest position.
        if (i != NO_GLYPH && i < char_table.size() &&
            char_table[i].symbol_set == NO_SYMBOL_SET) {
          char_table[i].symbol_set = s.select;
          char_table[i].code = (unsigned char)p;
        }
      }
      break;
    }
}

}  // namespace

entry& tag_info(int tag)
{
  return tags[tag - min_tag];
}

const entry& require_tag(int tag)
{
  const entry& e = tag_info(tag);
  if (!e.present)
    fatal("tag %1 missing", tag);
  return e;
}

int to_int(double d)
{
  if (!(d > INT_MIN))  // out of range (or not a number): held at the limits
    return d != d ? 0 : INT_MIN;
  return d < INT_MAX ? int(d) : INT_MAX;
}

int scale(int v)
{
  // Adding a half before truncation rounds positive values to the nearest integer: 7 at a
  // multiplier of 2.5 is 17.5 + 0.5 = 18.
  return to_int(v * multiplier + 0.5);
}

void read_tags(File& f)
{
  if (f.get_byte() != 'I' || f.get_byte() != 'I')
    fatal("not an Intel format TFM file");
  f.skip(6);
  uint16_t n = f.get_uint16();
  for (unsigned i = 0; i < n; i++) {
    uint16_t tag = f.get_uint16();
    entry e;
    e.present = true;
    e.type = f.get_uint16();
    e.count = f.get_uint32();
    e.value = f.get_uint32(e.orig_value);
    // Entries outside the known range are still read in full, to keep the position on the next
    // one, then dropped; a repeated tag replaces the earlier entry.
    if (tag >= min_tag && tag <= max_tag)
      tag_info(tag) = e;
  }
}

void check_type()
{
  uint32_t v = require_tag(type_tag).value;
  if (v == MSL || v == UNICODE)
    type = font_type(v);
  else if (v == SYMSET)
    fatal("cannot handle Symbol Set TFM files");
  else
    fatal("unknown type tag %1", v);
}

void check_units(File& f)
{
  uint32_t num, den;
  read_rational(f, design_units_per_em_tag, &num, &den);
  if (type == MSL && (num != 8782 || den != 1))
    fatal("design units per em != 8782/1");
  upem = double(num) / den;
  read_rational(f, inches_per_point_tag, &num, &den);
  if (type == MSL && (num != 100 || den != 7231))
    fatal("inches per point not 100/7231");
  double ppi = double(den) / num;
  // MSL fonts keep the initial 3.0, which this formula also gives, very nearly, for 8782 units and
  // 72.31 points per inch. A UNICODE font of 1000 units at 72 points per inch gets about 26.46.
  if (type == UNICODE)
    multiplier = 1200 / upem / ppi * 6350 / 4;
}

void read_char_table(File& f)
{
  const entry& codes = require_tag(charcode_tag);
  // Each character has a two-byte code in the file: a count the file
  // cannot hold is not read (nor allocated).
  if (codes.count > f.size() / 2)
    fatal("unexpected end of file");
  char_table.assign(codes.count, char_info{});
  read_array(f, charcode_tag, [](char_info& c, uint16_t v) { c.charcode = v; });
  read_array(f, width_tag, [](char_info& c, uint16_t v) { c.width = v; });
  read_array(f, ascent_tag, [](char_info& c, uint16_t v) {
    // The 16 bits are reread as signed, so 0xFFF6 is -10 and becomes 0 here. Descents are held at
    // or below zero in the same way, which write_metrics relies on when it negates them.
    c.ascent = int16_t(v) < 0 ? 0 : int16_t(v);
  });
  read_array(f, descent_tag, [](char_info& c, uint16_t v) {
    c.descent = int16_t(v) > 0 ? 0 : int16_t(v);
  });
  read_array(f, left_extent_tag,
             [](char_info& c, uint16_t v) { c.left_extent = int16_t(v); });
  read_array(f, right_extent_tag,
             [](char_info& c, uint16_t v) { c.right_extent = v; });
  if (char_table.empty())
    fatal("no characters");
}

void read_symbol_sets(File& f)
{
  const entry& e = tag_info(symbol_set_tag);
  uint32_t n = e.present ? e.count / 14 : 0;
  // Each set has fourteen bytes in the file: a count the file cannot hold
  // is not read (nor allocated).
  if (n > f.size() / 14)
    fatal("unexpected end of file");
  for (char_info& c : char_table)
    c.symbol_set = NO_SYMBOL_SET;
  symbol_set_table.assign(n, symbol_set{});
  for (uint32_t i = 0; i < n; i++) {
    f.seek(uint32_t(e.value + 14 * i));
    f.get_uint32();
    uint32_t start = f.get_uint32();
    uint32_t end = f.get_uint32();
    if (end < start)
      fatal("bad symbol set name in the metric file");
    // The name lies from start up to end and the 256 indexes follow it directly, so reading the
    // name leaves the position at them.
    f.seek(start);
    // The name is decoded to match sel: "8U" goes to 8, then to 8 * 32 + 21 = 277; bytes other
    // than digits and capitals are passed over.
    unsigned value = 0;
    for (uint32_t k = start; k < end; k++) {
      unsigned char c = f.get_byte();
      if (c >= '0' && c <= '9')
        value = value * 10 + (c - '0');
      else if (c >= 'A' && c <= 'Z')
        value = value * 32 + (c - 64);
    }
    symbol_set& s = symbol_set_table[i];
    s.select = uint16_t(value);
    for (uint16_t& index : s.index)
      index = f.get_uint16();
  }
  assign_symbol_sets(special_flag ? special_symbol_sets : text_symbol_sets);
  // The second list only takes characters that the first left unplaced.
  if (!all_flag)
    assign_symbol_sets(special_flag ? text_symbol_sets : special_symbol_sets);
}
