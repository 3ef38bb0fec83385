// The LaserJet 4 driver: PCL fonts, paper sizes, the printer and the
// program switches.
#ifndef VEMTA_JOVLJ4_LJ4_H
#define VEMTA_JOVLJ4_LJ4_H

#include "driver.h"

// Switches of the program (lj4_main.cpp).
extern unsigned ncopies;        // -c; 0 when not given
extern int line_width_factor;   // -w, thousandths of an em
extern int duplex_flag;         // -d: 0 simplex, 1 long side, 2 short side
extern int landscape_flag;      // -l
extern int user_paper_size;     // -p: row of paper_table, -1 when not given

// A printer-resident font named by its PCL attributes.
class lj4_font : public font {
public:
  static lj4_font *load_lj4_font(const char *name);

  int weight = 0;
  int style = 0;
  int proportional = 0;
  int typeface = 0;

private:
  explicit lj4_font(const char *name) : font(name) {}
  void handle_unknown_font_command(const char *command, const char *arg,
                                   const char *filename,
                                   int lineno) override;
};

struct paper {
  const char *name;
  int code;
  int x_offset_portrait;   // left edge of the printable area, 1/300 inch
  int x_offset_landscape;
};

extern const paper paper_table[];
// The row of a paper name (any case), or -1.
int lookup_paper_size(const char *name);

class lj4_printer : public printer {
public:
  explicit lj4_printer(int user_paper_size);
  ~lj4_printer() override;

  void draw(int code, int *p, int np, const environment *env) override;
  void begin_page(int) override {}
  void end_page(int page_length) override;
  font *make_font(const char *nm) override;
  void end_of_line() override;

private:
  void set_char(glyph *g, font *f, const environment *env, int w,
                const char *name) override;
  void select_size(int size, int w);
  bool moveto(int h, int v);
  bool moveto1(int h, int v);
  void hpgl_init();
  void hpgl_start();
  void hpgl_end();
  void set_line_thickness(int size, bool dot = false);
  void draw_rule(int *p, int np, const environment *env);
  void draw_spline(int *p, int np);
  void draw_arc(int *p);
  void draw_ellipse(int code, int dx, int dy, int size);
  bool begin_drawing(int h, int v);

  int cur_hpos = -1;
  int cur_vpos = 0;
  lj4_font *cur_font = nullptr;
  int cur_size = 0;
  unsigned short cur_symbol_set = 0;
  int x_offset = 0;
  int line_thickness = -1;
  double pen_width = -1.0;
  double hpgl_scale = 1.0;
  int hpgl_inited = 0;
  int paper_size = 0;
};

#endif
