// The table of mounted fonts, font families, font translations and the
// width functions that the environment uses.
#include "fonttable.h"

#include "charinfo.h"
#include "dictionary.h"
#include "env.h"
#include "font.h"
#include "kmessages.h"
#include "lib.h"
#include "node.h"

// Maps font positions to mounted fonts or styles and resolves styles to real fonts for each
// family. A position is an index into font_table, where null means that nothing is mounted;
// font_table_size counts allocated slots, not mounted fonts. Mounting loads a font through
// font_dictionary, replaces the slot and then clears what the families had remembered about that
// position. The width functions at the end first get a definite font for an environment and then
// ask its table entry.
font_info **font_table = nullptr;
int font_table_size = 0;
special_font_list *global_special_fonts = nullptr;
charinfo *soft_hyphen_char = nullptr;

// The tables live until the program ends (they are never destroyed, so
// what they hold stays reachable).
static dictionary &font_dictionary = *new dictionary(50);
// Holds bare character pointers taken from symbols, which get_font_translation turns back into
// symbols.
static dictionary &font_translation_dictionary = *new dictionary(17);
// Has to contain every family in use, because invalidate_fontno reaches the families' maps through
// it.
static dictionary &family_dictionary = *new dictionary(5);

// Stored in font_dictionary for a name that failed to load.
static char load_failed_marker;

// Grows by half, or to n + 10 if that is not enough: from 10 slots, position 12 gives 15 and
// position 40 gives 50. The new slots are set to null because lookups take null as unmounted.
static void grow_font_table(int n)
{
  vemta_assert(n >= font_table_size);
  font_info **old_table = font_table;
  int old_size = font_table_size;
  font_table_size = font_table_size == 0 ? 10 : font_table_size * 3 / 2;
  if (font_table_size <= n)
    font_table_size = n + 10;
  font_table = new font_info *[font_table_size];
  for (int i = 0; i < old_size; i++)
    font_table[i] = old_table[i];
  for (int i = old_size; i < font_table_size; i++)
    font_table[i] = nullptr;
  delete[] old_table;
}

// Makes position n available; 0 (after the error) when it lies too far
// beyond the table.
static int prepare_position(int n)
{
  if (n >= font_table_size) {
    // Measured from the end of the table: with 10 slots, position 1010 is accepted and 1011 is
    // refused.
    if (n - font_table_size > 1000) {
      error("font position too much larger than first unused position");
      return 0;
    }
    grow_font_table(n);
  }
  else {
    // The old entry is freed here, so pointers to it must not be kept across a mount. The slot is
    // null until the caller fills it.
    delete font_table[n];
    font_table[n] = nullptr;
  }
  return 1;
}

// Applies one step only. If A is translated to B and B to C, A gives B.
symbol get_font_translation(symbol nm)
{
  void *p = font_translation_dictionary.lookup(nm);
  return p ? symbol(static_cast<char *>(p)) : nm;
}

void set_font_translation(symbol from, symbol to)
{
  // A null target or a translation to itself removes the entry, after which the name stands for
  // itself again.
  if (to.is_null() || from == to)
    font_translation_dictionary.remove(from);
  else
    font_translation_dictionary.lookup(from, const_cast<char *>(to.contents()));
}

// Returns 1 on success and 0 on failure. With check_only, it only tells whether the font can be
// loaded; the table, the cache and position n stay untouched.
int mount_font_no_translate(int n, symbol name, symbol external_name,
                            int check_only)
{
  vemta_assert(n >= 0);
  void *found = font_dictionary.lookup(external_name);
  font *fm = nullptr;
  // This has to come before the cast below, since the marker is not a font. A name that failed
  // once is refused without another attempt or warning.
  if (found == &load_failed_marker)
    return 0;
  if (found)
    fm = static_cast<font *>(found);
  else {
    int not_found = 0;
    fm = font::load_font(external_name.contents(), &not_found, check_only);
    // The font loaded for a check is dropped and a failure is not recorded, so a later mount does
    // its own loading and its own warning.
    if (check_only) {
      int ok = fm != nullptr;
      delete fm;
      return ok;
    }
    if (fm == nullptr) {
      if (not_found)
        warning(WARN_FONT, "can't find font `%1'", external_name.contents());
      font_dictionary.lookup(external_name, &load_failed_marker);
      return 0;
    }
    font_dictionary.lookup(external_name, fm);
  }
  if (check_only)
    return 1;
  // The slot is cleared only once the font is at hand, so a failed load leaves the font mounted at
  // n in place.
  if (!prepare_position(n))
    return 0;
  font_table[n] = new font_info(name, n, external_name, fm);
  font_family::invalidate_fontno(n);
  return 1;
}

// Without an external name, the already translated name is used as it is and not translated a
// second time.
int mount_font(int n, symbol name, symbol external_name)
{
  vemta_assert(n >= 0);
  name = get_font_translation(name);
  if (external_name.is_null())
    external_name = name;
  else
    external_name = get_font_translation(external_name);
  return mount_font_no_translate(n, name, external_name);
}

// A style entry has neither an external name nor a font; font_family::resolve finds the font for
// it.
void mount_style(int n, symbol name)
{
  vemta_assert(n >= 0);
  if (!prepare_position(n))
    return;
  font_table[n] =
    new font_info(get_font_translation(name), n, NULL_SYMBOL, nullptr);
  font_family::invalidate_fontno(n);
}

int check_style(symbol s)
{
  int i = symbol_fontno(s);
  return i < 0 ? 0 : font_table[i]->is_style();
}

