// Fonts in use: mounted font positions and fonts at a size.
#ifndef KAZEL_TFONT_H
#define KAZEL_TFONT_H

#include <climits>
#include <memory>
#include <vector>

#include "charinfo.h"
#include "env.h"
#include "kern_cache.h"
#include "symbol.h"
#include "units.h"

class charinfo;
class font;

// The lig and kern requests' modes for every font (defined in tfont.cpp).
extern int global_ligature_mode;  // 0 none, 1 all, 2 two-character only
extern int global_kern_mode;      // 0 or 1

enum constant_space_type {
  CONSTANT_SPACE_NONE,
  CONSTANT_SPACE_RELATIVE,  // 36ths of the current type size
  CONSTANT_SPACE_ABSOLUTE   // basic units
};

// Track kerning: an amount at a minimum size and one at a maximum size,
// interpolated in between.
struct track_kerning_function {
  int non_zero = 0;    // 0: off
  units min_size = 0;  // scaled points
  hunits min_amount;
  units max_size = 0;  // scaled points
  hunits max_amount;

  track_kerning_function() = default;
  track_kerning_function(units min_s, hunits min_a, units max_s, hunits max_a);
  int operator==(const track_kerning_function &tk) const;
  int operator!=(const track_kerning_function &tk) const;
  hunits compute(int point_size) const;
};

struct conditional_bold {
  conditional_bold *next;
  int fontno;  // the position whose glyphs are emboldened
  hunits offset;

  conditional_bold(int f, hunits h, conditional_bold *x)
    : next(x), fontno(f), offset(h)
  {}
};

struct special_font_list {
  int n;  // a font position
  special_font_list *next;
};

class tfont;

// One mounted font position: a font or a style.
class font_info {
public:
  // The zooms set so far on any font: metrics found while it stays are
  // still the fonts' metrics.
  static unsigned zooms_so_far() { return zoom_changes; }
  // Fonts mounted, removed or changed so far (bold, constant space, track
  // kern): the fonts at a size that get_tfont gives stay the same while
  // this stays.
  static unsigned changes_so_far() { return font_changes; }
  font_info(symbol nm, int n, symbol enm, font *f);
  ~font_info();
  font_info(const font_info &) = delete;
  font_info &operator=(const font_info &) = delete;

  // The font at a size for glyphs found in position fontno; the last one
  // made for this position is kept.
  tfont *get_tfont(font_size fs, int height, int slant, int fontno)
  {
    if (fontno == number && last_tfont != nullptr && fs == last_size
        && height == last_height && slant == last_slant
        && global_ligature_mode == last_ligature_mode
        && global_kern_mode == last_kern_mode)
      return last_tfont;
    return make_tfont_for(fs, height, slant, fontno);
  }
  void set_bold(hunits offset);
  void unbold();
  int get_bold(hunits *res);
  void set_conditional_bold(int fontno, hunits offset);
  void conditional_unbold(int fontno);
  void set_constant_space(constant_space_type type, units x);
  void set_track_kern(track_kerning_function &tk);
  void set_zoom(int zoom);
  int get_zoom();
  void flush();
  int is_named(symbol s) const { return internal_name == s; }
  symbol get_name() const { return internal_name; }
  int is_style() const { return fm == nullptr; }
  int is_special();
  int contains(charinfo *ci);
  // Asked for at every input space: the last answer is kept.
  hunits get_space_width(font_size fs, int space_size)
  {
    if (is_constant_spaced == CONSTANT_SPACE_NONE && space.known
        && space.zooms == zoom_changes && fs == space.size
        && space_size == space.space_size)
      return space.width;
    return find_space_width(fs, space_size);
  }
  hunits get_narrow_space_width(font_size fs);
  hunits get_half_narrow_space_width(font_size fs);

  special_font_list *sf = nullptr;  // searched for missing glyphs

private:
  hunits constant_width(font_size fs) const;
  hunits find_space_width(font_size fs, int space_size);
  tfont *make_tfont_for(font_size fs, int height, int slant, int fontno);

  tfont *last_tfont = nullptr;
  int number;
  font_size last_size;
  int last_height = 0;
  int last_slant = 0;
  symbol internal_name;
  symbol external_name;
  font *fm;
  char is_bold = 0;
  hunits bold_offset;
  track_kerning_function track_kern;
  constant_space_type is_constant_spaced = CONSTANT_SPACE_NONE;
  units constant_space = 0;
  int last_ligature_mode = 1;
  int last_kern_mode = 1;
  conditional_bold *cond_bold_list = nullptr;
  struct {
    bool known = false;
    font_size size;
    int space_size = 0;
    int zoom = 0;
    unsigned zooms = 0;  // zoom_changes when the zoom was last looked at
    hunits width;
  } space;  // the last space width asked for
  // Zooms set on any font: a font's zoom needs a look only after one.
  static unsigned zoom_changes;
  static unsigned font_changes;
};

