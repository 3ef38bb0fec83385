// The Canon LBP driver: resident fonts, the text-mode and vector-mode
// writers, the printer and the program switches.
#ifndef VEMTA_JOVLBP_LBP_H
#define VEMTA_JOVLBP_LBP_H

#include "driver.h"

// Switches of the program (lbp_main.cpp).
extern int orientation;          // -1 not given, 0 portrait, 1 landscape
extern int ncopies;              // -c
extern int linewidth_factor;     // -w, thousandths of an em
extern int user_papersize;       // -p: printer paper code, -1 when not given
extern double user_paperwidth;   // -p, in inches
extern double user_paperlength;

// The job's output (standard output once the first printer is made) and
// the page's vector-mode section (a temporary file; null while none is
// open).
extern FILE *lbpoutput;
extern FILE *vdmoutput;

// The printer's paper code of a paper name (any case); 82 (custom) for
// any other name.
int lbp_paper_code(const char *name);

// A printer-resident font: a scalable typeface, or a bitmap font when its
// name begins with "N".
class lbp_font : public font {
public:
  static lbp_font *load_lbp_font(const char *name);
  ~lbp_font() override;

  char *lbpname = nullptr;
  char is_scalable = 1;

private:
  explicit lbp_font(const char *name) : font(name) {}
  void handle_unknown_font_command(const char *command, const char *arg,
                                   const char *filename,
                                   int lineno) override;
};

// Text mode (lbp_text.cpp).
void lbpputs(const char *s);
void lbpprintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
void lbpmoveabs(int x, int y);
void lbpruleabs(int x, int y, int w, int h);
void wp54charset();

// Vector mode (lbp_vector.cpp); every writer opens a section when none is.
FILE *vdm_new_file();  // an anonymous temporary file; fatal when none
void vdminit(FILE *f);
void vdmend();
void vdmorigin(int x, int y);
void vdmlinewidth(int width);
void vdmsetfillmode(int pattern, int perimeter, int inverted);
void vdmline(int x, int y, int dx, int dy);
void vdmpolyline(int n, const int *points);
void vdmpolygon(int n, const int *points);
void vdmcircle(int x, int y, int r);
void vdmellipse(int x, int y, int rx, int ry, int rotation);
void vdmvarc(int x, int y, int r, int sx, int sy, int ex, int ey, int style,
             int arcopen);
void vdmrectangle(int x, int y, int dx, int dy);
void vdmspline(int n, int x0, int y0, const int *d);
// The characters of a vector-mode number.
const char *vdmnum(int n, char *buf);

class lbp_printer : public printer {
public:
  lbp_printer(int papersize, double paperwidth, double paperlength);
  ~lbp_printer() override;

  void draw(int code, int *p, int np, const environment *env) override;
  void begin_page(int) override {}
  void end_page(int page_length) override;
  font *make_font(const char *nm) override;
  void end_of_line() override;

private:
  void set_char(glyph *g, font *f, const environment *env, int w,
                const char *name) override;
  const char *font_name(const lbp_font *f, int size);
  static int scaled_size(int size);
  void select_font(lbp_font *f, int size);
  void select_symbol_set(unsigned short set, int size);
  void vdmstart();
  void vdmflush();
  void setfillmode(int mode);
  void set_line_thickness(int size, const environment *env);
  void polygon(int hpos, int vpos, int np, const int *p);

  int fill_pattern = 1;
  int fill_mode = 0;
  int cur_hpos = -1;
  int cur_vpos = 0;
  lbp_font *cur_font = nullptr;
  int cur_size = 0;
  unsigned short cur_symbol_set = 0;
  int line_thickness = 1;
  int req_linethickness = -1;
  int papersize = 14;
  int paperlength = 0;
  int paperwidth = 0;
  char name_buf[256];
};

#endif
