// The terminal driver: its fonts, the cells of a character page, the
// printer and the program switches.
#ifndef VEMTA_JOVTTY_TTY_H
#define VEMTA_JOVTTY_TTY_H

#include <span>
#include <vector>

#include "driver.h"
#include "ptable.h"

typedef unsigned int output_character;
typedef signed char schar;

enum {
  UNDERLINE_MODE = 0x01,
  BOLD_MODE = 0x02,
  VDRAW_MODE = 0x04,
  HDRAW_MODE = 0x08,
  CU_MODE = 0x10,
  COLOR_CHANGE = 0x20,
  START_LINE = 0x40,
  END_LINE = 0x80,
  // A rule piece of both directions and no ends: a rule of no length,
  // whose direction the rules around it decide (tty_points.cpp).
  POINT_MODE = VDRAW_MODE | HDRAW_MODE
};

// Renditions of the terminal: what the options ask for, and what is in
// force after update_options.
struct tty_renditions {
  int bold;                 // bold fonts are shown bold (-b clears)
  int underline;            // italic fonts are underlined (-u clears)
  int bold_underline_mode;  // how bold italic shows (-B, -U)
  int italic;               // -i: italic fonts in italic (SGR only)
  int reverse;              // -r: italic fonts in reverse video (SGR only)
};

// The switches of the program (defined in tty_options.cpp).
struct tty_options {
  int old_drawing_scheme = 0;   // -c: overstriking instead of SGR sequences
  int draw_flag = 1;            // drawing commands are shown (-d clears)
  int overstrike_flag = 1;      // overstrikes are shown (-o clears)
  int horizontal_tab_flag = 0;  // -h: runs of spaces become tabs
  int form_feed_flag = 0;       // -f: a form feed after each page
  // What the command line asks for.
  tty_renditions asked = {1, 1, BOLD_MODE | UNDERLINE_MODE, 0, 0};
  // What the page output uses: asked, limited by the drawing scheme.
  tty_renditions in_force = {0, 0, 0, 0, 0};
  output_character hline_char = '-';  // rules: box-drawing on utf8
  output_character vline_char = '|';
};

extern tty_options opts;  // set by the command line, then update_options

// Sets opts.in_force from opts.asked and the drawing scheme.
void update_options();

class tty_font : public font {
public:
  static tty_font *load_tty_font(const char *s);
  unsigned char get_mode() const { return mode; }

private:
  explicit tty_font(const char *nm) : font(nm), mode(0) {}
  unsigned char mode;
};

// One cell of a row; rows keep them in descending column order.
struct tty_glyph {
  tty_glyph *next;
  int w;
  int hpos;
  output_character code;
  // Combining marks written after code in the same cell (a glyph named by
  // a base and marks that Unicode has no one character for); empty for
  // every other cell.
  std::span<const int> marks;
  unsigned char mode;
  schar back_color_idx;
  schar fore_color_idx;

  int draw_mode() const { return mode & (VDRAW_MODE | HDRAW_MODE); }
  int order() const
  {
    return mode & (VDRAW_MODE | HDRAW_MODE | CU_MODE | COLOR_CHANGE);
  }

  // Cells come from blocks shared by the whole program.
  static void *operator new(size_t);
  static void operator delete(void *p);
};

declare_ptable(schar);

class tty_printer : public printer {
public:
  // Rows beyond this one are refused; it bounds the row table.
  static constexpr int MAX_ROW = 1 << 20;
  // Cells of one page beyond this many are refused; they bound the page.
  static constexpr int MAX_PAGE_CELLS = 1 << 22;
  // Columns written for one page, the blanks before each row's cells
  // included, beyond this many are refused: they bound the page's output.
  static constexpr long long MAX_PAGE_COLUMNS = 1LL << 25;

  explicit tty_printer(const char *dev);
  ~tty_printer() override;

  void draw(int code, int *p, int np, const environment *env) override;
  void change_color(const environment *env) override;
  void change_fill_color(const environment *env) override;
  void begin_page(int) override;
  void end_page(int page_length) override;
  font *make_font(const char *nm) override;
  void special(char *arg, const environment *env, char type) override;

private:
  int is_utf8;
  std::vector<tty_glyph *> lines;  // entry r - 1 holds row r
  int cached_v;
  int cached_vpos;
  int last_row;    // highest row holding a cell on this page; 0 for none
  int page_cells;  // cells made on this page
  long long page_columns;  // columns the rows of this page will write
  bool page_full;  // cells have been refused on this page
  bool page_has_points;  // a rule of no length is on this page
  schar curr_fore_idx;
  schar curr_back_idx;
  int is_underline;
  int is_bold;
  int cu_flag;
  schar_ptable tty_colors;

  void set_char(glyph *g, font *f, const environment *env, int w,
                const char *name) override;
  // Enters a cell in its row.  With `resume', the walk along the row
  // starts at *resume (when set), which then gets the link after the cell:
  // for cells of one row given right to left.  The cell made, or null when
  // it was refused or joined a rule piece already there.
  tty_glyph *add_char(output_character c, int w, int h, int v, color *fore,
                      color *back, unsigned char mode,
                      tty_glyph ***resume = nullptr);
  // The same at a row and column, with the colours' indexes.
  tty_glyph *place_cell(int vpos, int hpos, output_character c, int w,
                        schar fore_idx, schar back_idx, unsigned char mode,
                        tty_glyph ***resume = nullptr);
  // Whether c, and the marks after it, are written without a control
  // character: a terminal would act on one that came from a glyph.
  bool writes_no_control(output_character c,
                         std::span<const int> marks) const;
  schar color_to_idx(color *col);
  bool tty_color(unsigned r, unsigned g, unsigned b, schar *idx, schar value);
  void line(long long hpos, long long vpos, long long dx, long long dy,
            color *col, color *fill);
  void rule(bool vertical, long long hpos, long long vpos, long long d,
            color *col, color *fill, bool point = false);
  void draw_line(int *p, int np, const environment *env);
  void draw_polygon(int *p, int np, const environment *env);

  // Rules of no length (tty_points.cpp).
  void resolve_points();
  // The first cell of a column whose mode has a bit of draw, or null.
  const tty_glyph *find_piece(int row, int hpos, unsigned char draw) const;

  // Page output (tty_page_output.cpp).
  void write_row(tty_glyph *p);
  bool colour_run_unused(const tty_glyph *p) const;
  void merge_rule_pieces(tty_glyph *p, tty_glyph *q);
  void move_to_column(long long *colp, const tty_glyph *p);
  void prepare_blank();
  void put_colors(const tty_glyph *p);
  void put_char(output_character c);
  void put_cell_text(const tty_glyph *p);
  void put_color(schar color_index, int back);
  void put_underline(bool on);
  void make_underline(int w);
  void make_bold(const tty_glyph *p);
};

#endif
