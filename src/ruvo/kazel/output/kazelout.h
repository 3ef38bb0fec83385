// The writer of the intermediate output.
#ifndef KAZEL_KAZELOUT_H
#define KAZEL_KAZELOUT_H

#include "output.h"
#include "stringclass.h"
#include "symbol.h"

class charinfo;
class color;
class tfont;
class font_size;
struct hvpair;

class kazel_output_file : public real_output_file {
public:
  kazel_output_file();
  ~kazel_output_file() override;

  void trailer(vunits page_length) override;
  void really_transparent_char(unsigned char c) override;
  void really_print_line(hunits x, vunits y, node *n, vunits before,
                         vunits after, hunits width) override;
  void really_begin_page(int pageno, vunits page_length) override;
  void really_copy_file(hunits x, vunits y, const char *filename) override;
  void really_put_filename(const char *filename, int po) override;
  void really_on() override;
  void really_off() override;

  void put(char c) { putc_unlocked(c, fp); }
  void put(unsigned char c) { putc_unlocked(c, fp); }
  // Byte by byte: the pieces are a few bytes long, where a call of the
  // block writer costs more than the copying.
  void put(const char *s)
  {
    for (; *s != '\0'; s++)
      putc_unlocked(*s, fp);
  }
  void put(int i);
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
  void set_font(tfont *tf)
  {
    if (tf != nullptr && tf != current_tfont)
      change_font(tf);
  }
  void glyph_color(color *c);
  void fill_color(color *c);
  void draw(char code, hvpair *point, int npoints, font_size fsize, color *gcol,
            color *fcol);
  void start_special(tfont *tf, color *gcol, color *fcol,
                     int no_init_string = 0);
  void start_special();
  void special_char(unsigned char c);
  void end_special();
  void word_marker();
  void add_to_tag_list(string s);
  void check_charinfo(tfont *tf, charinfo *ci);
  void determine_line_limits(char code, hvpair *point, int npoints);
  // Writes an unpaddable space of width w for the HTML device.
  void put_html_space(hunits w);
  // Has the state tracker write the tag line s at once.
  void write_tag(const string &s) { state.add_tag(fp, s); }

private:
  enum { TBUF_SIZE = 256 };

  void put_motion(char relative, units pos, units from);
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
  int current_slant = 0;
  int current_height = 0;
  tfont *current_tfont = nullptr;
  color *current_fill_color = nullptr;
  color *current_glyph_color = nullptr;
  int current_font_number = -1;
  symbol *font_position = nullptr;
  int nfont_positions = 10;
  char tbuf[TBUF_SIZE];
  int tbuf_len = 0;
  int tbuf_kern = 0;
  int begun_page = 0;
  int cur_div_level = 0;
  string tag_list;
};

#endif
