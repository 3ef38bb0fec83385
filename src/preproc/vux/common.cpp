// Dashed and dotted circles, ellipses and arcs, and rounded boxes, broken
// into solid arcs, straight segments, dots and filled shapes.

#include <math.h>

#include "common.h"
#include "lib.h"

namespace {

// Works out where each dash or dot of a line falls and passes it on as a solid arc, a straight
// line or a dot. Circles and arcs are divided by angle, ellipses by length along the outline, with
// ellipse_walk turning lengths into points. Gaps are adjusted so that whole numbers of pieces fit.
// The sides of a rounded box run from the middle of one corner to the middle of the next, and an
// offset passed by pointer carries the pattern from arc to line to arc.
const double PI = 3.141592653589793;
// Deepest splitting of an elliptical arc into arcs of circles, and the most
// arcs one dashed ellipse may be drawn with.
const int MAX_ELLIPSE_SPLIT = 12;
const int MAX_ELLIPSE_ARCS = 100000;

line_type solid_copy(const line_type& lt)
{
  line_type slt = lt;
  slt.type = line_type::solid;
  return slt;
}

line_type invisible_type()
{
  line_type ilt;
  ilt.type = line_type::invisible;
  return ilt;
}

double angle_of(const position& v)
{
  return atan2(v.y, v.x);
}

position on_circle(const position& cent, double rad, double ang)
{
  return cent + position(cos(ang), sin(ang)) * rad;
}

// An ellipse traced as a polygon, to find the point at a length along it.
class ellipse_walk {
public:
  // w is the dash width: a smaller one gives more sides, for example 10 / 0.125 = 80. The count is
  // held between 4 and MAX_PIECES.
  ellipse_walk(const distance& dim, double w)
    : dim_x(dim.x / 2), dim_y(dim.y / 2), jmax(piece_count(10 / w)), z(dim.x / 2, 0)
  {
    if (jmax < 4)
      jmax = 4;
  }
  // The walk only goes forward: j, z and l keep the vertex reached so far and its length from the
  // right-hand end, so lengths must be asked for in rising order. The result is relative to the
  // centre.
  position point_at(double ld)
  {
    position p = z;
    // If the vertex reached is already at or past ld, no step is made and dl stays zero, so the
    // division below must be skipped.
    if (l < ld) {
      double lold = l, dl = 0;
      position zold = z;
      while (l < ld) {
        lold = l;
        zold = z;
        j++;
        double phi = (2.0 * j) * PI / jmax;
        z = position(dim_x * cos(phi), dim_y * sin(phi));
        dl = hypot(z - zold);
        l += dl;
      }
      // The share of the last side to cover: if that side runs from length 3.0 to 3.5, an ld of
      // 3.2 gives 0.2 / 0.5 = 0.4.
      double delta = (ld - lold) / dl;
      p = zold + (z - zold) * delta;
    }
    // The interpolated point lies on a chord. Taking its angle with the axes scaled to a unit
    // circle, and scaling back, moves it on to the curve.
    double psi = atan2(p.y / dim_y, p.x / dim_x);
    return position(dim_x * cos(psi), dim_y * sin(psi));
  }

private:
  double dim_x, dim_y;
  int jmax;
  int j = 0;
  position z;
  double l = 0;
};

// The perimeter of an ellipse of full width and height dim, estimated.
double ellipse_length(const distance& dim)
{
  // For a circle lambda is 0 and the last factor 1, so 2 by 2 gives PI / 2 * 4 = 2 * PI.
  double lambda = (dim.x - dim.y) / (dim.x + dim.y);
  return PI / 2 * (dim.x + dim.y) *
         ((64 - 3 * lambda * lambda * lambda * lambda) / (64 - 16 * lambda * lambda));
}

} // namespace

// The limits are tested before the cast, because converting a NaN or a value outside the range of
// int is undefined. Callers that want the nearest count add 0.5 first, as 2.9 gives 2.
int piece_count(double x)
{
  if (x != x)
    return 0;
  if (x > MAX_PIECES)
    return MAX_PIECES;
  if (x < -MAX_PIECES)
    return -MAX_PIECES;
  return int(x);
}

