// Shared declarations of the HP tagged font metric converter: the metric
// file in memory, its tag directory, characters and symbol sets, and the
// glyph names of the map file.
#ifndef PELKOR_H
#define PELKOR_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

// The whole metric file; every read past its end is fatal.
class File {
public:
  explicit File(const char* path);
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  unsigned char get_byte();
  uint16_t get_uint16();
  uint32_t get_uint32();
  uint32_t get_uint32(unsigned char raw[4]);
  void skip(uint32_t n);
  void seek(uint32_t offset);
  size_t size() const { return size_t(end_ - buf_); }

private:
  unsigned char* buf_;
  unsigned char* ptr_;
  unsigned char* end_;
};

enum tag_type {
  type_tag = 400,
  copyright_tag,
  comment_tag,
  charcode_tag,
  symbol_set_tag,
  unique_identifier_tag,
  inches_per_point_tag,
  nominal_point_size_tag,
  design_units_per_em_tag,
  posture_tag,
  type_structure_tag,
  stroke_weight_tag,
  spacing_tag,
  slant_tag,
  appearance_width_tag,
  serif_style_tag,
  font_name_tag = 417,
  typeface_source_tag,
  average_width_tag,
  max_width_tag,
  word_spacing_tag,
  recommended_line_spacing_tag,
  cap_height_tag,
  x_height_tag,
  max_ascent_tag,
  max_descent_tag,
  lower_ascent_tag,
  lower_descent_tag,
  underscore_depth_tag,
  underscore_thickness_tag,
  uppercase_accent_height_tag,
  lowercase_accent_height_tag,
  width_tag,
  vertical_escapement_tag,
  left_extent_tag,
  right_extent_tag,
  ascent_tag,
  descent_tag,
  pair_kern_tag,
  sector_kern_tag,
  track_kern_tag,
  typeface_tag,
  panose_tag,
  min_tag = type_tag,
  max_tag = panose_tag,
};

enum data_type {
  BYTE_TYPE = 1,
  ASCII_TYPE = 2,
  USHORT_TYPE = 3,
  LONG_TYPE = 4,
  RATIONAL_TYPE = 5,
  SIGNED_BYTE_TYPE = 16,
  SIGNED_SHORT_TYPE = 17,
  SIGNED_LONG_TYPE = 18,
};

struct entry {
  bool present = false;
  uint16_t type = 0;
  uint32_t count = 0;
  uint32_t value = 0;
  unsigned char orig_value[4] = {0, 0, 0, 0};
};

enum font_type { MSL = 0, SYMSET = 1, UNICODE = 2 };

const uint16_t NO_SYMBOL_SET = 0;
const uint16_t NO_GLYPH = 0xFFFF;

struct char_info {
  uint16_t charcode;
  uint16_t width;
  int16_t ascent;
  int16_t descent;
  int16_t left_extent;
  uint16_t right_extent;
  uint16_t symbol_set;
  unsigned char code;
};

struct symbol_set {
  uint16_t select;
  uint16_t index[256];
};

struct name_list {
  char* name;
  name_list* next;
};

// Options.
extern bool all_flag, debug_flag, special_flag, quiet_flag, italic_flag;
extern int italic_sep;

// What was read.
extern entry tags[max_tag - min_tag + 1];
extern font_type type;
extern std::vector<char_info> char_table;
extern std::vector<symbol_set> symbol_set_table;
extern double multiplier;
extern double upem;  // design units per em

entry& tag_info(int tag);
// The entry of a tag that must be present (fatal "tag N missing").
const entry& require_tag(int tag);
inline int16_t signed_value(const entry& e)
{
  return int16_t(e.value & 0xFFFF);
}
// The integer part of d, held within the int range.
int to_int(double d);
int scale(int v);

void read_tags(File& f);
void check_type();
void check_units(File& f);
void read_char_table(File& f);
void read_symbol_sets(File& f);
// The names of a character code, primary name first; null when none.
const name_list* names_of(unsigned code);
bool read_map(const char* file);

// Glyph names made from codes; results are static, overwritten by the
// next call.
const char* unicode_to_ucode_name(int code);
const char* hp_msl_to_ucode_name(int msl);
bool is_uname(const char* name);
// The Unicode value (four hexadecimal digits) of an MSL number given as
// decimal text; null when unknown.
const char* hp_msl_to_unicode_code(const char* msl);
const char* show_symset(unsigned select);

void output_font_header(File& f, const char* font_name);
void output_ligatures();
void read_and_output_kernpairs(File& f);
void output_charset();
void dump_tags(File& f);
void dump_symbols();

void free_name_table();

#endif