class tfont_spec {
protected:
  symbol name;
  int input_position;
  font *fm;
  font_size size;
  char is_bold = 0;
  char is_constant_spaced = 0;
  int ligature_mode = 1;
  int kern_mode = 1;
  hunits bold_offset;
  hunits track_kern;
  hunits constant_space_width;
  int height;
  int slant;

public:
  tfont_spec(symbol nm, int pos, font *f, font_size s, int h, int sl);
  int operator==(const tfont_spec &spec) const;
  tfont_spec plain() const;
  unsigned hash() const;
  friend class font_info;
};

// The metrics of one glyph in a font at a size.
struct glyph_metrics {
  hunits width;  // with track kerning, emboldening or constant spacing
  hunits italic_correction;
  vunits height;  // scaled to the font's height
  vunits depth;
};

// A font at a size: immutable and shared; equal tfont_spec values give the
// same object, so pointer equality is value equality.
class tfont : public tfont_spec {
public:
  explicit tfont(tfont_spec &spec);

  // Each glyph's metrics and presence are found once per font at a size:
  // every glyph set and printed asks for them.
  const glyph_metrics &get_metrics(charinfo *c)
  {
    const glyph_entry *e = find(c);
    if (e != nullptr && e->measured)
      return e->metrics;
    return measure(c);
  }
  hunits get_width(charinfo *c) { return get_metrics(c).width; }
  vunits get_char_height(charinfo *c) { return get_metrics(c).height; }
  vunits get_char_depth(charinfo *c) { return get_metrics(c).depth; }
  hunits get_char_skew(charinfo *c);
  hunits get_italic_correction(charinfo *c)
  {
    return get_metrics(c).italic_correction;
  }
  hunits get_left_italic_correction(charinfo *c);
  hunits get_subscript_correction(charinfo *c);
  // Asked at every pair of adjacent glyphs: each pair's amount is looked
  // up in the font once, and kept as the answer (kern_answer).
  int get_kern(charinfo *c1, charinfo *c2, hunits *res)
  {
    if (!has_kern_pairs)
      return 0;
    int a;
    if (!kerns.find(glyph_to_index(c1->as_glyph()),
                    glyph_to_index(c2->as_glyph()), &a))
      a = find_kern(c1, c2);
    if (a == 0)
      return 0;
    *res = a == PAIR_OF_NO_STEPS ? H0 : hunits::from_steps(a);
    return 1;
  }
  // Two glyphs of the font may make a kern pair or a ligature.
  bool joins_glyphs() const { return has_ligatures || has_kern_pairs; }
  // Every ligature begins with f or ff: other glyphs need no look-up.
  bool may_begin_ligature(const charinfo *c) const
  {
    return has_ligatures && (c->get_ascii_code() == 'f' || c == ff_ligature);
  }
  charinfo *get_lig(charinfo *c1, charinfo *c2)
  {
    return may_begin_ligature(c1) ? find_lig(c1, c2) : nullptr;
  }
  int contains(charinfo *c)
  {
    const glyph_entry *e = find(c);
    if (e != nullptr && e->contained >= 0)
      return e->contained;
    return find_contains(c);
  }
  // The metrics of c if the font holds it, else null.
  const glyph_metrics *get_metrics_if_contained(charinfo *c)
  {
    const glyph_entry *e = find(c);
    if (e != nullptr && e->measured && e->contained > 0)
      return &e->metrics;
    return contains(c) ? &get_metrics(c) : nullptr;
  }
  // What the runs of plain characters need of the glyph of an input byte
  // below BYTE_GLYPHS in this font: the byte's character is charset_table's,
  // whose glyph index is its code (the input bytes' characters are the
  // first made; one that is not gets no entry).
  struct byte_glyph {
    // Null: the byte is no plain glyph of the font (or no character the
    // input reads as itself: the escape character, a space or a code).
    const glyph_metrics *metrics = nullptr;
    // The kern amounts after the glyph by the code of the next one, in
    // steps (kern_cache::UNKNOWN: not asked yet, or kept outside the
    // square, as a pair of no steps is: the word asks get_kern); null when
    // a ligature may begin with it: the next glyph must be merged with it
    // by the general way.
    const std::int16_t *kerns_after = nullptr;
    charinfo *ci = nullptr;
    bool looked = false;  // false: find_byte_glyph has not looked yet
  };
  enum { BYTE_GLYPHS = kern_cache::SQUARE_SIDE };
  // The entries by byte while `escape' is the escape character, made anew
  // when they were made for another one or some character's plainness has
  // changed since (charinfo::plain_changes_so_far), and by forget_metrics;
  // an entry not looked at yet is found by find_byte_glyph.
  const byte_glyph *byte_glyphs(int escape)
  {
    if (bytes != nullptr && bytes_escape == escape
        && bytes_plain_changes == charinfo::plain_changes_so_far())
      return bytes.get();
    return make_byte_glyphs(escape);
  }
  const byte_glyph &find_byte_glyph(unsigned char b);
  // No glyph measured so far has its box inside out (its right edge, with
  // the italic correction, at the left of its left edge, or its bottom
  // above its top): the corners of glyphs measured so far then lie in the
  // box of their top left and bottom right corners.
  bool glyph_boxes_upright() const { return !inside_out_glyph; }
  int get_character_type(charinfo *c);
  int get_bold(hunits *res);
  int get_constant_space(hunits *res);
  hunits get_track_kern() const { return track_kern; }
  tfont *get_plain() { return plain_version; }
  int get_height() const { return height; }
  int get_slant() const { return slant; }
  font_size get_size() const { return size; }
  symbol get_name() const { return name; }
  int get_input_position() const { return input_position; }
  int get_zoom();

