// Glyphs into words, words into text globs, and text globs into HTML with
// their fonts, sizes, colours, superscripts and spaces.

#include <string.h>

#include <algorithm>
#include <string>

#include "html_entities.h"
#include "html_printer.h"
#include "int_range.h"

namespace {

// Codes of the unbreakable space that a negative numbered character is.
const int NO_BREAK_SPACE = 160;

}  // namespace

inline int html_printer::round_width(int w)
{
  // The device's step, a constant: the printer refuses any other.
  const long long h = HORIZONTAL_STEP;
  long long v = w;
  if (v >= 0)
    return clamp_to_int(h * ((v + h / 2 - 1) / h));
  return clamp_to_int(-h * ((h / 2 - v - 1) / h));
}

// Collecting words.

// The style of glyphs in f set in env, worked out again (below) only when
// the environment's text state or the font has changed since the last
// glyph; a silly slant is reported for every glyph, every time.
inline const style &html_printer::glyph_style(font *f, const environment *env)
{
  if (env == styled_env && env->text_state == styled_state && f == styled_font)
    [[likely]]
    return env_style;
  return new_glyph_style(f, env);
}

const style &html_printer::new_glyph_style(font *f, const environment *env)
{
  env_style = style(f, env->size, env->height, env->slant, env->fontno,
                    *env->col);
  env_style_stamp++;
  styled_env = env;
  styled_state = env->text_state;
  styled_font = f;
  if (env_style.slant != 0 && (env_style.slant > 80 || env_style.slant < -80)) {
    error("silly slant `%1' degrees", env_style.slant);
    env_style.slant = 0;
    styled_env = nullptr;
  }
  return env_style;
}

// Whether the word's glyphs have the style of the glyph set now: at once
// when the word's was taken from the same working out.
inline bool html_printer::same_style() const
{
  return sbuf_style_stamp == env_style_stamp || env_style == sbuf_style;
}

// The HTML form of g in f: the entry of the glyph in the font's table,
// looked up (below) on the glyph's first use in the font.
inline const html_printer::glyph_form &html_printer::form_of(font *f, glyph *g)
{
  size_t index = size_t(glyph_to_index(g));
  if (f == formed_font && index < forms->size()
      && (*forms)[index].kind != glyph_form::UNKNOWN) [[likely]]
    return (*forms)[index];
  return new_form(f, g);
}

const html_printer::glyph_form &html_printer::new_form(font *f, glyph *g)
{
  if (f != formed_font) {
    auto known = std::find_if(font_forms.begin(), font_forms.end(),
                              [f](const auto &e) { return e.first == f; });
    if (known == font_forms.end()) {
      font_forms.emplace_back(f, std::vector<glyph_form>());
      known = font_forms.end() - 1;
    }
    formed_font = f;
    forms = &known->second;
  }
  size_t index = size_t(glyph_to_index(g));
  if (index >= forms->size())
    forms->resize(index + index / 2 + 64);
  glyph_form &form = (*forms)[index];
  if (form.kind != glyph_form::UNKNOWN)
    return form;
  if (!f->contains(g)) {
    form.kind = glyph_form::ABSENT;
    return form;
  }
  string text;
  if (!append_glyph_html(text, f, g)
      || size_t(text.length()) > sizeof form.text) {
    form.kind = glyph_form::LOOKED_UP;
    return form;
  }
  form.kind = glyph_form::TEXT;
  form.length = static_cast<unsigned char>(text.length());
  memcpy(form.text, text.contents(), size_t(text.length()));
  return form;
}

inline void html_printer::add_to_sbuf(glyph *g, const char *name, int hpos)
{
  last_sbuf_length = sbuf.length();
  last_glyph = g;
  last_glyph_hpos = hpos;
  font *f = sbuf_style.f;
  if (f == nullptr)
    return;
  if (name != nullptr)
    g = name_to_glyph(name);
  const glyph_form &form = form_of(f, g);
  if (form.kind == glyph_form::TEXT) {
    if (form.length == 1)
      sbuf += form.text[0];
    else
      sbuf.append(form.text, form.length);
  }
  else if (form.kind == glyph_form::LOOKED_UP)
    add_looked_up(f, g, name);
}

