// Character records, their tables and the names of composite glyphs.
#include "charinfo.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "cell_pool.h"
#include "cset.h"
#include "dictionary.h"
#include "expr.h"
#include "input.h"
#include "input_codes.h"
#include "kmessages.h"
#include "lib.h"
#include "macro_input.h"
#include "request.h"
#include "stringclass.h"
#include "token.h"
#include "unicode.h"

int charinfo::next_index = 0;
unsigned charinfo::plain_changes = 0;

charinfo *charset_table[256];
unsigned char hpf_code_table[256];
int translate_space_to_dummy = 0;
charinfo *page_character = nullptr;

// Tables that live to the end of the run (never destroyed, so that what
// they hold stays reachable).
// Sized for the glyph names of a device's fonts (about 1,200 on ps).
static dictionary &charinfo_dictionary = *new dictionary(2539);
// Numbered characters below NUMBER_TABLE_MAX by number (fonts give most
// of their glyphs such a code), the others by the text of their number.
static const int NUMBER_TABLE_MAX = 65536;
static std::vector<charinfo *> &number_table = *new std::vector<charinfo *>;
static dictionary &numbered_charinfo_dictionary = *new dictionary(11);
static dictionary &composite_dictionary = *new dictionary(17);

charinfo::charinfo(symbol s) : glyph(next_index++, -1), nm(s) {}

// Characters live as long as the program, and a device's fonts make a
// thousand or more at start: they are carved from blocks.
static charinfo *make_charinfo(symbol s)
{
  static constinit cell_pool pool(sizeof(charinfo), alignof(charinfo), 512);
  return new (pool.get()) charinfo(s);
}

void charinfo::set_translation(charinfo *ci, int transparent, int input)
{
  translation = ci;
  if (ci && input) {
    if (hyphenation_code != 0)
      ci->set_hyphenation_code(hyphenation_code);
    if (asciify_code != 0)
      ci->set_asciify_code(asciify_code);
    else if (ascii_code != 0)
      ci->set_asciify_code(ascii_code);
    ci->set_translation_input();
  }
  special_translation = TRANSLATE_NONE;
  transparent_translate = transparent;
  update_plain_glyph();
}

void charinfo::set_special_translation(int code, int transparent)
{
  special_translation = (unsigned char)code;
  translation = nullptr;
  transparent_translate = transparent;
  update_plain_glyph();
}

macro *charinfo::set_macro(macro *m)
{
  macro *old = mac;
  mac = m;
  update_plain_glyph();
  return old;
}

macro *charinfo::setx_macro(macro *m, char_mode cm)
{
  macro *old = mac;
  mac = m;
  mode = cm;
  update_plain_glyph();
  return old;
}

void charinfo::update_plain_glyph()
{
  bool plain = special_translation == TRANSLATE_NONE && translation == nullptr
               && mac == nullptr
               && (flags & (BREAK_BEFORE | BREAK_AFTER | IGNORE_HCODES)) == 0;
  if (plain != plain_glyph)
    plain_changes++;
  plain_glyph = plain;
}

void charinfo::set_number(int n)
{
  vemta_assert(n >= 0);
  number = n;
}

int charinfo::get_number()
{
  vemta_assert(number >= 0);
  return number;
}

int charinfo::first_time_not_found()
{
  if (not_found)
    return 0;
  not_found = 1;
  return 1;
}

charinfo *get_charinfo(symbol nm)
{
  void *p = charinfo_dictionary.lookup(nm);
  if (p)
    return static_cast<charinfo *>(p);
  charinfo *cp = make_charinfo(nm);
  charinfo_dictionary.lookup(nm, cp);
  return cp;
}

// A font description may give a glyph a negative code, which documents
// cannot ask for (\N refuses it): such a character gets no number.
static charinfo *new_numbered_charinfo(int n)
{
  static const symbol unnamed("---");
  charinfo *ci = make_charinfo(unnamed);
  if (n >= 0)
    ci->set_number(n);
  return ci;
}

charinfo *get_charinfo_by_number(int n)
{
  if (n >= 0 && n < NUMBER_TABLE_MAX) {
    if (size_t(n) >= number_table.size())
      number_table.resize(size_t(n) + size_t(n) / 2 + 256);
    if (!number_table[n])
      number_table[n] = new_numbered_charinfo(n);
    return number_table[n];
  }
  symbol key(i_to_a(n));
  void *p = numbered_charinfo_dictionary.lookup(key);
  if (p)
    return static_cast<charinfo *>(p);
  charinfo *ci = new_numbered_charinfo(n);
  numbered_charinfo_dictionary.lookup(key, ci);
  return ci;
}

