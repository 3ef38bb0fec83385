// The writer of the intermediate output: it keeps a model of what the
// reader holds and writes only the changes.
#include "kazelout.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

#include "charinfo.h"
#include "color.h"
#include "composite.h"
#include "font.h"
#include "geometry.h"
#include "kmessages.h"
#include "lib.h"
#include "node.h"
#include "searchpath.h"
#include "space.h"
#include "startup.h"
#include "tfont.h"

kazel_output_file::kazel_output_file() : buf(fp)
{
  font_position = new symbol[nfont_positions];
  put("x T ");
  put(device);
  put('\n');
  put("x res ");
  put(device_desc.res);
  put(' ');
  put(device_desc.hor);
  put(' ');
  put(device_desc.vert);
  put('\n');
  put("x init\n");
  buf.drain();
}

kazel_output_file::~kazel_output_file()
{
  buf.drain();
  delete[] font_position;
}

void kazel_output_file::put(unsigned int i) { put(ui_to_a(i)); }

void kazel_output_file::flush()
{
  buf.drain();
  real_output_file::flush();
}

// Motions.

// One motion line: relative (the lower-case command) only forwards and
// only for a distance below the new position, else absolute.  Inline in
// do_motion, since a motion comes with almost every text run.
[[gnu::always_inline]] inline char *
kazel_output_file::write_motion(char *p, char relative, units pos,
                                units from)
{
  units n = wrapping_sub(pos, from);
  if (n > 0 && n < pos) {
    *p++ = relative;
    p = write_decimal(p, n);
  }
  else {
    *p++ = char(relative - 'a' + 'A');
    p = write_decimal(p, pos);
  }
  *p++ = '\n';
  return p;
}

[[gnu::always_inline]] inline void
kazel_output_file::put_motion(char relative, units pos, units from)
{
  char *p = buf.room(2 + out_buffer::NUMBER_ROOM);
  buf.commit(write_motion(p, relative, pos, from));
}

void kazel_output_file::do_motion()
{
  if (force_motion) {
    // From 0 a motion is always written absolute.
    put_motion('v', vpos, 0);
    put_motion('h', hpos, 0);
  }
  else {
    if (hpos != output_hpos)
      put_motion('h', hpos, output_hpos);
    if (vpos != output_vpos)
      put_motion('v', vpos, output_vpos);
  }
  output_vpos = vpos;
  output_hpos = hpos;
  force_motion = 0;
}

// Text runs.

// A text run begins at the pending position in the given colours: the
// command, then the glyphs, which put_char_width adds.
void kazel_output_file::start_run(color *gcol, color *fcol, int kern)
{
  move_in_colors(gcol, fcol);
  if (kern == 0)
    put('t');
  else {
    put('u');
    put(kern);
    put(' ');
  }
  run_kern = kern;
}

// A kern inside a word, after a letter that went into a text run: the run
// ends and the next begins at the pending position, which lies on the
// run's line, in its colours, with no motion forced.  What flush_tbuf,
// do_motion and start_run would write then, in one go.
inline void kazel_output_file::break_run()
{
  add_run_end_to_limits();
  run_length = 0;
  char *p = buf.room(4 + out_buffer::NUMBER_ROOM);
  *p++ = '\n';
  p = write_motion(p, 'h', hpos, output_hpos);
  *p++ = 't';
  buf.commit(p);
  output_hpos = hpos;
}

// A text run without a kern begins at the pending position, with no run
// open and on_output_line: what start_run would write then (the motion,
// if any, and the command), in one go.
inline void kazel_output_file::begin_run_on_line()
{
  char *p = buf.room(MOTION_TEXT_ROOM + 1);
  if (hpos != output_hpos) {
    p = write_run_start_motion(p);
    output_hpos = hpos;
  }
  *p++ = 't';
  buf.commit(p);
  run_kern = 0;
}

// The motion from the output position to the pending one at p, as
// write_motion writes it, with MOTION_TEXT_ROOM bytes of room; returns its
// end.  A relative motion by the distance of the last one is copied.
inline char *kazel_output_file::write_run_start_motion(char *p)
{
  units n = wrapping_sub(hpos, output_hpos);
  if (n == run_start_motion.distance && n < hpos) {
    std::memcpy(p, run_start_motion.text, MOTION_TEXT_ROOM);
    return p + run_start_motion.length;
  }
  char *end = write_motion(p, 'h', hpos, output_hpos);
  if (n > 0 && n < hpos) {
    std::memcpy(run_start_motion.text, p, MOTION_TEXT_ROOM);
    run_start_motion.length = int(end - p);
    run_start_motion.distance = n;
  }
  return end;
}

