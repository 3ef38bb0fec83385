// Mounted font positions and the shared fonts at a size made from them.
#include "tfont.h"

#include <climits>

#include "charinfo.h"
#include "font.h"
#include "fonttable.h"
#include "lib.h"
#include "startup.h"

// Fixed-point helpers.

units scale_product(long long nx, units x, units y)
{
  // A product that fits an int takes the exact integer path. A larger one is worked out in
  // floating point: nx 3000000000 with x 240 and y 720 gives 1000000000. y must not be 0.
  if (nx <= INT_MAX && nx >= INT_MIN)
    return scale(units(nx), x, y);
  double r = double(nx) * x / y;
  // Clamped before the conversion, because converting a double outside the range of int is
  // undefined.
  if (r >= INT_MAX)
    return INT_MAX;
  if (r <= INT_MIN)
    return INT_MIN;
  return units(r);
}

// Track kerning.

track_kerning_function::track_kerning_function(units min_s, hunits min_a,
                                               units max_s, hunits max_a)
  : non_zero(1), min_size(min_s), min_amount(min_a), max_size(max_s),
    max_amount(max_a)
{}

int track_kerning_function::operator==(const track_kerning_function &tk) const
{
  // Two functions that give no kerning are equal whatever their sizes and amounts hold.
  if (non_zero)
    return tk.non_zero && min_size == tk.min_size && min_amount == tk.min_amount
           && max_size == tk.max_size && max_amount == tk.max_amount;
  return !tk.non_zero;
}

int track_kerning_function::operator!=(const track_kerning_function &tk) const
{
  return !(*this == tk);
}

// The amount is constant outside the two sizes and linear between them. With 20 at size 10 and 40
// at size 20, size 15 gives 40 * 5/10 + 20 * 5/10 = 30.
hunits track_kerning_function::compute(int size) const
{
  if (!non_zero)
    return H0;
  // An empty or reversed range ends here, so the span divided by below is positive.
  if (max_size <= min_size || size <= min_size)
    return min_amount;
  if (size >= max_size)
    return max_amount;
  // Subtracted as long long, since two ints of opposite sign can lie further apart than an int
  // holds.
  long long span = (long long)max_size - min_size;
  long long above = (long long)size - min_size;
  long long below = (long long)max_size - size;
  if (span <= INT_MAX)
    return scale(max_amount, units(above), units(span))
           + scale(min_amount, units(below), units(span));
  // Sizes this far apart: interpolate in floating point.
  double r = (double(max_amount.n) * above + double(min_amount.n) * below)
             / double(span);
  // The n fields already count device steps, so the result must not be converted from basic units
  // again. It lies between the two amounts and therefore fits.
  return hunits::from_steps(int(r));
}

// The description of a font at a size.

tfont_spec::tfont_spec(symbol nm, int n, font *f, font_size s, int h, int sl)
  : name(nm), input_position(n), fm(f), size(s),
    height(h == s.to_scaled_points() ? 0 : h), slant(sl)
{}

int tfont_spec::operator==(const tfont_spec &spec) const
{
  // The bold offset and the constant width count only while their flags are set, so leftovers in
  // them do not split equal fonts. The constructor stores a height equal to the size as 0, which
  // makes both ways of asking for it compare equal.
  return fm == spec.fm && size == spec.size
         && input_position == spec.input_position && name == spec.name
         && height == spec.height && slant == spec.slant
         && ligature_mode == spec.ligature_mode && kern_mode == spec.kern_mode
         && track_kern == spec.track_kern
         && (is_bold ? spec.is_bold && bold_offset == spec.bold_offset
                     : !spec.is_bold)
         && (is_constant_spaced
               ? spec.is_constant_spaced
                   && constant_space_width == spec.constant_space_width
               : !spec.is_constant_spaced);
}

tfont_spec tfont_spec::plain() const
{
  // Bold, track kerning, constant spacing and the ligature and kern modes are not passed on and
  // fall back to their defaults.
  return tfont_spec(name, input_position, fm, size, height, slant);
}

unsigned tfont_spec::hash() const
{
  // Only fields that equal tfont_spec values always share.
  unsigned long h = reinterpret_cast<unsigned long>(fm) >> 4;
  h = h * 31 + reinterpret_cast<unsigned long>(name.contents());
  h = h * 31 + unsigned(size.to_scaled_points());
  h = h * 31 + unsigned(input_position);
  h = h * 31 + unsigned(height);
  h = h * 31 + unsigned(slant);
  // The bold offset and the constant spacing are left out of the hash. Specs that differ in them
  // alone share a bucket and are told apart by operator==.
  h = h * 31 + unsigned(ligature_mode * 4 + kern_mode * 2 + is_bold);
  h = h * 31 + unsigned(track_kern.n);
  // Folds higher bits into the low ones, so that they too affect the bucket.
  return unsigned(h ^ (h >> 16));
}

