// Character look-up: the node that stands for a character in the current
// environment, and adding characters to a line.
#include "charlookup.h"

#include <cstring>
#include <utility>

#include "charinfo.h"
#include "cset.h"
#include "env.h"
#include "fonttable.h"
#include "input.h"
#include "kmessages.h"
#include "lib.h"
#include "mainloop.h"
#include "nodes.h"
#include "startup.h"
#include "stringclass.h"
#include "tabs.h"
#include "token.h"

node *charinfo_to_node_list(charinfo *ci, const environment *env);

// The position of the first font of the list that contains ci, or -1.
static int search_font_list(special_font_list *sf, charinfo *ci)
{
  for (; sf; sf = sf->next)
    if (is_good_fontno(sf->n) && font_table[sf->n]->contains(ci))
      return sf->n;
  return -1;
}

// The character defined for the font position `fontno': its name is the
// position's name, a blank and the name of ci.
static charinfo *font_specific_character(int fontno, charinfo *ci)
{
  const char *f = font_table[fontno]->get_name().contents();
  const char *c = ci->get_symbol().contents();
  size_t flen = strlen(f);
  size_t clen = strlen(c);
  char buf[256];
  if (flen + clen + 2 <= sizeof buf) {
    memcpy(buf, f, flen);
    buf[flen] = ' ';
    memcpy(buf + flen + 1, c, clen + 1);
    return get_charinfo(symbol(buf));
  }
  string gl(f);
  gl += ' ';
  gl += c;
  gl += '\0';
  return get_charinfo(symbol(gl.contents()));
}

static void warn_not_found(charinfo *s)
{
  unsigned char input_code = s->get_ascii_code();
  if (input_code != 0) {
    if (csgraph(input_code))
      warning(WARN_CHAR, "can't find character `%1'", input_code);
    else
      warning(WARN_CHAR, "can't find character with input code %1",
              int(input_code));
  }
  else if (const char *nm = s->get_symbol().contents()) {
    const char *backslash = nm[0] != '\0' && nm[1] == '\0' ? "\\" : "";
    warning(WARN_CHAR, "can't find special character `%1%2'", backslash, nm);
  }
}

// The font at a size of the environment for a glyph found in position fn
// while fontno is current.
static inline tfont *environment_tfont(environment *env, int fontno, int fn)
{
  tfont *tf = font_table[fontno]->get_tfont(
    env->get_font_size(), env->get_char_height(), env->get_char_slant(), fn);
  return env->is_composite() ? tf->get_plain() : tf;
}

// The environment's definite font position; -1 after the error.
static inline int current_font_position(environment *env)
{
  int fontno = env_definite_font(env);
  if (fontno < 0) {
    error("no current font");
    return -1;
  }
  vemta_assert(is_good_fontno(fontno));
  return fontno;
}

// The node of s when the font at position fontno lacks it (or is a
// style): a fallback, a glyph of a special font, or nothing.
static node *glyph_from_other_font(charinfo *s, environment *env, int fontno,
                                   int no_error_message)
{
  int fn = fontno;
  if (!font_table[fontno]->contains(s)) {
    macro *mac = s->get_macro();
    if (mac && s->is_fallback())
      return make_composite_node(s, env);
    if (s->numbered()) {
      if (!no_error_message)
        warning(WARN_CHAR, "can't find numbered character %1", s->get_number());
      return nullptr;
    }
    fn = search_font_list(font_table[fontno]->sf, s);
    if (fn < 0) {
      charinfo *ci = font_specific_character(fontno, s);
      if (ci->get_macro())
        return make_composite_node(ci, env);
      fn = search_font_list(global_special_fonts, s);
    }
    if (fn < 0) {
      if (mac && s->is_special())
        return make_composite_node(s, env);
      for (int i = 0; i < font_table_size; i++)
        if (font_table[i] && font_table[i]->is_special()
            && font_table[i]->contains(s)) {
          fn = i;
          break;
        }
    }
    if (fn < 0) {
      if (!no_error_message && s->first_time_not_found())
        warn_not_found(s);
      return nullptr;
    }
  }
  return new glyph_node(s, environment_tfont(env, fontno, fn),
                        env->get_glyph_color(), env->get_fill_color());
}

