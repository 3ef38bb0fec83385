// The terminal printer: glyphs, colour changes and rules become cells of
// the rows of the current page.

#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "tty.h"

namespace {

constexpr int MIN_COLUMN = -32768;
constexpr int MAX_COLUMN = 32767;
constexpr int INITIAL_LINES = 66;

// The colour key of an rgb triple: its six bytes with each 0 replaced by
// 1 and noted in a flag byte, then a NUL, so that every triple differs.
void make_rgb_string(unsigned r, unsigned g, unsigned b, char key[8])
{
  unsigned char bytes[6] = {
    static_cast<unsigned char>(r >> 8), static_cast<unsigned char>(r),
    static_cast<unsigned char>(g >> 8), static_cast<unsigned char>(g),
    static_cast<unsigned char>(b >> 8), static_cast<unsigned char>(b)};
  unsigned char flags = 0x80;
  for (int i = 0; i < 6; i++) {
    if (bytes[i] == 0) {
      bytes[i] = 1;
      flags |= 1 << i;
    }
    key[i] = char(bytes[i]);
  }
  key[6] = char(flags);
  key[7] = '\0';
}

long long floor_div(long long a, long long b)
{
  long long q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

long long ceil_div(long long a, long long b) { return -floor_div(-a, b); }

// A C0 control, DEL or a C1 control.
bool is_control(output_character c)
{
  return c < 0x20 || (c >= 0x7f && c < 0xa0);
}

// A glyph the terminal cannot write is reported as one its font lacks; a
// byte is named by its "char" name, so that the message holds no control.
void report_unwritable(font *f, glyph *g)
{
  if (const char *nm = glyph_to_name(g))
    error("font `%1' does not contain special character `%2'", f->get_name(),
          nm);
  else
    error("font `%1' does not contain numbered character %2", f->get_name(),
          glyph_to_number(g));
}

}  // namespace

tty_printer::tty_printer(const char *dev)
  : is_utf8(strcmp(dev, "utf8") == 0), lines(INITIAL_LINES, nullptr),
    cached_v(0), cached_vpos(0), last_row(0), page_cells(0), page_columns(0), page_full(false),
    page_has_points(false),
    curr_fore_idx(-1), curr_back_idx(-1), is_underline(0), is_bold(0),
    cu_flag(0)
{
  // Set for every printer: the input files of one run may name devices
  // of both kinds.
  opts.hline_char = is_utf8 ? 0x2500 : '-';
  opts.vline_char = is_utf8 ? 0x2502 : '|';
  static const struct {
    unsigned r, g, b;
    schar idx;
  } colors[] = {
    {0, 0, 0, 0},         {65535, 65535, 65535, 7}, {65535, 0, 0, 1},
    {0, 65535, 0, 2},     {0, 0, 65535, 4},         {65535, 65535, 0, 3},
    {65535, 0, 65535, 5}, {0, 65535, 65535, 6},
  };
  schar dummy;
  for (const auto &c : colors)
    tty_color(c.r, c.g, c.b, &dummy, c.idx);
}

tty_printer::~tty_printer()
{
  for (tty_glyph *row : lines)
    while (row != nullptr) {
      tty_glyph *next = row->next;
      delete row;
      row = next;
    }
}

font *tty_printer::make_font(const char *nm)
{
  return tty_font::load_tty_font(nm);
}

void tty_printer::begin_page(int) {}

inline bool tty_printer::writes_no_control(output_character c,
                                    std::span<const int> marks) const
{
  // Elsewhere than on utf8 the code's low byte is written.
  if (is_control(is_utf8 ? c : c & 0xff))
    return false;
  for (int m : marks)
    if (is_control(output_character(m)))
      return false;
  return true;
}

void tty_printer::set_char(glyph *g, font *f, const environment *env, int w,
                           const char *)
{
  if (w % device_desc.hor != 0)
    fatal("width of character not a multiple of horizontal resolution");
  std::span<const int> marks;
  output_character c = output_character(f->get_code(g, marks));
  if (!writes_no_control(c, marks)) {
    report_unwritable(f, g);
    return;
  }
  tty_glyph *cell = add_char(c, w, env->hpos, env->vpos, env->col, env->fill,
                             static_cast<tty_font *>(f)->get_mode());
  if (cell != nullptr)
    cell->marks = marks;
}

tty_glyph *tty_printer::add_char(output_character c, int w, int h, int v,
                                 color *fore, color *back, unsigned char mode,
                                 tty_glyph ***resume)
{
  int hpos = h / device_desc.hor;
  if (hpos < MIN_COLUMN || hpos > MAX_COLUMN) {
    error("character with ridiculous horizontal position discarded");
    return nullptr;
  }
  int vpos;
  if (v == cached_v && cached_v != 0) {
    vpos = cached_vpos;
  }
  else {
    if (v % device_desc.vert != 0)
      fatal("vertical position not a multiple of vertical resolution");
    vpos = v / device_desc.vert;
    if (vpos > MAX_ROW) {
      error("character with ridiculous vertical position discarded");
      return nullptr;
    }
    if (vpos > int(lines.size()))
      lines.resize(vpos + 1, nullptr);
    if (vpos < 1) {
      error("character above first line discarded");
      return nullptr;
    }
    cached_v = v;
    cached_vpos = vpos;
  }
  return place_cell(vpos, hpos, c, w, color_to_idx(fore), color_to_idx(back),
                    mode, resume);
}

tty_glyph *tty_printer::place_cell(int vpos, int hpos, output_character c,
                                   int w, schar fore_idx, schar back_idx,
                                   unsigned char mode, tty_glyph ***resume)
{
  const int order = mode & (VDRAW_MODE | HDRAW_MODE | CU_MODE | COLOR_CHANGE);
  tty_glyph **pp = resume && *resume ? *resume : &lines[vpos - 1];
  while (
    *pp != nullptr
    && ((*pp)->hpos > hpos || ((*pp)->hpos == hpos && (*pp)->order() < order)))
    pp = &(*pp)->next;
  // A rule piece where one of the same direction lies already joins it,
  // as the page output would join them, so that rules drawn over each
  // other cost no memory.
  tty_glyph *q = *pp;
  if ((mode & (VDRAW_MODE | HDRAW_MODE)) != 0 && q != nullptr && q->hpos == hpos
      && q->order() == order) {
    q->mode |= mode & (START_LINE | END_LINE);
    q->fore_color_idx = fore_idx;
    q->back_color_idx = back_idx;
    if (resume)
      *resume = &q->next;
    return nullptr;
  }
  // The row's cells are in falling order of column, so its first one
  // says how far the row reaches.
  tty_glyph *first = lines[vpos - 1];
  const long long reach = first ? std::max(first->hpos, 0) + 1 : 0;
  const long long widening = std::max(0LL, std::max(hpos, 0) + 1 - reach);
  if (page_cells == MAX_PAGE_CELLS
      || page_columns + widening > MAX_PAGE_COLUMNS) {
    if (!page_full)
      error("too many characters on one page: the rest of the page is "
            "discarded");
    page_full = true;
    return nullptr;
  }
  page_cells++;
  page_columns += widening;
  tty_glyph *g = new tty_glyph;
  g->w = w;
  g->hpos = hpos;
  g->code = c;
  g->marks = {};
  g->fore_color_idx = fore_idx;
  g->back_color_idx = back_idx;
  g->mode = mode;
  g->next = q;
  *pp = g;
  if (resume)
    *resume = &g->next;
  last_row = std::max(last_row, vpos);
  if ((mode & POINT_MODE) == POINT_MODE)
    page_has_points = true;
  return g;
}

// Looks the colour of an rgb triple up, entering value for it when it is
// new; *idx gets the index stored.  True when the colour was new.
bool tty_printer::tty_color(unsigned r, unsigned g, unsigned b, schar *idx,
                            schar value)
{
  char key[8];
  make_rgb_string(r, g, b, key);
  schar *v = tty_colors.lookup(key);
  bool is_new = v == nullptr;
  if (is_new) {
    v = new schar(value);
    tty_colors.define(key, v);
  }
  *idx = *v;
  return is_new;
}

schar tty_printer::color_to_idx(color *col)
{
  if (col->is_default())
    return -1;
  unsigned r, g, b;
  col->get_rgb(&r, &g, &b);
  schar idx;
  if (tty_color(r, g, b, &idx, -1)) {
    char *s = col->print_color();
    error("Unknown color (%1) mapped to default", s);
    delete[] s;
  }
  return idx;
}

void tty_printer::change_color(const environment *env)
{
  add_char(0, 0, env->hpos, env->vpos, env->col, env->fill, COLOR_CHANGE);
}

void tty_printer::change_fill_color(const environment *env)
{
  change_color(env);
}

void tty_printer::draw(int code, int *p, int np, const environment *env)
{
  if (!opts.draw_flag)
    return;
  if (code == 'l')
    draw_line(p, np, env);
  else if (code == 'p')
    draw_polygon(p, np, env);
}

void tty_printer::draw_line(int *p, int np, const environment *env)
{
  if (np != 2) {
    error("2 arguments required for line");
    return;
  }
  line(env->hpos, env->vpos, p[0], p[1], env->col, env->fill);
}

void tty_printer::draw_polygon(int *p, int np, const environment *env)
{
  if (np % 2 != 0) {
    error("even number of arguments required for polygon");
    return;
  }
  if (np == 0) {
    error("no arguments for polygon");
    return;
  }
  long long sum_h = 0;
  long long sum_v = 0;
  for (int i = 0; i < np; i += 2) {
    if (p[i] != 0 && p[i + 1] != 0)
      return;
    sum_h += p[i];
    sum_v += p[i + 1];
  }
  if (sum_h != 0 && sum_v != 0)
    return;
  long long h = env->hpos;
  long long v = env->vpos;
  for (int i = 0; i < np; i += 2) {
    line(h, v, p[i], p[i + 1], env->col, env->fill);
    h += p[i];
    v += p[i + 1];
  }
  line(h, v, -sum_h, -sum_v, env->col, env->fill);
}

void tty_printer::line(long long hpos, long long vpos, long long dx,
                       long long dy, color *col, color *fill)
{
  // A rule too short for a cell of its own has lost its direction: it
  // takes one from the rules around it when the page is written.
  if (dx == 0 && dy == 0)
    rule(true, hpos, vpos, 0, col, fill, true);
  else if (dx == 0)
    rule(true, hpos, vpos, dy, col, fill);
  else if (dy == 0)
    rule(false, hpos, vpos, dx, col, fill);
}

// The pieces of a rule of length d from (hpos, vpos) along one axis, one
// a row or column, each end marked with the direction it goes on in.
// Pieces off the page are dropped with one message for the rule.  A
// point is a single cell of a rule of no length and no direction.
void tty_printer::rule(bool vertical, long long hpos, long long vpos,
                       long long d, color *col, color *fill, bool point)
{
  const long long across = vertical ? hpos : vpos;
  if (across < -2147483648LL || across > 2147483647LL) {
    error(vertical ? "character with ridiculous horizontal position discarded"
                   : "character with ridiculous vertical position discarded");
    return;
  }
  if (vertical) {
    const long long column = across / device_desc.hor;
    if (column < MIN_COLUMN || column > MAX_COLUMN) {
      error("character with ridiculous horizontal position discarded");
      return;
    }
  }
  else if (across % device_desc.vert == 0) {
    const long long row = across / device_desc.vert;
    if (row > MAX_ROW || row < 1) {
      error(row < 1 ? "character above first line discarded"
                    : "character with ridiculous vertical position discarded");
      return;
    }
  }
  const long long step = vertical ? device_desc.vert : device_desc.hor;
  const long long start = (vertical ? vpos : hpos) + (d < 0 ? d : 0);
  const long long last = ceil_div(d < 0 ? -d : d, step);
  // The positions whose cells fit on the page (and in an int).
  long long lo, hi;
  if (vertical) {
    lo = step;
    hi = (MAX_ROW + 1LL) * step - 1;
  }
  else {
    lo = (MIN_COLUMN - 1LL) * step + 1;
    hi = (MAX_COLUMN + 1LL) * step - 1;
  }
  lo = std::max(lo, -2147483648LL);
  hi = std::min(hi, 2147483647LL);
  const long long first_shown = std::max(0LL, ceil_div(lo - start, step));
  const long long last_shown = std::min(last, floor_div(hi - start, step));
  if (first_shown > 0 || last_shown < last) {
    if (!vertical)
      error("character with ridiculous horizontal position discarded");
    else if (first_shown > 0)
      error("character above first line discarded");
    else
      error("character with ridiculous vertical position discarded");
  }
  const output_character c = vertical ? opts.vline_char : opts.hline_char;
  const unsigned char draw =
    point ? POINT_MODE : vertical ? VDRAW_MODE : HDRAW_MODE;
  // A horizontal rule is drawn right to left, each cell going in after the
  // one before it, so that its row is walked once, not once per cell.
  tty_glyph **resume = nullptr;
  for (long long k = first_shown; k <= last_shown; k++) {
    const long long i = vertical ? k : first_shown + last_shown - k;
    unsigned char mode = draw;
    if (i < last)
      mode |= START_LINE;
    if (i > 0)
      mode |= END_LINE;
    if (last == 0 && !point)
      mode |= START_LINE | END_LINE;
    int pos = int(start + i * step);
    if (vertical)
      add_char(c, device_desc.hor, int(across), pos, col, fill, mode);
    else
      add_char(c, device_desc.hor, pos, int(across), col, fill, mode, &resume);
  }
}