// A glyph without a kern goes at the pending position into the text run
// open there, or a new one.  Always inline: every word begins here, and the
// call cost more than the tests.
[[gnu::always_inline]] inline void
kazel_output_file::enter_run(color *gcol, color *fcol)
{
  if (run_length == 0 && on_output_line(gcol, fcol))
    begin_run_on_line();
  else if (!continues_run(gcol, fcol, 0))
    start_run(gcol, fcol, 0);
}

// The size of the text in basic units, kept for size_in_units.  A size
// whose product with the resolution does not fit is never kept: scale()
// reports an overflow at every use.
units kazel_output_file::work_out_size_in_units()
{
  int res = device_desc.res;
  units u = scale(current_size, res, device_desc.sizescale * 72);
  size_known = res > 0 && current_size >= 0 && current_size <= INT_MAX / res;
  known_size = current_size;
  known_size_units = u;
  return u;
}

// Ends the text run, if one is open.  Glyphs are added only while the
// output is on, and switching it off ends the run first.
void kazel_output_file::flush_tbuf()
{
  if (run_length == 0)
    return;
  add_run_end_to_limits();
  put('\n');
  run_length = 0;
}

// Glyphs.

// The output limits grow by a glyph printed outside a text run.
void kazel_output_file::check_charinfo(tfont *tf, charinfo *ci)
{
  if (!is_on())
    return;
  add_glyph_box(tf->get_metrics(ci));
}

// A glyph without an ASCII code at the pending position.
void kazel_output_file::put_glyph_name(charinfo *ci)
{
  if (ci->numbered()) {
    put('N');
    put(ci->get_number());
  }
  else {
    const char *name = ci->get_symbol().contents();
    put('C');
    if (name[0] != '\0' && name[1] == '\0')
      put('\\');
    put(name);
  }
  put('\n');
}

// Sets the glyph and fill colours, ends the text run and moves to the
// pending position: what every output command but a text run begins with.
inline void kazel_output_file::move_in_colors(color *gcol, color *fcol)
{
  glyph_color(gcol);
  fill_color(fcol);
  flush_tbuf();
  do_motion();
}

// An ASCII glyph at the pending position, without a text run.
inline void kazel_output_file::put_ascii_char(unsigned char c, color *gcol,
                                              color *fcol)
{
  if (can_move_and_print(gcol, fcol)) {
    int d = wrapping_sub(hpos, output_hpos);
    put(char('0' + d / 10));
    put(char('0' + d % 10));
    put(c);
    output_hpos = hpos;
  }
  else {
    move_in_colors(gcol, fcol);
    put('c');
    put(c);
  }
}

// put_char_width's other cases: the output off, a glyph without an ASCII
// code, a device without text runs.
void kazel_output_file::put_char_outside_run(charinfo *ci, tfont *tf,
                                             color *gcol, color *fcol, hunits w,
                                             hunits k)
{
  int advance = wrapping_add(w.to_units(), k.to_units());
  if (!is_on()) {
    flush_tbuf();
    hpos = wrapping_add(hpos, advance);
    return;
  }
  set_font(tf);
  unsigned char c = ci->get_ascii_code();
  if (c == 0) {
    move_in_colors(gcol, fcol);
    check_charinfo(tf, ci);
    put_glyph_name(ci);
  }
  else {
    check_charinfo(tf, ci);
    put_ascii_char(c, gcol, fcol);
  }
  hpos = wrapping_add(hpos, advance);
}