// A glyph of f whose form is looked up every time.
void html_printer::add_looked_up(font *f, glyph *g, const char *name)
{
  if (append_glyph_html(sbuf, f, g))
    return;
  // A character no HTML document may hold is dropped like one the font
  // lacks.
  if (name != nullptr)
    error("font `%1' does not contain special character `%2'", f->get_name(),
          name);
  else
    error("font `%1' does not contain numbered character %2", f->get_name(),
          f->get_code(g));
}

inline int html_printer::sbuf_continuation(glyph *g, const char *name,
                                    const environment *env, int w)
{
  // Positions and widths may lie anywhere in an int: the sums and
  // differences are taken wide, and a new end that leaves the range of an
  // int stays at its end.
  long long h = env->hpos;
  if (h == sbuf_end_hpos
      || (sbuf_prev_hpos < sbuf_end_hpos && h < sbuf_end_hpos
          && sbuf_end_hpos - h < h - sbuf_prev_hpos)) {
    add_to_sbuf(g, name, env->hpos);
    sbuf_prev_hpos = sbuf_end_hpos;
    sbuf_end_hpos = clamp_to_int((long long)sbuf_end_hpos + w);
    return 1;
  }
  if (h >= sbuf_end_hpos && h - sbuf_end_hpos < space_width) {
    add_to_sbuf(g, name, env->hpos);
    sbuf_prev_hpos = sbuf_end_hpos;
    sbuf_end_hpos = clamp_to_int(h + w);
    return 1;
  }
  return 0;
}

void html_printer::set_char(glyph *g, font *f, const environment *env, int w,
                            const char *name)
{
  // The formatter placed the glyph with its width rounded to the device's
  // steps; words are found with the same width, or at sizes where the two
  // differ glyphs would look overstruck and spaces would vanish.
  w = round_width(w);
  const style &sty = glyph_style(f, env);
  if (!sbuf.empty() && sbuf_vpos == env->vpos && same_style()
      && (sbuf_continuation(g, name, env, w) || overstrike(g, name, env, w)))
    return;
  flush_sbuf();
  sbuf_style = sty;
  sbuf_style_stamp = env_style_stamp;
  add_to_sbuf(g, name, env->hpos);
  sbuf_start_hpos = sbuf_prev_hpos = env->hpos;
  sbuf_end_hpos = clamp_to_int((long long)env->hpos + w);
  sbuf_vpos = env->vpos;
}

// A glyph printed again on the place of the word's last glyph.  Any other
// overlap (the backward motions of an equation, say) is no overstrike: the
// glyph begins a word of its own, and nothing is lost.
int html_printer::overstrike(glyph *g, const char *name,
                             const environment *env, int w)
{
  int h = env->hpos;
  if (h >= sbuf_end_hpos || g != last_glyph || h != last_glyph_hpos)
    return 0;
  sbuf.set_length(last_sbuf_length);
  if (!overstrike_detected && !is_bold(sbuf_style.f)) {
    flush_sbuf();
    sbuf_start_hpos = h;
    sbuf_vpos = env->vpos;
  }
  overstrike_detected = 1;
  add_to_sbuf(g, name, h);
  sbuf_end_hpos = clamp_to_int((long long)h + w);
  return 1;
}

void html_printer::flush_sbuf()
{
  if (sbuf.empty())
    return;
  set_style(sbuf_style);
  if (overstrike_detected && !is_bold(sbuf_style.f)) {
    if (font *bold = make_bold(sbuf_style.f)) {
      sbuf_style.f = bold;
      sbuf_style_stamp = 0;
    }
  }
  page_contents->add(&sbuf_style, sbuf, line_number,
                     clamp_to_int((long long)sbuf_vpos
                                  - size_height(sbuf_style.point_size)),
                     sbuf_start_hpos, sbuf_vpos, sbuf_end_hpos);
  output_hpos = sbuf_end_hpos;
  output_vpos = sbuf_vpos;
  last_sbuf_length = 0;
  sbuf_prev_hpos = sbuf_end_hpos;
  overstrike_detected = 0;
  sbuf.clear();
}

