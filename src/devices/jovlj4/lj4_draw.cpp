// Rules in PCL and every other drawing command in HP-GL/2.

#include <math.h>

#include "geometry.h"
#include "lj4.h"

namespace {

// Draws rules as PCL rectangles and the other shapes in HP-GL/2. For a shape, draw checks the
// arguments, then begin_drawing moves the PCL cursor and enters HP-GL/2, the shape is written in
// offsets from there, and hpgl_end returns to PCL. Any early return must come before HP-GL/2 is
// entered, or the text that follows would be read as plotter commands. The pen width is cached
// across shapes.
const int DEFAULT_HPGL_UNITS = 1016;  // plotter units per inch

}  // namespace

void lj4_printer::draw_rule(int *p, int np, const environment *env)
{
  if (np != 2) {
    error("2 arguments required for rule");
    return;
  }
  int x = env->hpos;
  int y = env->vpos;
  int w = p[0];
  int h = p[1];
  // A negative size extends left or up: x 100 with width -30 becomes x 70 with width 30.
  if (w < 0) {
    x += w;
    w = -w;
  }
  if (h < 0) {
    y += h;
    h = -h;
  }
  if (moveto(x, y))
    printf("\33*c%da%db0P", w, h);
}

void lj4_printer::hpgl_init()
{
  if (hpgl_inited)
    return;
  hpgl_inited = 1;
  // Makes one HP-GL/2 user unit equal one device unit: at 600 units per inch the factor is 1016 /
  // 600 = 1.6933. The y factor is sent negative so that y grows downwards, and PR makes
  // coordinates relative. The cursor is pushed before the setup and popped after it, so cur_hpos
  // stays true.
  hpgl_scale = double(DEFAULT_HPGL_UNITS) / device_desc.res;
  printf("\33&f0S\33*p0x0Y\33*c%dx%dy0T\33%%1BSP1SC0,%.4f,0,-%.4f,2IR0,100,0,"
         "100LA1,4,2,4PRTR0;\33%%1A\33&f1S",
         8640, 12240, hpgl_scale, hpgl_scale);
}

void lj4_printer::hpgl_start()
{
  fputs("\33%1B", stdout);
}

void lj4_printer::hpgl_end()
{
  // The semicolon ends the last plotter command, and the 0 form goes back to the cursor PCL had
  // before the drawing, which keeps cur_hpos and cur_vpos valid.
  fputs(";\33%0A", stdout);
}

// Sets up HP-GL/2 and puts the pen at (h, v); false when that lies
// outside the printable area, and the drawing is dropped.
bool lj4_printer::begin_drawing(int h, int v)
{
  hpgl_init();
  if (!moveto(h, v))
    return false;
  hpgl_start();
  return true;
}

void lj4_printer::set_line_thickness(int size, bool dot)
{
  // The width is in millimetres. Without a set thickness it follows the type size: size 10, factor
  // 40 and sizescale 1 give 10 * 40 * 25.4 / 72000 = 0.141. A set thickness of 5 at 300 units per
  // inch gives 0.423.
  double w = line_thickness < 0
                 ? size * (line_width_factor * 25.4)
                       / (device_desc.sizescale * 72000.0)
                 : line_thickness * 25.4 / device_desc.res;
  if (dot && w < 0.351)
    w = 0.351;
  if (w != pen_width) {
    printf("PW%f", w);
    pen_width = w;
  }
}

// Cubic Bezier curves through the middles of the segments.
void lj4_printer::draw_spline(int *p, int np)
{
  printf("PD%d,%d", p[0] / 2, p[1] / 2);
  if (np > 2) {
    fputs("BR", stdout);
    for (int i = 0; i + 3 < np; i += 2) {
      int a = p[i], b = p[i + 1], c = p[i + 2], d = p[i + 3];
      if (i > 0)
        putchar(',');
      printf("%d,%d,%d,%d,%d,%d", (2 * a) / 6, (2 * b) / 6, a / 2 + c / 6,
             b / 2 + d / 6, (a - a / 2) + c / 2, (b - b / 2) + d / 2);
    }
  }
  int y = p[np - 2];
  int z = p[np - 1];
  printf("PR%d,%d", y - y / 2, z - z / 2);
}

