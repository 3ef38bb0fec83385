// Drawing: horizontal and vertical lines and rectangles as DVI rules, and
// everything else as tpic specials.

#include <math.h>
#include <stdarg.h>

#include "dvi.h"
#include "geometry.h"

// Turns drawing commands into DVI output, starting from the position in the environment. The base
// printer writes upright and level lines and rectangles as rules placed by put_rule_at; the
// derived printer writes its other shapes as specials, in milli-inches relative to the point that
// moveto has just reached, so the move must come before the shape. Both read line_thickness, which
// the `t' command sets and where a negative value means a default taken from the type size. The
// derived printer also remembers the last pen width it wrote, and repeats it only after a change
// or a new page.
int milliinches(int n)
{
  return int((n * 1000LL + device_desc.res / 2) / device_desc.res);
}

// The constructor insists on 57816 units to the inch and a sizescale of 100, so a hundredth of a
// point is 8 units. At size 1000 with linewidth 40 this gives 1000 * 8 * 40 / 1000 = 320 units.
// The product is formed in 64 bits so that a large size cannot overflow before it is clipped.
int dvi_printer::default_thickness(const environment *env) const
{
  return clip_coordinate(static_cast<long long>(env->size) * 8 * linewidth / 1000);
}

void dvi_printer::put_rule_at(int x, int y, int height, int width)
{
  moveto(x, y);
  out1(put_rule);
  out4(height);
  out4(width);
}

// No argument brings back the default thickness. With more than one the first is still taken, and
// the error is only a report.
void dvi_printer::set_thickness(int *p, int np)
{
  if (np == 0)
    line_thickness = -1;
  else {
    line_thickness = p[0];
    if (np > 1)
      error("0 or 1 argument required for thickness");
  }
}

// A horizontal or vertical line as a rule around its ends.
void dvi_printer::draw_rule_line(int *p, int np, const environment *env)
{
  if (np != 2) {
    error("2 arguments required for line");
    return;
  }
  // A thickness of zero becomes one unit, because a DVI rule without height or width prints
  // nothing.
  int t = line_thickness < 0   ? default_thickness(env)
          : line_thickness > 0 ? line_thickness
                               : 1;
  int h = clip_coordinate(env->hpos);
  int v = clip_coordinate(env->vpos);
  int half = t / 2;
  int dh = p[0];
  int dv = p[1];
  // A rule is placed by its bottom left corner while v grows downwards, so the lower end of the
  // line sets the position. With t = 320, h = 1000, v = 2000 and dv = 800 the rule stands at (840,
  // 2960), 1120 high and 320 wide, which reaches 160 beyond both ends. A line of no length, or a
  // slanting one, draws nothing.
  if (dh == 0) {
    if (dv > 0)
      put_rule_at(h - half, v + dv + half, dv + t, t);
    else if (dv < 0)
      put_rule_at(h - half, v + half, t - dv, t);
  }
  else if (dv == 0) {
    if (dh > 0)
      put_rule_at(h - half, v + half, t, dh + t);
    else
      put_rule_at(h + dh - half, v + half, t, t - dh);
  }
}

// A filled rectangle from the current point; nothing when both sides are
// empty, or either one when `either'.
void dvi_printer::draw_rectangle(int *p, int np, const environment *env,
                                 bool either)
{
  if (np != 2) {
    error("2 arguments required for rule");
    return;
  }
  int w = p[0];
  int h = p[1];
  if (either ? (w == 0 || h == 0) : (w == 0 && h == 0))
    return;
  int x = clip_coordinate(env->hpos);
  int y = clip_coordinate(env->vpos);
  // Signed sides are turned into a bottom left corner and positive lengths: w = -300 and h = 200
  // from (1000, 2000) give a rule at (700, 2200), 200 high and 300 wide.
  if (h > 0)
    y += h;
  if (w < 0)
    x += w;
  put_rule_at(x, y, h < 0 ? -h : h, w < 0 ? -w : w);
}

void dvi_printer::draw(int code, int *p, int np, const environment *env)
{
  clip_coordinates(p, np);
  switch (code) {
  case 'l':
    draw_rule_line(p, np, env);
    break;
  case 't':
    set_thickness(p, np);
    break;
  case 'R':
    draw_rectangle(p, np, env, false);
    break;
  // Other shapes are dropped without a message, since rules are all that this printer draws.
  default:
    break;
  }
}

draw_dvi_printer::~draw_dvi_printer() = default;

void draw_dvi_printer::end_page(int len)
{
  dvi_printer::end_page(len);
  // The next page must name its pen again, so that it does not depend on the page before it.
  output_pen_size = -1;
}

// Text beyond 255 characters is cut off by vsnprintf, so a new format has to stay within the
// buffer.
void draw_dvi_printer::special_printf(const char *format, ...)
{
  char buf[256];
  va_list ap;
  va_start(ap, format);
  vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  do_special(buf);
}

void draw_dvi_printer::set_line_thickness(const environment *env)
{
  // The comparison is made after rounding to milli-inches, so two thicknesses that round alike
  // share one `pn'. The 320 units of the default at size 1000 become 6.
  int t = milliinches(line_thickness < 0 ? default_thickness(env)
                                         : line_thickness);
  if (t != output_pen_size) {
    special_printf("pn %d", t);
    output_pen_size = t;
  }
}