// The table of every tfont: a list, and buckets chained through
// hash_next so that a look-up does not walk the whole list.

int global_ligature_mode = 1;
int global_kern_mode = 1;
// Newest first. forget_metrics walks this list, because the buckets are ordered by hash and not by
// font.
tfont *tfont::tfont_list = nullptr;

namespace {
const unsigned TFONT_BUCKETS = 1021;
tfont *tfont_bucket[TFONT_BUCKETS];
}  // namespace

namespace {
// The ligature characters, looked up once.
struct ligature_chars {
  charinfo *ff, *fi, *fl, *ffi, *ffl;
  ligature_chars()
    : ff(get_charinfo(symbol("ff"))), fi(get_charinfo(symbol("fi"))),
      fl(get_charinfo(symbol("fl"))), ffi(get_charinfo(symbol("Fi"))),
      ffl(get_charinfo(symbol("Fl")))
  {}
};
}  // namespace

// Built at the first call rather than as a global, so the get_charinfo calls wait until a font
// needs the ligatures.
static const ligature_chars &lig_chars()
{
  static const ligature_chars chars;
  return chars;
}

// Equal specs share one tfont, and with it the metrics and kerns already worked out. A new one is
// put into the bucket by its constructor.
tfont *make_tfont(tfont_spec &spec)
{
  for (tfont *p = tfont_bucket[spec.hash() % TFONT_BUCKETS]; p;
       p = p->hash_next)
    if (*p == spec)
      return p;
  return new tfont(spec);
}

tfont::tfont(tfont_spec &spec) : tfont_spec(spec)
{
  next = tfont_list;
  tfont_list = this;
  tfont *&bucket = tfont_bucket[hash() % TFONT_BUCKETS];
  hash_next = bucket;
  bucket = this;
  tfont_spec plain_spec = plain();
  // This may construct a second tfont from inside the constructor. The recursion stops there,
  // since a plain spec equals its own plain() and becomes its own plain version.
  plain_version = plain_spec == *this ? this : make_tfont(plain_spec);
  has_ligatures = ligature_mode != 0 && fm != nullptr
                  && fm->has_ligature(font::LIG_ff | font::LIG_fi | font::LIG_fl
                                      | font::LIG_ffi | font::LIG_ffl);
  has_kern_pairs = kern_mode != 0 && fm != nullptr && fm->has_kern_pairs();
  if (has_ligatures)
    ff_ligature = lig_chars().ff;
}

// Metrics of a font at a size.

tfont::glyph_entry &tfont::entry(charinfo *c)
{
  size_t index = size_t(glyph_to_index(c->as_glyph()));
  size_t page = index >> PAGE_BITS;
  if (page >= npages) {
    // Growing may move the table of page pointers, so pages and npages are refreshed at once. The
    // pages themselves stay where they are, which keeps references to their entries valid.
    page_table.resize(page + 1);
    pages = page_table.data();
    npages = page_table.size();
  }
  if (pages[page] == nullptr)
    pages[page] = std::make_unique<glyph_page>();
  return pages[page]->entries[index & (PAGE_SIZE - 1)];
}

// Stretches a vertical measure when a height other than the size was asked for: height 12000 at
// size 10000 turns 50 into 60. A height of 0 means none was set, and a size of 0 is kept out of
// the division.
static vunits scaled_height(vunits v, int height, font_size size)
{
  int sp = size.to_scaled_points();
  if (height != 0 && height != sp && sp > 0 && height > 0)
    return scale(v, height, sp);
  return v;
}

const glyph_metrics &tfont::measure(charinfo *c)
{
  glyph_entry &e = entry(c);
  glyph *g = c->as_glyph();
  int sp = size.to_scaled_points();
  glyph_metrics &m = e.metrics;
  // A constant-spaced glyph gets exactly the fixed width; track kerning and the bold offset do not
  // widen it.
  if (is_constant_spaced)
    m.width = constant_space_width;
  else {
    m.width = hunits(fm->get_width(g, sp)) + track_kern;
    if (is_bold)
      m.width += bold_offset;
  }
  m.italic_correction = hunits(fm->get_italic_correction(g, sp));
  m.height = scaled_height(vunits(fm->get_height(g, sp)), height, size);
  m.depth = scaled_height(vunits(fm->get_depth(g, sp)), height, size);
  // Added as long long so that extreme metrics cannot overflow. The flag covers the whole tfont:
  // one glyph with a negative total extent sets it.
  if (static_cast<long long>(m.width.n) + m.italic_correction.n < 0
      || static_cast<long long>(m.height.n) + m.depth.n < 0)
    inside_out_glyph = true;
  e.measured = true;
  return m;
}