void lj4_printer::draw_arc(int *p)
{
  double c[2];
  // The pen is the origin, so the arc starts at -c as seen from the centre. A positive sweep loses
  // a full turn, which keeps one direction of travel: 90 becomes -270. Without a usable centre a
  // straight line joins the ends.
  if (adjust_arc_center(p, c)) {
    double sweep = (atan2(p[1] + p[3] - c[1], p[0] + p[2] - c[0])
                    - atan2(-c[1], -c[0]))
                   * 180.0 / M_PI;
    if (sweep > 0)
      sweep -= 360.0;
    printf("PDAR%d,%d,%f", clip_coordinate(c[0]), clip_coordinate(c[1]),
           sweep);
  }
  else
    printf("PD%d,%d", p[0] + p[2], p[1] + p[3]);
}

// An ellipse is a circle of the vertical radius with x stretched.
void lj4_printer::draw_ellipse(int code, int dx, int dy, int size)
{
  // With dx 200 and dy 100 the x factor doubles, so a circle of radius 50 comes out 200 wide. The
  // normal scale must be restored afterwards, since hpgl_init sends it just once.
  printf("SC0,%.4f,0,-%.4f,2", hpgl_scale * dx / dy, hpgl_scale);
  if (code == 'e') {
    set_line_thickness(size);
    printf("CI%d", dy / 2);
  }
  else
    printf("WG%d,0,360", dy / 2);
  printf("SC0,%.4f,0,-%.4f,2", hpgl_scale, hpgl_scale);
}

void lj4_printer::draw(int code, int *p, int np, const environment *env)
{
  clip_coordinates(p, np);
  int h = clip_coordinate(env->hpos);
  int v = clip_coordinate(env->vpos);
  switch (code) {
  case 'R':
    draw_rule(p, np, env);
    return;
  case 't':
    if (np == 0)
      line_thickness = -1;
    else {
      // Nothing is sent here; the next outlined shape turns it into a pen width.
      line_thickness = p[0];
      if (np > 1)
        error("0 or 1 argument required for thickness");
    }
    return;
  case 'l':
    if (np != 2) {
      error("2 arguments required for line");
      return;
    }
    if (!begin_drawing(h, v))
      return;
    // A line of no length is a dot, which gets a minimum width.
    set_line_thickness(env->size, p[0] == 0 && p[1] == 0);
    printf("PD%d,%d", p[0], p[1]);
    break;
  case 'p':
  case 'P':
    if (np == 0 || np % 2 != 0) {
      error(np == 0 ? "no arguments for polygon"
                    : "even number of arguments required for polygon");
      return;
    }
    if (!begin_drawing(h, v))
      return;
    if (code == 'p')
      set_line_thickness(env->size);
    // The corners are collected in polygon mode, then EP outlines them or FP fills them.
    printf("PMPD%d", p[0]);
    for (int i = 1; i < np; i++)
      printf(",%d", p[i]);
    printf("PM2%cP", code == 'p' ? 'E' : 'F');
    break;
  case '~':
    if (np == 0 || np % 2 != 0) {
      error(np == 0 ? "no arguments for spline"
                    : "even number of arguments required for spline");
      return;
    }
    if (!begin_drawing(h, v))
      return;
    set_line_thickness(env->size);
    draw_spline(p, np);
    break;
  case 'c':
  case 'C':
    if (np != 1 && !(code == 'C' && np == 2)) {
      error("1 argument required for circle");
      return;
    }
    // The drawing position is the left end of the circle, while CI and WG need the pen at the
    // centre.
    if (!begin_drawing(h + p[0] / 2, v))
      return;
    if (code == 'c') {
      set_line_thickness(env->size);
      printf("CI%d", p[0] / 2);
    }
    else
      printf("WG%d,0,360", p[0] / 2);
    break;
  case 'e':
  case 'E':
    if (np != 2) {
      error("2 arguments required for ellipse");
      return;
    }
    // A flat ellipse has no scale that would draw it.
    if (p[1] == 0 || !begin_drawing(h + p[0] / 2, v))
      return;
    draw_ellipse(code, p[0], p[1], env->size);
    break;
  case 'a':
    if (np != 4) {
      error("4 arguments required for arc");
      return;
    }
    if (!begin_drawing(h, v))
      return;
    set_line_thickness(env->size);
    draw_arc(p);
    break;
  default:
    error("unrecognised drawing command `%1'", char(code));
    return;
  }
  hpgl_end();
}