// The glyph node of s in the font at position fontno when that font holds
// it, as it mostly does; else null.
static inline glyph_node *glyph_in_font(charinfo *s, environment *env,
                                        int fontno)
{
  if (font_table[fontno]->is_style())
    return nullptr;
  tfont *tf = environment_tfont(env, fontno, fontno);
  const glyph_metrics *m = tf->get_metrics_if_contained(s);
  if (m == nullptr)
    return nullptr;
  return new glyph_node(s, tf, env->get_glyph_color(), env->get_fill_color(),
                        m->width);
}

node *make_glyph_node(charinfo *s, environment *env, int no_error_message)
{
  int fontno = current_font_position(env);
  if (fontno < 0)
    return nullptr;
  if (glyph_node *gn = glyph_in_font(s, env, fontno))
    return gn;
  return glyph_from_other_font(s, env, fontno, no_error_message);
}

node *make_composite_node(charinfo *s, environment *env)
{
  int fontno = current_font_position(env);
  if (fontno < 0)
    return nullptr;
  node *n = charinfo_to_node_list(s, env);
  return new composite_node(n, s, environment_tfont(env, fontno, fontno));
}

node *make_node(charinfo *ci, environment *env)
{
  switch (ci->get_special_translation()) {
  case charinfo::TRANSLATE_SPACE:
    return new space_char_hmotion_node(env->get_space_width(),
                                       env->get_fill_color());
  case charinfo::TRANSLATE_STRETCHABLE_SPACE:
    return new unbreakable_space_node(env->get_space_width(),
                                      env->get_fill_color());
  case charinfo::TRANSLATE_DUMMY:
    return new dummy_node;
  case charinfo::TRANSLATE_HYPHEN_INDICATOR:
    error("translation to \\%% ignored in this context");
    break;
  }
  if (charinfo *tem = ci->get_translation())
    ci = tem;
  if (ci->get_macro() && ci->is_normal())
    return make_composite_node(ci, env);
  return make_glyph_node(ci, env);
}

int character_exists(charinfo *ci, environment *env)
{
  if (ci->get_special_translation() != charinfo::TRANSLATE_NONE)
    return 1;
  if (charinfo *tem = ci->get_translation())
    ci = tem;
  if (ci->get_macro())
    return 1;
  node *nd = make_glyph_node(ci, env, 1);
  if (nd) {
    delete nd;
    return 1;
  }
  return 0;
}

// Adds gn, the node of a character, after head (merging the two into a
// ligature or a kern pair when their font asks for it) and returns the new
// head.  Given a glyph_node, the merge is called without a virtual call.
template <class glyph_or_node>
static inline node *add_glyph_node(node *head, glyph_or_node *gn,
                                   hunits *widthp)
{
  hunits old_width = head->width();
  // Merging may delete the head node.
  node *p = gn->merge_self(head);
  if (p == nullptr) {
    *widthp += gn->width();
    gn->next = head;
    return gn;
  }
  *widthp += p->width() - old_width;
  return p;
}

static inline bool has_break_flags(const charinfo *ci)
{
  return ci->can_break_before() || ci->can_break_after()
         || ci->ignore_hcodes();
}

// The node n of a character that can break, at the head of a line, in its
// wrapper.  The wrapper is the node the line printer sees: the formatting
// state that the HTML device must reach before the glyph (a merged node's,
// or the one the environment gives the character) goes on it, not inside.
static node *wrap_break_char(node *n, int break_code, color *fill)
{
  node *before = n->next;
  n->next = nullptr;
  node *bc = new break_char_node(n, break_code, fill, before);
  bc->div_nest_level = n->div_nest_level;
  std::swap(bc->state, n->state);
  std::swap(bc->push_state, n->push_state);
  return bc;
}