static void set_flags_of(const char *name, unsigned char flags)
{
  get_charinfo(symbol(name))->set_flags(flags);
}

// Idempotent: fonts may name glyphs before start-up calls it.
void init_charset_table()
{
  if (charset_table[0])
    return;
  char buf[16] = "char";
  for (int i = 0; i < 256; i++) {
    strcpy(buf + 4, i_to_a(i));
    charinfo *ci = get_charinfo(symbol(buf));
    charset_table[i] = ci;
    ci->set_ascii_code((unsigned char)i);
    if (csalpha((unsigned char)i))
      ci->set_hyphenation_code((unsigned char)cmlower((unsigned char)i));
  }
  for (unsigned char c : {'.', '?', '!'})
    charset_table[c]->set_flags(charinfo::ENDS_SENTENCE);
  charset_table[(unsigned char)'-']->set_flags(charinfo::BREAK_AFTER);
  for (unsigned char c : {'"', '\'', ')', ']', '*'})
    charset_table[c]->set_flags(charinfo::TRANSPARENT);
  set_flags_of("dg", charinfo::TRANSPARENT);
  set_flags_of("rq", charinfo::TRANSPARENT);
  set_flags_of("em", charinfo::BREAK_AFTER);
  set_flags_of("hy", charinfo::BREAK_AFTER);
  for (const char *s : {"ul", "rn", "radicalex", "sqrtex", "ru"})
    set_flags_of(s, charinfo::OVERLAPS_HORIZONTALLY);
  set_flags_of("br", charinfo::OVERLAPS_VERTICALLY);
  page_character = charset_table[(unsigned char)'%'];
}

void init_hpf_code_table()
{
  for (int i = 0; i < 256; i++)
    hpf_code_table[i] = (unsigned char)i;
}

// The formatter's own glyph table: glyphs are its characters.

glyph *name_to_glyph(const char *s)
{
  init_charset_table();
  if (s[0] != '\0' && s[1] == '\0')
    return charset_table[(unsigned char)s[0]];
  if (s[0] == '\\' && s[1] != '\0' && s[2] == '\0')
    return get_charinfo(symbol(s + 1));
  return get_charinfo(symbol(s));
}

glyph *number_to_glyph(int n) { return get_charinfo_by_number(n); }

const char *glyph_to_name(glyph *g)
{
  charinfo *ci = static_cast<charinfo *>(g);
  const char *s = ci->get_symbol().contents();
  return strcmp(s, "---") == 0 ? nullptr : s;
}

// Composite glyph names.

// The Unicode value of a glyph name, decomposed; null when the name is
// neither a known glyph name nor a Unicode name.
const char *decomposed_unicode_value(const char *name)
{
  const char *u = glyph_name_to_unicode(name);
  if (!u)
    u = check_unicode_name(name);
  if (!u)
    return nullptr;
  const char *d = decompose_unicode(u);
  return d ? d + 1 : u;
}

void map_composite_component(const char *from_value, const char *to_value)
{
  symbol from_key(from_value);
  if (!to_value || strcmp(from_value, to_value) == 0)
    composite_dictionary.remove(from_key);
  else
    composite_dictionary.lookup(from_key, (void *)symbol(to_value).contents());
}

symbol composite_glyph_name(symbol base)
{
  macro_iterator *mi = new macro_iterator();
  decode_string_args(mi);
  input_stack::push(mi);
  const char *base_value = decomposed_unicode_value(base.contents());
  if (!base_value) {
    error("invalid base glyph `%1' in composite glyph name", base.contents());
    return EMPTY_SYMBOL;
  }
  string name(base_value);
  string component;
  int n = input_stack::nargs();
  for (int i = 1; i <= n; i++) {
    name += '_';
    input_iterator *p = input_stack::get_arg(i);
    component.clear();
    int c;
    while ((c = p->get(nullptr)) != EOF)
      if (c != DOUBLE_QUOTE)
        component += (char)c;
    delete p;
    component += '\0';
    const char *value = decomposed_unicode_value(component.contents());
    if (!value) {
      error("invalid component `%1' in composite glyph name",
            component.contents());
      return EMPTY_SYMBOL;
    }
    void *mapped = composite_dictionary.lookup(symbol(value));
    name += mapped ? static_cast<const char *>(mapped) : value;
  }
  name += '\0';
  const char *glyph_name = unicode_to_glyph_name(name.contents());
  if (glyph_name)
    return symbol(glyph_name);
  string u("u");
  u += name;  // includes the terminating NUL
  return symbol(u.contents());
}
