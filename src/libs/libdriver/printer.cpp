// The printer base: fonts of a document and glyph look-up.

#include <string.h>

#include "driver.h"

// Keeps the fonts a document mounts and turns bytes, names and numbers into glyphs for set_char.
// load_font fills the table of positions from a list of loaded fonts; the list owns them, the
// table only points to them. To print, the font at the environment's position must contain the
// glyph, whose width at the current size is then found. Single bytes go through a small cache of
// metrics by position and size, which load_font invalidates when a position gets a different font.
printer::printer() : font_list(nullptr), font_table(nullptr), nfonts(0) {}

printer::~printer()
{
  // Only the array goes here: one font may be mounted at several positions, and is deleted once
  // through the list.
  delete[] font_table;
  while (font_list != nullptr) {
    font_pointer_list *node = font_list;
    font_list = node->next;
    delete node->p;
    delete node;
  }
  if (ferror(stdout) || fflush(stdout) < 0)
    fatal("output error");
}

void printer::load_font(int n, const char *nm)
{
  if (n < 0 || n > MAX_FONT_POSITION) {
    error("font position `%1' out of range", n);
    return;
  }
  if (n >= nfonts) {
    int new_nfonts;
    // The table at least doubles: with 10 entries, position 12 makes 20 and position 25 makes 26.
    if (nfonts == 0)
      new_nfonts = n >= 10 ? n + 1 : 10;
    else
      new_nfonts = n >= 2 * nfonts ? n + 1 : 2 * nfonts;
    // The parentheses zero the new entries; null marks a position without a font.
    font **new_table = new font *[new_nfonts]();
    for (int i = 0; i < nfonts; i++)
      new_table[i] = font_table[i];
    delete[] font_table;
    font_table = new_table;
    nfonts = new_nfonts;
  }
  font *f = find_font(nm);
  // Documents mount their fonts again on every page, mostly where they
  // were.
  if (font_table[n] != f)
    forget_byte_metrics(n);
  font_table[n] = f;
}

font *printer::find_font(const char *nm)
{
  // A name loaded before gives the same font object, which lets load_font see by pointer that a
  // mount changes nothing.
  for (font_pointer_list *node = font_list; node != nullptr; node = node->next)
    if (strcmp(node->p->get_name(), nm) == 0)
      return node->p;
  font *f = make_font(nm);
  if (f == nullptr)
    fatal("sorry, I can't continue");
  font_list = new font_pointer_list(f, font_list);
  return f;
}

font *printer::make_font(const char *nm)
{
  return font::load_font(nm);
}

// The font at the environment's position, or null after a message.
font *printer::font_at(int fontno)
{
  if (fontno < 0 || fontno >= nfonts) {
    error("bad font position `%1'", fontno);
    return nullptr;
  }
  font *f = font_table[fontno];
  if (f == nullptr)
    error("no font mounted at `%1'", fontno);
  return f;
}

font *printer::get_font_from_index(int fontno)
{
  // Unlike font_at, this gives null without a message.
  if (fontno < 0 || fontno >= nfonts)
    return nullptr;
  return font_table[fontno];
}

glyph *printer::set_char_and_width(const char *nm, const environment *env,
                                   int *widthp, font **f)
{
  return glyph_and_width(name_to_glyph(nm), nm, env, widthp, f);
}

// The glyph g named nm, with its width in the current font and size;
// null after a message when the font lacks it.
glyph *printer::glyph_and_width(glyph *g, const char *nm,
                                const environment *env, int *widthp, font **f)
{
  *f = font_at(env->fontno);
  if (*f == nullptr)
    return nullptr;
  if (!(*f)->contains(g)) {
    // A name of one character gets the ASCII message. Testing nm[0] first keeps an empty name from
    // being read past its end.
    if (nm[0] != '\0' && nm[1] == '\0')
      error("font `%1' does not contain ascii character `%2'",
            (*f)->get_name(), nm[0]);
    else
      error("font `%1' does not contain special character `%2'",
            (*f)->get_name(), nm);
    return nullptr;
  }
  int w = (*f)->get_width(g, env->size);
  if (widthp != nullptr)
    *widthp = w;
  return g;
}