// Finds the factor for c that makes both distances equal. With start (0, 0), cent (2, 0) and end
// (1, 1), e * e is 2 and n is 2, so the factor is 0.5 and the result (1, 0).
int compute_arc_center(const position& start, const position& cent, const position& end,
                       position* result)
{
  position c = cent - start;
  position e = end - start;
  // The dot product is zero when end lies at right angles to the line, or when start coincides
  // with cent or end. *result is then left alone.
  double n = c * e;
  if (n == 0)
    return 0;
  *result = start + c * ((e * e) / (2 * n));
  return 1;
}

// Turns the angles into the end points that arc() takes. The type is made solid here, so callers
// can pass their dashed type unchanged.
void common_output::solid_arc(const position& cent, double rad, double start_angle,
                              double end_angle, const line_type& lt)
{
  position s = on_circle(cent, rad, start_angle);
  position e = on_circle(cent, rad, end_angle);
  arc(s, cent, e, solid_copy(lt));
}

void common_output::dashed_circle(const position& cent, double rad, const line_type& lt)
{
  double dash_angle = lt.dash_width / rad;
  int ndashes;
  double gap_angle;
  if (dash_angle < PI / 4) {
    // A multiple of 4 repeats the pattern in each quadrant, and rounding up keeps the gap no
    // longer than a dash unless the count is capped. A dash of 0.5 radians gives ceil(1.57) = 2,
    // so 8 dashes, 0.785 apart, with gaps of 0.285.
    ndashes = 4 * piece_count(ceil(PI / (4 * dash_angle)));
    gap_angle = (PI * 2) / ndashes - dash_angle;
  } else if (dash_angle < PI / 2) {
    ndashes = 4;
    gap_angle = PI / 2 - dash_angle;
  } else if (dash_angle < PI) {
    ndashes = 2;
    gap_angle = PI - dash_angle;
  } else {
    circle(cent, rad, solid_copy(lt), -1);
    return;
  }
  for (int i = 0; i < ndashes; i++) {
    // Going back half a dash centres the first dash on angle 0.
    double start_angle = i * (dash_angle + gap_angle) - dash_angle / 2;
    solid_arc(cent, rad, start_angle, start_angle + dash_angle, lt);
  }
}

void common_output::dotted_circle(const position& cent, double rad, const line_type& lt)
{
  double gap_angle = lt.dash_width / rad;
  int ndots;
  if (gap_angle >= PI / 2) {
    ndots = 2;
    gap_angle = PI;
  } else {
    // The quotient is above 1 here, so there are at least 4 dots. A spacing of 0.5 gives int(3.14)
    // = 3, so 12 dots about 0.524 apart.
    ndots = 4 * piece_count(PI / (2 * gap_angle));
    gap_angle = (PI * 2) / ndots;
  }
  double ang = 0;
  for (int i = 0; i < ndots; i++) {
    dot(on_circle(cent, rad, ang), lt);
    ang += gap_angle;
  }
}

