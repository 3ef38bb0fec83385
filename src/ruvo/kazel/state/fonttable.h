// The table of mounted fonts, font families and translations, the font
// requests and the environment's width functions.
#ifndef KAZEL_FONTTABLE_H
#define KAZEL_FONTTABLE_H

#include "symbol.h"
#include "tfont.h"
#include "units.h"

class environment;
class charinfo;

// A family name and its resolution of style positions to font positions.
class font_family {
public:
  int *map;  // for each position the resolved font position, or -1
  int map_size;
  symbol nm;

  explicit font_family(symbol s);
  ~font_family();
  font_family(const font_family &) = delete;
  font_family &operator=(const font_family &) = delete;

  int make_definite(int fontno)
  {
    if (fontno >= 0 && fontno < map_size && map[fontno] >= 0)
      return map[fontno];
    return resolve(fontno);
  }
  // Forgets every family's resolutions of and to position n.
  static void invalidate_fontno(int n);

private:
  int resolve(int fontno);
};

// Defined in fonttable.cpp:
extern font_info **font_table;  // mounted fonts by position, or null
extern int font_table_size;     // entries of font_table
extern special_font_list *global_special_fonts;  // the special request's fonts
extern charinfo *soft_hyphen_char;  // the soft hyphen character (shc)

int mount_font(int n, symbol name, symbol external_name = NULL_SYMBOL);
int mount_font_no_translate(int n, symbol name, symbol external_name,
                            int check_only = 0);
void mount_style(int n, symbol name);
int check_style(symbol s);
int check_font(symbol family, symbol name);
symbol get_font_translation(symbol nm);
// Translates `from' to `to' from now on; a null `to', or `to' equal to
// `from', removes the translation.
void set_font_translation(symbol from, symbol to);
font_family *lookup_family(symbol nm);
int symbol_fontno(symbol s);
int next_available_font_position();
inline int is_good_fontno(int n)
{
  return n >= 0 && n < font_table_size && font_table[n] != nullptr;
}
int get_underline_fontno();
void set_underline_fontno(int n);
int get_bold_fontno(int n);
symbol get_font_name(int fontno, environment *env);
symbol get_style_name(int fontno);
int get_fontno();  // reads a font argument of a request

// The current family's position for the environment's font; -1 for none.
inline int env_definite_font(environment *env)
{
  return env->get_family()->make_definite(env->get_font());
}
hunits env_space_width(environment *env);
hunits env_sentence_space_width(environment *env);

// The space of space_size twelfths of the font at position fn (a third of
// an em without a font).
inline hunits space_width_in(int fn, font_size fs, int space_size)
{
  if (!is_good_fontno(fn))
    return hunits(scale(fs.to_units() / 3, space_size, 12));
  return font_table[fn]->get_space_width(fs, space_size);
}

// Both at once for the environment's font at position fn (what
// env_definite_font gives), as every input space asks for them (inline:
// it is asked at every space between words).
[[gnu::always_inline]] inline void
space_widths_in(int fn, environment *env, hunits *word, hunits *sentence)
{
  font_size fs = env->get_font_size();
  int ss = env->get_space_size();
  int sss = env->get_sentence_space_size();
  *word = space_width_in(fn, fs, ss);
  // The font keeps the width it gave last; without a font each width is
  // worked out anew (with its message, should it overflow).
  *sentence =
    sss == ss && is_good_fontno(fn) ? *word : space_width_in(fn, fs, sss);
}
[[gnu::always_inline]] inline void
env_space_widths(environment *env, hunits *word, hunits *sentence)
{
  space_widths_in(env_definite_font(env), env, word, sentence);
}

hunits env_narrow_space_width(environment *env);
hunits env_half_narrow_space_width(environment *env);
hunits env_digit_width(environment *env);
int env_get_zoom(environment *env);

void init_node_requests();

#endif