// Everything add_char does: special translations, translations,
// composites, glyphs of other fonts and the break flags.  Kept out of
// add_char so that its short way stays short.
[[gnu::noinline]] static node *add_any_char(node *head, charinfo *ci, environment *env,
                          hunits *widthp, int *spacep, node **glyph_comp_np)
{
  node *res;
  switch (ci->get_special_translation()) {
  case charinfo::TRANSLATE_SPACE:
    res = new space_char_hmotion_node(env->get_space_width(),
                                      env->get_fill_color(), head);
    *widthp += res->width();
    return res;
  case charinfo::TRANSLATE_STRETCHABLE_SPACE:
    res = new unbreakable_space_node(env->get_space_width(),
                                     env->get_fill_color(), head);
    res->freeze_space();
    *widthp += res->width();
    *spacep += res->nspaces();
    return res;
  case charinfo::TRANSLATE_DUMMY:
    return new dummy_node(head);
  case charinfo::TRANSLATE_HYPHEN_INDICATOR:
    return head->add_discretionary_hyphen();
  }
  if (charinfo *tem = ci->get_translation())
    ci = tem;
  if (ci->get_macro() && ci->is_normal()) {
    res = make_composite_node(ci, env);
    if (res == nullptr)
      return head;
    res->next = head;
    *widthp += res->width();
  }
  else {
    node *gn = make_glyph_node(ci, env);
    if (gn == nullptr)
      return head;
    // A character that can break is wrapped with what it merges with: the
    // last of a word's nodes, not the word.
    if (has_break_flags(ci) && head->kind() == node_kind::word_node)
      head = static_cast<word_node *>(head)->take_apart();
    res = add_glyph_node(head, gn, widthp);
  }
  int break_code = 0;
  if (ci->can_break_before())
    break_code = break_char_node::BREAK_BEFORE;
  if (ci->can_break_after())
    break_code |= break_char_node::BREAK_AFTER;
  if (ci->ignore_hcodes())
    break_code |= break_char_node::IGNORE_HCODES;
  if (break_code)
    res = wrap_break_char(res, break_code, env->get_fill_color());
  if (glyph_comp_np)
    *glyph_comp_np = res;
  return res;
}


node *node::add_char(charinfo *ci, environment *env, hunits *widthp,
                     int *spacep, node **glyph_comp_np)
{
  // Most of the text: a character that stands for itself, by the short way.
  if (ci->is_plain_glyph()) {
    int fontno = env_definite_font(env);
    glyph_node *gn = is_good_fontno(fontno) ? glyph_in_font(ci, env, fontno)
                                            : nullptr;
    if (gn != nullptr) {
      node *res = add_glyph_node(this, gn, widthp);
      if (glyph_comp_np)
        *glyph_comp_np = res;
      return res;
    }
  }
  return add_any_char(this, ci, env, widthp, spacep, glyph_comp_np);
}

// Runs of plain characters.

glyph_run::glyph_run(environment *e)
  : env(e),
    // A field delimiter or a hyphenation character set (rarely) sends
    // every character the general way, which looks for them.
    open(!e->interrupted && e->current_tab == TAB_NONE && !e->current_field
         && field_delimiter_char == nullptr
         && e->hyphen_indicator_char == nullptr),
    found(false)
{}

namespace {
// The font at a size that a run last found, and what it depends on: the
// environment's font position, family, size, height, slant and whether it
// sets a composite, the ligature and kern modes, and the fonts mounted and
// their settings.  Most runs ask for the font of the run before.
struct found_font {
  unsigned font_changes = 0;
  int fontno = -1;
  font_family *family = nullptr;
  font_size size;
  int height = 0;
  int slant = 0;
  int composite = 0;
  int ligature_mode = 0;
  int kern_mode = 0;
  tfont *tf = nullptr;  // null: none found yet

  bool holds_for(const environment *env) const
  {
    return tf != nullptr && fontno == env->get_font()
           && family == env->get_family() && size == env->get_font_size()
           && height == env->get_char_height()
           && slant == env->get_char_slant()
           && composite == env->is_composite()
           && ligature_mode == global_ligature_mode
           && kern_mode == global_kern_mode
           && font_changes == font_info::changes_so_far();
  }

  void keep(tfont *t, const environment *env)
  {
    font_changes = font_info::changes_so_far();
    fontno = env->get_font();
    family = env->get_family();
    size = env->get_font_size();
    height = env->get_char_height();
    slant = env->get_char_slant();
    composite = env->is_composite();
    ligature_mode = global_ligature_mode;
    kern_mode = global_kern_mode;
    tf = t;
  }
};

found_font last_found;
}  // namespace

void glyph_run::find_font()
{
  found = true;
  tf = nullptr;
  bytes = nullptr;
  if (last_found.holds_for(env))
    tf = last_found.tf;
  else {
    int fontno = env_definite_font(env);
    if (!is_good_fontno(fontno) || font_table[fontno]->is_style())
      return;
    tf = environment_tfont(env, fontno, fontno);
    last_found.keep(tf, env);
  }
  // On the HTML device each glyph of a word must stand for a glyph node of
  // its own (see word_node).
  if (settings.is_html && tf->joins_glyphs()) {
    tf = nullptr;
    return;
  }
  gcol = env->get_glyph_color();
  fcol = env->get_fill_color();
  // The escape character and the characters' plainness stay over the run.
  bytes = tf->byte_glyphs(escape_char);
}