// Draws the circle that fits the curve at the middle of the arc if it also meets both ends, and
// otherwise halves the arc and tries again. z0 and z1 are relative to cent, and dim holds half the
// width and height, not the full size.
void common_output::ellipse_arc(const position& cent, const position& z0, const position& z1,
                                const distance& dim, const line_type& lt, int max_depth)
{
  const double eps = 0.0001;
  double a = dim.x, b = dim.y;
  position zml = (z0 + z1) / 2;
  double psi = atan2(zml.y / b, zml.x / a);
  position zm(a * cos(psi), b * sin(psi));
  double a_2 = a * a, a_4 = a_2 * a_2, b_2 = b * b, b_4 = b_2 * b_2, e_2 = a_2 - b_2;
  double temp = a_4 * zm.y * zm.y + b_4 * zm.x * zm.x;
  // The radius of curvature at zm; m is the centre of that circle. With a = 2, b = 1 and zm = (2,
  // 0), temp is 4, rho is 0.5 and m is (1.5, 0).
  double rho = sqrt(temp / a_4 / b_4 * temp / a_4 / b_4 * temp);
  position m(e_2 * zm.x / a_2 * zm.x / a_2 * zm.x, -e_2 * zm.y / b_2 * zm.y / b_2 * zm.y);
  double phi0 = angle_of(z0 - m);
  double phi1 = angle_of(z1 - m);
  position m0 = m + position(rho * cos(phi0), rho * sin(phi0));
  position m1 = m + position(rho * cos(phi1), rho * sin(phi1));
  double dist0 = hypot(z0 - m0) / sqrt(z0 * z0);
  double dist1 = hypot(z1 - m1) / sqrt(z1 * z1);
  // At depth zero the arc is drawn however well it fits. This also ends the recursion when the
  // distances are NaN, which fail both comparisons.
  if ((dist0 < eps && dist1 < eps) || max_depth <= 0)
    solid_arc(m + cent, rho, phi0, phi1, lt);
  else {
    ellipse_arc(cent, z0, zm, dim, lt, max_depth - 1);
    ellipse_arc(cent, zm, z1, dim, lt, max_depth - 1);
  }
}

void common_output::flat_ellipse(const position& cent, const distance& dim,
                                 const line_type& lt)
{
  position from = cent - dim / 2;
  position to = cent + dim / 2;
  if (dim.x == 0)
    from.x = to.x = cent.x;
  else
    from.y = to.y = cent.y;
  line(from, &to, 1, lt);
}

void common_output::dashed_ellipse(const position& cent, const distance& dim,
                                   const line_type& lt)
{
  if (dim.x == 0 || dim.y == 0) {
    flat_ellipse(cent, dim, lt);
    return;
  }
  double le = ellipse_length(dim);
  // An ellipse so large that its perimeter overflows is drawn solid.
  if (!isfinite(le)) {
    ellipse(cent, dim, solid_copy(lt), -1);
    return;
  }
  double dw = lt.dash_width;
  // Dashes and gaps both count as pieces. A perimeter of 10 with dashes of 0.3 gives int(4.67) =
  // 4, so 32 pieces, 16 dashes and gaps of (10 - 4.8) / 16 = 0.325.
  int nmax = 8 * piece_count(le / dw / 8 + 0.5);
  // A dash too long for 8 pieces is shortened to an eighth of the perimeter, which makes the gaps
  // equally long.
  if (nmax < 8) {
    nmax = 8;
    dw = le / 8;
  }
  int ndash = nmax / 2;
  double gapwidth = (le - dw * ndash) / ndash;
  ellipse_walk walk(dim, lt.dash_width);
  distance half(dim.x / 2, dim.y / 2);
  line_type slt = solid_copy(lt);
  // A dash can become 2 to the power max_depth arcs, so many dashes allow less splitting. For 40
  // dashes the depth is 11: 40 * 2048 = 81920 is within the limit, 40 * 4096 is not.
  int max_depth = 0;
  while (max_depth < MAX_ELLIPSE_SPLIT && (ndash << (max_depth + 1)) <= MAX_ELLIPSE_ARCS)
    max_depth++;
  position prev;
  for (int i = 0; i <= nmax; i++) {
    // An odd i gives the start of a dash and the next even i its end. With dw = 0.3 and gaps of
    // 0.325, i = 1 gives 0.475 and i = 2 gives 0.775.
    double ld = (i / 2 + 0.5) * dw + ((i + 1) / 2) * gapwidth;
    position b = walk.point_at(ld);
    // The point at i = 0 ends a dash whose start is not known yet; the last pass goes half a dash
    // beyond the perimeter and draws that dash whole.
    if (i >= 2 && i % 2 == 0)
      ellipse_arc(cent, prev, b, half, slt, max_depth);
    prev = b;
  }
}

