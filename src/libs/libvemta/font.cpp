// Font metrics: the tables of one font and the look-ups in them.
#include <limits.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "desc_words.h"
#include "font.h"
#include "font_metric.h"
#include "int_range.h"
#include "lib.h"
#include "unicode_glyph.h"

// Maps a glyph to its metrics in two steps: the glyph's index selects a slot of ch_index, and that
// slot holds a position in ch or -1, so several glyphs can share one entry. Loading adds entries,
// aliases and kern pairs, then trims the arrays. Later look-ups scale the stored values by point
// size and zoom. Scaled widths are kept in a list of caches with the last used at its head, and
// kern pairs may stay as text until get_kern first needs them.
font::font(const char *s)
  : ligatures(0), kern_table(nullptr), pending_kerns(nullptr),
    space_width(0), special(0),
    name(strsave(s)), internalname(nullptr), slant(0.0), zoom(0),
    ch_index(nullptr), nindices(0), ch(nullptr), ch_used(0), ch_size(0),
    widths_cache(nullptr), texts(nullptr)
{
}

font::~font()
{
  // The entries in ch only point into texts for their device codings, so freeing ch needs no walk
  // over them.
  delete texts;
  delete[] ch;
  delete[] ch_index;
  delete kern_table;
  delete pending_kerns;
  delete[] name;
  delete[] internalname;
  while (widths_cache) {
    font_widths_cache *next = widths_cache->next;
    delete widths_cache;
    widths_cache = next;
  }
}

// Ignores the command, so the loader goes on with the next header line.
void font::handle_unknown_font_command(const char *, const char *,
                                       const char *, int)
{
}

// Building the tables.

const char *font_text_store::save(const char *s)
{
  size_t n = strlen(s) + 1;
  // A text that does not fit starts a new block and abandons the bytes left in the old one. One
  // longer than BLOCK gets a block of exactly its size. Saved pointers stay valid, as a growing
  // vector moves only the block pointers.
  if (n > left) {
    size_t size = n > BLOCK ? n : BLOCK;
    blocks.push_back(std::make_unique<char[]>(size));
    next = blocks.back().get();
    left = size;
  }
  char *p = next;
  memcpy(p, s, n);
  next += n;
  left -= n;
  return p;
}

// A new array of n entries holding the first used entries of old, which is
// freed.
template <class T>
static T *resized(T *old, int used, int n)
{
  T *array = new T[n];
  if (used > 0)
    std::copy(old, old + used, array);  // one block move for these types
  delete[] old;
  return array;
}

void font::alloc_ch_index(int index)
{
  // Doubling is used only if it cannot overflow and reaches index: from 128 slots, index 200 gives
  // 256, but index 300 gives 310.
  int n;
  if (nindices == 0)
    n = index < 128 ? 128 : index + 10;
  else
    n = nindices <= INT_MAX / 2 && nindices * 2 > index ? nindices * 2
                                                         : index + 10;
  ch_index = resized(ch_index, nindices, n);
  // resized() leaves the added ints unset, and metric() relies on -1 for a glyph without an entry.
  for (int i = nindices; i < n; i++)
    ch_index[i] = -1;
  nindices = n;
}

void font::extend_ch()
{
  int n = ch_size == 0 ? 16 : ch_size * 2;
  ch = resized(ch, ch_used, n);
  ch_size = n;
}

void font::compact()
{
  int n = nindices;
  while (n > 0 && ch_index[n - 1] < 0)
    n--;
  if (n < nindices) {
    ch_index = resized(ch_index, n, n);
    nindices = n;
  }
  // Also makes ch_size the number of entries, which is the length cached_widths() gives each new
  // cache.
  if (ch_used < ch_size) {
    ch = resized(ch, ch_used, ch_used);
    ch_size = ch_used;
  }
}

void font::add_entry(glyph *g, const font_char_metric &m)
{
  int index = glyph_to_index(g);
  vemta_assert(index >= 0);
  if (index >= nindices)
    alloc_ch_index(index);
  // Grows one entry early: with 16 slots, the 16th entry (ch_used is 15) already doubles them.
  // With ch_size 0 it makes the first array.
  if (ch_used + 1 >= ch_size)
    extend_ch();
  ch_index[index] = ch_used;
  ch[ch_used++] = m;
}

void font::copy_entry(glyph *new_glyph, glyph *old_glyph)
{
  int new_index = glyph_to_index(new_glyph);
  int old_index = glyph_to_index(old_glyph);
  vemta_assert(new_index >= 0 && old_index >= 0 && old_index < nindices);
  if (new_index >= nindices)
    alloc_ch_index(new_index);
  // Copies the position, not the metrics, so both glyphs share one entry and one cached width. It
  // is read after alloc_ch_index(), which may replace the array.
  ch_index[new_index] = ch_index[old_index];
}