// The checks of put_char_width that hold for the whole word are made once.
void kazel_output_file::put_word(const word_node &w)
{
  tfont *tf = w.font();
  color *gcol = w.glyph_color();
  color *fcol = w.fill_color();
  int n = w.length();
  if (!is_on()) {
    for (int i = 0; i < n; i++) {
      const word_node::letter &l = w.letter_at(i);
      right(l.kern);
      put_char_width(l.ci, tf, gcol, fcol, l.width, H0);
    }
    return;
  }
  set_font(tf);
  if (!device_desc.tcommand) {
    put_word_glyph_by_glyph(w, 0, w.length());
    return;
  }
  bool metrics_hold = w.metrics_hold();
  int i = 0;
  if (metrics_hold && size_is_known())
    i = device_desc.hor == 1 && device_desc.vert == 1
          ? put_letters_boxed<true>(w, gcol, fcol)
          : put_letters_boxed<false>(w, gcol, fcol);
  // The letter before went into a text run here, which the next one
  // continues unless a kern comes between or the run is full.
  bool in_run = i > 0;
  for (; i < n; i++) {
    const word_node::letter &l = w.letter_at(i);
    unsigned char c = l.ci->get_ascii_code();
    if (!in_run || !l.kern.is_zero() || c == 0
        || run_length >= MAX_RUN_LENGTH) {
      right(l.kern);
      if (c == 0) {
        put_char_outside_run(l.ci, tf, gcol, fcol, l.width, H0);
        in_run = false;
        continue;
      }
      if (in_run && !l.kern.is_zero())
        break_run();
      else
        enter_run(gcol, fcol);
      in_run = true;
    }
    add_glyph_box(metrics_hold ? *l.metrics : tf->get_metrics(l.ci));
    put(char(c));
    run_length++;
    output_hpos = wrapping_add(output_hpos, l.width.to_units());
    hpos = output_hpos;
  }
}

// put_word's loop for a word that fits in a text run and, with its motions,
// in the output block (most words), from its first letter on as long as each
// has an ASCII code: the position, the run's length and the output are kept
// in locals (a store into the block could change any member), and the
// letters' points of the output limits (their glyphs' corners, the ends of
// the runs between them) are gathered in a box, which widens the limits
// once.  The box takes each glyph's top left and bottom right corners only,
// at its exact position: it stands for the points when the font's glyph
// boxes are upright and no position wrapped.  Else, or when a side of the
// box lies at -1, the points go in their order, by add_letters_in_order,
// which gives the points that this loop gathers in the loop's order: the
// two change together.  The word's glyph metrics hold and the size in units
// is known.  Returns how many letters were put.  unit_steps: the device's
// steps are of one basic unit (as on the fine devices), which the loop need
// not multiply.
template <bool unit_steps>
int kazel_output_file::put_letters_boxed(const word_node &w, color *gcol,
                                         color *fcol)
{
  int n = w.length();
  const word_node::letter *l = &w.letter_at(0);
  const word_node::letter *const end = l + n;
  unsigned char c = l->ci->get_ascii_code();
  if (c == 0 || n > MAX_RUN_LENGTH - run_length)
    return 0;
  right(l->kern);
  enter_run(gcol, fcol);
  const int first_x = hpos;
  std::int64_t x = hpos;  // exact: its int is the writer's position
  int run_start = run_length;  // the run's glyphs before this word's
  char *p = buf.room(std::size_t(n) * MAX_BYTES_A_LETTER);
  char *run_begun = p;
  exact_glyph_box glyphs;
  bool run_ended = false;
  for (;;) {
    const glyph_metrics &m = *l->metrics;
    glyphs.add(x,
               x + exact_units<unit_steps>(m.width)
                 + exact_units<unit_steps>(m.italic_correction),
               exact_units<unit_steps>(m.height),
               exact_units<unit_steps>(m.depth));
    *p++ = char(c);
    x += exact_units<unit_steps>(l->width);
    if (++l == end)
      break;
    c = l->ci->get_ascii_code();
    if (c == 0)
      break;
    if (!l->kern.is_zero()) {
      int from = int(x);
      x += exact_units<unit_steps>(l->kern);
      *p++ = '\n';
      p = write_motion(p, 'h', int(x), from);
      *p++ = 't';
      run_start = 0;
      run_begun = p;
      run_ended = true;
    }
  }
  buf.commit(p);
  run_length = run_start + int(p - run_begun);
  hpos = output_hpos = int(x);
  int put = int(l - &w.letter_at(0));
  point_box box;
  if (!w.font()->glyph_boxes_upright() || !glyphs.in_ints(vpos, &box)) {
    add_letters_in_order(w, put, first_x);
    return put;
  }
  // A run's end lies at the left of a letter, inside the box's width.
  if (run_ended) {
    box.add(first_x, vpos);
    box.add(first_x, wrapping_sub(vpos, size_in_units()));
  }
  if (!limits.add_box(box))
    add_letters_in_order(w, put, first_x);
  return put;
}