void common_output::dotted_ellipse(const position& cent, const distance& dim,
                                   const line_type& lt)
{
  if (dim.x == 0 || dim.y == 0) {
    flat_ellipse(cent, dim, lt);
    return;
  }
  double le = ellipse_length(dim);
  if (!isfinite(le)) {
    ellipse(cent, dim, solid_copy(lt), -1);
    return;
  }
  int ndots = 4 * piece_count(le / lt.dash_width / 4 + 0.5);
  if (ndots < 4)
    ndots = 4;
  ellipse_walk walk(dim, lt.dash_width);
  line_type slt = solid_copy(lt);
  // Counting from 1 avoids a second dot at the starting point, since i = ndots goes all the way
  // round to it.
  for (int i = 1; i <= ndots; i++)
    dot(cent + walk.point_at(i * le / ndots), slt);
}

void common_output::dashed_arc(const position& start, const position& cent,
                               const position& end, const line_type& lt)
{
  position c;
  if (!compute_arc_center(start, cent, end, &c)) {
    line(start, &end, 1, lt);
    return;
  }
  double start_angle = angle_of(start - c);
  double end_angle = angle_of(end - c);
  double rad = hypot(c - start);
  double dash_angle = lt.dash_width / rad;
  double total_angle = end_angle - start_angle;
  // Angles increase from start to end: from 3 to -3 the difference of -6 becomes 0.283.
  while (total_angle < 0)
    total_angle += PI + PI;
  if (total_angle <= dash_angle * 2) {
    solid_arc(cent, rad, start_angle, end_angle, lt);
    return;
  }
  // ndashes counts the periods of dash and gap, and one more dash closes the arc. A total of 2.0
  // with dashes of 0.3 gives int(3.33) = 3 periods of 0.567. The test above keeps the count from
  // being zero.
  int ndashes = piece_count((total_angle - dash_angle) / (dash_angle * 2) + 0.5);
  double dash_and_gap_angle = (total_angle - dash_angle) / ndashes;
  for (int i = 0; i <= ndashes; i++)
    solid_arc(cent, rad, start_angle + i * dash_and_gap_angle,
              start_angle + i * dash_and_gap_angle + dash_angle, lt);
}

void common_output::dotted_arc(const position& start, const position& cent,
                               const position& end, const line_type& lt)
{
  position c;
  if (!compute_arc_center(start, cent, end, &c)) {
    line(start, &end, 1, lt);
    return;
  }
  double start_angle = angle_of(start - c);
  double total_angle = angle_of(end - c) - start_angle;
  while (total_angle < 0)
    total_angle += PI + PI;
  double rad = hypot(c - start);
  int ndots = piece_count(total_angle / (lt.dash_width / rad) + 0.5);
  // An arc under half a spacing rounds to no intervals, which would divide by zero below.
  if (ndots == 0) {
    dot(start, lt);
    return;
  }
  for (int i = 0; i <= ndots; i++) {
    double a = start_angle + (total_angle * i) / ndots;
    dot(on_circle(cent, rad, a), lt);
  }
}

void common_output::rounded_box(const position& cent, const distance& dim, double rad,
                                const line_type& lt, double fill, const char* color_fill)
{
  // The fill goes first so that the outline is drawn over it. A box with an invisible outline can
  // still be filled.
  if (fill >= 0 || color_fill != nullptr)
    filled_rounded_box(cent, dim, rad, fill);
  switch (lt.type) {
  case line_type::invisible:
    break;
  case line_type::solid:
    solid_rounded_box(cent, dim, rad, lt);
    break;
  case line_type::dotted:
    dotted_rounded_box(cent, dim, rad, lt);
    break;
  case line_type::dashed:
    dashed_rounded_box(cent, dim, rad, lt);
    break;
  }
}

