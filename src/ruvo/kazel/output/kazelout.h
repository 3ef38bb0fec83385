// The writer of the intermediate output.
#ifndef KAZEL_KAZELOUT_H
#define KAZEL_KAZELOUT_H

#include <cstdint>

#include "charinfo.h"
#include "out_buffer.h"
#include "output.h"
#include "pending_limits.h"
#include "stringclass.h"
#include "symbol.h"
#include "tfont.h"
#include "word_node.h"

class color;
class font_size;
struct hvpair;

class kazel_output_file : public real_output_file {
public:
  kazel_output_file();
  ~kazel_output_file() override;

  void trailer(vunits page_length) override;
  void flush() override;
  void really_transparent_char(unsigned char c) override;
  void really_print_line(hunits x, vunits y, node *n, vunits before,
                         vunits after, hunits width) override;
  void really_begin_page(int pageno, vunits page_length) override;
  void really_copy_file(hunits x, vunits y, const char *filename) override;
  void really_put_filename(const char *filename, int po) override;
  void really_on() override;
  void really_off() override;

  void put(char c) { buf.put(c); }
  void put(unsigned char c) { buf.put(char(c)); }
  void put(const char *s) { buf.put(s); }
  void put(int i) { buf.put(i); }
  void put(unsigned int i);

  // Positions wrap instead of overflowing on absurd distances.
  void right(hunits h) { hpos = wrapping_add(hpos, h.to_units()); }
  void down(vunits v) { vpos = wrapping_add(vpos, v.to_units()); }
  void moveto(hunits h, vunits v)
  {
    hpos = h.to_units();
    vpos = v.to_units();
  }
  hunits get_hpos() const { return hunits(hpos); }
  vunits get_vpos() const { return vunits(vpos); }

  void do_motion();
  void move_in_colors(color *gcol, color *fcol);
  void flush_tbuf();
  void put_char_width(charinfo *ci, tfont *tf, color *gcol, color *fcol,
                      hunits w, hunits k);
  void put_char(charinfo *ci, tfont *tf, color *gcol, color *fcol);
  // The letters of a word of a plain font at the pending position: each
  // letter's kern as a motion, then its glyph as put_char_width puts it.
  void put_word(const word_node &w);
  // Its letters [from, to) on the HTML device, as their glyph nodes print.
  void put_letters(const word_node &w, int from, int to);
  void set_font(tfont *tf)
  {
    if (tf != nullptr && tf != current_tfont)
      change_font(tf);
  }
  void glyph_color(color *c)
  {
    if (c != nullptr && c != current_glyph_color)
      set_color(c, &current_glyph_color, "m");
  }
  void fill_color(color *c)
  {
    if (c != nullptr && c != current_fill_color)
      set_color(c, &current_fill_color, "DF");
  }
  void draw(char code, hvpair *point, int npoints, font_size fsize, color *gcol,
            color *fcol);
  void start_special(tfont *tf, color *gcol, color *fcol,
                     int no_init_string = 0);
  void start_special();
  void special_char(unsigned char c);
  void end_special();
  // Ends the text run, if one is open, and marks the end of a word: the
  // end of the run and the mark in one write (a run is open only while the
  // output is on: switching it off ends the run first).
  void word_marker()
  {
    if (run_length == 0) {
      word_marker_outside_run();
      return;
    }
    add_run_end_to_limits();
    run_length = 0;
    char *p = buf.room(2);
    p[0] = '\n';
    p[1] = 'w';
    buf.commit(p + 2);
  }
  void add_to_tag_list(string s);
  void check_charinfo(tfont *tf, charinfo *ci);
  void determine_line_limits(char code, hvpair *point, int npoints);
  // Writes an unpaddable space of width w for the HTML device.
  void put_html_space(hunits w);
  // Has the state tracker write the tag line s at once.
  void write_tag(const string &s)
  {
    buf.drain();
    state.add_tag(fp, s);
  }
  // What the line printer does before a node of the state s that is no
  // device control: the tracker writes s where it holds what the driver was
  // not told, with the tags gathered, while the output is on.
  void write_state_if_changed(statem *s)
  {
    if (state.changed(s) && is_on())
      write_state(s);
  }

private:
  enum {
    MAX_RUN_LENGTH = 256,
    // A letter of put_letters_boxed: its glyph, and before it the end of a
    // run, a motion and the next run's command.
    MAX_BYTES_A_LETTER = 5 + out_buffer::NUMBER_ROOM,
    // A relative motion line: the command, the digits, the newline.
    MOTION_TEXT_ROOM = 2 + out_buffer::NUMBER_ROOM
  };
  static_assert(MAX_RUN_LENGTH * MAX_BYTES_A_LETTER <= out_buffer::SIZE,
                "the letters of a run fit in the output block");

