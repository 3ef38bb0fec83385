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

bool tty_printer::holds_piece(int row, int hpos, unsigned char draw) const
{
  if (row < 1 || row > int(lines.size()))
    return false;
  for (const tty_glyph *p = lines[row - 1]; p != nullptr && p->hpos >= hpos;
       p = p->next)
    if (p->hpos == hpos && (p->mode & draw) != 0)
      return true;
  return false;
}

// Each point joins a rule piece or point beside it on its row and one
// above or below it in its column: a row of dashes is a horizontal rule,
// its corner with a column of them a corner.  A point with nothing beside
// it is a dot, unless a rule crosses its cell.
void tty_printer::resolve_points()
{
  std::vector<point_ends> points;
  for (int row = 1; row <= last_row; row++)
    for (const tty_glyph *p = lines[row - 1]; p != nullptr; p = p->next)
      if (is_point(p)) {
        point_ends e = {row, p->hpos, p->fore_color_idx, p->back_color_idx, 0,
                        0};
        if (holds_piece(row, p->hpos - 1, HDRAW_MODE))
          e.h |= END_LINE;
        if (holds_piece(row, p->hpos + 1, HDRAW_MODE))
          e.h |= START_LINE;
        if (holds_piece(row - 1, p->hpos, VDRAW_MODE))
          e.v |= END_LINE;
        if (holds_piece(row + 1, p->hpos, VDRAW_MODE))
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
    if (e.h == 0 && e.v == 0 && !holds_piece(e.row, e.hpos, POINT_MODE))
      place_cell(e.row, e.hpos, is_utf8 ? 0x00B7 : '.', w, e.fore_idx,
                 e.back_idx, VDRAW_MODE);
  }
  page_has_points = false;
}