namespace {

// The corners and corner centres of a rounded box.
struct box_frame {
  // Must stay ahead of the centres, which are initialised from these fields in order of
  // declaration.
  double x0, x1, y0, y1, r;
  position ll, lr, ur, ul;
  box_frame(const position& cent, const distance& dim, double rad)
    : x0(cent.x - dim.x / 2), x1(cent.x + dim.x / 2), y0(cent.y - dim.y / 2),
      y1(cent.y + dim.y / 2), r(rad), ll(x0 + r, y0 + r), lr(x1 - r, y0 + r),
      ur(x1 - r, y1 - r), ul(x0 + r, y1 - r)
  {
  }
};

} // namespace

// Four corner discs and two overlapping bands, one of full width and one of full height, make up
// the shape.
void common_output::filled_rounded_box(const position& cent, const distance& dim, double rad,
                                       double fill)
{
  box_frame f(cent, dim, rad);
  line_type ilt = invisible_type();
  circle(f.ur, f.r, ilt, fill);
  circle(f.ul, f.r, ilt, fill);
  circle(f.ll, f.r, ilt, fill);
  circle(f.lr, f.r, ilt, fill);
  position band1[4] = { position(f.x1, f.y1 - f.r), position(f.x0, f.y1 - f.r),
                        position(f.x0, f.y0 + f.r), position(f.x1, f.y0 + f.r) };
  polygon(band1, 4, ilt, fill);
  position band2[4] = { position(f.x1 - f.r, f.y1), position(f.x0 + f.r, f.y1),
                        position(f.x0 + f.r, f.y0), position(f.x1 - f.r, f.y0) };
  polygon(band2, 4, ilt, fill);
}

// Each arc is given in the direction of increasing angle, the order in which dashed_arc() and
// dotted_arc() read their ends too.
void common_output::solid_rounded_box(const position& cent, const distance& dim, double rad,
                                      const line_type& lt)
{
  box_frame f(cent, dim, rad);
  arc(position(f.x0, f.y0 + f.r), f.ll, position(f.x0 + f.r, f.y0), lt);
  arc(position(f.x0 + f.r, f.y1), f.ul, position(f.x0, f.y1 - f.r), lt);
  arc(position(f.x1, f.y1 - f.r), f.ur, position(f.x1 - f.r, f.y1), lt);
  arc(position(f.x1 - f.r, f.y0), f.lr, position(f.x1, f.y0 + f.r), lt);
  position to;
  to = position(f.x0, f.y1 - f.r);
  line(position(f.x0, f.y0 + f.r), &to, 1, lt);
  to = position(f.x1 - f.r, f.y1);
  line(position(f.x0 + f.r, f.y1), &to, 1, lt);
  to = position(f.x1, f.y0 + f.r);
  line(position(f.x1, f.y1 - f.r), &to, 1, lt);
  to = position(f.x0 + f.r, f.y0);
  line(position(f.x1 - f.r, f.y0), &to, 1, lt);
}

