// The requests and registers of the fonts in use.
#include "charinfo.h"
#include "env.h"
#include "expr.h"
#include "fonttable.h"
#include "kmessages.h"
#include "lib.h"
#include "output.h"
#include "reg.h"
#include "request.h"
#include "stringclass.h"
#include "token.h"

#include "definitions.h"

// Fonts are named in requests by position or by name, and get_fontno turns either into an index
// into font_table, or -1 on failure. The handlers built on it test for a negative result before
// they touch the table, then change the font found there. Others set global modes, lists or the
// soft hyphen character. The handlers finish with skip_line, apart from a font-specific
// definition, which is passed on to do_define_character. init_node_requests binds them and the
// registers that report this state.
int get_fontno()
{
  int n;
  tok.skip();
  if (tok.delimiter()) {
    symbol s = get_name(1);
    if (s.is_null())
      return -1;
    n = symbol_fontno(s);
    if (n < 0) {
      // A name not yet mounted is mounted at the next free position, so merely naming a font in a
      // request can add it to the table.
      n = next_available_font_position();
      if (!mount_font(n, s))
        return -1;
    }
  }
  else {
    if (!get_integer(&n))
      return -1;
    if (!is_good_fontno(n)) {
      error("bad font number");
      return -1;
    }
  }
  // The number is resolved through the family of curenv, so the result can depend on the current
  // environment.
  return curenv->get_family()->make_definite(n);
}

// Replaces the whole list, so a request without fonts leaves it empty. New entries are linked in
// at the tail through p, which keeps them in argument order.
static void read_special_fonts(special_font_list **sp)
{
  while (*sp) {
    special_font_list *tem = *sp;
    *sp = tem->next;
    delete tem;
  }
  special_font_list **p = sp;
  while (has_arg() && !tok.eof()) {
    int i = get_fontno();
    if (i >= 0) {
      *p = new special_font_list{i, nullptr};
      p = &(*p)->next;
    }
    else
      // A bad argument may leave its first token unread: skip to the
      // next one.
      while (!tok.white_space() && !tok.newline() && !tok.eof())
        tok.next();
  }
}

// The stored offset is one less than the argument, so 3 is kept as 2. With a second font, the
// setting belongs to that font and depends on the first one. A missing, unreadable or smaller
// offset than 1 turns the emboldening off.
static void bold_font()
{
  int n = get_fontno();
  if (n >= 0) {
    units offset;
    if (!has_arg())
      font_table[n]->unbold();
    else if (tok.delimiter()) {
      int f = get_fontno();
      if (f >= 0) {
        if (has_arg() && get_number(&offset, 'u') && offset >= 1)
          font_table[f]->set_conditional_bold(n, hunits(offset - 1));
        else
          font_table[f]->conditional_unbold(n);
      }
    }
    else if (get_number(&offset, 'u') && offset >= 1)
      font_table[n]->set_bold(hunits(offset - 1));
    else
      font_table[n]->unbold();
  }
  skip_line();
}

static void constant_space()
{
  int n = get_fontno();
  if (n >= 0) {
    int x, y;
    if (!has_arg() || !get_integer(&x))
      font_table[n]->set_constant_space(CONSTANT_SPACE_NONE, 0);
    else if (!has_arg() || !get_number(&y, 'z'))
      font_table[n]->set_constant_space(CONSTANT_SPACE_RELATIVE, x);
    else
      font_table[n]->set_constant_space(
        CONSTANT_SPACE_ABSOLUTE,
        scale_product((long long)y * x, device_desc.res,
                      36 * 72 * device_desc.sizescale));
  }
  skip_line();
}

// Reads the position and name arguments of fp and sty; 0 after a message
// when either is missing or bad.
static int get_position_and_name(int *n, symbol *name)
{
  if (!get_integer(n))
    return 0;
  // Only the sign is checked, not is_good_fontno, since fp and sty may fill a position that is
  // still empty.
  if (*n < 0) {
    error("negative font position");
    return 0;
  }
  *name = get_name(1);
  return !name->is_null();
}

static void font_position()
{
  int n;
  symbol internal_name;
  if (get_position_and_name(&n, &internal_name)) {
    symbol external_name = get_long_name();
    mount_font(n, internal_name, external_name);
  }
  skip_line();
}

static void define_font_specific_character()
{
  int n = get_fontno();
  if (n < 0) {
    skip_line();
    return;
  }
  // The line is not skipped on this path, because do_define_character still has to read the
  // character and its definition.
  do_define_character(CHAR_FONT_SPECIAL, font_table[n]->get_name().contents());
}

static void font_special_request()
{
  int n = get_fontno();
  if (n >= 0)
    read_special_fonts(&font_table[n]->sf);
  skip_line();
}

// A hyphen kept deferred is made with the font as it was when it was found.
static void set_zoom(int n, int zoom)
{
  make_every_deferred_hyphen();
  font_table[n]->set_zoom(zoom);
}

