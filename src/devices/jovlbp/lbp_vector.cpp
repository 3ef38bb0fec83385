// The printer's vector mode: numbers, the section header and the shapes,
// written to the page's vector-mode section.

#include <errno.h>
#include <math.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

#include "lbp.h"

// Encodes shapes as vector-mode commands and writes them to the section file in vdmoutput. A shape
// starts with vdmprintf, which opens a section on a temporary file if there is none; vdmnums then
// adds the coordinates, and the byte \36 ends the command. Splines are cut into short pieces whose
// steps pass through the shared steps state, where steps in one direction are joined before they
// are written.
FILE *vdmoutput = nullptr;

FILE *vdm_new_file()
{
  // The file from tmpfile has no name to clean up; it disappears when it is closed or the program
  // ends.
  FILE *f = tmpfile();
  if (f == nullptr)
    fatal("Opening temporary file: %1", strerror(errno));
  return f;
}

namespace {

// Opens a section on a new temporary file when none is open.
void vdm_ensure_open()
{
  if (vdmoutput == nullptr)
    vdminit(vdm_new_file());
}

void vdmprintf(const char *format, ...) __attribute__((format(printf, 1, 2)));

void vdmprintf(const char *format, ...)
{
  // This is what opens the section. vdmnums writes straight to vdmoutput, so a command must begin
  // with vdmprintf.
  vdm_ensure_open();
  va_list ap;
  va_start(ap, format);
  vfprintf(vdmoutput, format, ap);
  va_end(ap);
}

// The numbers of a command, each in its vector-mode form.
void vdmnums(int count, const int *n)
{
  char buf[4];
  for (int i = 0; i < count; i++)
    fputs(vdmnum(n[i], buf), vdmoutput);
}

}  // namespace

// Writes a number as one to three characters: up to two hold six bits each above 64, and the last
// holds the low four bits, with 16 added when n is not negative. So 1000 becomes "~8" (64 + 62,
// then 32 + 8 + 16) and -3 becomes "#". Magnitudes are cut to 16 bits, and buf needs four bytes
// with the ending zero.
const char *vdmnum(int n, char *buf)
{
  int a = (n < 0 ? -n : n) & 0xffff;
  int high = (a >> 10) & 63;
  int middle = (a >> 4) & 63;
  char *p = buf;
  if (high != 0)
    *p++ = char(64 + high);
  // A zero middle part is still written after a high part, to keep the digits in place: 1024
  // becomes "A@0".
  if (high != 0 || middle != 0)
    *p++ = char(64 + middle);
  *p++ = char(32 + (a & 15) + (n >= 0 ? 16 : 0));
  *p = '\0';
  return buf;
}

void vdminit(FILE *f)
{
  vdmoutput = f;
  // All three results are in use in one fprintf call, so each needs its own buffer.
  char a[4], b[4], c[4];
  fprintf(vdmoutput, "\33[0&}#JOVLBP\36!0%s%s\36$\36}F%s\36",
          vdmnum(-3, a), vdmnum(1, b), vdmnum(1, c));
}

void vdmend()
{
  vdmprintf("}p\36");
}

void vdmorigin(int x, int y)
{
  vdmprintf("}\"");
  int n[] = {x, y};
  vdmnums(2, n);
  fputs("\36", vdmoutput);
}

void vdmlinewidth(int width)
{
  vdmprintf("F1");
  vdmnums(1, &width);
  fputs("\36", vdmoutput);
}

void vdmsetfillmode(int pattern, int perimeter, int inverted)
{
  vdmprintf("I");
  int n[] = {pattern, perimeter, 0, 0, inverted};
  vdmnums(5, n);
  fputs("\36", vdmoutput);
}

namespace {

void vdm_points(const char *command, int n, const int *points)
{
  // n counts coordinates, not points. Fewer than two write nothing and open no section.
  if (n < 2)
    return;
  vdmprintf("%s", command);
  vdmnums(n, points);
  fputs("\36\n", vdmoutput);
}

}  // namespace

void vdmpolyline(int n, const int *points)
{
  vdm_points("1", n, points);
}

void vdmpolygon(int n, const int *points)
{
  vdm_points("2", n, points);
}

void vdmline(int x, int y, int dx, int dy)
{
  // The first pair is a position and the second an offset from it, as in vdmspline's output under
  // the same command.
  int points[] = {x, y, dx, dy};
  vdmpolyline(4, points);
}

void vdmcircle(int x, int y, int r)
{
  vdmprintf("5");
  int n[] = {x, y, r};
  vdmnums(3, n);
  fputs("\36", vdmoutput);
}

void vdmellipse(int x, int y, int rx, int ry, int rotation)
{
  vdmprintf("}7");
  int n[] = {x, y, rx, ry, rotation};
  vdmnums(5, n);
  fputs("\36\n", vdmoutput);
}

void vdmvarc(int x, int y, int r, int sx, int sy, int ex, int ey, int style,
             int arcopen)
{
  vdmprintf("}6");
  int n[] = {arcopen, x, y, r, sx, sy, ex, ey, style};
  vdmnums(9, n);
  fputs("\36", vdmoutput);
}

