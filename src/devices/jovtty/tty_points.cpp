// Rules of no length: a dash, a dot or an edge shorter than a cell keeps
// no direction of its own, so it takes those of the rules beside it.

#include <vector>

#include "tty.h"

namespace {

// A point of the page and the ends it takes: END_LINE and START_LINE for
// a rule coming from the left and going on to the right (`h'), or coming
// from above and going on downwards (`v').
struct point_ends {
  int row;
  int hpos;
  schar fore_idx;
  schar back_idx;
  unsigned char h;
  unsigned char v;
};

bool is_point(const tty_glyph *p) { return p->draw_mode() == POINT_MODE; }

}  // namespace

const tty_glyph *tty_printer::find_piece(int row, int hpos,
                                         unsigned char draw) const
{
  if (row < 1 || row > int(lines.size()))
    return nullptr;
  for (const tty_glyph *p = lines[row - 1]; p != nullptr && p->hpos >= hpos;
       p = p->next)
    if (p->hpos == hpos && (p->mode & draw) != 0)
      return p;
  return nullptr;
}

namespace {

// While the points are resolved, a point's code counts the rule pieces and
// points beside it on its row (bits 0 and 1) and above and below it (bits 2
// and 3).
int beside(const tty_glyph *p) { return int(p->code & 3); }
int above_or_below(const tty_glyph *p) { return int(p->code >> 2); }

// Whether a point joins the piece n next to it: a rule piece always, a
// point unless both of them lie mainly along the other axis, as two dashed
// lines side by side do.
bool joins(const tty_glyph *point, const tty_glyph *n, bool vertically)
{
  if (n == nullptr)
    return false;
  if (!is_point(n))
    return true;
  auto across = [vertically](const tty_glyph *p) {
    return vertically ? beside(p) > above_or_below(p)
                      : above_or_below(p) > beside(p);
  };
  return !(across(point) && across(n));
}

}  // namespace

// Each point joins a rule piece or point beside it on its row and one
// above or below it in its column: a row of dashes is a horizontal rule,
// its corner with a column of them a corner.  A point with nothing beside
// it is a dot, unless a rule crosses its cell.
void tty_printer::resolve_points()
{
  for (int row = 1; row <= last_row; row++)
    for (tty_glyph *p = lines[row - 1]; p != nullptr; p = p->next)
      if (is_point(p)) {
        int h = (find_piece(row, p->hpos - 1, HDRAW_MODE) != nullptr)
                + (find_piece(row, p->hpos + 1, HDRAW_MODE) != nullptr);
        int v = (find_piece(row - 1, p->hpos, VDRAW_MODE) != nullptr)
                + (find_piece(row + 1, p->hpos, VDRAW_MODE) != nullptr);
        p->code = output_character(h | v << 2);
      }
  std::vector<point_ends> points;
  for (int row = 1; row <= last_row; row++)
    for (const tty_glyph *p = lines[row - 1]; p != nullptr; p = p->next)
      if (is_point(p)) {
        point_ends e = {row, p->hpos, p->fore_color_idx, p->back_color_idx, 0,
                        0};
        if (joins(p, find_piece(row, p->hpos - 1, HDRAW_MODE), false))
          e.h |= END_LINE;
        if (joins(p, find_piece(row, p->hpos + 1, HDRAW_MODE), false))
          e.h |= START_LINE;
        if (joins(p, find_piece(row - 1, p->hpos, VDRAW_MODE), true))
          e.v |= END_LINE;
        if (joins(p, find_piece(row + 1, p->hpos, VDRAW_MODE), true))
          e.v |= START_LINE;
        points.push_back(e);
      }
  for (int row = 1; row <= last_row; row++)
    for (tty_glyph **pp = &lines[row - 1]; *pp != nullptr;)
      if (is_point(*pp)) {
        tty_glyph *p = *pp;
        *pp = p->next;
        delete p;
        page_cells--;
      }
      else
        pp = &(*pp)->next;
  const int w = device_desc.hor;
  for (const point_ends &e : points) {
    if (e.h != 0)
      place_cell(e.row, e.hpos, opts.hline_char, w, e.fore_idx, e.back_idx,
                 HDRAW_MODE | e.h);
    if (e.v != 0)
      place_cell(e.row, e.hpos, opts.vline_char, w, e.fore_idx, e.back_idx,
                 VDRAW_MODE | e.v);
    if (e.h == 0 && e.v == 0 && find_piece(e.row, e.hpos, POINT_MODE) == nullptr)
      place_cell(e.row, e.hpos, is_utf8 ? 0x00B7 : '.', w, e.fore_idx,
                 e.back_idx, VDRAW_MODE);
  }
  page_has_points = false;
}
