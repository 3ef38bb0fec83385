// Arc centres and the bounding boxes of arcs.

#include <limits.h>
#include <math.h>

#include "geometry.h"

int adjust_arc_center(const int* p, double* c)
{
  double x = double(p[0]) + p[2];
  double y = double(p[1]) + p[3];
  double n = x * x + y * y;
  if (n == 0)
    return 0;
  c[0] = p[0];
  c[1] = p[1];
  double k = 0.5 - (c[0] * x + c[1] * y) / n;
  c[0] += k * x;
  c[1] += k * y;
  return 1;
}

namespace {

// Coordinates come from input: the arithmetic is done wide and the results
// are clamped, so that no value overflows an int.
typedef long long coord;

int clamp_to_int(double x)
{
  if (isnan(x))
    return 0;
  if (x >= double(INT_MAX))
    return INT_MAX;
  if (x <= double(INT_MIN))
    return INT_MIN;
  return int(x);
}

// Quadrant of a point relative to the centre, y growing downwards.
int quadrant(coord x, coord y)
{
  if (y >= 0)
    return x >= 0 ? 0 : 1;
  return x < 0 ? 2 : 3;
}

}  // namespace

void check_output_arc_limits(int x_1, int y_1, int xv_1, int yv_1, int xv_2,
                             int yv_2, double c_0, double c_1, int* minx,
                             int* maxx, int* miny, int* maxy)
{
  coord radius = clamp_to_int(sqrt(c_0 * c_0 + c_1 * c_1));
  coord xcenter = coord(x_1) + xv_1;
  coord ycenter = coord(y_1) + yv_1;
  // Relative to the centre: s is the end point, e the start point.
  coord xs = xv_2, ys = yv_2;
  coord xe = -coord(xv_1), ye = -coord(yv_1);
  coord box[4] = { xs, xs, ys, ys };  // minx, maxx, miny, maxy
  if (xe > box[1])
    box[1] = xe;
  else if (xe < box[0])
    box[0] = xe;
  if (ye > box[3])
    box[3] = ye;
  else if (ye < box[2])
    box[2] = ye;
  int qs = quadrant(xs, ys);
  int qe = quadrant(xe, ye);
  if (qs > qe || (qs == qe && double(xs) * double(ye) < double(xe) * double(ys)))
    qe += 4;
  // Each axis the arc crosses pushes one side of the box to the radius.
  static const struct {
    int side;
    int sign;
  } crossing[4] = { { 3, 1 }, { 0, -1 }, { 2, -1 }, { 1, 1 } };
  for (int i = qs; i < qe; i++)
    box[crossing[i % 4].side] = crossing[i % 4].sign * radius;
  *minx = clamp_to_int(double(box[0] + xcenter));
  *maxx = clamp_to_int(double(box[1] + xcenter));
  *miny = clamp_to_int(double(box[2] + ycenter));
  *maxy = clamp_to_int(double(box[3] + ycenter));
}
