// Writing a page: rows of cells as text with SGR sequences or overstrikes.

#include "tty.h"
#include "utf8.h"

namespace {

// Box-drawing characters by 4 * (horizontal ends) + (vertical ends).
constexpr output_character crossings[16] = {
  0x0000, 0x2577, 0x2575, 0x2502, 0x2576, 0x250C, 0x2514, 0x251C,
  0x2574, 0x2510, 0x2518, 0x2524, 0x2500, 0x252C, 0x2534, 0x253C,
};

constexpr int ENDS = START_LINE | END_LINE;

void put_byte(int c) { putc_unlocked(c, stdout); }

void put_sgr(const char *s)
{
  put_byte('\033');
  fputs_unlocked(s, stdout);
}

// Reverses a row into ascending column order.
tty_glyph *reverse(tty_glyph *p)
{
  tty_glyph *r = nullptr;
  while (p != nullptr) {
    tty_glyph *next = p->next;
    p->next = r;
    r = p;
    p = next;
  }
  return r;
}

}  // namespace

// A cell's character with the combining marks that go on it.
inline void tty_printer::put_cell_text(const tty_glyph *p)
{
  put_char(p->code);
  if (!p->marks.empty()) [[unlikely]]
    for (int m : p->marks)
      put_char(output_character(m));
}

void tty_printer::end_page(int page_length)
{
  if (page_length % device_desc.vert != 0)
    error("vertical position at end of page not multiple of vertical "
          "resolution");
  int lines_per_page = page_length / device_desc.vert;
  if (page_has_points)
    resolve_points();
  int last = last_row;
  last_row = 0;
  page_cells = 0;
  page_columns = 0;
  page_full = false;
  for (int row = 0; row < last; row++) {
    tty_glyph *p = lines[row];
    lines[row] = nullptr;
    write_row(reverse(p));
  }
  if (opts.form_feed_flag) {
    if (last < lines_per_page)
      put_byte('\f');
  }
  else {
    for (; last < lines_per_page; last++)
      put_byte('\n');
  }
}

// A run of colour changes (with the underline switches among them) that
// leaves the colours as they were, or whose colours the next cell does not
// take, has nothing to colour but blanks: such as the fill colour of a
// shape that the terminal does not fill.  A run that the text after it
// takes, or that ends the row, is written.
bool tty_printer::colour_run_unused(const tty_glyph *p) const
{
  const tty_glyph *last = p;
  for (; p != nullptr && (p->mode & (COLOR_CHANGE | CU_MODE)) != 0;
       p = p->next)
    if (p->mode & COLOR_CHANGE)
      last = p;
  if (last->fore_color_idx == curr_fore_idx
      && last->back_color_idx == curr_back_idx)
    return true;
  return p != nullptr
         && (p->fore_color_idx != last->fore_color_idx
             || p->back_color_idx != last->back_color_idx);
}

void tty_printer::write_row(tty_glyph *p)
{
  long long col = 0;
  curr_fore_idx = curr_back_idx = -1;
  is_underline = is_bold = 0;
  bool in_colour_run = false;
  bool colour_run_shown = true;
  for (tty_glyph *q; p != nullptr; delete p, p = q) {
    q = p->next;
    if (p->mode & CU_MODE) {
      // The switch applies from its own column on; one at the end of the
      // row writes no blanks.
      if (q != nullptr && col < p->hpos)
        move_to_column(&col, p);
      cu_flag = p->code != 0;
      continue;
    }
    if (!(p->mode & COLOR_CHANGE))
      in_colour_run = false;
    else if (!opts.old_drawing_scheme) {
      if (!in_colour_run) {
        in_colour_run = true;
        colour_run_shown = !colour_run_unused(p);
      }
      if (!colour_run_shown)
        continue;
    }
    if (q != nullptr && q->hpos == p->hpos) {
      if (p->draw_mode() != 0 && q->draw_mode() != 0) {
        merge_rule_pieces(p, q);
        continue;
      }
      // A terminal shows the last character written to a cell: in SGR
      // output a glyph takes the cell of a rule piece under it.
      if (p->draw_mode() != 0 && q->order() == 0 && !opts.old_drawing_scheme)
        continue;
      if (!opts.overstrike_flag)
        continue;
    }
    move_to_column(&col, p);
    if (p->mode & COLOR_CHANGE) {
      if (!opts.old_drawing_scheme)
        put_colors(p);
      continue;
    }
    if (p->mode & UNDERLINE_MODE)
      make_underline(p->w);
    else if (!opts.old_drawing_scheme && is_underline)
      put_underline(false);
    if (p->mode & BOLD_MODE) {
      make_bold(p);
    }
    else if (!opts.old_drawing_scheme && is_bold) {
      put_sgr("[22m");
      is_bold = 0;
    }
    if (!opts.old_drawing_scheme)
      put_colors(p);
    put_cell_text(p);
    col += p->w / device_desc.hor;
  }
  if (!opts.old_drawing_scheme
      && (is_bold || is_underline || curr_fore_idx != -1
          || curr_back_idx != -1))
    put_sgr("[0m");
  put_byte('\n');
}