void html_printer::set_numbered_char(int n, const environment *env,
                                     int *widthp)
{
  int nbsp_width = 0;
  if (n < 0) {
    nbsp_width = -n;
    n = NO_BREAK_SPACE;
  }
  int fontno = env->fontno;
  if (fontno < 0 || fontno >= nfonts) {
    error("bad font position `%1'", fontno);
    return;
  }
  font *f = font_table[fontno];
  if (f == nullptr) {
    error("no font mounted at `%1'", fontno);
    return;
  }
  glyph *g = number_to_glyph(n);
  if (!f->contains(g)) {
    error("font `%1' does not contain numbered character %2", f->get_name(),
          n);
    return;
  }
  int w = nbsp_width != 0 ? nbsp_width : f->get_width(g, env->size);
  w = round_width(w);
  if (widthp != nullptr)
    *widthp = w;
  set_char(g, f, env, w, nullptr);
}

void html_printer::draw(int code, int *, int np, const environment *)
{
  switch (code) {
  case 'l':
  case 'p':
  case 'P':
  case '~':
  case 'a':
  case 'c':
  case 'C':
  case 'e':
  case 'E':
    break;
  case 't':
    if (np > 2)
      error("0 or 1 argument required for thickness");
    break;
  default:
    error("unrecognised drawing command `%1'", char(code));
    break;
  }
}

// Fonts.

void html_printer::set_style(const style &s)
{
  const char *name = s.f != nullptr ? s.f->get_name() : nullptr;
  if (name == nullptr)
    fatal("no internalname specified for font");
}

int html_printer::is_bold(font *f)
{
  if (f == nullptr)
    return 0;
  const char *name = f->get_name();
  return strcmp(name, "B") == 0 || strcmp(name, "BI") == 0;
}

font *html_printer::make_bold(font *f)
{
  if (f == nullptr)
    return nullptr;
  const char *name = f->get_name();
  if (strcmp(name, "B") == 0 || strcmp(name, "BI") == 0)
    return f;
  if (strcmp(name, "I") == 0) {
    // Kept with the printer's fonts, so that it lives as long as they do.
    for (font_pointer_list *p = font_list; p != nullptr; p = p->next)
      if (strcmp(p->p->get_name(), "BI") == 0)
        return p->p;
    font *bold = html_font::load_html_font("BI");
    if (bold != nullptr)
      font_list = new font_pointer_list(bold, font_list);
    return bold;
  }
  return nullptr;
}

// Emitting text globs.

// The length of the soft hyphen (its HTML form) that ends a word of the
// glob, 0 when it does not.
static unsigned soft_hyphen_at_end(const text_glob *g)
{
  // A copy: numeric references share one buffer.
  static const std::string form = get_html_entity(0xAD);
  unsigned n = unsigned(form.size());
  const char *end = g->text_string + g->text_length;
  if (g->text_length > n && end[-1] == form.back()
      && memcmp(end - n, form.data(), n) == 0)
    return n;
  return 0;
}

// A word that the line ends in a soft hyphen (the one a formatter adds
// when it hyphenates) is joined to the first word of the next line, the
// hyphen dropped: the browser fills the lines anew.  A line that ends in
// any other hyphen or dash ends at a word space (on the HTML device the
// formatter breaks no word), so the word after it stays apart.  The page's
// last word, in filled text, is joined to the next page's first (unless a
// break or space comes first there).
void html_printer::join_hyphenated(text_glob *g)
{
  list &l = page_contents->glyphs;
  unsigned n = soft_hyphen_at_end(g);
  if (n == 0)
    return;
  if (l.is_equal_to_tail()) {
    if (!fill_on)
      return;
  }
  else {
    const text_glob *next = l.move_right_get_data();
    l.move_left();
    if (next == nullptr || next->is_a_tag() || next->is_a_line()
        || next->maxv <= g->maxv || next->minh >= g->maxh)
      return;
  }
  g->text_length -= n;
  hyphen_join = 1;
}