void tfont::forget_metrics(font *f)
{
  for (tfont *p = tfont_list; p; p = p->next)
    if (p->fm == f) {
      // The entries stay in place and are just marked unmeasured, so pointers to them remain
      // valid. Whether the font contains a glyph is kept.
      for (std::unique_ptr<glyph_page> &page : p->page_table)
        if (page != nullptr)
          for (glyph_entry &e : page->entries)
            e.measured = false;
      // The byte glyphs hold pointers into rows of this cache, which clear() frees, so the two
      // must be dropped together.
      p->kerns.clear();
      p->bytes.reset();
    }
}

hunits tfont::get_char_skew(charinfo *c)
{
  return hunits(fm->get_skew(c->as_glyph(), size.to_scaled_points(), slant));
}

hunits tfont::get_left_italic_correction(charinfo *c)
{
  return hunits(
    fm->get_left_italic_correction(c->as_glyph(), size.to_scaled_points()));
}

hunits tfont::get_subscript_correction(charinfo *c)
{
  return hunits(
    fm->get_subscript_correction(c->as_glyph(), size.to_scaled_points()));
}

// Separates a pair without a kern (0) from a pair whose kern comes to zero device steps
// (PAIR_OF_NO_STEPS), which a plain conversion to steps would make look alike.
int tfont::kern_answer(units amount)
{
  if (amount == 0)
    return 0;
  hunits h(amount);
  return h.is_zero() ? int(PAIR_OF_NO_STEPS) : h.n;
}

int tfont::find_kern(charinfo *c1, charinfo *c2)
{
  glyph *g1 = c1->as_glyph();
  glyph *g2 = c2->as_glyph();
  int a = kern_answer(fm->get_kern(g1, g2, size.to_scaled_points()));
  // Zero answers are stored too, so a pair without a kern does not go back to the font. If the
  // cache is full, the answer is still returned.
  kerns.insert(glyph_to_index(g1), glyph_to_index(g2), a);
  return a;
}

// Longer ligatures are built in two stages: f and f give ff, then ff and i give ffi. Mode 2 stops
// after the first stage.
charinfo *tfont::find_lig(charinfo *c1, charinfo *c2)
{
  const ligature_chars &lc = lig_chars();
  charinfo *ci = nullptr;
  if (c1->get_ascii_code() == 'f') {
    switch (c2->get_ascii_code()) {
    case 'f':
      if (fm->has_ligature(font::LIG_ff))
        ci = lc.ff;
      break;
    case 'i':
      if (fm->has_ligature(font::LIG_fi))
        ci = lc.fi;
      break;
    case 'l':
      if (fm->has_ligature(font::LIG_fl))
        ci = lc.fl;
      break;
    }
  }
  else if (ligature_mode != 2 && c1 == lc.ff) {
    switch (c2->get_ascii_code()) {
    case 'i':
      if (fm->has_ligature(font::LIG_ffi))
        ci = lc.ffi;
      break;
    case 'l':
      if (fm->has_ligature(font::LIG_ffl))
        ci = lc.ffl;
      break;
    }
  }
  // Having the ligature in its description is not enough; the font must also contain the glyph for
  // it.
  if (ci != nullptr && fm->contains(ci->as_glyph()))
    return ci;
  return nullptr;
}

int tfont::find_contains(charinfo *c)
{
  glyph_entry &e = entry(c);
  e.contained = fm->contains(c->as_glyph()) ? 1 : 0;
  return e.contained;
}

const tfont::byte_glyph *tfont::make_byte_glyphs(int escape)
{
  if (bytes == nullptr)
    bytes = std::make_unique<byte_glyph[]>(BYTE_GLYPHS);
  // The escape character and the count of plain changes are kept with the table because its
  // entries depend on both; a difference in either means it has to be made again.
  bytes_escape = escape;
  bytes_plain_changes = charinfo::plain_changes_so_far();
  for (int b = 0; b < BYTE_GLYPHS; b++) {
    bytes[b] = byte_glyph();
    // What the input reads as a character of its own, as token::next does,
    // is looked at when first asked for; the rest never.
    bytes[b].looked = b <= ' ' || b == escape;
  }
  return bytes.get();
}

