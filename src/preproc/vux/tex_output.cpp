// The TeX back-ends: each picture as a box register filled with tpic
// specials and TeX boxes for text; the tpic form also turns command lines
// into control sequences and reads ".ps" as its default pen size.

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "common.h"
#include "cset.h"
#include "error.h"
#include "lib.h"
#include "vux.h"

namespace {

const double PI = 3.141592653589793;
const int DEFAULT_PEN_SIZE = 8;  // milliinches, for the default thickness

// Converts inches to whole thousandths, so 0.25 becomes 250.5 and then 250. The range test is
// negated so that a NaN fails it too and yields 0; values too large for an int are held to two
// thousand million, as converting them would be undefined.
int milliinches(double x)
{
  double v = x * 1000 + 0.5;
  if (!(fabs(v) < 2e9))
    return v > 0 ? 2000000000 : v < 0 ? -2000000000 : 0;
  return int(v);
}

void pen_error(const char* filename, int lineno, const char* message)
{
  if (filename != nullptr)
    error_with_file_and_line(filename, lineno, message);
  else
    error(message);
}

class tex_output : public common_output {
public:
  void start_picture(double sc, const position& ll, const position& ur) override;
  void finish_picture() override;
  void circle(const position& cent, double rad, const line_type& lt, double fill) override;
  void text(const position& center, text_piece* v, int n, double angle) override;
  void line(const position& start, const position* v, int n, const line_type& lt) override;
  void polygon(const position* v, int n, const line_type& lt, double fill) override;
  void spline(const position& start, const position* v, int n, const line_type& lt) override;
  void arc(const position& start, const position& cent, const position& end,
           const line_type& lt) override;
  void ellipse(const position& cent, const distance& dim, const line_type& lt,
               double fill) override;
  void command(const char* s, const char* filename, int lineno) override;
  void set_color(const char*, const char*) override {}
  void reset_color() override {}
  const char* get_last_filled() override { return nullptr; }
  const char* get_outline_color() override { return nullptr; }
  int supports_filled_polygons() override { return 1; }
  void dot(const position& pos, const line_type& lt) override;
  void solid_arc(const position& cent, double rad, double start_angle, double end_angle,
                 const line_type& lt) override;
  virtual void set_pen_size(double ps);

protected:
  // The last pen written, in points: -1 stands for the default pen and -2 for an unknown one. No
  // request equals -2 once negative sizes have become -1, so the next set_pen_size is sure to
  // write its special.
  double pen_size = -2;
  // The pen of the default thickness, in milliinches.
  virtual int default_pen() const { return DEFAULT_PEN_SIZE; }

private:
  // The corner and the scale are set by start_picture and must be in place before anything is
  // drawn, since transform reads both.
  position upper_left;
  double height = 0;
  double width = 0;
  double scale = 1;

