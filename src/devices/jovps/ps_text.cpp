// Text runs: glyphs of one style, colour and baseline collected into one
// string, shown by one of the operators A to T.

#include "ps.h"

namespace {

// A slant that PostScript's fonts cannot be given: shown upright, with a
// message for each glyph.
bool is_silly_slant(int slant) { return slant > 80 || slant < -80; }

}  // namespace

void ps_printer::set_char(glyph *g, font *f, const environment *env, int w,
                          const char *)
{
  if (g == space_glyph || invis_count > 0)
    return;
  unsigned code = unsigned(f->get_code(g));
  subencoding *sub = code >> 8 == 0 ? nullptr : set_subencoding(f, g, code);
  style sty(f, sub, env->size, env->height, env->slant);
  if (is_silly_slant(sty.slant)) {
    error("silly slant `%1' degrees", sty.slant);
    sty.slant = 0;
  }
  if (sbuf_len > 0 && sbuf_len < SBUF_SIZE && run_takes(sty, env)
      && extend_run(static_cast<unsigned char>(code), env->hpos, w)) {
    word_space_pending = false;
    return;
  }
  begin_run(static_cast<unsigned char>(code), sty, env, w);
}

// The glyphs of a word join the run in one loop, with their widths and
// codes from the byte metrics of the font and size (the style, place and
// colour are the same for the whole word); a glyph not known there yet,
// or of a subencoding, takes set_char's way, as does every glyph of a
// word that set_char would not print or would report.
void ps_printer::set_word(const char *s, size_t n, int kern,
                          environment *env)
{
  if (env->text_state != word_state)
    take_word_state(env);
  if (invis_count > 0 || !word_plain) {
    printer::set_word(s, n, kern, env);
    return;
  }
  const byte_metrics &m = *word_metrics;
  style &sty = word_style;
  sty.f = m.f;
  bool joinable = run_takes_word(env);
  for (size_t i = 0; i < n; i++) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int w = m.width[c];
    if (w == byte_metrics::UNKNOWN || unsigned(m.code[c]) > 255) {
      w = 0;
      set_ascii_char(c, env, &w);
      sty.f = m.f;
      joinable = run_takes_word(env);
    }
    else {
      auto code = static_cast<unsigned char>(m.code[c]);
      if (!joinable || sbuf_len >= SBUF_SIZE
          || !extend_run(code, env->hpos, w)) {
        begin_run(code, sty, env, w);
        run_state = env->text_state;
        joinable = true;
      }
    }
    word_space_pending = false;
    move_position(&env->hpos, (long long)w + kern);
  }
}

void ps_printer::word_space(const environment *env)
{
  if (word_space_pending)
    return;
  word_space_pending = true;
  word_space_hpos = env->hpos;
  word_space_vpos = env->vpos;
}

void ps_printer::take_word_state(const environment *env)
{
  word_state = env->text_state;
  word_metrics = &byte_metrics_for(env);
  word_style = style(word_metrics->f, nullptr, env->size, env->height,
                     env->slant);
  word_plain = !is_silly_slant(env->slant);
}

// Adds a glyph at h, past the run's end after a word space, to the run,
// with a blank for the gap before it when the run allows one; false when
// it cannot join.
bool ps_printer::extend_run_after_gap(unsigned char code, int h, int w)
{
  if (!(sbuf_len < SBUF_SIZE - 1
        && (sbuf_kern == 0 || (long long)sbuf_end_hpos - sbuf_kern != h))
      || !add_blank(h))
    return false;
  add_to_run(code);
  sbuf_end_hpos = clip((long long)h + w + sbuf_kern);
  return true;
}

// Whether a gap after the run's end is narrower than half the space of
// its font (any gap is, in a font without a space).
bool ps_printer::is_narrow_gap(long long gap)
{
  int code;
  return !space_code(sbuf_style.f, &code)
         || 2 * gap < space_width(sbuf_style);
}

// Appends a blank that moves from the run's end to h, past it, when the
// run can take one: its font has a space, and the gap is that of the
// run's other blanks (or, with equalise_spaces, 1 unit off it).
bool ps_printer::add_blank(int h)
{
  if (sbuf_space_code < 0) {
    if (sbuf_style.sub != nullptr
        || !space_code(sbuf_style.f, &sbuf_space_code))
      return false;
    sbuf_space_width = clip((long long)h - sbuf_end_hpos);
  }
  else {
    long long diff = (long long)h - sbuf_end_hpos - sbuf_space_width;
    if (diff == 1 && equalise_spaces)
      sbuf_space_diff_count++;
    else if (diff == -1 && equalise_spaces)
      sbuf_space_diff_count--;
    else if (diff != 0)
      return false;
  }
  add_to_run(static_cast<unsigned char>(sbuf_space_code));
  sbuf_space_count++;
  sbuf_end_hpos = h;
  return true;
}

// The word space before a glyph at h that cannot join the run: the run's
// last byte, when the run can take it.
void ps_printer::end_run_with_blank(int h)
{
  if (sbuf_len > 0 && sbuf_len < SBUF_SIZE && h > sbuf_end_hpos
      && add_blank(h))
    word_space_pending = false;
}