// A multiplicative hash of the two indices, in unsigned arithmetic (which
// wraps): the top bits of the product select one of the chains.
int font::hash_kern(glyph *g1, glyph *g2)
{
  unsigned h = unsigned(glyph_to_index(g1)) * 0x9E3779B1u
               ^ unsigned(glyph_to_index(g2)) * 0x85EBCA77u;
  // With 13 HASH_BITS the shift is 19, giving a chain from 0 to 8191.
  return int(h >> (32 - font_kern_table::HASH_BITS));
}

void font::add_kern(glyph *g1, glyph *g2, int amount)
{
  if (!kern_table)
    kern_table = new font_kern_table;
  // The new pair goes in front of its chain, so a repeated pair hides the earlier one. Links are
  // indices because the pool may move as it grows.
  int &head = kern_table->heads[hash_kern(g1, g2)];
  kern_table->pairs.push_back({g1, g2, amount, head});
  head = int(kern_table->pairs.size()) - 1;
}

bool font::kern_pairs_on_demand = true;

// [name1, names_end) holds the two names of a line, each NUL-terminated:
// names_end is past the second one's NUL.
void font::add_pending_kern(const char *name1, const char *names_end,
                            int amount)
{
  if (!pending_kerns)
    pending_kerns = new font_pending_kerns;
  pending_kerns->names.append(name1, size_t(names_end - name1));
  pending_kerns->amounts.push_back(amount);
}

// The pairs of one first glyph come in a row: its name is looked up once.
void font::look_up_pending_kerns()
{
  font_pending_kerns *pending = pending_kerns;
  pending_kerns = nullptr;
  const char *p = pending->names.c_str();
  const char *last_name = nullptr;
  glyph *last = nullptr;
  for (int amount : pending->amounts) {
    const char *name1 = p;
    // The stored bytes keep any blanks between the two names, so they are skipped here.
    const char *name2 = skip_word_separators(p + strlen(p) + 1);
    p = name2 + strlen(name2) + 1;
    if (!last_name || strcmp(name1, last_name) != 0) {
      last = name_to_glyph(name1);
      last_name = name1;
    }
    add_kern(last, name_to_glyph(name2), amount);
  }
  delete pending;
}

// Scaling.

int font::scale(int w, int point_size)
{
  // A zoom of 0 means none; then a size equal to unitwidth needs no arithmetic.
  if (zoom)
    return scale_round(w, point_size, device_desc.unitwidth, zoom);
  int uw = device_desc.unitwidth;
  return point_size == uw ? w : scale_round(w, point_size, uw);
}

int font::zoomed_size(int point_size)
{
  if (!zoom)
    return point_size;
  // The bound keeps the product plus 500 within int. Size 10 at zoom 1250 gives 13000 / 1000 = 13.
  if (point_size >= 0 && point_size <= (INT_MAX - 500) / zoom)
    return (point_size * zoom + 500) / 1000;
  return clamp_to_int(point_size * double(zoom) / 1000.0 + 0.5);
}

int *font::cached_widths(int point_size)
{
  if (!widths_cache)
    widths_cache = new font_widths_cache(nullptr, point_size, zoom, ch_size);
  else if (widths_cache->point_size != point_size
           || widths_cache->zoom != zoom) {
    // p addresses the link to a cache, not the cache, so the one found can be unlinked and moved
    // to the head without tracking its predecessor.
    font_widths_cache **p = &widths_cache->next;
    while (*p && ((*p)->point_size != point_size || (*p)->zoom != zoom))
      p = &(*p)->next;
    if (*p) {
      font_widths_cache *found = *p;
      *p = found->next;
      found->next = widths_cache;
      widths_cache = found;
    }
    else
      widths_cache = new font_widths_cache(widths_cache, point_size, zoom,
                                           ch_size);
  }
  return widths_cache->width;
}

void font::set_zoom(int factor)
{
  vemta_assert(factor >= 0);
  // 1000 is stored as 0, so get_zoom() returns 0 for it.
  zoom = factor == 1000 ? 0 : factor;
}

int font::get_zoom()
{
  return zoom;
}

// Look-ups.

// Width of the glyphs a Unicode device has without an entry for them.
static const int UNICODE_DEFAULT_WIDTH = 24;

const font_char_metric *font::metric(glyph *g)
{
  int index = glyph_to_index(g);
  vemta_assert(index >= 0);
  // The result points into ch, so it holds only until an entry is added.
  if (index < nindices && ch_index[index] >= 0)
    return &ch[ch_index[index]];
  return nullptr;
}