const tfont::byte_glyph &tfont::find_byte_glyph(unsigned char b)
{
  vemta_assert(b < BYTE_GLYPHS && bytes != nullptr);
  byte_glyph &e = bytes[b];
  // Set before the tests, so a byte that fails one of them is remembered as having no entry and is
  // not examined again.
  e.looked = true;
  charinfo *ci = charset_table[b];
  // The glyph's index must equal the byte, since the kern rows are indexed by glyph and are read
  // here by byte.
  if (!ci->is_plain_glyph() || glyph_to_index(ci->as_glyph()) != b)
    return e;
  e.metrics = get_metrics_if_contained(ci);
  if (e.metrics == nullptr)
    return e;
  e.ci = ci;
  // A null row marks a byte that may start a ligature, where a kern alone cannot settle the pair.
  // Without kern pairs the shared row of zeros serves and no square is allocated.
  if (may_begin_ligature(ci))
    e.kerns_after = nullptr;
  else if (!has_kern_pairs)
    e.kerns_after = kern_cache::no_pairs;
  else
    e.kerns_after = kerns.row(b);
  return e;
}

int tfont::get_character_type(charinfo *c)
{
  return fm->get_character_type(c->as_glyph());
}

// On a result of 0, *res is left as it was.
int tfont::get_bold(hunits *res)
{
  if (!is_bold)
    return 0;
  *res = bold_offset;
  return 1;
}

int tfont::get_constant_space(hunits *res)
{
  if (!is_constant_spaced)
    return 0;
  *res = constant_space_width;
  return 1;
}

int tfont::get_zoom() { return fm->get_zoom(); }

// Mounted positions.

font_info::font_info(symbol nm, int n, symbol enm, font *f)
  : number(n), internal_name(nm), external_name(enm), fm(f)
{
  // Counts mounts, unmounts and changes of settings, so that a result remembered with this number
  // can be recognised as out of date.
  font_changes++;
}

font_info::~font_info()
{
  font_changes++;
  while (cond_bold_list) {
    conditional_bold *tem = cond_bold_list;
    cond_bold_list = cond_bold_list->next;
    delete tem;
  }
  while (sf) {
    special_font_list *tem = sf;
    sf = sf->next;
    delete tem;
  }
}

hunits font_info::constant_width(font_size fs) const
{
  if (is_constant_spaced == CONSTANT_SPACE_ABSOLUTE)
    return hunits(constant_space);
  vemta_assert(is_constant_spaced == CONSTANT_SPACE_RELATIVE);
  // The width is constant_space thirty-sixths of an em. For 18 at 10 points, with sizescale 1000
  // and res 72000, this is 180000 * 72000 / 2592000 = 5000, half of the 10000 units of the em. The
  // first product is long long because it can exceed an int.
  return hunits(scale_product((long long)constant_space * fs.to_scaled_points(),
                              device_desc.res,
                              36 * 72 * device_desc.sizescale));
}

tfont *font_info::make_tfont_for(font_size fs, int height, int slant,
                                 int fontno)
{
  // The font comes from position fontno, which must be mounted, while the bold, track kerning and
  // spacing come from this object. The two differ when a style is resolved to a family's font.
  font_info *f = font_table[fontno];
  tfont_spec spec(f->external_name, f->number, f->fm, fs, height, slant);
  // An offset set for this particular position takes precedence over the general bold offset
  // below.
  for (conditional_bold *p = cond_bold_list; p; p = p->next)
    if (p->fontno == fontno) {
      spec.is_bold = 1;
      spec.bold_offset = p->offset;
      break;
    }
  if (!spec.is_bold && is_bold) {
    spec.is_bold = 1;
    spec.bold_offset = bold_offset;
  }
  spec.track_kern = track_kern.compute(fs.to_scaled_points());
  spec.ligature_mode = global_ligature_mode;
  spec.kern_mode = global_kern_mode;
  if (is_constant_spaced != CONSTANT_SPACE_NONE) {
    spec.is_constant_spaced = 1;
    spec.constant_space_width = constant_width(fs);
  }
  // The last_ fields do not record a position, so a result for another position could not be told
  // from this one's own and is not kept.
  if (fontno != number)
    return make_tfont(spec);
  last_tfont = make_tfont(spec);
  last_size = fs;
  last_height = height;
  last_slant = slant;
  last_ligature_mode = global_ligature_mode;
  last_kern_mode = global_kern_mode;
  return last_tfont;
}

int font_info::get_bold(hunits *res)
{
  if (!is_bold)
    return 0;
  *res = bold_offset;
  return 1;
}

void font_info::flush()
{
  // Forgets just the shortcut to the last tfont. The tfont stays in the shared table and is found
  // again if the old settings return.
  last_tfont = nullptr;
  font_changes++;
}