void vdmrectangle(int x, int y, int dx, int dy)
{
  vdmprintf("}:");
  int n[] = {x, dx, y, dy};
  vdmnums(4, n);
  fputs("\36\n", vdmoutput);
}

// Splines: quadratic pieces subdivided into unit steps, and the steps
// merged while they keep one direction.

namespace {

struct point {
  double x, y;
};

point mid(point a, point b)
{
  return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

point weigh(point a, double wa, point b, double wb)
{
  return {(wa * a.x + wb * b.x) / (wa + wb), (wa * a.y + wb * b.y) / (wa + wb)};
}

// The state of the merged steps, for the whole run.
struct spline_steps {
  int lx = 0, ly = 0;      // the last point written
  int px = 0, py = 0;      // the pending step
  double slope = 0;
  // Tells opposite directions apart: steps (1,2) and (-1,-2) share the slope 0.5 but have signs 0
  // and -1.
  int sign = 0;
  bool slanted = false;    // the pending step is not horizontal
} steps;

void write_step(int dx, int dy)
{
  int n[] = {dx, dy};
  vdmnums(2, n);
}

void splinerel(point p, int flush)
{
  int x = clip_coordinate(p.x);
  int y = clip_coordinate(p.y);
  // Starts a curve. The state outlives each curve, so without this call the first step would be
  // measured from the end of an earlier one.
  if (flush == -1) {
    steps.lx = x;
    steps.ly = y;
    return;
  }
  if (flush == 1) {
    if (steps.px != 0 || steps.py != 0)
      write_step(steps.px, steps.py);
    steps.px = steps.py = 0;
    steps.slanted = false;
    return;
  }
  // Measured from the last point written, not from the end of the pending step.
  int dx = x - steps.lx;
  int dy = y - steps.ly;
  if (dx == 0 && dy == 0)
    return;
  int sign = dx < 0 ? -1 : 0;
  if (dy == 0) {
    steps.px = dx;
    if (sign == steps.sign && !steps.slanted)
      return;
    steps.slanted = false;
  }
  else {
    steps.slanted = true;
    double slope = 1.0 * dx / dy;
    // Still the same direction, so the pending step is stretched to the new point: (1,2) followed
    // by a point at (2,4) becomes (2,4), and nothing is written yet.
    if (slope == steps.slope && sign == steps.sign) {
      steps.px = dx;
      steps.py = dy;
      return;
    }
    steps.slope = slope;
    steps.sign = sign;
  }
  // The direction changed: the pending step goes out first, then the remainder. With (1,2) pending
  // and a new point at (3,3), the steps are (1,2) and (2,1).
  if (steps.px != 0 || steps.py != 0)
    write_step(steps.px, steps.py);
  if (dx - steps.px != 0 || dy - steps.py != 0)
    write_step(dx - steps.px, dy - steps.py);
  steps.lx = x;
  steps.ly = y;
  steps.px = steps.py = 0;
  steps.slanted = false;
}

bool near(point a, point b)
{
  return fabs(a.x - b.x) < 1.0 && fabs(a.y - b.y) < 1.0;
}

// Pieces of a segment are halved at most this many times, so that a
// segment of any length ends in a bounded number of steps.
const int MAX_SPLINE_DEPTH = 12;

// Draws the curve from a to d, where b and c lie halfway from each end to its control point, so
// their midpoint k is on the curve. The halves have b and c as control points, which gives the 3
// to 1 weights. The first half must go first, because splinerel writes differences between
// successive points.
void quadratic_spline(point a, point b, point c, point d, int depth = 0)
{
  point k = mid(b, c);
  if (depth >= MAX_SPLINE_DEPTH || near(a, k))
    splinerel(k, 0);
  else
    quadratic_spline(a, mid(a, b), weigh(b, 3, c, 1), k, depth + 1);
  if (depth >= MAX_SPLINE_DEPTH || near(k, d))
    splinerel(d, 0);
  else
    quadratic_spline(k, weigh(b, 1, c, 3), mid(c, d), d, depth + 1);
}

}  // namespace

// Draws straight to the middle of the first segment, curves from middle to middle, then goes
// straight to the end. d holds n pairs of offsets, and n must be at least 1. From (0,0) with
// offsets (8,0) and (0,8), the curve runs from (4,0) to (8,4) with q at (6,0) and r at (8,2).
void vdmspline(int n, int x0, int y0, const int *d)
{
  point p1 = {double(x0), double(y0)};
  point p2 = {p1.x + d[0], p1.y + d[1]};
  point m = mid(p1, p2);
  point q = weigh(p1, 1, p2, 3);
  vdmprintf("1");
  int start[] = {x0, y0};
  vdmnums(2, start);
  splinerel(p1, -1);
  splinerel(m, 0);
  for (int i = 1; i < n; i++) {
    p1 = p2;
    p2 = {p1.x + d[2 * i], p1.y + d[2 * i + 1]};
    point r = weigh(p1, 3, p2, 1);
    point nm = mid(p1, p2);
    quadratic_spline(m, q, r, nm);
    m = nm;
    q = weigh(p1, 1, p2, 3);
  }
  splinerel(p2, 0);
  // Writes the step still pending, which would otherwise be lost.
  splinerel(p2, 1);
  fputs("\36\n", vdmoutput);
}