// The shade applies to the shape that follows, so this has to be called just before that shape is
// written. The scale is turned round: gray 0, also used for the default fill, gives `sh 1', which
// is black, and the largest gray gives `sh 0'.
void draw_dvi_printer::fill_next(const environment *env)
{
  unsigned gray = 0;
  if (!env->fill->is_default())
    env->fill->get_gray(&gray);
  special_printf("sh %.3g", 1 - gray / double(color::MAX_COLOR_VAL));
}

// A circle (dy = dx) or an ellipse, filled when the code is upper case.
void draw_dvi_printer::draw_ellipse(char code, int dx, int dy,
                                    const environment *env)
{
  bool filled = code == 'C' || code == 'E';
  // The current point is the left end of the shape, so the centre lies half the width to its
  // right.
  moveto(clip_coordinate(env->hpos + (long long)dx / 2), clip_coordinate(env->vpos));
  if (filled)
    fill_next(env);
  else
    set_line_thickness(env);
  // The angles 0 to 6.28319 make a full turn. `ia' fills without an outline and `ar' draws the
  // outline.
  special_printf("%s 0 0 %d %d 0 6.28319", filled ? "ia" : "ar",
                 milliinches(dx / 2), milliinches(dy / 2));
}

// A polygon, a line or a spline through the running sums of the vectors.
void draw_dvi_printer::draw_path(char code, int *p, int np,
                                 const environment *env)
{
  moveto(clip_coordinate(env->hpos), clip_coordinate(env->vpos));
  if (code == 'P')
    fill_next(env);
  else
    set_line_thickness(env);
  special_printf("pa 0 0");
  long long dh = 0;
  long long dv = 0;
  for (int i = 0; i + 1 < np; i += 2) {
    // The vectors are relative to each other but `pa' wants offsets from the start, hence the
    // sums. They are kept in 64 bits because many clipped steps can add up to more than an int
    // holds.
    dh += p[i];
    dv += p[i + 1];
    special_printf("pa %d %d", milliinches(clip_coordinate(dh)), milliinches(clip_coordinate(dv)));
  }
  if (code == '~') {
    special_printf("sp");
    return;
  }
  // A polygon is closed by going back to its start; a line stays open.
  if (code != 'l')
    special_printf("pa 0 0");
  special_printf(code == 'P' ? "ip" : "fp");
}

void draw_dvi_printer::draw_arc(int *p, const environment *env)
{
  set_line_thickness(env);
  double c[2];
  // Without a usable centre the arc degenerates to a straight line to its end point.
  if (!adjust_arc_center(p, c)) {
    int line[2] = {p[0] + p[2], p[1] + p[3]};
    draw_path('l', line, 2, env);
    return;
  }
  int r = milliinches(clip_coordinate(sqrt(c[0] * c[0] + c[1] * c[1]) + 0.5));
  moveto(clip_coordinate(env->hpos + (long long)clip_coordinate(c[0])),
         clip_coordinate(env->vpos + (long long)clip_coordinate(c[1])));
  // Both angles are seen from the centre, e to the end of the arc and s to its start. tpic draws
  // from the first angle up to the second, so the end goes first and must not exceed s: e = 1.57
  // with s = -3.14 becomes -4.71, which leaves a quarter turn.
  double e = atan2(p[1] + p[3] - c[1], p[0] + p[2] - c[0]);
  double s = atan2(-c[1], -c[0]);
  if (s - e < 0)
    e -= 2 * 3.14159265358;
  special_printf("ar 0 0 %d %d %f %f", r, r, e, s);
}

void draw_dvi_printer::draw(int code, int *p, int np, const environment *env)
{
  clip_coordinates(p, np);
  switch (code) {
  case 'C':
  case 'c':
    // A filled circle may carry a second argument, which is not used.
    if (np == 1 || (code == 'C' && np == 2))
      draw_ellipse(char(code), p[0], p[0], env);
    else
      error("1 argument required for circle");
    break;
  case 'E':
  case 'e':
    if (np == 2)
      draw_ellipse(char(code), p[0], p[1], env);
    else
      error("2 arguments required for ellipse");
    break;
  case 'P':
  case 'p':
    if (np == 0)
      error("no arguments for polygon");
    else if (np % 2 != 0)
      error("even number of arguments required for polygon");
    else
      draw_path(char(code), p, np, env);
    break;
  case '~':
    if (np == 0)
      error("no arguments for spline");
    else if (np % 2 != 0)
      error("even number of arguments required for spline");
    else
      draw_path('~', p, np, env);
    break;
  case 'l':
    if (np == 2)
      draw_path('l', p, np, env);
    else
      error("2 arguments required for line");
    break;
  case 'a':
    if (np == 4)
      draw_arc(p, env);
    else
      error("4 arguments required for arc");
    break;
  case 'R':
    draw_rectangle(p, np, env, true);
    break;
  case 't':
    // Only the stored thickness changes here; the pen special waits until an outline needs it.
    dvi_printer::draw(code, p, np, env);
    break;
  default:
    error("unrecognised drawing command `%1'", char(code));
    break;
  }
}