// The points of the output limits that put_letters_boxed gathered, for the
// first `count' letters from x on, in the order put_word gives them.
void kazel_output_file::add_letters_in_order(const word_node &w, int count,
                                             int x)
{
  int run_top = wrapping_sub(vpos, size_in_units());
  for (int i = 0; i < count; i++) {
    const word_node::letter &l = w.letter_at(i);
    if (i > 0 && !l.kern.is_zero()) {
      x = wrapping_add(x, l.kern.to_units());
      limits.add(x, vpos);
      limits.add(x, run_top);
    }
    corners g = glyph_box(*l.metrics, x, vpos);
    limits.add(g.left, g.top);
    limits.add(g.right, g.bottom);
    x = wrapping_add(x, l.width.to_units());
  }
}

// The letters [from, to) of a word on a device without text runs, with the
// output on and its font set: each glyph as put_char_outside_run would write
// it, without looking again at what holds for the whole word.
void kazel_output_file::put_word_glyph_by_glyph(const word_node &w, int from,
                                                int to)
{
  tfont *tf = w.font();
  color *gcol = w.glyph_color();
  color *fcol = w.fill_color();
  bool metrics_hold = w.metrics_hold();
  for (int i = from; i < to; i++) {
    const word_node::letter &l = w.letter_at(i);
    right(l.kern);
    unsigned char c = l.ci->get_ascii_code();
    if (c == 0) {
      put_char_outside_run(l.ci, tf, gcol, fcol, l.width, H0);
      continue;
    }
    add_glyph_box(metrics_hold ? *l.metrics : tf->get_metrics(l.ci));
    put_ascii_char(c, gcol, fcol);
    hpos = wrapping_add(hpos, l.width.to_units());
  }
}

void kazel_output_file::put_letters(const word_node &w, int from, int to)
{
  if (is_on() && !device_desc.tcommand) {
    set_font(w.font());
    put_word_glyph_by_glyph(w, from, to);
    return;
  }
  for (int i = from; i < to; i++) {
    const word_node::letter &l = w.letter_at(i);
    right(l.kern);
    put_char_width(l.ci, w.font(), w.glyph_color(), w.fill_color(), l.width,
                   H0);
  }
}

void kazel_output_file::put_char(charinfo *ci, tfont *tf, color *gcol,
                                 color *fcol)
{
  flush_tbuf();
  if (!is_on())
    return;
  set_font(tf);
  unsigned char c = ci->get_ascii_code();
  if (c == 0) {
    move_in_colors(gcol, fcol);
    put_glyph_name(ci);
  }
  else
    put_ascii_char(c, gcol, fcol);
}

// Fonts.

void kazel_output_file::forget_reader_fonts()
{
  current_tfont = nullptr;
  current_font_number = -1;
  current_size = 0;
  for (int i = 0; i < nfont_positions; i++)
    font_position[i] = NULL_SYMBOL;
}

void kazel_output_file::change_font(tfont *tf)
{
  flush_tbuf();
  int n = tf->get_input_position();
  symbol nm = tf->get_name();
  if (n >= nfont_positions || font_position[n] != nm) {
    put("x font ");
    put(n);
    put(' ');
    put(nm.contents());
    put('\n');
    if (n >= nfont_positions) {
      int old_nfont_positions = nfont_positions;
      symbol *old_font_position = font_position;
      nfont_positions *= 3;
      nfont_positions /= 2;
      if (nfont_positions <= n)
        nfont_positions = n + 10;
      font_position = new symbol[nfont_positions];
      for (int i = 0; i < old_nfont_positions; i++)
        font_position[i] = old_font_position[i];
      delete[] old_font_position;
    }
    font_position[n] = nm;
  }
  if (current_font_number != n) {
    put('f');
    put(n);
    put('\n');
    current_font_number = n;
  }
  int zoom = tf->get_zoom();
  int size = tf->get_size().to_scaled_points();
  if (zoom)
    size = scale(size, zoom, 1000);
  if (current_size != size) {
    put('s');
    put(size);
    put('\n');
    current_size = size;
  }
  int slant = tf->get_slant();
  if (current_slant != slant) {
    put("x Slant ");
    put(slant);
    put('\n');
    current_slant = slant;
  }
  int height = tf->get_height();
  if (current_height != height) {
    put("x Height ");
    put(height == 0 ? current_size : height);
    put('\n');
    current_height = height;
  }
  current_tfont = tf;
}

// Colours.

void kazel_output_file::put_color(color *col)
{
  unsigned components[4];
  int n = 0;
  switch (col->get_components(components)) {
  case DEFAULT:
    put('d');
    break;
  case RGB:
    put('r');
    n = 3;
    break;
  case CMY:
    put('c');
    n = 3;
    break;
  case CMYK:
    put('k');
    n = 4;
    break;
  case GRAY:
    put('g');
    n = 1;
    break;
  }
  for (int i = 0; i < n; i++) {
    put(' ');
    put(components[i]);
  }
}