void html_printer::emit_html(text_glob *g)
{
  do_font(g);
  determine_space(g);
  if (!current_paragraph->is_in_pre())
    join_hyphenated(g);
  current_paragraph->do_emittext(g->text_string, int(g->text_length));
  output_vpos = g->minv;
  output_hpos = g->maxh;
  output_vpos_max = g->maxv;
  supress_sub_sup = 0;
}

void html_printer::do_end_para(text_glob *g)
{
  do_font(g);
  current_paragraph->done_para();
  current_paragraph->remove_para_space();
  html.put_string(g->text_string + 9, int(g->text_length) - 9);
  output_vpos = g->minv;
  output_hpos = g->maxh;
  output_vpos_max = g->maxv;
  supress_sub_sup = 0;
}

void html_printer::do_font(text_glob *g)
{
  // Whatever is written inside a table stands in one of its cells.
  if (table != nullptr && table->needs_cell()) {
    current_paragraph->done_para();
    table->emit_col(0);
  }
  if (output_style.point_size == -1) {
    output_style.point_size = pointsize > 0      ? pointsize
                              : body_size_tag > 0 ? body_size_tag
                                                  : page_text_size;
    size_reference = output_style.point_size;
  }
  if (g->text_style.f != output_style.f || !typewriter_is_open()) {
    if (output_style.f != nullptr)
      end_font(output_style.f->get_name());
    output_style.f = g->text_style.f;
    if (g->text_style.f != nullptr)
      start_font(g->text_style.f->get_name());
  }
  if (g->text_style.point_size != output_style.point_size) {
    do_sup_or_sub(g);
    if (output_style.point_size <= 0)
      size_reference = g->text_style.point_size;
    else if (g->text_style.point_size > 0)
      start_size(output_style.point_size, g->text_style.point_size);
    if (g->text_style.point_size > 0)
      output_style.point_size = g->text_style.point_size;
  }
  if (g->text_style.col != output_style.col) {
    current_paragraph->done_color();
    output_style.col = g->text_style.col;
    current_paragraph->do_color(&output_style.col);
  }
}

// Whether a typewriter font written last still has its element: the
// preformatted block that held it may have closed since (filling on again),
// and a block that follows in the same font must open anew.
bool html_printer::typewriter_is_open()
{
  font *f = output_style.f;
  if (f == nullptr || f->get_name()[0] != 'C')
    return true;
  return current_paragraph->is_present(TT_TAG)
         || current_paragraph->is_present(PRE_TAG);
}

void html_printer::start_font(const char *name)
{
  bool pre_test = false;
  if (strcmp(name, "R") == 0) {
    current_paragraph->done_bold();
    current_paragraph->done_italic();
    current_paragraph->done_tt();
    return;
  }
  if (strcmp(name, "B") == 0) {
    current_paragraph->do_bold();
    return;
  }
  if (strcmp(name, "I") == 0) {
    current_paragraph->do_italic();
    return;
  }
  if (strcmp(name, "BI") == 0) {
    current_paragraph->do_bold();
    current_paragraph->do_italic();
    return;
  }
  if (strcmp(name, "CR") == 0 || strcmp(name, "CI") == 0
      || strcmp(name, "CB") == 0 || strcmp(name, "CBI") == 0)
    pre_test = true;
  if (!pre_test)
    return;
  if (!fill_on && is_courier_until_eol() && is_line_start(!fill_on))
    current_paragraph->do_pre();
  current_paragraph->do_tt();
  if (strcmp(name, "CI") == 0)
    current_paragraph->do_italic();
  else if (strcmp(name, "CB") == 0)
    current_paragraph->do_bold();
  else if (strcmp(name, "CBI") == 0) {
    current_paragraph->do_italic();
    current_paragraph->do_bold();
  }
}

