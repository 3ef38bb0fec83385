// The drawing position and the motions and lines that move it, in device
// units relative to the picture's top left corner.

#include <stdlib.h>

#include "hyl.h"

double kazelscale;
int xleft, xright, ytop, ybottom;
int lastx, lasty, lastyline;
int polyfill;
double linethickness = -1.0;
int linmod = -1;

namespace {

// Brush patterns: a coordinate is drawn when it shares a bit with the
// brush's pattern (shifted by dotshifter); -1 is solid.
const int style[NBRUSHES] = {4, 20, -1, 16, -1, -1};

int change_count = 0;  // lines drawn by change(), for continuations

// A visible piece is drawn, an invisible one moved over.
void change(int x, int y, bool visible)
{
  if (visible) {
    line(x, y);
    if (++change_count % 3 == 0)
      fputs("\\\n", stdout);
  } else
    tmove2(x, y);
}

}  // namespace

void tmove(const point* p)
{
  int ix = dev(p->x), iy = dev(p->y);
  if (iy != lasty)
    printf(".sp %du\n", iy - lasty);
  lasty = lastyline = iy;
  if (ix != lastx) {
    printf("\\h'%du'", ix - lastx);
    lastx = ix;
  }
}

void tmove2(int x, int y)
{
  if (y != lasty)
    printf("\\v'%du'", y - lasty);
  lasty = lastyline = y;
  if (x != lastx) {
    printf("\\h'%du'", x - lastx);
    lastx = x;
  }
}

void cr()
{
  fputs("\n.sp -1\n", stdout);
  lastx = xleft;
}

void line(int x, int y)
{
  printf("\\D'l %du %du'", x - lastx, y - lastyline);
  lastx = x;
  lasty = lastyline = y;
}

void deltax(double x)
{
  int ix = dev(x);
  printf(" %du", ix - lastx);
  lastx = ix;
}

void deltay(double y)
{
  int iy = dev(y);
  printf(" %du", iy - lastyline);
  lastyline = iy;
}

void HGSetBrush(int brush)
{
  if (brush < 1 || brush > NBRUSHES)
    return;
  bool changed = false;
  if (style[brush - 1] != linmod) {
    linmod = style[brush - 1];
    changed = true;
  }
  if (thick[brush - 1] != linethickness) {
    linethickness = thick[brush - 1];
    printf("\\h'-%.2fp'\\D't %.2fp'", linethickness, linethickness);
    changed = true;
  }
  if (changed)
    cr();
}

// A line in the current pattern, stepped along its major axis.
void HGtline(int x1, int y1)
{
  if (linmod == -1) {
    line(x1, y1);
    return;
  }
  int x0 = lastx, y0 = lasty;
  int pattern = linmod << dotshifter;
  int dx = abs(x1 - x0), dy = abs(y1 - y0);
  int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
  int e1 = 0, e2 = 0;
  bool visible = false;
  if (dx >= dy) {
    int o = y0;
    while (x0 != x1) {
      if ((x0 & pattern) && !visible) {
        change(x0, y0, false);
        visible = true;
      } else if (visible && !(x0 & pattern)) {
        change(x0 - sx, o, true);
        visible = false;
      }
      if (e1 > e2) {
        o = y0;
        e2 = e2 + dx - e1;
        e1 = 0;
        y0 += sy;
      }
      e1 += dy;
      x0 += sx;
    }
  } else {
    int o = x0;
    while (y0 != y1) {
      if ((y0 & pattern) && !visible) {
        change(x0, y0, false);
        visible = true;
      } else if (visible && !(y0 & pattern)) {
        change(o, y0 - sy, true);
        visible = false;
      }
      if (e1 > e2) {
        o = x0;
        e2 = e2 + dy - e1;
        e1 = 0;
        x0 += sx;
      }
      e1 += dx;
      y0 += sy;
    }
  }
  change(x1, y1, visible);
}
