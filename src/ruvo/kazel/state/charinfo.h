// Characters of the formatter: one record per input byte, named character
// and numbered character, with translations, flags and definitions.
#ifndef KAZEL_CHARINFO_H
#define KAZEL_CHARINFO_H

#include "glyph.h"
#include "symbol.h"

class macro;
class color;

enum char_mode {
  CHAR_NORMAL = 0,
  CHAR_FALLBACK = 1,
  CHAR_FONT_SPECIAL = 2,
  CHAR_SPECIAL = 3
};

class charinfo : public glyph {
public:
  enum {  // special translations
    TRANSLATE_NONE = 0,
    TRANSLATE_SPACE = 1,
    TRANSLATE_DUMMY = 2,
    TRANSLATE_STRETCHABLE_SPACE = 3,
    TRANSLATE_HYPHEN_INDICATOR = 4
  };
  enum {  // bits of cflags
    ENDS_SENTENCE = 1,
    BREAK_BEFORE = 2,
    BREAK_AFTER = 4,
    OVERLAPS_HORIZONTALLY = 8,
    OVERLAPS_VERTICALLY = 16,
    TRANSPARENT = 32,
    IGNORE_HCODES = 64
  };

  explicit charinfo(symbol s);

  void set_translation(charinfo *ci, int transparent, int input);
  void set_special_translation(int code, int transparent);
  void set_hyphenation_code(unsigned char c) { hyphenation_code = c; }
  void set_ascii_code(unsigned char c) { ascii_code = c; }
  void set_asciify_code(unsigned char c) { asciify_code = c; }
  void set_flags(unsigned char c)
  {
    flags = c;
    update_plain_glyph();
  }
  macro *set_macro(macro *m);
  macro *setx_macro(macro *m, char_mode cm);
  void set_number(int n);
  int get_number();
  void set_translation_input() { translate_input = 1; }
  int get_translation_input() const { return translate_input; }

  charinfo *get_translation(int transparent_throughput = 0) const
  {
    return transparent_throughput && !transparent_translate ? nullptr
                                                            : translation;
  }
  unsigned char get_special_translation(int transparent_throughput = 0) const
  {
    return transparent_throughput && !transparent_translate
             ? (unsigned char)TRANSLATE_NONE
             : special_translation;
  }
  unsigned char get_hyphenation_code() const { return hyphenation_code; }
  unsigned char get_ascii_code() const { return ascii_code; }
  unsigned char get_asciify_code() const
  {
    return translate_input ? asciify_code : 0;
  }
  unsigned char get_flags() const { return flags; }

  int ends_sentence() const { return flags & ENDS_SENTENCE; }
  int can_break_before() const { return flags & BREAK_BEFORE; }
  int can_break_after() const { return flags & BREAK_AFTER; }
  int overlaps_horizontally() const { return flags & OVERLAPS_HORIZONTALLY; }
  int overlaps_vertically() const { return flags & OVERLAPS_VERTICALLY; }
  int transparent() const { return flags & TRANSPARENT; }
  int ignore_hcodes() const { return flags & IGNORE_HCODES; }
  int numbered() const { return number >= 0; }
  int is_normal() const { return mode == CHAR_NORMAL; }
  int is_fallback() const { return mode == CHAR_FALLBACK; }
  int is_special() const { return mode == CHAR_SPECIAL; }
  // Stands for itself: no special translation, no translation, no
  // definition and no break flags (one test for the text's hot path).
  bool is_plain_glyph() const { return plain_glyph; }
  // Changes of any character's is_plain_glyph() so far: what was found
  // plain is still plain while this stays.
  static unsigned plain_changes_so_far() { return plain_changes; }
  int first_time_not_found();
  symbol get_symbol() const { return nm; }
  macro *get_macro() const { return mac; }
  glyph *as_glyph() { return this; }

private:
  // Called by every setter of what is_plain_glyph tests.
  void update_plain_glyph();

  static int next_index;
  static unsigned plain_changes;
  charinfo *translation = nullptr;
  macro *mac = nullptr;
  unsigned char special_translation = TRANSLATE_NONE;
  unsigned char hyphenation_code = 0;
  unsigned char flags = 0;
  unsigned char ascii_code = 0;
  unsigned char asciify_code = 0;
  char not_found = 0;
  char transparent_translate = 1;
  char translate_input = 0;
  bool plain_glyph = true;
  char_mode mode = CHAR_NORMAL;
  symbol nm;
};

// The 256 characters of input bytes.
extern charinfo *charset_table[256];
// Codes applied to the bytes of hyphenation pattern files.
extern unsigned char hpf_code_table[256];
// Set by `tr' when a space is translated to `\&': input word spaces
// get no width.
extern int translate_space_to_dummy;
// The character that titles replace by the page number.
extern charinfo *page_character;

charinfo *get_charinfo(symbol nm);
charinfo *get_charinfo_by_number(int n);
void init_charset_table();
void init_hpf_code_table();
// Registers tr, trnt, trin, cflags, hcode, hpfcode, composite, defcolor
// and color.
void init_charinfo_requests();  // the character requests (char_requests.cpp)
// Registers defcolor and color (called by init_charinfo_requests).
void init_color_requests();

// Argument readers for characters (the current token `tok').
charinfo *get_optional_char();
void check_missing_character();

// Name of a composite character `\[base comp...]' read from the input;
// the empty symbol on failure.
symbol composite_glyph_name(symbol base);
// The Unicode value of a glyph name, decomposed; null when the name is
// neither a known glyph name nor a Unicode name.
const char *decomposed_unicode_value(const char *name);
// In composite names the component of value from_value stands for
// to_value; a null or equal to_value removes the mapping (composite).
void map_composite_component(const char *from_value, const char *to_value);

// Colours.
color *lookup_color(symbol nm);
// The two colours of an environment: of glyphs (\m, gcolor) and of fills
// and drawings (\M, fcolor).
enum color_use { GLYPH_COLOR, FILL_COLOR };
// Makes the colour named nm the current one of that use; the empty name
// selects the previous one, the null symbol nothing.
void select_color(symbol nm, color_use use);
// The gcolor and fcolor requests: no name selects the previous colour.
void color_change_request(color_use use);
color *read_rgb(char end = 0);
color *read_cmy(char end = 0);
color *read_cmyk(char end = 0);
color *read_gray(char end = 0);
// The colour of the run equal to c, which is given up: c itself the first
// time its value is seen, else the one kept then (c is freed).  Colours
// made by drawing commands live for the run, one for each value, since
// nodes made while one is current may outlive every setting that names it.
color *lasting_color(color *c);

#endif