  // Gives inches from the upper left corner with y growing downwards, the reverse of picture
  // coordinates. With the corner at (1, 5) and scale 2, the point (3, 1) becomes (1, 2).
  position transform(const position& pos) const
  {
    return position((pos.x - upper_left.x) / scale, (upper_left.y - pos.y) / scale);
  }
  // Adds one vertex to the pending path; nothing is drawn until a later special such as fp, ip or
  // sp ends that path.
  void point(const position& pos) const
  {
    position p = transform(pos);
    printf("    \\special{pa %d %d}%%\n", milliinches(p.x), milliinches(p.y));
  }
  // Shading applies to the next shape, so this has to be written just before it. Callers pass only
  // fills of zero or more, as a negative fill means none.
  static void shade(double fill)
  {
    printf("    \\special{sh %.3f}%%\n", fill > 1 ? 1.0 : fill);
  }
};

void tex_output::start_picture(double sc, const position& ll, const position& ur)
{
  upper_left = position(ll.x, ur.y);
  scale = compute_scale(sc, ll, ur);
  height = (ur.y - ll.y) / scale;
  width = (ur.x - ll.x) / scale;
  // The box register is allocated only if its name is still undefined, so a repeated name reuses
  // the register instead of consuming another.
  printf("\\expandafter\\ifx\\csname %s\\endcsname\\relax\n", graphname);
  printf("   \\csname newbox\\expandafter\\endcsname\\csname %s\\endcsname\n", graphname);
  printf("\\fi\n");
  printf("\\ifx\\graphtemp\\undefined\n");
  printf("  \\csname newdimen\\endcsname\\graphtemp\n");
  printf("\\fi\n");
  printf("\\expandafter\\setbox\\csname %s\\endcsname\n", graphname);
  // The zero skip at the top of the \vtop puts its reference point at the upper edge, so the whole
  // picture hangs below as depth. finish_picture closes the two groups opened here.
  printf(" =\\vtop{\\vskip 0pt\\hbox{%%\n");
  pen_size = -2;
}

void tex_output::finish_picture()
{
  // Specials and the text boxes take up no room in TeX, so this invisible strut supplies the
  // height of the picture and the kern its width.
  printf("    \\hbox{\\vrule depth%.3fin width0pt height 0pt}%%\n", height);
  printf("    \\kern %.3fin\n", width);
  printf("  }%%\n");
  printf("}%%\n");
}

void tex_output::set_pen_size(double ps)
{
  if (ps < 0)
    ps = -1;
  if (ps == pen_size)
    return;
  pen_size = ps;
  // A point is 1/72 inch, so a thickness of 1 becomes 13.89 milliinches, and 14.39 is what
  // piece_count receives.
  printf("    \\special{pn %d}%%\n", ps < 0 ? DEFAULT_PEN_SIZE : piece_count(ps * (1000.0 / 72) + 0.5));
}

// The order matters: pen first, then the vertices, then the special that strokes them. An
// invisible line still ends its path with ip, which lets polygon fill a shape without an outline.
void tex_output::line(const position& start, const position* v, int n, const line_type& lt)
{
  set_pen_size(lt.thickness);
  point(start);
  for (int i = 0; i < n; i++)
    point(v[i]);
  fputs("    \\special{", stdout);
  switch (lt.type) {
  case line_type::invisible:
    fputs("ip", stdout);
    break;
  case line_type::solid:
    fputs("fp", stdout);
    break;
  case line_type::dotted:
    printf("dt %.3f", lt.dash_width / scale);
    break;
  case line_type::dashed:
    printf("da %.3f", lt.dash_width / scale);
    break;
  }
  fputs("}%\n", stdout);
}

void tex_output::polygon(const position* v, int n, const line_type& lt, double fill)
{
  if (fill >= 0)
    shade(fill);
  // Starting from the last vertex closes the outline without a copy of the array; n must be at
  // least 1.
  line(v[n - 1], v, n, lt);
}

void tex_output::spline(const position& start, const position* v, int n, const line_type& lt)
{
  if (lt.type == line_type::invisible)
    return;
  set_pen_size(lt.thickness);
  point(start);
  for (int i = 0; i < n; i++)
    point(v[i]);
  fputs("    \\special{sp", stdout);
  // The sign of the argument tells the two styles apart: negative for dotted, positive for dashed,
  // and no argument for a solid curve.
  if (lt.type == line_type::dotted)
    printf(" %.3f", -lt.dash_width / scale);
  else if (lt.type == line_type::dashed)
    printf(" %.3f", lt.dash_width / scale);
  fputs("}%\n", stdout);
}

void tex_output::solid_arc(const position& cent, double rad, double start_angle,
                           double end_angle, const line_type& lt)
{
  set_pen_size(lt.thickness);
  position c = transform(cent);
  // Because y is flipped, angles change sign and the two ends trade places. A quarter arc from 0
  // to 1.57 is written as -1.57 to 0. When the result would run backwards, a full turn is added:
  // start 1.57 and end -1.57 give 1.57 to 4.71.
  double from = -end_angle;
  double to = -start_angle;
  if (from > to)
    to = PI * 2 - start_angle;
  printf("    \\special{ar %d %d %d %d %f %f}%%\n", milliinches(c.x), milliinches(c.y),
         milliinches(rad / scale), milliinches(rad / scale), from, to);
}

void tex_output::arc(const position& start, const position& cent, const position& end,
                     const line_type& lt)
{
  switch (lt.type) {
  case line_type::invisible:
    break;
  case line_type::dashed:
    dashed_arc(start, cent, end, lt);
    break;
  case line_type::dotted:
    dotted_arc(start, cent, end, lt);
    break;
  case line_type::solid: {
    position c;
    // If no centre can be computed, the ends are joined by a straight line.
    if (!compute_arc_center(start, cent, end, &c)) {
      line(start, &end, 1, lt);
      break;
    }
    position s = start - c, e = end - c;
    solid_arc(c, hypot(cent - start), atan2(s.y, s.x), atan2(e.y, e.x), lt);
    break;
  }
  }
}

void tex_output::ellipse(const position& cent, const distance& dim, const line_type& lt,
                         double fill)
{
  // An invisible ellipse needs no pen, and without a fill it writes nothing at all.
  if (lt.type == line_type::invisible) {
    if (fill < 0)
      return;
  } else
    set_pen_size(lt.thickness);
  if (fill >= 0)
    shade(fill);
  switch (lt.type) {
  case line_type::invisible:
  case line_type::solid: {
    position c = transform(cent);
    // The special takes radii, hence the halving of dim. The ia form fills without a stroke, while
    // ar strokes as well.
    printf("    \\special{%s %d %d %d %d 0 6.28319}%%\n",
           lt.type == line_type::invisible ? "ia" : "ar", milliinches(c.x), milliinches(c.y),
           milliinches(dim.x / (2 * scale)), milliinches(dim.y / (2 * scale)));
    break;
  }
  case line_type::dashed:
    dashed_ellipse(cent, dim, lt);
    break;
  case line_type::dotted:
    dotted_ellipse(cent, dim, lt);
    break;
  }
}

void tex_output::circle(const position& cent, double rad, const line_type& lt, double fill)
{
  // A dashed or dotted outline is made of separate pieces that cannot carry a fill, so the disc is
  // painted first as an invisible ellipse and the outline goes on top. A solid circle passes its
  // fill along with the outline.
  if (fill >= 0 && lt.type != line_type::solid) {
    line_type ilt;
    ilt.type = line_type::invisible;
    ellipse(cent, position(rad * 2, rad * 2), ilt, fill > 1 ? 1 : fill);
  }
  switch (lt.type) {
  case line_type::invisible:
    break;
  case line_type::solid:
    ellipse(cent, position(rad * 2, rad * 2), lt, fill);
    break;
  case line_type::dashed:
    dashed_circle(cent, rad, lt);
    break;
  case line_type::dotted:
    dotted_circle(cent, rad, lt);
    break;
  }
}

void tex_output::dot(const position& pos, const line_type& lt)
{
  // With this flag set, a dot is a solid line that starts and ends at the same point.
  if (zero_length_line_flag) {
    line_type slt = lt;
    slt.type = line_type::solid;
    line(pos, &pos, 1, slt);
    return;
  }
  // A dot is a black disc of half the pen's width; the default thickness
  // has the default pen.
  int r = lt.thickness < 0 ? default_pen() / 2
                           : piece_count(lt.thickness * (1000.0 / (72 * 2)) + 0.5);
  // Very thin pens would round to a radius of 0, so the dot keeps at least one milliinch.
  if (r == 0)
    r = 1;
  position p = transform(pos);
  printf("    \\special{sh 1}%%\n");
  printf("    \\special{ia %d %d %d %d 0 6.28319}%%\n", milliinches(p.x), milliinches(p.y), r, r);
}

void tex_output::text(const position& center, text_piece* v, int n, double)
{
  position c = transform(center);
  for (int i = 0; i < n; i++) {
    // A skipped empty string keeps its slot, since the offsets below depend on i and n alone.
    if (v[i].text == nullptr || *v[i].text == '\0')
      continue;
    // j counts half lines below the centre: two strings get -1 and 1, three get -2, 0 and 2. Above
    // and below shift by another half line, so a single string placed above gets -1 and is raised.
    int j = 2 * i - n + 1;
    if (v[i].adj.v == ABOVE_ADJUST)
      j--;
    else if (v[i].adj.v == BELOW_ADJUST)
      j++;
    if (j == 0)
      printf("    \\graphtemp=.5ex\n    \\advance\\graphtemp by %.3fin\n", c.y);
    else
      printf("    \\graphtemp=\\baselineskip\n"
             "    \\multiply\\graphtemp by %d\n"
             "    \\divide\\graphtemp by 2\n"
             "    \\advance\\graphtemp by .5ex\n"
             "    \\advance\\graphtemp by %.3fin\n",
             j, c.y);
    // The \rlap returns to the left edge, so each string is positioned independently. Glue on both
    // sides of the zero-width box centres the text on the point; for left adjustment only the
    // trailing glue remains and the text starts there, for right adjustment it ends there.
    printf("    \\rlap{\\kern %.3fin\\lower\\graphtemp\\hbox to 0pt{", c.x);
    if (v[i].adj.h != LEFT_ADJUST)
      fputs("\\hss ", stdout);
    fputs(v[i].text, stdout);
    if (v[i].adj.h != RIGHT_ADJUST)
      fputs("\\hss", stdout);
    fputs("}}%\n", stdout);
  }
}

void tex_output::command(const char* s, const char*, int)
{
  fputs(s, stdout);
  // The percent sign hides the line end, which TeX would otherwise turn into a space inside the
  // box.
  fputs("%\n", stdout);
}

class tpic_output : public tex_output {
public:
  void command(const char* s, const char* filename, int lineno) override;
  void set_pen_size(double ps) override;

protected:
  int default_pen() const override { return default_pen_size; }

private:
  int default_pen_size = 8;
  int prev_default_pen_size = 8;
};

void tpic_output::set_pen_size(double ps)
{
  // The default pen is written on every request because a .ps command may have changed it since
  // the last one. Setting pen_size to -2 then forces the next explicit size out as well.
  if (ps < 0) {
    printf("    \\special{pn %d}%%\n", default_pen_size);
    pen_size = -2;
  } else
    tex_output::set_pen_size(ps);
}

void tpic_output::command(const char* s, const char* filename, int lineno)
{
  if (s[0] != '.') {
    // Text that is no command line passes through as in TeX output.
    tex_output::command(s, filename, lineno);
    return;
  }
  // Only .ps itself matches: .ps12 is accepted, but a longer name such as .psx falls through and
  // becomes a control sequence.
  if (s[1] == 'p' && s[2] == 's' && (s[3] == '\0' || !csalpha(s[3]))) {
    const char* p = s + 3;
    while (csspace(*p))
      p++;
    if (*p == '\0') {
      // Without an argument the current and previous sizes are swapped. After .ps 12 a bare .ps
      // returns to 8, and a second one to 12.
      int t = default_pen_size;
      default_pen_size = prev_default_pen_size;
      prev_default_pen_size = t;
      return;
    }
    char* end;
    long n = strtol(p, &end, 10);
    // A result of 0 is an error only if no digits were read, so .ps 0 is accepted. Either error
    // leaves both sizes as they were.
    if (n == 0 && end == p)
      pen_error(filename, lineno, "argument to `.ps' not an integer");
    else if (n < 0)
      pen_error(filename, lineno, "negative pen size");
    else {
      prev_default_pen_size = default_pen_size;
      default_pen_size = n > 1000000 ? 1000000 : int(n);
    }
    return;
  }
  // The dot is replaced by a backslash, so .foo bar is written as \foo bar.
  printf("\\%s%%\n", s + 1);
}

} // namespace

output* make_tex_output()
{
  return new tex_output;
}

output* make_tpic_output()
{
  return new tpic_output;
}