void kazel_output_file::set_color(color *col, color **current,
                                  const char *command)
{
  *current = col;
  if (!settings.color_flag)
    return;
  flush_tbuf();
  do_motion();
  put(command);
  put_color(col);
  put('\n');
}

// Drawings.

void kazel_output_file::draw(char code, hvpair *point, int npoints,
                             font_size fsize, color *gcol, color *fcol)
{
  move_in_colors(gcol, fcol);
  if (is_on()) {
    int size = fsize.to_scaled_points();
    if (current_size != size) {
      put('s');
      put(size);
      put('\n');
      current_size = size;
      current_tfont = nullptr;
    }
    put('D');
    put(code);
    if (code == 'c') {
      if (npoints > 0) {
        put(' ');
        put(point[0].h.to_units());
      }
    }
    else
      for (int i = 0; i < npoints; i++) {
        put(' ');
        put(point[i].h.to_units());
        put(' ');
        put(point[i].v.to_units());
      }
    determine_line_limits(code, point, npoints);
  }
  for (int i = 0; i < npoints; i++)
    output_hpos = wrapping_add(output_hpos, point[i].h.to_units());
  hpos = output_hpos;
  if (code != 'e' && code != 'E') {
    for (int i = 0; i < npoints; i++)
      output_vpos = wrapping_add(output_vpos, point[i].v.to_units());
    vpos = output_vpos;
  }
  if (is_on())
    put('\n');
}

// Device controls.

void kazel_output_file::start_special(tfont *tf, color *gcol, color *fcol,
                                      int no_init_string)
{
  set_font(tf);
  move_in_colors(gcol, fcol);
  if (!no_init_string)
    put("x X ");
}

void kazel_output_file::start_special()
{
  flush_tbuf();
  do_motion();
  put("x X ");
}

void kazel_output_file::special_char(unsigned char c)
{
  put(c);
  if (c == '\n')
    put('+');
}

void kazel_output_file::end_special() { put('\n'); }

void kazel_output_file::word_marker_outside_run()
{
  if (is_on())
    put('w');
}

void kazel_output_file::put_html_space(hunits w)
{
  flush_tbuf();
  do_motion();
  put('N');
  put(wrapping_sub(0, w.to_units()));
  put('\n');
}

void kazel_output_file::add_to_tag_list(string s)
{
  if (tag_list.empty())
    tag_list = s;
  else {
    tag_list += '\n';
    tag_list += s;
  }
}

// Pages and lines.

void kazel_output_file::really_begin_page(int pageno, vunits page_length)
{
  flush_tbuf();
  if (begun_page) {
    if (page_length > V0) {
      put('V');
      put(page_length.to_units());
      put('\n');
    }
  }
  else
    begun_page = 1;
  forget_reader_fonts();
  hpos = vpos = output_hpos = output_vpos = 0;
  force_motion = 1;
  put('p');
  put(pageno);
  put('\n');
  // The HTML driver writes text of this size plain, on every page.
  if (settings.is_html && !told_body_size) {
    told_body_size = 1;
    put("x X devtag:.body-size ");
    put(settings.html_body_size);
    put('\n');
  }
  buf.drain();
}

// A word space: the end of the word, then its width.  Beside the line
// printer, which prints every word space of a line inline.
[[gnu::always_inline]] static inline void print_word_space(
  kazel_output_file *out, const word_space_node *w)
{
  out->fill_color(w->col);
  out->word_marker();
  out->right(w->n);
}

void word_space_node::tprint(kazel_output_file *out)
{
  print_word_space(out, this);
}

void kazel_output_file::write_state(statem *s)
{
  flush_tbuf();
  do_motion();
  force_motion = 1;
  limits.apply();  // a device control can read or reset the limits
  buf.drain();  // the tracker writes to the stream itself
  state.flush(fp, s, tag_list);
  tag_list.clear();
}

