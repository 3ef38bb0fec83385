/*
 * Checks the arc and length helpers against shapes whose results are known. An arc takes two steps
 * in a fixed order: adjust_arc_center moves the given centre until both ends are equally far from
 * it, and check_output_arc_limits then derives the bounding box from that centre. arc_box runs
 * both for the box tests.
 */
#include <gtest/gtest.h>

#include <limits.h>
#include <math.h>

#include "geometry.h"

namespace {

struct box {
  int minx, maxx, miny, maxy;
  bool operator==(const box&) const = default;
};

// The box of the arc from start to end around `centre', all absolute.
box arc_box(int sx, int sy, int cx, int cy, int ex, int ey)
{
  // The helpers take offsets, start to centre and centre to end. Start (1100,2000), centre
  // (1000,2000) and end (1000,1900) become -100, 0, 0, -100.
  int p[4] = { cx - sx, cy - sy, ex - cx, ey - cy };
  double c[2];
  EXPECT_EQ(adjust_arc_center(p, c), 1);
  box b;
  check_output_arc_limits(sx, sy, p[0], p[1], p[2], p[3], c[0], c[1], &b.minx,
                          &b.maxx, &b.miny, &b.maxy);
  return b;
}

TEST(Arc, CentreMovesOntoTheBisector)
{
  int p[4] = { 10, 2, 0, 8 };  // start (0,0), centre (10,2), end (10,10)
  double c[2] = { -1, -1 };
  ASSERT_EQ(adjust_arc_center(p, c), 1);
  // Equidistant from start (0,0) and end (10,10).
  EXPECT_NEAR(hypot(c[0], c[1]), hypot(c[0] - 10, c[1] - 10), 1e-9);
  // The end falls on the start, so there is no bisector: the result is 0 and c stays as it was.
  int same[4] = { 5, 0, -5, 0 };
  c[0] = c[1] = 42;
  EXPECT_EQ(adjust_arc_center(same, c), 0);
  EXPECT_EQ(c[0], 42);
  EXPECT_EQ(c[1], 42);
}

TEST(Arc, BoundingBoxes)
{
  const int r = 100;
  // Centre at (1000, 2000); y grows downwards.
  struct {
    // Arcs run counterclockwise as seen on the page, so right to top is a quarter but right to
    // bottom is three quarters.
    int sx, sy, ex, ey;
    box expected;
  } cases[] = {
    { r, 0, 0, -r, { 0, r, -r, 0 } },        // quarter turn
    { r, 0, -r, 0, { -r, r, -r, 0 } },       // upper half
    { r, 0, 0, r, { -r, r, -r, r } },        // three quarters
    { 0, -r, r, 0, { -r, r, -r, r } },       // top round the left to the right
    { 0, r, r, 0, { 0, r, 0, r } },          // bottom to right: a quarter
  };
  for (const auto& c : cases) {
    box b = arc_box(1000 + c.sx, 2000 + c.sy, 1000, 2000, 1000 + c.ex, 2000 + c.ey);
    box e = { c.expected.minx + 1000, c.expected.maxx + 1000,
              c.expected.miny + 2000, c.expected.maxy + 2000 };
    EXPECT_EQ(b, e) << c.sx << "," << c.sy << " -> " << c.ex << "," << c.ey;
  }
}

TEST(Arc, ExtremeCoordinatesAreClamped)
{
  int p[4] = { INT_MIN, INT_MAX, INT_MAX, INT_MIN };
  double c[2];
  ASSERT_EQ(adjust_arc_center(p, c), 1);
  box b;
  check_output_arc_limits(INT_MAX, INT_MIN, p[0], p[1], p[2], p[3], c[0], c[1],
                          &b.minx, &b.maxx, &b.miny, &b.maxy);
  EXPECT_LE(b.minx, b.maxx);
  EXPECT_LE(b.miny, b.maxy);
  // The sums lie far beyond an int and must come out as INT_MAX.
  check_output_arc_limits(INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX,
                          1e300, 1e300, &b.minx, &b.maxx, &b.miny, &b.maxy);
  EXPECT_EQ(b.maxx, INT_MAX);
  EXPECT_EQ(b.maxy, INT_MAX);
}

TEST(Hypot, EuclideanLength)
{
  EXPECT_DOUBLE_EQ(vemta_hypot(3, 4), 5);
  EXPECT_DOUBLE_EQ(vemta_hypot(-3, 0), 3);
}

}  // namespace