  // One motion line at p, of at most 2 + out_buffer::NUMBER_ROOM bytes;
  // returns its end.
  static char *write_motion(char *p, char relative, units pos, units from);
  void put_motion(char relative, units pos, units from);
  // The tracker writes the state s and the tags gathered, after what the
  // line printed so far.
  void write_state(statem *s);
  int continues_run(color *gcol, color *fcol, int kern) const
  {
    return run_length > 0 && hpos == output_hpos && vpos == output_vpos
           && (gcol == nullptr || gcol == current_glyph_color)
           && (fcol == nullptr || fcol == current_fill_color)
           && kern == run_kern && run_length < MAX_RUN_LENGTH;
  }
  // Out of line, so that the glyphs of a run take a short path.
  [[gnu::noinline]] void start_run(color *gcol, color *fcol, int kern);
  [[gnu::noinline]] void put_char_outside_run(charinfo *ci, tfont *tf,
                                              color *gcol, color *fcol,
                                              hunits w, hunits k);
  void break_run();
  bool size_is_known() const
  {
    return size_known && current_size == known_size;
  }
  // The pending position lies on the output position's line, in the
  // current colours (or none given), with no motion forced.
  bool on_output_line(color *gcol, color *fcol) const
  {
    return !force_motion && vpos == output_vpos
           && (gcol == nullptr || gcol == current_glyph_color)
           && (fcol == nullptr || fcol == current_fill_color);
  }
  void begin_run_on_line();
  char *write_run_start_motion(char *p);
  void enter_run(color *gcol, color *fcol);
  void word_marker_outside_run();
  // The output limits grow by the end of the text run: its baseline and
  // the top of its size at the pending position.
  void add_run_end_to_limits()
  {
    limits.add_column(hpos, vpos, wrapping_sub(vpos, size_in_units()));
  }
  void put_word_glyph_by_glyph(const word_node &w, int from, int to);
  struct corners {
    int left, top, right, bottom;
  };
  static corners glyph_box(const glyph_metrics &m, int x, int y);
  // The output limits grow by the box of a glyph at the pending position.
  void add_glyph_box(const glyph_metrics &m)
  {
    corners box = glyph_box(m, hpos, vpos);
    limits.add(box.left, box.top);
    limits.add(box.right, box.bottom);
  }
  template <bool unit_steps>
  int put_letters_boxed(const word_node &w, color *gcol, color *fcol);
  void add_letters_in_order(const word_node &w, int count, int x);
  // The size of the text (in scaled points) in basic units.
  units size_in_units()
  {
    if (size_is_known())
      return known_size_units;
    return work_out_size_in_units();
  }
  units work_out_size_in_units();
  void change_font(tfont *tf);
  void put_glyph_name(charinfo *ci);
  void put_ascii_char(unsigned char c, color *gcol, color *fcol);
  void put_color(color *c);
  void set_color(color *col, color **current, const char *command);
  void forget_reader_fonts();
  int can_move_and_print(color *gcol, color *fcol) const
  {
    int d = wrapping_sub(hpos, output_hpos);
    return vpos == output_vpos
           && (gcol == nullptr || gcol == current_glyph_color)
           && (fcol == nullptr || fcol == current_fill_color) && d > 0
           && d < 100 && !force_motion;
  }

  int hpos = 0;
  int vpos = 0;
  int output_vpos = 0;
  int output_hpos = 0;
  int force_motion = 1;
  int current_size = 0;
  bool size_known = false;  // known_size_units is current_size's
  int known_size = 0;
  units known_size_units = 0;
  int current_slant = 0;
  int current_height = 0;
  tfont *current_tfont = nullptr;
  color *current_fill_color = nullptr;
  color *current_glyph_color = nullptr;
  int current_font_number = -1;
  symbol *font_position = nullptr;
  int nfont_positions = 10;
  out_buffer buf;
  // The text run being written: its command and glyphs are in buf; the
  // end of its line comes with flush_tbuf.
  int run_length = 0;
  int run_kern = 0;
  // The relative motion line that write_run_start_motion wrote last, by its
  // distance (0: none): the word spaces of a line mostly move by one
  // distance, so the next run mostly begins with the same line.  Its text
  // is a function of the distance alone.
  struct {
    units distance = 0;
    int length = 0;
    char text[MOTION_TEXT_ROOM];
  } run_start_motion;
  // What the line printed so far adds to the output limits (registers
  // opminx...), which the document can read only between lines, and a
  // device control or tag in a line only after the line printer has
  // handed the box over.
  pending_limits limits;
  int begun_page = 0;
  int told_body_size = 0;  // the first page told the HTML driver the size
  int cur_div_level = 0;
  string tag_list;
};

// Inline, since every glyph printed comes here; put_char_width always,
// since it is too large for the compiler to choose it itself.

// The basic units of a distance, exact (which to_units gives wrapped); with
// unit_steps, when the device's steps are known to be of one unit, without
// a multiplication.
template <bool unit_steps> inline std::int64_t exact_units(hunits d)
{
  return unit_steps ? d.n : std::int64_t(d.n) * device_desc.hor;
}
template <bool unit_steps> inline std::int64_t exact_units(vunits d)
{
  return unit_steps ? d.n : std::int64_t(d.n) * device_desc.vert;
}

// The box of the glyph at (x, y): its top left and bottom right corners.
inline kazel_output_file::corners
kazel_output_file::glyph_box(const glyph_metrics &m, int x, int y)
{
  int height = m.height.to_units();
  int width = wrapping_add(m.width.to_units(), m.italic_correction.to_units());
  int depth = m.depth.to_units();
  return {x, wrapping_sub(y, height), wrapping_add(x, width),
          wrapping_add(y, depth)};
}

// A glyph at the pending position, which moves by w + k after it.  On a
// device with text runs an ASCII glyph joins the run or begins one.
[[gnu::always_inline]] inline void
kazel_output_file::put_char_width(charinfo *ci, tfont *tf, color *gcol,
                                  color *fcol, hunits w, hunits k)
{
  unsigned char c = ci->get_ascii_code();
  if (c == 0 || !device_desc.tcommand || !is_on()) {
    put_char_outside_run(ci, tf, gcol, fcol, w, k);
    return;
  }
  set_font(tf);
  int kk = k.to_units();
  if (!continues_run(gcol, fcol, kk))
    start_run(gcol, fcol, kk);
  add_glyph_box(tf->get_metrics(ci));
  put(char(c));
  run_length++;
  output_hpos = wrapping_add(output_hpos, wrapping_add(w.to_units(), kk));
  hpos = output_hpos;
}

#endif