void html_printer::end_font(const char *name)
{
  if (strcmp(name, "B") == 0)
    current_paragraph->done_bold();
  else if (strcmp(name, "I") == 0)
    current_paragraph->done_italic();
  else if (strcmp(name, "BI") == 0) {
    current_paragraph->done_bold();
    current_paragraph->done_italic();
  }
  else if (strcmp(name, "CR") == 0)
    current_paragraph->done_tt();
  else if (strcmp(name, "CI") == 0) {
    current_paragraph->done_italic();
    current_paragraph->done_tt();
  }
  else if (strcmp(name, "CB") == 0) {
    current_paragraph->done_bold();
    current_paragraph->done_tt();
  }
  else if (strcmp(name, "CBI") == 0) {
    current_paragraph->done_bold();
    current_paragraph->done_italic();
    current_paragraph->done_tt();
  }
}

namespace {

// How many bigger (or, below 0, smaller) elements stand for a size d units
// from the reference: one for each two units, a last odd unit counted too.
int size_steps(int d)
{
  return d >= 0 ? (d + 1) / 2 : -((1 - d) / 2);
}

}  // namespace

// One step a bigger or smaller element for each two units from the
// reference size, so that 10 to 11 is one step up, 11 to 10 one step down
// again, and any way back to the reference closes every step.  Browsers
// show no more than a few steps; more would only nest elements without end.
void html_printer::start_size(int from, int to)
{
  const int max_steps = 8;
  int steps = size_steps(to - size_reference)
              - size_steps(from - size_reference);
  for (int i = 0; i < steps && i < max_steps; i++)
    current_paragraph->do_big();
  for (int i = 0; i > steps && i > -max_steps; i--)
    current_paragraph->do_small();
}

// Superscripts are text set smaller and higher than the text before it;
// subscripts smaller and lower, their baseline below the previous text's
// baseline but their top above it.
void html_printer::do_sup_or_sub(text_glob *g)
{
  if (supress_sub_sup)
    return;
  int s = output_style.point_size;
  if (s == 0)
    return;
  // Positions may lie anywhere in an int: the baselines are taken wide.
  long long d = size_height(s);
  int size = g->text_style.point_size;
  long long previous_baseline = output_vpos + d;
  long long previous_top = output_vpos - d;
  if (size < s && g->maxv > previous_baseline && g->minv < previous_baseline
      && g->minv > output_vpos)
    current_paragraph->do_sub();
  else if (g->minv < output_vpos && previous_top < g->maxv && size < s)
    current_paragraph->do_sup();
  else if (size > s && current_paragraph->is_present(SUB_TAG)
           && g->maxv < output_vpos_max)
    current_paragraph->done_sub();
  else if (g->minv > output_vpos && previous_top < g->maxv && size > s)
    current_paragraph->done_sup();
}

int html_printer::is_line_start(int nf)
{
  list &l = page_contents->glyphs;
  if (l.is_equal_to_head())
    return 1;
  text_glob *start = l.get_data();
  text_glob *g;
  int result = 0;
  do {
    l.move_left();
    g = l.get_data();
    result = g->is_a_tag();
    if (g->is_fi())
      nf = 0;
    else if (g->is_nf())
      nf = 1;
  } while (g->is_a_tag() && !(g->is_col() || g->is_br() || (nf && g->is_eol()))
           && g != start);
  l.move_to(start);
  return result;
}

// Whether g goes on with the word written last: it starts where that one
// ends, or further left on the same baseline (an overstrike, a motion
// back), or it abuts it on another baseline within its height (a
// superscript).  Glyphs that abut are one word whatever their sizes.
bool html_printer::continues_word(const text_glob *g) const
{
  if (output_hpos < g->minh)
    return false;
  if (g->maxv == output_vpos_max)
    return true;
  return output_hpos == g->minh
         && is_intersection(output_vpos, output_vpos_max, g->minv, g->maxv);
}

void html_printer::determine_space(text_glob *g)
{
  if (current_paragraph->is_in_pre()) {
    // A gap wider than any page (only malformed input has one) gives no
    // more blanks than a page is wide.
    const int max_blanks = 256;
    for (int n = 0; output_hpos < g->minh && n < max_blanks; n++) {
      output_hpos = clamp_to_int((long long)output_hpos + space_width);
      current_paragraph->emit_space();
    }
  }
  else if (!hyphen_join && !continues_word(g))
    current_paragraph->emit_space();
  hyphen_join = 0;
}
