// The DVI driver: TeX fonts, the DVI writer and its two printers, and the
// program switches.
#ifndef VEMTA_JOVDVI_DVI_H
#define VEMTA_JOVDVI_DVI_H

#include "driver.h"

// Switches of the program (dvi_main.cpp).
extern int linewidth;             // default line thickness, thousandths of an em
extern int draw_flag;             // 0 under -d: rules only, no tpic specials
extern int landscape_flag;        // -l: the paper size special is turned
extern double user_paper_width;   // -p, in inches; 0 when not given
extern double user_paper_length;

// A TeX font: its metrics, and the checksum and design size that the DVI
// font definitions repeat.
class dvi_font : public font {
public:
  static dvi_font *load_dvi_font(const char *name);

  int checksum = 0;
  int design_size = 0;  // in units of 2^-20 point

private:
  explicit dvi_font(const char *name) : font(name) {}
  void handle_unknown_font_command(const char *command, const char *arg,
                                   const char *filename,
                                   int lineno) override;
};

// One DVI font number: a font at a size; free while f is null.
struct output_font {
  dvi_font *f = nullptr;
  int point_size = 0;
};

class dvi_printer : public printer {
public:
  dvi_printer();
  ~dvi_printer() override;

  void draw(int code, int *p, int np, const environment *env) override;
  void begin_page(int n) override;
  void end_page(int page_length) override;
  font *make_font(const char *nm) override;
  void end_of_line() override;
  void special(char *arg, const environment *env, char type) override;

protected:
  enum {
    set1 = 128,
    put_rule = 137,
    bop = 139,
    eop = 140,
    push = 141,
    pop = 142,
    right1 = 143,
    down1 = 157,
    fnt_num_0 = 171,
    fnt1 = 235,
    xxx1 = 239,
    fnt_def1 = 243,
    pre = 247,
    post = 248,
    post_post = 249,
    filler = 223,
    id_byte = 2
  };
  enum { NFONTS = 256 };

  void out1(int n);
  void out2(int n);
  void out3(int n);
  void out4(int n);
  void out_string(const char *s);
  void out_signed(unsigned char op, int n);
  void out_unsigned(unsigned char op, int n);
  void preamble();
  void postamble();
  void define_font(int i);
  void set_font(int i);
  void set_color(const color *col);
  void possibly_begin_line();
  void moveto(int h, int v);
  void raise_max(int *m, int pos) const;
  void do_special(const char *s);
  void put_rule_at(int x, int y, int height, int width);
  int default_thickness(const environment *env) const;
  void draw_rectangle(int *p, int np, const environment *env, bool either);

  FILE *fp;
  int max_drift;
  int byte_count = 0;
  int last_bop = -1;
  int page_count = 0;
  int cur_h = 0;
  int cur_v = 0;
  int end_h = 0;
  int max_h = 0;
  int max_v = 0;
  output_font output_font_table[NFONTS];
  font *cur_font = nullptr;
  int cur_point_size = -1;
  color cur_color;
  int pushed = 0;
  int pushed_h = 0;
  int pushed_v = 0;
  int have_pushed = 0;
  int line_thickness = -1;

private:
  void set_char(glyph *g, font *f, const environment *env, int w,
                const char *name) override;
  void select_output_font(dvi_font *f, int point_size);
  void draw_rule_line(int *p, int np, const environment *env);
  void set_thickness(int *p, int np);
};

// Draws every drawing command with tpic specials.
class draw_dvi_printer : public dvi_printer {
public:
  ~draw_dvi_printer() override;
  void draw(int code, int *p, int np, const environment *env) override;
  void end_page(int page_length) override;

private:
  void set_line_thickness(const environment *env);
  void fill_next(const environment *env);
  void draw_ellipse(char code, int dx, int dy, const environment *env);
  void draw_path(char code, int *p, int np, const environment *env);
  void draw_arc(int *p, const environment *env);
  void special_printf(const char *format, ...)
      __attribute__((format(printf, 2, 3)));

  int output_pen_size = -1;  // milli-inches; -1: none written on this page
};

// Type sizes (scaled points) above this are clipped: TeX's scaling of a
// width by eight times the size works in 32 bits.
constexpr int DVI_SIZE_LIMIT = 1 << 23;

// TeX's scaling of the fix_word x by the size z.
int scale(int x, int z);
// Device units to milli-inches, rounded.
int milliinches(int n);

#endif