// Two rule pieces in one column become q: a crossing when p is horizontal
// and q vertical, else q takes p's character and both pieces' ends.
void tty_printer::merge_rule_pieces(tty_glyph *p, tty_glyph *q)
{
  if (p->draw_mode() == HDRAW_MODE && q->draw_mode() == VDRAW_MODE) {
    q->code =
      is_utf8 ? crossings[4 * ((p->mode & ENDS) >> 6) + ((q->mode & ENDS) >> 6)]
              : '+';
  }
  else {
    q->code = p->code;
    if (p->draw_mode() == q->draw_mode())
      q->mode |= p->mode & ENDS;
  }
}

void tty_printer::move_to_column(long long *colp, const tty_glyph *p)
{
  long long col = *colp;
  if (col > p->hpos) {
    for (; col > p->hpos; col--)
      put_byte('\b');
  }
  else {
    // A tab skips its columns without underlining them.
    if (opts.horizontal_tab_flag && !cu_flag)
      for (long long stop; (stop = (col + 8) / 8 * 8) <= p->hpos; col = stop) {
        prepare_blank();
        put_byte('\t');
      }
    for (; col < p->hpos; col++) {
      prepare_blank();
      put_byte(' ');
    }
  }
  *colp = col;
}

// A blank is one column wide, whatever the cell after it.
void tty_printer::prepare_blank()
{
  if (cu_flag)
    make_underline(device_desc.hor);
  else if (!opts.old_drawing_scheme && is_underline)
    put_underline(false);
}

void tty_printer::put_colors(const tty_glyph *p)
{
  if (p->fore_color_idx != curr_fore_idx) {
    put_color(p->fore_color_idx, 0);
    curr_fore_idx = p->fore_color_idx;
  }
  if (p->back_color_idx != curr_back_idx) {
    put_color(p->back_color_idx, 1);
    curr_back_idx = p->back_color_idx;
  }
}

void tty_printer::put_color(schar color_index, int back)
{
  if (color_index == -1) {
    put_sgr("[0m");
    if (is_bold)
      put_sgr("[1m");
    if (is_underline)
      put_underline(true);
    color_index = back ? curr_fore_idx : curr_back_idx;
    back = !back;
  }
  if (color_index != -1) {
    put_sgr("[");
    put_byte(back ? '4' : '3');
    put_byte('0' + color_index);
    put_byte('m');
  }
}

// Writes the underline-on or -off sequence and notes it.
void tty_printer::put_underline(bool on)
{
  if (opts.in_force.italic)
    put_sgr(on ? "[3m" : "[23m");
  else if (opts.in_force.reverse)
    put_sgr(on ? "[7m" : "[27m");
  else
    put_sgr(on ? "[4m" : "[24m");
  is_underline = on;
}

void tty_printer::make_underline(int w)
{
  if (!opts.old_drawing_scheme) {
    if (!is_underline)
      put_underline(true);
    return;
  }
  if (w == 0) {
    warning("can't underline zero-width character");
    return;
  }
  int n = w / device_desc.hor;
  for (int i = 0; i < n; i++)
    put_byte('_');
  for (int i = 0; i < n; i++)
    put_byte('\b');
}

void tty_printer::make_bold(const tty_glyph *p)
{
  int w = p->w;
  if (!opts.old_drawing_scheme) {
    if (!is_bold) {
      put_sgr("[1m");
      is_bold = 1;
    }
    return;
  }
  if (w == 0) {
    warning("can't print zero-width character in bold");
    return;
  }
  put_cell_text(p);
  int n = w / device_desc.hor;
  for (int i = 0; i < n; i++)
    put_byte('\b');
}

void tty_printer::put_char(output_character c)
{
  if (!is_utf8 || c < 0x80) {
    put_byte(int(c & 0xff));
    return;
  }
  unsigned char bytes[UTF8_MAX_BYTES];
  int n = utf8_encode(c, bytes);
  for (int i = 0; i < n; i++)
    put_byte(bytes[i]);
}

