// The box of what the writer printed since it last widened the output
// limits (registers opminx...): it widens them by the box at the end of a
// line, and before a node that may read them, instead of at every glyph.
#ifndef KAZEL_PENDING_LIMITS_H
#define KAZEL_PENDING_LIMITS_H

#include <algorithm>
#include <climits>
#include <cstdint>

#include "startup.h"

// The box of some points, gathered to widen the pending box at once.
struct point_box {
  int minx = INT_MAX;
  int maxx = INT_MIN;
  int miny = INT_MAX;
  int maxy = INT_MIN;

  void add(int x, int y)
  {
    minx = std::min(minx, x);
    maxx = std::max(maxx, x);
    miny = std::min(miny, y);
    maxy = std::max(maxy, y);
  }
};

// The box of the corners of some glyphs on one baseline, at their exact
// positions (which the writer's int positions would give wrapped), from each
// glyph's top left and bottom right corners only: the glyphs' boxes are not
// inside out.
struct exact_glyph_box {
  std::int64_t minx = INT64_MAX;
  std::int64_t maxx = INT64_MIN;
  std::int64_t height = INT64_MIN;  // the greatest
  std::int64_t depth = INT64_MIN;   // the greatest

  void add(std::int64_t left, std::int64_t right, std::int64_t h,
           std::int64_t d)
  {
    minx = std::min(minx, left);
    maxx = std::max(maxx, right);
    height = std::max(height, h);
    depth = std::max(depth, d);
  }
  // The box in ints, with the baseline at y, which stands for the corners
  // as the writer gives them when every side lies in the int range (every
  // corner lies inside the box, so no position wrapped); false otherwise.
  bool in_ints(int y, point_box *b) const
  {
    std::int64_t miny = y - height;
    std::int64_t maxy = y + depth;
    if (minx < INT_MIN || maxx > INT_MAX || miny < INT_MIN || maxy > INT_MAX)
      return false;
    *b = {int(minx), int(maxx), int(miny), int(maxy)};
    return true;
  }
};

class pending_limits {
public:
  // Widens the box to (x, y).
  void add(int x, int y)
  {
    if (x < minx || x > maxx || y < miny || y > maxy)
      widen(x, y);
  }
  // Widens the box to (x, y), then to (x, top): the end of a text run, its
  // baseline and the top of its size.  Mostly both lie inside the box
  // already, which one test of the column from top to y then shows.
  void add_column(int x, int y, int top)
  {
    if (x >= minx && x <= maxx && top >= miny && y <= maxy && top <= y)
      return;
    add_column_outside(x, y, top);
  }
  // Widens the box by the points of b as adding them one by one, in their
  // order, would; false, with nothing done, when a side of b lies at -1
  // (then only their order gives the registers).  Whatever the order of
  // some points, a register comes out as the least (the greatest) of them
  // and of its value so far unless that extreme is -1: a point at -1 can
  // take it back to unset only while every point before lies above (below)
  // -1, and the extreme point, below (above) it, comes later.  So b's
  // corners stand for its points.
  bool add_box(const point_box &b)
  {
    if (b.minx == -1 || b.maxx == -1 || b.miny == -1 || b.maxy == -1)
      return false;
    add(b.minx, b.miny);
    add(b.maxx, b.maxy);
    return true;
  }
  // Widens the output limits by the box, which is empty afterwards: as
  // check_output_limits(minx, miny) and (maxx, maxy) would, of which only
  // the near side can move each register.
  void apply()
  {
    if (minx > maxx)
      return;
    lower(output_reg_minx_contents, minx);
    raise(output_reg_maxx_contents, maxx);
    lower(output_reg_miny_contents, miny);
    raise(output_reg_maxy_contents, maxy);
    minx = miny = INT_MAX;
    maxx = maxy = INT_MIN;
  }

private:
  // A register holding -1 is unset, so a point at -1 can take a register
  // back to unset, and order matters then.  Whatever the order, the
  // registers come out as if every point had been given to them in turn
  // as long as no side of the box lies at -1; such a point goes to the
  // registers at once, after the box so far.
  void widen(int x, int y)
  {
    if (x == -1 || y == -1) {
      add_in_order(x, y);
      return;
    }
    if (x < minx)
      minx = x;
    if (x > maxx)
      maxx = x;
    if (y < miny)
      miny = y;
    if (y > maxy)
      maxy = y;
  }

  void add_in_order(int x, int y);
  [[gnu::noinline]] void add_column_outside(int x, int y, int top);

  static void lower(int &reg, int v)
  {
    if (reg == -1 || v < reg)
      reg = v;
  }
  static void raise(int &reg, int v)
  {
    if (reg == -1 || v > reg)
      reg = v;
  }

  int minx = INT_MAX;
  int maxx = INT_MIN;
  int miny = INT_MAX;
  int maxy = INT_MIN;
};

#endif