void kazel_output_file::really_print_line(hunits x, vunits y, node *n,
                                          vunits before, vunits after, hunits)
{
  moveto(x, y);
  const bool html = settings.is_html;
  for (; n; n = n->next) {
    // A word or a word space of the text (of exactly its class, as
    // free_kind says) carries no device control and is no tag: off html,
    // at the tracker's level, it needs nothing before it prints.
    if (n->div_nest_level == cur_div_level && !html) {
      if (n->free_kind == node::freed_as::word) {
        static_cast<word_node *>(n)->tprint(this);  // final: a direct call
        continue;
      }
      if (n->free_kind == node::freed_as::word_space) {
        print_word_space(this, static_cast<word_space_node *>(n));
        continue;
      }
    }
    if (n->div_nest_level > cur_div_level && n->push_state) {
      state.push_state(n->push_state);  // the tracker owns it now
      n->push_state = nullptr;
      cur_div_level = n->div_nest_level;
    }
    if (n->div_nest_level < cur_div_level) {
      state.pop_state();
      cur_div_level = n->div_nest_level;
    }
    // The tracker only ever reports a change of a node's state on html.
    if ((n->is_special
         || (settings.is_html && n->state && state.changed(n->state))
         || n->is_tag())
        && (is_on() || n->force_tprint()))
      write_state(n->state);
    n->tprint(this);
  }
  flush_tbuf();
  do_motion();
  force_motion = 1;
  hpos = 0;
  put('n');
  put(before.to_units());
  put(' ');
  put(after.to_units());
  put('\n');
  limits.apply();
  buf.drain();
}

// Called outside the line printer, when the buffer is empty.
void kazel_output_file::really_transparent_char(unsigned char c)
{
  if (buf.empty())
    putc_unlocked(c, fp);
  else
    put(c);
}

void kazel_output_file::really_copy_file(hunits x, vunits y,
                                         const char *filename)
{
  moveto(x, y);
  flush_tbuf();
  do_motion();
  buf.drain();
  errno = 0;
  FILE *ifp = include_search_path.open_file_cautious(filename);
  if (ifp == nullptr)
    error("can't open `%1': %2", filename, strerror(errno));
  else {
    char block[8192];
    size_t n;
    while ((n = fread(block, 1, sizeof block, ifp)) > 0)
      fwrite(block, 1, n, fp);
    fclose(ifp);
  }
  force_motion = 1;
  forget_reader_fonts();
}

void kazel_output_file::really_put_filename(const char *filename, int po)
{
  flush_tbuf();
  put("F ");
  if (po)
    put('<');
  put(filename);
  if (po)
    put('>');
  put('\n');
  buf.drain();
}

void kazel_output_file::really_on()
{
  flush_tbuf();
  force_motion = 1;
  do_motion();
  buf.drain();
}

void kazel_output_file::really_off()
{
  flush_tbuf();
  buf.drain();
}

void kazel_output_file::trailer(vunits page_length)
{
  flush_tbuf();
  if (page_length > V0) {
    put("x trailer\n");
    put('V');
    put(page_length.to_units());
    put('\n');
  }
  put("x stop\n");
  buf.drain();
}

// Output limits.

void kazel_output_file::determine_line_limits(char code, hvpair *point,
                                              int npoints)
{
  if (!is_on() || npoints <= 0)
    return;
  int x = output_hpos;
  int y = output_vpos;
  switch (code) {
  case 'c':
  case 'C': {
    int d = point[0].h.to_units();
    limits.add(x, wrapping_sub(y, d / 2));
    limits.add(wrapping_add(x, d), wrapping_add(y, d / 2));
    return;
  }
  case 'e':
  case 'E': {
    int h = point[0].h.to_units();
    int v = point[0].v.to_units();
    limits.add(x, wrapping_sub(y, v / 2));
    limits.add(wrapping_add(x, h), wrapping_add(y, v / 2));
    return;
  }
  case 'a':
    if (npoints >= 2) {
      int p[4] = {point[0].h.to_units(), point[0].v.to_units(),
                  point[1].h.to_units(), point[1].v.to_units()};
      double c[2];
      if (adjust_arc_center(p, c)) {
        int minx, maxx, miny, maxy;
        check_output_arc_limits(x, y, p[0], p[1], p[2], p[3], c[0], c[1], &minx,
                                &maxx, &miny, &maxy);
        limits.add(minx, miny);
        limits.add(maxx, maxy);
        return;
      }
    }
    [[fallthrough]];
  case 'p':
  case 'P':
  case 'l':
    limits.add(x, y);
    break;
  default:
    break;
  }
  for (int i = 0; i < npoints; i++) {
    x = wrapping_add(x, point[i].h.to_units());
    y = wrapping_add(y, point[i].v.to_units());
    limits.add(x, y);
  }
}