  static tfont *tfont_list;  // every tfont made, newest first
  // Forgets the metrics of every font at a size made from f (a new zoom).
  static void forget_metrics(font *f);

private:
  struct glyph_entry {
    glyph_metrics metrics;
    signed char contained = -1;  // -1 not yet known
    bool measured = false;
  };
  // Entries by glyph index, in pages made as glyphs of their range are
  // first used, so that few glyphs of a large character set cost little.
  enum { PAGE_BITS = 7, PAGE_SIZE = 1 << PAGE_BITS };
  struct glyph_page {
    glyph_entry entries[PAGE_SIZE];
  };
  const glyph_entry *find(charinfo *c) const
  {
    size_t index = size_t(glyph_to_index(c->as_glyph()));
    size_t page = index >> PAGE_BITS;
    if (page < npages && pages[page] != nullptr)
      return &pages[page]->entries[index & (PAGE_SIZE - 1)];
    return nullptr;
  }
  // The kern cache holds what get_kern answers: 0 for no pair, else the
  // amount in device steps, or PAIR_OF_NO_STEPS for a pair whose amount
  // rounds to no step (a pair all the same).
  enum { PAIR_OF_NO_STEPS = INT_MIN };
  static int kern_answer(units amount);
  int find_kern(charinfo *c1, charinfo *c2);  // and stores it in kerns
  charinfo *find_lig(charinfo *c1, charinfo *c2);
  glyph_entry &entry(charinfo *c);
  const glyph_metrics &measure(charinfo *c);
  int find_contains(charinfo *c);
  const byte_glyph *make_byte_glyphs(int escape);

  std::vector<std::unique_ptr<glyph_page>> page_table;
  std::unique_ptr<glyph_page> *pages = nullptr;  // page_table.data()
  size_t npages = 0;                             // page_table.size()
  bool has_ligatures;   // ligatures are on and the font has some
  bool has_kern_pairs;  // kerning is on and the font has pairs
  bool inside_out_glyph = false;  // glyph_boxes_upright()'s answer, kept
  charinfo *ff_ligature = nullptr;  // the ff ligature, with has_ligatures
  kern_cache kerns;                 // the pairs looked up so far
  std::unique_ptr<byte_glyph[]> bytes;  // null until a run asks
  int bytes_escape = 0;                 // what bytes were made for
  unsigned bytes_plain_changes = 0;
  tfont *next;
  tfont *plain_version;
  tfont *hash_next = nullptr;  // chain of one bucket of make_tfont's table
  friend tfont *make_tfont(tfont_spec &spec);

  // nx * x / y for a product nx that may not fit an int (x >= 0, y > 0),
  // clamped to the int range.
  units scale_product(long long nx, units x, units y);
};

tfont *make_tfont(tfont_spec &spec);

// nx * x / y for a product nx that may not fit an int (x >= 0, y > 0),
// clamped to the int range.
units scale_product(long long nx, units x, units y);

#endif