// On the HTML device a word begun gets the state (and the diversion's
// state) that environment::add_char gives its first glyph's node.
void glyph_run::begin_states(word_node *w)
{
  if (!settings.is_html || loop.suppress_push)
    return;
  w->state = env->construct_state(0);
  w->set_push_state(get_diversion_state());
}

// The glyph ci of width w after the head of the line, which is no word of
// the run's font: merged with the head as glyph nodes merge, or as a new
// word.
void glyph_run::start_word(charinfo *ci, const glyph_metrics *m)
{
  hunits w = m->width;
  // Most words follow a word space, which merges with nothing.
  if (head_kind != node_kind::word_space_node) {
    glyph_node *gn = new glyph_node(ci, tf, gcol, fcol, w);
    hunits old_width = line->width();
    if (node *p = line->merge_glyph_node(gn)) {
      width += p->width() - old_width;
      line = p;
      head_kind = p->kind();
      return;
    }
    delete gn;
  }
  word = new word_node(ci, w, m, tf, gcol, fcol, line);
  begin_states(word);
  line = word;
  width += w;
}

// The word at the head of the line, if it is one of the run's font (on the
// HTML device a word takes no glyph read after it).
void glyph_run::find_word()
{
  head_found = true;
  head_kind = line->kind();
  if (head_kind != node_kind::word_node || settings.is_html)
    return;
  word_node *w = static_cast<word_node *>(line);
  if (w->takes(tf, gcol, fcol))
    word = w;
}

// The character of the byte b when it may be a plain glyph: a printable
// character that stands for itself, with no break flags; else null.
[[gnu::always_inline]] static inline charinfo *plain_char(unsigned char b)
{
  if (!token::is_plain_code(b))
    return nullptr;
  charinfo *ci = charset_table[b];
  return ci->is_plain_glyph() ? ci : nullptr;
}

// Adds the character of the byte b when it is a plain glyph of the run's
// font, before a word of that font is at the head of the line.
bool glyph_run::add_before_word(unsigned char b)
{
  charinfo *ci = plain_char(b);
  if (ci == nullptr)
    return false;
  if (!found)
    find_font();
  if (tf == nullptr)
    return false;
  if (!head_found)
    find_word();
  const glyph_metrics *m = tf->get_metrics_if_contained(ci);
  if (m == nullptr)
    return false;
  if (word != nullptr)
    width += word->add(ci, m->width, m);
  else
    start_word(ci, m);
  return true;
}

// The bytes that the input reads as characters of their own are those of
// the fonts' entries by byte.
static_assert(int(tfont::BYTE_GLYPHS) == int(TITLE_REQUEST));

namespace {
// The plain glyphs of a font in input bytes, one at a call, from the font's
// entries by byte (kept in locals), each with its kern amount after the
// glyph before when it is known; else the word looks it up.
struct plain_glyphs {
  const unsigned char *p;
  const unsigned char *end;
  const tfont::byte_glyph *bytes;
  const std::int16_t *kerns_after;  // the glyph before's; null: a merge
  bool unlooked = false;  // stopped at an entry not looked at yet

  int operator()(charinfo **cip, const glyph_metrics **mp, hunits *kp)
  {
    if (p == end)
      return word_node::NO_MORE;
    unsigned char b = *p;
    if (b >= tfont::BYTE_GLYPHS)
      return word_node::NO_MORE;
    // An entry not looked at yet stops the loop too (add_to_word looks).
    const tfont::byte_glyph *e = &bytes[b];
    if (e->metrics == nullptr) {
      unlooked = !e->looked;
      return word_node::NO_MORE;
    }
    ++p;
    *cip = e->ci;
    *mp = e->metrics;
    const std::int16_t *row = kerns_after;
    kerns_after = e->kerns_after;
    if (row == nullptr || row[b] == kern_cache::UNKNOWN)
      return word_node::TO_MERGE;
    *kp = hunits::from_steps(row[b]);
    return word_node::KERNED;
  }
};
}  // namespace