void printer::print_glyph(glyph *g, const char *nm, const environment *env,
                          int *widthp, const char *name)
{
  int w;
  font *f;
  // When the glyph is missing *widthp is left alone, so callers set it beforehand.
  if (glyph_and_width(g, nm, env, &w, &f) == nullptr)
    return;
  set_char(g, f, env, w, name);
  if (widthp != nullptr)
    *widthp = w;
}

// The glyph's width is looked up (or its entry made) first.
void printer::set_ascii_char_looked_up(unsigned char c,
                                       const environment *env, int *widthp)
{
  // A reference, so that the look-up by name below fills the table and happens once for a byte
  // value.
  glyph *&g = ascii_glyphs[c];
  if (g == nullptr) {
    char name[2] = {char(c), '\0'};
    g = name_to_glyph(name);
  }
  byte_metrics &cache = metrics_for(env);
  int w = cache.width[c];
  if (w == byte_metrics::UNKNOWN) {
    char name[2] = {char(c), '\0'};
    font *f;
    // A missing glyph leaves the width UNKNOWN, so each further use reports it again.
    if (glyph_and_width(g, name, env, &w, &f) == nullptr)
      return;
    cache.f = f;
    cache.width[c] = w;
    cache.code[c] = f->get_code(g);
  }
  set_char(g, cache.f, env, w, nullptr);
  if (widthp != nullptr)
    *widthp = w;
}

// The metrics of env's font position and size; a position and size not
// among them replaces the entry made longest ago.
printer::byte_metrics &printer::metrics_for(const environment *env)
{
  byte_metrics *cache = byte_metrics_cache;
  // A reference to the member: the search below moves it, and the entry found is the first one
  // tried next time.
  int &i = latest_byte_metrics;
  if (cache[i].fontno == env->fontno && cache[i].size == env->size)
    return cache[i];
  for (i = 0; i < NBYTE_METRICS; i++)
    if (cache[i].fontno == env->fontno && cache[i].size == env->size)
      return cache[i];
  // After a failed search i is one past the last entry and must be set before use. Entries are
  // replaced in turn, going round.
  i = oldest_byte_metrics;
  oldest_byte_metrics = (oldest_byte_metrics + 1) % NBYTE_METRICS;
  cache[i].fontno = env->fontno;
  cache[i].size = env->size;
  cache[i].f = nullptr;
  for (int &w : cache[i].width)
    w = byte_metrics::UNKNOWN;
  return cache[i];
}

// Sizes are never negative: no environment matches an entry forgotten.
void printer::forget_byte_metrics(int fontno)
{
  // One position may have entries at several sizes, so the search does not stop at the first.
  for (byte_metrics &cache : byte_metrics_cache)
    if (cache.fontno == fontno)
      cache.size = -1;
}

void motion_out_of_range() { error("motion out of range ignored"); }

void printer::set_word(const char *s, size_t n, int kern, environment *env)
{
  for (size_t i = 0; i < n; i++) {
    // A byte without a glyph keeps this 0 and moves by the kern alone; a width of 500 with kern 20
    // moves 520.
    int w = 0;
    set_ascii_char(static_cast<unsigned char>(s[i]), env, &w);
    move_position(&env->hpos, (long long)w + kern);
  }
}

void printer::set_special_char(const char *nm, const environment *env,
                               int *widthp)
{
  print_glyph(name_to_glyph(nm), nm, env, widthp, nm);
}

void printer::set_numbered_char(int n, const environment *env, int *widthp)
{
  glyph *g = number_to_glyph(n);
  font *f = font_at(env->fontno);
  if (f == nullptr)
    return;
  if (!f->contains(g)) {
    error("font `%1' does not contain numbered character %2", f->get_name(),
          n);
    return;
  }
  int w = f->get_width(g, env->size);
  if (widthp != nullptr)
    *widthp = w;
  set_char(g, f, env, w, nullptr);
}

// These defaults do nothing, so a driver that keeps them ignores the matching commands.
void printer::draw(int, int *, int, const environment *) {}
void printer::change_color(const environment *) {}
void printer::change_fill_color(const environment *) {}
void printer::end_of_line() {}
void printer::word_space(const environment *) {}
void printer::special(char *, const environment *, char) {}
void printer::devtag(char *, const environment *, char) {}