void common_output::dashed_rounded_box(const position& cent, const distance& dim, double rad,
                                       const line_type& lt)
{
  box_frame f(cent, dim, rad);
  double w = lt.dash_width;
  // The straight part, dim.x - 2 * rad, plus half of each corner arc, PI / 4 * rad. A width of 4
  // and a radius of 1 give 3.571.
  double hor_length = dim.x + (PI / 2 - 2) * rad;
  // With dashes of 0.5, a side of 3.571 gets int(4.07) = 4 periods and gaps of 0.393. A side
  // shorter than one dash gets no gap and comes out solid.
  int n_hor = piece_count(hor_length / (w * 2) + 0.5);
  double hor_gap = n_hor == 0 ? 0 : hor_length / n_hor - w;
  double vert_length = dim.y + (PI / 2 - 2) * rad;
  int n_vert = piece_count(vert_length / (w * 2) + 0.5);
  double vert_gap = n_vert == 0 ? 0 : vert_length / n_vert - w;
  line_type slt = solid_copy(lt);
  // Each side starts and ends half way through a dash, so the halves of two sides join in the
  // middle of the corner. The offset is set afresh for each side, as the gap widths differ.
  double offset = w / 2;
  dash_arc(f.lr, f.r, -PI / 4, 0, slt, w, vert_gap, &offset);
  dash_line(position(f.x1, f.y0 + f.r), position(f.x1, f.y1 - f.r), slt, w, vert_gap, &offset);
  dash_arc(f.ur, f.r, 0, PI / 4, slt, w, vert_gap, &offset);
  offset = w / 2;
  dash_arc(f.ur, f.r, PI / 4, PI / 2, slt, w, hor_gap, &offset);
  dash_line(position(f.x1 - f.r, f.y1), position(f.x0 + f.r, f.y1), slt, w, hor_gap, &offset);
  dash_arc(f.ul, f.r, PI / 2, 3 * PI / 4, slt, w, hor_gap, &offset);
  offset = w / 2;
  dash_arc(f.ul, f.r, 3 * PI / 4, PI, slt, w, vert_gap, &offset);
  dash_line(position(f.x0, f.y1 - f.r), position(f.x0, f.y0 + f.r), slt, w, vert_gap, &offset);
  dash_arc(f.ll, f.r, PI, 5 * PI / 4, slt, w, vert_gap, &offset);
  offset = w / 2;
  dash_arc(f.ll, f.r, 5 * PI / 4, 3 * PI / 2, slt, w, hor_gap, &offset);
  dash_line(position(f.x0 + f.r, f.y0), position(f.x1 - f.r, f.y0), slt, w, hor_gap, &offset);
  dash_arc(f.lr, f.r, 3 * PI / 2, 7 * PI / 4, slt, w, hor_gap, &offset);
}

void common_output::dotted_rounded_box(const position& cent, const distance& dim, double rad,
                                       const line_type& lt)
{
  box_frame f(cent, dim, rad);
  double w = lt.dash_width;
  double hor_length = dim.x + (PI / 2 - 2) * rad;
  int n_hor = piece_count(hor_length / w + 0.5);
  double hor_gap = n_hor == 0 ? w : hor_length / n_hor;
  double vert_length = dim.y + (PI / 2 - 2) * rad;
  int n_vert = piece_count(vert_length / w + 0.5);
  double vert_gap = n_vert == 0 ? w : vert_length / n_vert;
  // The angle that w / 100 takes up on the corner. Each side stops short by this much, so that the
  // dot in the middle of the corner is left to the next side.
  double epsilon = w / (rad * 100);
  line_type slt = solid_copy(lt);
  double offset = 0;
  dot_arc(f.lr, f.r, -PI / 4, 0, slt, vert_gap, &offset);
  dot_line(position(f.x1, f.y0 + f.r), position(f.x1, f.y1 - f.r), slt, vert_gap, &offset);
  dot_arc(f.ur, f.r, 0, PI / 4 - epsilon, slt, vert_gap, &offset);
  offset = 0;
  dot_arc(f.ur, f.r, PI / 4, PI / 2, slt, hor_gap, &offset);
  dot_line(position(f.x1 - f.r, f.y1), position(f.x0 + f.r, f.y1), slt, hor_gap, &offset);
  dot_arc(f.ul, f.r, PI / 2, 3 * PI / 4 - epsilon, slt, hor_gap, &offset);
  offset = 0;
  dot_arc(f.ul, f.r, 3 * PI / 4, PI, slt, vert_gap, &offset);
  dot_line(position(f.x0, f.y1 - f.r), position(f.x0, f.y0 + f.r), slt, vert_gap, &offset);
  dot_arc(f.ll, f.r, PI, 5 * PI / 4 - epsilon, slt, vert_gap, &offset);
  offset = 0;
  dot_arc(f.ll, f.r, 5 * PI / 4, 3 * PI / 2, slt, hor_gap, &offset);
  dot_line(position(f.x0 + f.r, f.y0), position(f.x1 - f.r, f.y0), slt, hor_gap, &offset);
  dot_arc(f.lr, f.r, 3 * PI / 2, 7 * PI / 4 - epsilon, slt, hor_gap, &offset);
}