// The word space before the glyph of a new run that the run before could
// not take: the run's first byte, when the glyph's font has a space and
// the space began on the glyph's baseline, before it.  The blank starts
// where the run before it ended on that line, when that is within the
// space, so that no motion is needed.
void ps_printer::start_run_with_blank()
{
  word_space_pending = false;
  int from = word_space_hpos;
  if (output_hpos >= 0 && output_vpos == sbuf_vpos && output_hpos > from
      && output_hpos < sbuf_start_hpos)
    from = output_hpos;
  int code;
  if (sbuf_style.sub != nullptr || word_space_vpos != sbuf_vpos
      || from >= sbuf_start_hpos || !space_code(sbuf_style.f, &code))
    return;
  sbuf[1] = sbuf[0];
  sbuf[0] = char(code);
  sbuf_len = 2;
  sbuf_escapes |= literal_cost(static_cast<unsigned char>(code)) - 1;
  sbuf_space_code = code;
  sbuf_space_width = clip((long long)sbuf_start_hpos - from);
  sbuf_space_count = 1;
  sbuf_start_hpos = from;
}

void ps_printer::look_up_space_code(font *f)
{
  space_code_font = f;
  space_code_found = f->contains(space_glyph);
  if (space_code_found)
    space_code_value = f->get_code(space_glyph);
}

int ps_printer::space_width(const style &sty)
{
  if (sty.f != space_width_font || sty.point_size != space_width_size) {
    space_width_font = sty.f;
    space_width_size = sty.point_size;
    space_width_value = sty.f->get_width(space_glyph, sty.point_size);
  }
  return space_width_value;
}

// The extra width of each blank of the run, when its gap is not the
// font's space; *adjusted tells whether there is any.
// Inline in flush_sbuf (a third of the runs have blanks).
[[gnu::always_inline]] inline int ps_printer::space_adjustment(bool *adjusted)
{
  *adjusted = false;
  if (sbuf_space_code < 0)
    return 0;
  int ws = space_width(sbuf_style);
  if ((long long)ws + sbuf_kern == sbuf_space_width)
    return 0;
  if (sbuf_space_code != output_space_code) {
    set_space_code(static_cast<unsigned char>(sbuf_space_code));
    output_space_code = static_cast<unsigned char>(sbuf_space_code);
  }
  *adjusted = true;
  long long extra = (long long)sbuf_space_width - ws - sbuf_kern;
  if (sbuf_space_diff_count > sbuf_space_count / 2)
    extra++;
  else if (sbuf_space_diff_count < -(sbuf_space_count / 2))
    extra--;
  return clip(extra);
}

void ps_printer::flush_sbuf()
{
  if (sbuf_len == 0)
    return;
  // A run of the text state the output's style was last compared with
  // has that style.
  if (run_state == 0 || run_state != output_style_state) {
    if (output_style != sbuf_style) {
      set_style(sbuf_style);
      output_style = sbuf_style;
    }
    output_style_state = run_state;
  }
  int motion = NONE;
  if (output_hpos < 0 || output_vpos < 0)
    motion = ABSOLUTE;
  else {
    if (output_hpos != sbuf_start_hpos)
      motion = RELATIVE_H;
    if (output_vpos != sbuf_vpos)
      motion = motion == RELATIVE_H ? RELATIVE_HV : RELATIVE_V;
  }
  // Most runs have no blank.
  bool adjusted = false;
  int extra = sbuf_space_code < 0 ? 0 : space_adjustment(&adjusted);
  ps_output::run_writer run(out, sbuf_len);
  if (adjusted)
    run.put_fix_number(extra);
  if (sbuf_kern != 0)
    run.put_fix_number(sbuf_kern);
  run.put_string(sbuf, sbuf_len, sbuf_escapes == 0);
  switch (motion) {
  case NONE:
    break;
  case RELATIVE_H:
    run.put_fix_number(clip((long long)sbuf_start_hpos - output_hpos));
    break;
  case RELATIVE_V:
    run.put_fix_number(clip((long long)sbuf_vpos - output_vpos));
    break;
  case RELATIVE_HV:
    run.put_fix_number(clip((long long)sbuf_start_hpos - output_hpos));
    run.put_fix_number(clip((long long)sbuf_vpos - output_vpos));
    break;
  case ABSOLUTE:
    run.put_fix_number(sbuf_start_hpos);
    run.put_fix_number(sbuf_vpos);
    break;
  }
  run.put_symbol("ABCDEFGHIJKLMNOPQRST"[motion * 4 + 2 * (sbuf_kern != 0)
                                       + adjusted]);
  output_hpos = sbuf_end_hpos;
  output_vpos = sbuf_vpos;
  sbuf_len = 0;
}

void ps_printer::set_space_code(unsigned char c)
{
  out.put_literal_symbol("SC").put_number(c).put_symbol("def");
}

void ps_printer::end_of_line()
{
  word_space_pending = false;
  flush_sbuf();
  output_hpos = output_vpos = -1;
}