static void font_zoom_request()
{
  int n = get_fontno();
  if (n >= 0) {
    if (font_table[n]->is_style())
      warning(WARN_FONT, "can't set zoom factor for a style");
    else {
      int zoom;
      // A missing or unreadable factor sets the zoom to 0, while a negative one leaves the old
      // zoom in place.
      if (has_arg() && get_integer(&zoom)) {
        if (zoom < 0)
          warning(WARN_FONT, "can't use negative zoom factor");
        else
          set_zoom(n, zoom);
      }
      else
        set_zoom(n, 0);
    }
  }
  skip_line();
}

static void translate_font()
{
  symbol from = get_name(1);
  if (!from.is_null())
    set_font_translation(from, get_name());
  skip_line();
}

static void kern_request()
{
  int k;
  if (has_arg() && get_integer(&k))
    global_kern_mode = k != 0;
  else
    global_kern_mode = 1;
  skip_line();
}

static void ligature()
{
  int lig;
  // An argument outside 0 to 2 doesn't keep the old mode but selects 1, just like a missing one.
  if (has_arg() && get_integer(&lig) && lig >= 0 && lig <= 2)
    global_ligature_mode = lig;
  else
    global_ligature_mode = 1;
  skip_line();
}

static void remove_font_specific_character()
{
  int n = get_fontno();
  if (n >= 0) {
    symbol f = font_table[n]->get_name();
    for (;;) {
      while (tok.white_space())
        tok.next();
      if (tok.newline() || tok.eof())
        break;
      charinfo *s = tok.get_char();
      if (s) {
        // A font's own character is looked up under the font name, a space and the character name,
        // so a in font R is "R a". The zero code ends the text for symbol.
        string gl(f.contents());
        gl += ' ';
        gl += s->get_symbol().contents();
        gl += '\0';
        charinfo *ci = get_charinfo(symbol(gl.contents()));
        // set_macro hands back the definition it replaces, which is freed here.
        delete ci->set_macro(nullptr);
      }
      tok.next();
    }
  }
  skip_line();
}

static void set_soft_hyphen_char()
{
  // This must come before the assignment, so that hyphens deferred so far still get the old
  // character.
  make_every_deferred_hyphen();
  soft_hyphen_char = get_optional_char();
  if (!soft_hyphen_char)
    soft_hyphen_char = get_charinfo(symbol("hy"));
  skip_line();
}

static void special_request()
{
  read_special_fonts(&global_special_fonts);
  skip_line();
}

static void style()
{
  int n;
  symbol internal_name;
  if (get_position_and_name(&n, &internal_name))
    mount_style(n, internal_name);
  skip_line();
}

// The four values are two pairs of size and kerning amount. If any is missing or unreadable, the
// font gets a default-constructed function in place of its old one, so a request with the font
// alone resets it.
static void track_kern()
{
  int n = get_fontno();
  if (n >= 0) {
    int min_s, max_s;
    hunits min_a, max_a;
    if (has_arg() && get_number(&min_s, 'z') && has_arg()
        && get_hunits(&min_a, 'p') && has_arg() && get_number(&max_s, 'z')
        && has_arg() && get_hunits(&max_a, 'p')) {
      track_kerning_function tk(min_s, min_a, max_s, max_a);
      font_table[n]->set_track_kern(tk);
    }
    else {
      track_kerning_function tk;
      font_table[n]->set_track_kern(tk);
    }
  }
  skip_line();
}

static void underline_font()
{
  int n = get_fontno();
  if (n >= 0)
    set_underline_fontno(n);
  skip_line();
}

// The text of register .P: whether the current page is printed.
static const char *printing_value()
{
  // With no output object yet the answer is "0".
  return the_output && the_output->is_printing() ? "1" : "0";
}

void init_node_requests()
{
  init_request("bd", bold_font);
  init_request("cs", constant_space);
  init_request("fp", font_position);
  init_request("fschar", define_font_specific_character);
  init_request("fspecial", font_special_request);
  init_request("fzoom", font_zoom_request);
  init_request("ftr", translate_font);
  init_request("kern", kern_request);
  init_request("lg", ligature);
  init_request("rfschar", remove_font_specific_character);
  init_request("shc", set_soft_hyphen_char);
  init_request("special", special_request);
  init_request("sty", style);
  init_request("tkf", track_kern);
  init_request("uf", underline_font);
  // These registers compute their value or hold the address of the variable, so they follow later
  // changes without being defined again.
  number_reg_dictionary.define(symbol(".fp"),
                               new computed_reg(next_available_font_position));
  number_reg_dictionary.define(symbol(".kern"),
                               new constant_int_reg(&global_kern_mode));
  number_reg_dictionary.define(symbol(".lg"),
                               new constant_int_reg(&global_ligature_mode));
  number_reg_dictionary.define(symbol(".P"), new computed_reg(printing_value));
  // Gives the soft hyphen a character before any shc request has run.
  soft_hyphen_char = get_charinfo(symbol("hy"));
}