namespace {

// Walks a piece of `length' of a dash pattern whose period is a dash and a
// gap; *offsetp is how far into the period the piece begins, and is left
// where the next piece goes on.  draw(from, to, cut) draws the dash between
// two distances along the piece; `cut' when the piece's end cuts it short.
template <class Draw>
void walk_dashes(double length, double dash_width, double gap_width, double* offsetp,
                 Draw draw)
{
  // Finite objects can still overflow to a length the walk would never end.
  if (!isfinite(length))
    return;
  double pos = 0;
  for (;;) {
    // With dashes of 0.5 and gaps of 0.3, an offset of 0.6 lies in the gap and leaves 0.2 of it.
    bool in_dash = *offsetp < dash_width;
    double rem = (in_dash ? dash_width : dash_width + gap_width) - *offsetp;
    // The piece ends inside this dash or gap. The offset moves on by the part used, so the next
    // piece draws the rest of the same dash.
    if (pos + rem > length) {
      if (in_dash)
        draw(pos, length, true);
      *offsetp += length - pos;
      return;
    }
    if (in_dash)
      draw(pos, pos + rem, false);
    // The offset is set to an exact boundary rather than added to, so rounding errors do not build
    // up.
    pos += rem;
    *offsetp = in_dash ? dash_width : 0;
  }
}

// The same for dots `gap_width' apart: *offsetp is the distance since the
// last dot; place(pos) draws a dot at a distance along the piece.
template <class Place>
void walk_dots(double length, double gap_width, double* offsetp, Place place)
{
  // pos never passes an infinite length, and a NaN fails the comparison that ends the loop.
  if (!isfinite(length))
    return;
  double pos = 0;
  for (;;) {
    // The exact comparison works because the offset is assigned 0, not computed, after a whole
    // gap.
    if (*offsetp == 0)
      place(pos);
    double rem = gap_width - *offsetp;
    if (pos + rem > length) {
      *offsetp += length - pos;
      return;
    }
    pos += rem;
    *offsetp = 0;
  }
}

} // namespace

void common_output::dash_line(const position& start, const position& end, const line_type& lt,
                              double dash_width, double gap_width, double* offsetp)
{
  distance dist = end - start;
  double length = hypot(dist);
  // The division below needs a length above zero. The offset is untouched, so the pattern passes
  // straight to the next piece.
  if (length == 0)
    return;
  // A dash that is cut short finishes on end itself, not on a point that rounding may have moved.
  walk_dashes(length, dash_width, gap_width, offsetp, [&](double from, double to, bool cut) {
    position q = cut ? end : start + dist * (to / length);
    line(start + dist * (from / length), &q, 1, lt);
  });
}

void common_output::dash_arc(const position& cent, double rad, double start_angle,
                             double end_angle, const line_type& lt, double dash_width,
                             double gap_width, double* offsetp)
{
  // Lengths along the arc let arcs and lines share one offset; dividing by rad turns them back
  // into angles.
  double length = (end_angle - start_angle) * rad;
  walk_dashes(length, dash_width, gap_width, offsetp, [&](double from, double to, bool cut) {
    solid_arc(cent, rad, start_angle + from / rad, cut ? end_angle : start_angle + to / rad,
              lt);
  });
}

void common_output::dot_line(const position& start, const position& end, const line_type& lt,
                             double gap_width, double* offsetp)
{
  distance dist = end - start;
  double length = hypot(dist);
  if (length == 0)
    return;
  walk_dots(length, gap_width, offsetp,
            [&](double pos) { dot(start + dist * (pos / length), lt); });
}

void common_output::dot_arc(const position& cent, double rad, double start_angle,
                            double end_angle, const line_type& lt, double gap_width,
                            double* offsetp)
{
  double length = (end_angle - start_angle) * rad;
  walk_dots(length, gap_width, offsetp,
            [&](double pos) { dot(on_circle(cent, rad, start_angle + pos / rad), lt); });
}