// The entry of the byte b < tfont::BYTE_GLYPHS in tf, whose entries are
// bytes.
static inline const tfont::byte_glyph &
byte_entry(const tfont::byte_glyph *bytes, tfont *tf, unsigned char b)
{
  return bytes[b].looked ? bytes[b] : tf->find_byte_glyph(b);
}

// The kern amounts after ci, the last glyph of a word of tf whose entries
// are bytes, when it is a byte's glyph; else null.
static const std::int16_t *kerns_after_glyph(const tfont::byte_glyph *bytes,
                                             tfont *tf, charinfo *ci)
{
  unsigned char code = ci->get_ascii_code();
  if (code >= tfont::BYTE_GLYPHS || charset_table[code] != ci)
    return nullptr;
  return byte_entry(bytes, tf, code).kerns_after;
}

// Adds the plain glyphs of the run's font of [p, end) to the word at the
// head of the line, as far as they go; returns where they end.
const unsigned char *glyph_run::add_to_word(const unsigned char *p,
                                            const unsigned char *end)
{
  charinfo *last = word->letter_at(word->length() - 1).ci;
  return add_to_word(p, end, kerns_after_glyph(bytes, tf, last));
}

// The same, given the kern amounts after the word's last glyph.  The loop
// over the glyphs stops at an entry not looked at yet, which is looked at
// here before the loop goes on.
[[gnu::always_inline]] inline const unsigned char *
glyph_run::add_to_word(const unsigned char *p, const unsigned char *end,
                       const std::int16_t *kerns_after)
{
  for (;;) {
    plain_glyphs glyphs{p, end, bytes, kerns_after};
    width += word->add_each(glyphs);
    p = glyphs.p;
    if (!glyphs.unlooked)
      return p;
    tf->find_byte_glyph(*p);
    charinfo *last = word->letter_at(word->length() - 1).ci;
    kerns_after = kerns_after_glyph(bytes, tf, last);
  }
}

// The head of the line is a word space: delete_node_list's class byte
// names that very class (never a derived one).
static bool is_word_space(const node *n)
{
  return n->free_kind == node::freed_as::word_space;
}

// Most words: the glyph of the byte b after a word space, which merges
// with nothing, begins a word.  Returns the glyph's entry, or null when b
// is no plain glyph of the run's font, or the head no word space; then
// add_before_word goes on from what was found.
[[gnu::always_inline]] inline const tfont::byte_glyph *
glyph_run::start_after_space(unsigned char b)
{
  if (!is_word_space(line) || b >= tfont::BYTE_GLYPHS)
    return nullptr;
  if (!found)
    find_font();
  if (tf == nullptr)
    return nullptr;
  head_found = true;  // as find_word would find it
  head_kind = node_kind::word_space_node;
  const tfont::byte_glyph &e = byte_entry(bytes, tf, b);
  const glyph_metrics *m = e.metrics;
  if (m == nullptr)
    return nullptr;
  word = new word_node(e.ci, m->width, m, tf, gcol, fcol, line);
  begin_states(word);
  line = word;
  width += m->width;
  return &e;
}

const unsigned char *glyph_run::add_word(unsigned char first,
                                         const unsigned char *begin,
                                         const unsigned char *end)
{
  if (!open) {
    found = false;  // as below
    return nullptr;
  }
  // The general way begins the line before it adds the character, whatever
  // the character is: a paragraph's first word goes on the line this way.
  if (env->line == nullptr)
    env->start_line();
  line = env->line;
  width = env->width_total;
  word = nullptr;
  head_found = false;
  const unsigned char *p = nullptr;
  if (const tfont::byte_glyph *e = start_after_space(first))
    p = add_to_word(begin, end, e->kerns_after);
  else if (add_before_word(first)) {
    // Until a glyph stands alone, glyphs merge with the head one by one.
    for (p = begin; word == nullptr && p < end && add_before_word(*p); ++p) {
    }
    if (word != nullptr)
      p = add_to_word(p, end);
  }
  // The glyphs after a word's first get their state as add_char would give
  // the second its own: nothing changed since.
  if (word != nullptr && word->state != nullptr && word->rest_state == nullptr
      && word->length() > 1)
    word->rest_state = env->construct_state(0);
  env->line = line;
  env->width_total = width;
  // The general way that takes the character may change what the run
  // looked at (a character defined for the font position is a macro).
  if (p == nullptr)
    found = false;
  return p;
}
