// Arc centres and the bounding boxes of arcs.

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

// Quadrant of a point relative to the centre, y growing downwards.
int quadrant(int x, int y)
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
  int radius = int(sqrt(c_0 * c_0 + c_1 * c_1));
  int xcenter = x_1 + xv_1;
  int ycenter = y_1 + yv_1;
  // Relative to the centre: s is the end point, e the start point.
  int xs = xv_2, ys = yv_2;
  int xe = -xv_1, ye = -yv_1;
  *minx = *maxx = xs;
  *miny = *maxy = ys;
  if (xe > *maxx)
    *maxx = xe;
  else if (xe < *minx)
    *minx = xe;
  if (ye > *maxy)
    *maxy = ye;
  else if (ye < *miny)
    *miny = ye;
  int qs = quadrant(xs, ys);
  int qe = quadrant(xe, ye);
  if (qs > qe || (qs == qe && double(xs) * ye < double(xe) * ys))
    qe += 4;
  for (int i = qs; i < qe; i++)
    switch (i % 4) {
    case 0:
      *maxy = radius;
      break;
    case 1:
      *minx = -radius;
      break;
    case 2:
      *miny = -radius;
      break;
    case 3:
      *maxx = radius;
      break;
    }
  *minx += xcenter;
  *maxx += xcenter;
  *miny += ycenter;
  *maxy += ycenter;
}