// A style is checked as the family's font, so family T with style B checks TB. Position 0 merely
// satisfies the assertion, since nothing is mounted in a check.
int check_font(symbol fam, symbol name)
{
  if (check_style(name))
    name = concat(fam, name);
  return mount_font_no_translate(0, name, name, 1);
}

// The lowest matching position wins, and -1 means that no mounted font or style has the translated
// name.
int symbol_fontno(symbol s)
{
  s = get_font_translation(s);
  for (int i = 0; i < font_table_size; i++)
    if (font_table[i] != nullptr && font_table[i]->is_named(s))
      return i;
  return -1;
}

// Never offers position 0. If the table is full, the result lies just past its end, and mounting
// there makes it grow.
int next_available_font_position()
{
  int i;
  for (i = 1; i < font_table_size && font_table[i] != nullptr; i++)
    ;
  return i;
}

// Families.

font_family::font_family(symbol s) : map_size(10), nm(s)
{
  // An entry of -1 means that the position has not been resolved for this family.
  map = new int[map_size];
  for (int i = 0; i < map_size; i++)
    map[i] = -1;
}

font_family::~font_family() { delete[] map; }

// Gives the position of the real font that position i stands for in this family, or -1. For family
// T and style B at position 3, it looks for TB; if that is mounted at 7, map[3] becomes 7,
// otherwise TB is mounted at the next free position.
int font_family::resolve(int i)
{
  if (i < 0)
    return -1;
  if (i >= font_table_size || font_table[i] == nullptr)
    return -1;
  if (i >= map_size) {
    int old_map_size = map_size;
    int *old_map = map;
    map_size *= 3;
    map_size /= 2;
    if (i >= map_size)
      map_size = i + 10;
    map = new int[map_size];
    for (int j = 0; j < old_map_size; j++)
      map[j] = old_map[j];
    for (int j = old_map_size; j < map_size; j++)
      map[j] = -1;
    delete[] old_map;
  }
  if (!font_table[i]->is_style())
    return map[i] = i;
  symbol sty = font_table[i]->get_name();
  symbol f = concat(nm, sty);
  int n;
  for (n = 0; n < font_table_size; n++)
    if (font_table[n] != nullptr && font_table[n]->is_named(f)
        && !font_table[n]->is_style())
      break;
  if (n >= font_table_size) {
    n = next_available_font_position();
    // Mounting calls invalidate_fontno(n), which clears map entries equal to n, so map[i] may be
    // set only afterwards.
    if (!mount_font_no_translate(n, f, f))
      return -1;
  }
  return map[i] = n;
}

// Two kinds of entries go stale when position n changes: the one for n itself, and those of styles
// that resolved to n. If map[3] is 7, remounting either 3 or 7 resets it.
void font_family::invalidate_fontno(int n)
{
  vemta_assert(n >= 0 && n < font_table_size);
  dictionary_iterator iter(family_dictionary);
  symbol nam;
  void *p;
  while (iter.get(&nam, &p)) {
    font_family *fam = static_cast<font_family *>(p);
    if (fam->map_size > n)
      fam->map[n] = -1;
    for (int i = 0; i < fam->map_size; i++)
      if (fam->map[i] == n)
        fam->map[i] = -1;
  }
}

// Creates the family on first use and returns the same object from then on.
font_family *lookup_family(symbol nm)
{
  font_family *f = static_cast<font_family *>(family_dictionary.lookup(nm));
  if (!f) {
    f = new font_family(nm);
    family_dictionary.lookup(nm, f);
  }
  return f;
}

// Questions about positions.

static int underline_fontno = 2;

int get_underline_fontno() { return underline_fontno; }
void set_underline_fontno(int n) { underline_fontno = n; }

int get_bold_fontno(int fontno)
{
  if (!is_good_fontno(fontno))
    return 0;
  hunits offset;
  // Adding 1 keeps an offset of 0 apart from "not bold", which is 0: an offset of 5 reads as 6.
  if (font_table[fontno]->get_bold(&offset))
    return wrapping_add(offset.to_units(), 1);
  return 0;
}

// Does not check the position, so fontno must be a mounted one.
symbol get_font_name(int fontno, environment *env)
{
  symbol f = font_table[fontno]->get_name();
  if (font_table[fontno]->is_style())
    return concat(env->get_family()->nm, f);
  return f;
}

symbol get_style_name(int fontno)
{
  if (font_table[fontno]->is_style())
    return font_table[fontno]->get_name();
  return EMPTY_SYMBOL;
}

// Widths for the environment.

hunits env_space_width(environment *env)
{
  return space_width_in(env_definite_font(env), env->get_font_size(),
                        env->get_space_size());
}

hunits env_sentence_space_width(environment *env)
{
  return space_width_in(env_definite_font(env), env->get_font_size(),
                        env->get_sentence_space_size());
}

hunits env_half_narrow_space_width(environment *env)
{
  int fn = env_definite_font(env);
  if (!is_good_fontno(fn))
    return H0;
  return font_table[fn]->get_half_narrow_space_width(env->get_font_size());
}

hunits env_narrow_space_width(environment *env)
{
  int fn = env_definite_font(env);
  if (!is_good_fontno(fn))
    return H0;
  return font_table[fn]->get_narrow_space_width(env->get_font_size());
}

hunits env_digit_width(environment *env)
{
  // The glyph node for 0 is built just to be measured and is deleted again; without such a glyph,
  // the width is zero.
  node *n = make_glyph_node(charset_table[int('0')], env);
  if (n == nullptr)
    return H0;
  hunits x = n->width();
  delete n;
  return x;
}

int env_get_zoom(environment *env)
{
  int fn = env_definite_font(env);
  return is_good_fontno(fn) ? font_table[fn]->get_zoom() : 0;
}