// The entry of a glyph that only a Unicode device may lack; asking for a
// glyph the font does not contain is an internal error elsewhere.
const font_char_metric &font::known_metric(glyph *g)
{
  // Its width is not used: get_width() has its own default for such glyphs.
  static const font_char_metric unicode_default = {0, 0, 0, 0, 0, 0, 0, 0,
                                                   nullptr};
  const font_char_metric *m = metric(g);
  if (m)
    return *m;
  vemta_assert(device_desc.is_unicode);
  return unicode_default;
}

int font::contains(glyph *g)
{
  if (metric(g))
    return 1;
  return device_desc.is_unicode && unicode_glyph_code(g) >= 0;
}

// The code of a glyph the font does not list (or with a bad index, which
// metric() refuses): only a Unicode device has such glyphs.
int font::get_unlisted_code(glyph *g, std::span<const int> &marks)
{
  if (const font_char_metric *m = metric(g)) {
    marks = {};
    return m->code;
  }
  vemta_assert(device_desc.is_unicode);
  int code = unicode_glyph_code(g, &marks);
  vemta_assert(code >= 0);
  return code;
}

int font::get_width(glyph *g, int point_size)
{
  int zoomed = zoomed_size(point_size);
  // With unitwidth 1000, size 500 at zoom 2000 zooms to 1000, so the width is returned as stored
  // and no cache is made.
  bool unscaled =
      zoomed == device_desc.unitwidth || device_desc.unscaled_charwidths;
  int index = glyph_to_index(g);
  const font_char_metric *m = metric(g);
  if (!m) {
    vemta_assert(device_desc.is_unicode);
    return unscaled ? UNICODE_DEFAULT_WIDTH
                    : scale(UNICODE_DEFAULT_WIDTH, point_size);
  }
  if (unscaled)
    return m->width;
  // The size and zoom of the last call are at the head of the list.
  int *cache = widths_cache != nullptr && widths_cache->point_size == point_size
                   && widths_cache->zoom == zoom
                 ? widths_cache->width
                 : cached_widths(point_size);
  int slot = ch_index[index];
  // -1 means not yet computed. A width that scales below zero is merely computed again at each
  // call.
  if (cache[slot] < 0)
    cache[slot] = scale(m->width, point_size);
  return cache[slot];
}

int font::get_height(glyph *g, int point_size)
{
  return scale(known_metric(g).height, point_size);
}

int font::get_depth(glyph *g, int point_size)
{
  return scale(known_metric(g).depth, point_size);
}

int font::get_italic_correction(glyph *g, int point_size)
{
  return scale(known_metric(g).italic_correction, point_size);
}

int font::get_left_italic_correction(glyph *g, int point_size)
{
  return scale(known_metric(g).pre_math_space, point_size);
}

int font::get_subscript_correction(glyph *g, int point_size)
{
  return scale(known_metric(g).subscript_correction, point_size);
}

int font::get_character_type(glyph *g)
{
  return known_metric(g).type;
}

const char *font::get_special_device_encoding(glyph *g)
{
  // Null if the entry has no coding; otherwise the text lives as long as the font.
  return known_metric(g).special_device_coding;
}

int font::get_space_width(int point_size)
{
  return scale(space_width, point_size);
}

int font::get_kern(glyph *g1, glyph *g2, int point_size)
{
  // This must come first: with kern pairs on demand, kern_table stays null until the pending names
  // are looked up.
  if (pending_kerns)
    look_up_pending_kerns();
  if (!kern_table)
    return 0;
  const font_kern_pair *pairs = kern_table->pairs.data();
  for (int i = kern_table->heads[hash_kern(g1, g2)]; i >= 0; i = pairs[i].next)
    if (pairs[i].glyph1 == g1 && pairs[i].glyph2 == g2)
      return scale(pairs[i].amount, point_size);
  return 0;
}

int font::get_skew(glyph *g, int point_size, int sl)
{
  int h = get_height(g, point_size);
  // h is already scaled, and the angles are added in degrees: height 100 with slant 10 and sl 5
  // gives about 26.8 before the half is added for rounding.
  return clamp_to_int(h * tan((slant + sl) * M_PI / 180.0) + 0.5);
}

int font::has_ligature(int mask)
{
  // Gives the matching bits themselves, not 0 or 1.
  return int(mask & ligatures);
}

int font::is_special()
{
  return special;
}

const char *font::get_name()
{
  return name;
}

const char *font::get_internal_name()
{
  // Null unless the font file had an internalname command.
  return internalname;
}