void font_info::set_bold(hunits offset)
{
  if (!is_bold || offset != bold_offset) {
    is_bold = 1;
    bold_offset = offset;
    flush();
  }
}

void font_info::unbold()
{
  if (is_bold) {
    is_bold = 0;
    flush();
  }
}

void font_info::set_conditional_bold(int fontno, hunits offset)
{
  // A position has at most one entry, so an existing one is updated. An unchanged offset skips the
  // flush and keeps remembered results usable.
  for (conditional_bold *p = cond_bold_list; p; p = p->next)
    if (p->fontno == fontno) {
      if (offset != p->offset) {
        p->offset = offset;
        flush();
      }
      return;
    }
  cond_bold_list = new conditional_bold(fontno, offset, cond_bold_list);
  flush();
}

void font_info::conditional_unbold(int fontno)
{
  // p points at the link rather than the entry, so removing the first entry needs no special case.
  for (conditional_bold **p = &cond_bold_list; *p; p = &(*p)->next)
    if ((*p)->fontno == fontno) {
      conditional_bold *tem = *p;
      *p = (*p)->next;
      delete tem;
      flush();
      return;
    }
}

void font_info::set_constant_space(constant_space_type type, units x)
{
  // The amount x is compared only when some constant spacing is asked for; switching it off twice
  // with different amounts changes nothing.
  if (type != is_constant_spaced
      || (type != CONSTANT_SPACE_NONE && x != constant_space)) {
    flush();
    is_constant_spaced = type;
    constant_space = x;
  }
}

void font_info::set_track_kern(track_kerning_function &tk)
{
  if (track_kern != tk) {
    track_kern = tk;
    flush();
  }
}

void font_info::set_zoom(int zoom)
{
  vemta_assert(fm != nullptr);
  // The new zoom is set before the metrics are forgotten, so measuring again reads it. Other
  // positions may share this font, and forget_metrics reaches their tfonts as well.
  fm->set_zoom(zoom);
  zoom_changes++;
  tfont::forget_metrics(fm);
}

// A style has no font of its own to ask, so it reports 0.
int font_info::get_zoom() { return is_style() ? 0 : fm->get_zoom(); }

int font_info::is_special() { return fm != nullptr && fm->is_special(); }

int font_info::contains(charinfo *ci)
{
  return fm != nullptr && fm->contains(ci->as_glyph());
}

unsigned font_info::zoom_changes = 0;
unsigned font_info::font_changes = 0;

hunits font_info::find_space_width(font_size fs, int space_size)
{
  if (is_constant_spaced != CONSTANT_SPACE_NONE)
    return constant_width(fs);
  int zoom = fm->get_zoom();
  // The counter rises when any font is zoomed, so it is noted here even if this font's zoom is
  // unchanged and the stored width still holds.
  space.zooms = zoom_changes;
  if (!space.known || fs != space.size || space_size != space.space_size
      || zoom != space.zoom) {
    // space_size is in twelfths: 12 gives the font's own space, and 6 turns a space of 3000 units
    // into 1500.
    space.width =
      scale(hunits(fm->get_space_width(fs.to_scaled_points())), space_size, 12);
    space.size = fs;
    space.space_size = space_size;
    space.zoom = zoom;
    space.known = true;
  }
  return space.width;
}

// The narrow space is as wide as the font's "|", or a sixth of the size
// when the font lacks it; the half narrow space is half of that (the
// font's "^" is the circumflex, far wider than a hair space).  On a
// terminal's character grid, where a motion step is several basic units and
// wider than that sixth, the glyph is a whole cell, as wide as a word
// space, and no smaller motion exists: there a narrow space takes no room.
// The HTML device shares the grid, and there a cell would be a word space
// in the browser.
static bool narrow_space_is_empty(units fraction)
{
  // With steps of 24 units and a size of 40 units the sixth is 6, so the space is empty. A device
  // with steps of one unit keeps its narrow space at every size.
  return device_desc.hor > 1 && device_desc.hor > fraction;
}

hunits font_info::get_narrow_space_width(font_size fs)
{
  // The emptiness test comes before the glyph look-up, so on a coarse grid the width of "|" is not
  // used even if the font has it.
  units fraction = fs.to_units() / 6;
  if (narrow_space_is_empty(fraction))
    return H0;
  glyph *g = charset_table[static_cast<unsigned char>('|')]->as_glyph();
  if (fm->contains(g))
    return hunits(fm->get_width(g, fs.to_scaled_points()));
  return hunits(fraction);
}

hunits font_info::get_half_narrow_space_width(font_size fs)
{
  return get_narrow_space_width(fs) / 2;
}
