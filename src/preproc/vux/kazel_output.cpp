// The formatter back-end: each picture as a frame of requests around one
// drawing line per primitive, placed from the picture's top-left corner,
// and text placed with width and motion escapes.

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "common.h"
#include "error.h"
#include "lib.h"
#include "vux.h"

namespace {

// Turns the shapes and text of a picture into formatter input on standard output. The base class
// decides fill, line type and thickness, puts a fill down before its outline, and cuts straight
// dotted and dashed lines into pieces; the derived class writes the escapes. start_picture must
// come first, because it sets the corner and scale behind every position. Drawing lines then back
// up with .sp -1, so motions keep counting from the same spot at the top left. Thickness, grey and
// colours are remembered between calls, so that finish_picture can put the defaults back.
const double PI = 3.141592653589793;
const double RELATIVE_THICKNESS = -1;  // what the default thickness is written as
const double BAD_THICKNESS = -2;       // never equal to a written thickness
const double TEXT_AXIS = 0.22;         // em below the reference point: a baseline
const double DOT_AXIS = 0.044;         // the same for a period drawn as a dot

// The text is measured inside \w, where a quote would end the argument early: don't between quotes
// would be measured as don. Such text is delimited by the special character \(ts instead.
const char* choose_delimiter(const char* text)
{
  return strchr(text, '\'') != nullptr ? "\\(ts" : "'";
}

// Draws the shapes of the interface with eight primitives, breaking dotted
// and dashed lines itself.
class simple_output : public common_output {
public:
  void line(const position& start, const position* v, int n, const line_type& lt) override;
  void polygon(const position* v, int n, const line_type& lt, double fill) override;
  void spline(const position& start, const position* v, int n, const line_type& lt) override;
  void arc(const position& start, const position& cent, const position& end,
           const line_type& lt) override;
  void circle(const position& cent, double rad, const line_type& lt, double fill) override;
  void ellipse(const position& cent, const distance& dim, const line_type& lt,
               double fill) override;
  int supports_filled_polygons() override { return driver_extension_flag; }

protected:
  // These hooks draw solid shapes with the thickness and fill already settled by the caller;
  // filled is 1 for the inside of a shape and 0 for its outline.
  virtual void simple_line(const position& start, const position& end) = 0;
  virtual void simple_spline(const position& start, const position* v, int n) = 0;
  virtual void simple_arc(const position& start, const position& cent, const position& end) = 0;
  virtual void simple_circle(int filled, const position& cent, double rad) = 0;
  virtual void simple_ellipse(int filled, const position& cent, const distance& dim) = 0;
  virtual void simple_polygon(int filled, const position* v, int n) = 0;
  virtual void line_thickness(double p) = 0;
  virtual void set_fill(double f) = 0;

private:
  void dotted_segment(const position& p, const position& q, const line_type& lt);
  void dashed_segment(const position& p, const position& q, const line_type& lt);
  // Fills a shape when it has a fill value or a fill colour is in force;
  // 1 when the shape is to be filled.
  int fill_in_force(double fill);
};

// A fill colour wins over a grey value. With the extensions on and no colour, fill 0.5 sets the
// grey and returns 1, while fill -1 returns 0; with a colour set, even fill -1 returns 1 and no
// grey is written.
int simple_output::fill_in_force(double fill)
{
  if (!driver_extension_flag || (fill < 0 && get_last_filled() == nullptr))
    return 0;
  if (get_last_filled() == nullptr)
    set_fill(fill);
  return 1;
}

// Spreads the dots evenly with both ends included: when piece_count gives 4, the offset is
// quartered and five dots are drawn.
void simple_output::dotted_segment(const position& p, const position& q, const line_type& lt)
{
  distance d = q - p;
  double dist = hypot(d);
  int ndots = piece_count(dist / lt.dash_width + 0.5);
  // A segment too short for one gap becomes a single dot, which also keeps d from being divided by
  // zero.
  if (ndots == 0) {
    dot(p, lt);
    return;
  }
  d /= ndots;
  for (int j = 0; j <= ndots; j++)
    dot(p + d * j, lt);
}

// Puts a dash at each end and stretches the gaps, not the dashes, to fit. For a length of 0.9 and
// w of 0.1 the count is piece_count(4.5); if that is 4, dashes start 0.2 apart from 0 to 0.8 and
// the last one ends at 0.9.
void simple_output::dashed_segment(const position& p, const position& q, const line_type& lt)
{
  double w = lt.dash_width;
  distance d = q - p;
  double dist = hypot(d);
  // Two dash widths leave no room for two dashes with a gap between them, so the segment is drawn
  // solid. A length of zero also ends here, ahead of the divisions by dist.
  if (dist <= 2 * w) {
    simple_line(p, q);
    return;
  }
  int ndashes = piece_count((dist - w) / (2 * w) + 0.5);
  distance dash = d * (w / dist);
  // Measured from the start of one dash to the start of the next, so it includes the dash itself.
  double gap = (dist - w) / ndashes;
  distance step = d * (gap / dist);
  for (int j = 0; j <= ndashes; j++) {
    position s = p + step * j;
    simple_line(s, s + dash);
  }
}

// The pattern is fitted to each segment separately, so dots and dashes start afresh at every
// vertex.
void simple_output::line(const position& start, const position* v, int n, const line_type& lt)
{
  line_thickness(lt.thickness);
  position prev = start;
  for (int i = 0; i < n; i++) {
    switch (lt.type) {
    case line_type::invisible:
      break;
    case line_type::solid:
      simple_line(prev, v[i]);
      break;
    case line_type::dotted:
      dotted_segment(prev, v[i], lt);
      break;
    case line_type::dashed:
      dashed_segment(prev, v[i], lt);
      break;
    }
    prev = v[i];
  }
}

void simple_output::polygon(const position* v, int n, const line_type& lt, double fill)
{
  if (fill_in_force(fill))
    simple_polygon(1, v, n);
  // Without the extensions a solid outline falls through to the branch below and is made of
  // separate lines, as dotted and dashed ones are.
  if (lt.type == line_type::solid && driver_extension_flag) {
    line_thickness(lt.thickness);
    simple_polygon(0, v, n);
  } else if (lt.type != line_type::invisible) {
    line_thickness(lt.thickness);
    // Starting from the last vertex closes the figure: a triangle is drawn as v[2] to v[0], v[0]
    // to v[1], v[1] to v[2].
    line(v[n - 1], v, n, lt);
  }
}

void simple_output::spline(const position& start, const position* v, int n,
                           const line_type& lt)
{
  line_thickness(lt.thickness);
  simple_spline(start, v, n);
}

// The thickness is set here for the solid arc only; the inherited helpers for the other types
// receive lt and with it the thickness.
void simple_output::arc(const position& start, const position& cent, const position& end,
                        const line_type& lt)
{
  switch (lt.type) {
  case line_type::invisible:
    break;
  case line_type::solid:
    line_thickness(lt.thickness);
    simple_arc(start, cent, end);
    break;
  case line_type::dotted:
    dotted_arc(start, cent, end, lt);
    break;
  case line_type::dashed:
    dashed_arc(start, cent, end, lt);
    break;
  }
}

// An invisible outline can still have a filled inside, so the fill is settled before the line type
// is looked at.
void simple_output::circle(const position& cent, double rad, const line_type& lt, double fill)
{
  if (fill_in_force(fill))
    simple_circle(1, cent, rad);
  line_thickness(lt.thickness);
  switch (lt.type) {
  case line_type::invisible:
    break;
  case line_type::solid:
    simple_circle(0, cent, rad);
    break;
  case line_type::dotted:
    dotted_circle(cent, rad, lt);
    break;
  case line_type::dashed:
    dashed_circle(cent, rad, lt);
    break;
  }
}

void simple_output::ellipse(const position& cent, const distance& dim, const line_type& lt,
                            double fill)
{
  if (fill_in_force(fill))
    simple_ellipse(1, cent, dim);
  if (lt.type != line_type::invisible)
    line_thickness(lt.thickness);
  switch (lt.type) {
  case line_type::invisible:
    break;
  case line_type::solid:
    simple_ellipse(0, cent, dim);
    break;
  case line_type::dotted:
    dotted_ellipse(cent, dim, lt);
    break;
  case line_type::dashed:
    dashed_ellipse(cent, dim, lt);
    break;
  }
}

class kazel_output : public simple_output {
public:
  ~kazel_output() override;
  void start_picture(double sc, const position& ll, const position& ur) override;
  void finish_picture() override;
  void text(const position& center, text_piece* v, int n, double angle) override;
  void command(const char* s, const char* filename, int lineno) override;
  void set_location(const char* filename, int lineno) override;
  void set_color(const char* color_fill, const char* color_outlined) override;
  void reset_color() override;
  // The string stays owned by this object and is gone once the colour is reset or replaced.
  const char* get_last_filled() override { return last_filled; }
  const char* get_outline_color() override { return last_outlined; }
  void dot(const position& pos, const line_type& lt) override;

protected:
  void simple_line(const position& start, const position& end) override;
  void simple_spline(const position& start, const position* v, int n) override;
  void simple_arc(const position& start, const position& cent, const position& end) override;
  void simple_circle(int filled, const position& cent, double rad) override;
  void simple_ellipse(int filled, const position& cent, const distance& dim) override;
  void simple_polygon(int filled, const position* v, int n) override;
  void line_thickness(double p) override;
  void set_fill(double f) override;

private:
  // Borrowed from the caller of set_location, not copied, so a name must stay valid for as long as
  // later names are compared with it.
  const char* last_filename = nullptr;
  position upper_left;
  double height = 0;
  double scale = 1;
  double last_line_thickness = BAD_THICKNESS;
  // The grey in force, or -1 while the formatter has its default fill.
  double last_fill = -1;
  // Owned copies of the colour names in force; null means there is no request to take back.
  char* last_filled = nullptr;
  char* last_outlined = nullptr;

  // Page inches from the picture's top-left corner, y downwards.
  position transform(const position& pos) const
  {
    // With the corner at (1, 5) and a scale of 2, the point (3, 4) becomes (1, 0.5).
    return position((pos.x - upper_left.x) / scale, (upper_left.y - pos.y) / scale);
  }
  // The motions to a point that begin every drawing line.
  void move_to(const position& pos) const
  {
    position p = transform(pos);
    printf("\\h'%.3fi'\\v'%.3fi'", p.x, p.y);
  }
  void offsets(const position& from, const position* v, int n) const;
  void end_fill();
};

kazel_output::~kazel_output()
{
  delete[] last_filled;
  delete[] last_outlined;
}

void kazel_output::start_picture(double sc, const position& ll, const position& ur)
{
  upper_left = position(ll.x, ur.y);
  scale = compute_scale(sc, ll, ur);
  // The scale is in picture units per inch: 4 units at scale 2 are 2 inches. The height is kept
  // for finish_picture, which moves down by it.
  height = (ur.y - ll.y) / scale;
  double width = (ur.x - ll.x) / scale;
  printf(".PS %.3fi %.3fi", height, width);
  if (args != nullptr)
    printf(" %s", args);
  putchar('\n');
  printf(".\\\" %g %g %g %g\n", ll.x, ll.y, ur.x, ur.y);
  printf(".\\\" %.3fi %.3fi %.3fi %.3fi\n", 0.0, height, width, 0.0);
  // Saves the fill mode in register 00 and turns filling off, so that drawing lines are not joined
  // together; finish_picture restores the mode from that register.
  printf(".nr 00 \\n(.u\n.nf\n.nr 0x 1\n");
  // A motion across the full width gives the formatter a line as wide as the picture, and .sp -1
  // returns to the top.
  printf("\\h'%.3fi'\n.sp -1\n", width);
}

// What the shapes may have left in force is undone first, so that the text after the picture
// starts with the default thickness, fill and colours.
void kazel_output::finish_picture()
{
  line_thickness(BAD_THICKNESS);
  end_fill();
  reset_color();
  // The drawing lines have all backed up, so the page position is still at the top of the picture.
  // The ordinary ending moves down past it; with flyback the position stays there.
  if (!flyback_flag)
    printf(".sp %.3fi+1\n", height);
  printf(".if \\n(00 .fi\n.br\n.nr 0x 0\n");
  set_location(current_filename, current_lineno);
  printf(flyback_flag ? ".PF\n" : ".PE\n");
}

// A grey fill would stay the formatter's fill colour after the shape, and
// terminals show the fill colour behind all the text and rules that
// follow: each filled shape gives it back.
void kazel_output::end_fill()
{
  if (last_fill >= 0)
    printf("\\&\\D'Fd'\n.sp -1\n");
  last_fill = -1;
}

// Writes the short form of .lf while the file stays the same. A null name is written as - and
// matches nothing, so the call after it uses the long form again.
void kazel_output::set_location(const char* filename, int lineno)
{
  if (last_filename != nullptr && filename != nullptr && strcmp(filename, last_filename) == 0)
    printf(".lf %d\n", lineno);
  else {
    printf(".lf %d %s\n", lineno, filename != nullptr ? filename : "-");
    last_filename = filename;
  }
}

// Passes s through unchanged on a line of its own; with a null filename no location is written.
void kazel_output::command(const char* s, const char* filename, int lineno)
{
  if (filename != nullptr)
    set_location(filename, lineno);
  fputs(s, stdout);
  putchar('\n');
}

// The escape takes the end relative to the start with y downwards: (0, 0) to (2, 1) at scale 1 is
// written as 2.000i -1.000i.
void kazel_output::simple_line(const position& start, const position& end)
{
  move_to(start);
  position d = transform(end) - transform(start);
  printf("\\D'l %.3fi %.3fi'\n.sp -1\n", d.x, d.y);
}

// The escape starts at the leftmost point and takes a diameter. A centre 2 inches across and a
// radius of 0.5 inch give a motion of 1.500i and a size of 1.000i.
void kazel_output::simple_circle(int filled, const position& cent, double rad)
{
  position c = transform(cent);
  printf("\\h'%.3fi'\\v'%.3fi'\\D'%c %.3fi'\n.sp -1\n", c.x - rad / scale, c.y,
         filled ? 'C' : 'c', rad * 2 / scale);
  if (filled)
    end_fill();
}

// dim holds the full width and height, so half of dim.x leads from the centre to the leftmost
// point, where the escape starts.
void kazel_output::simple_ellipse(int filled, const position& cent, const distance& dim)
{
  position c = transform(cent);
  printf("\\h'%.3fi'\\v'%.3fi'\\D'%c %.3fi %.3fi'\n.sp -1\n", c.x - dim.x / (2 * scale), c.y,
         filled ? 'E' : 'e', dim.x / scale, dim.y / scale);
  if (filled)
    end_fill();
}

// The escape wants two offsets in this order: from start to centre, then from centre to end.
void kazel_output::simple_arc(const position& start, const position& cent, const position& end)
{
  move_to(start);
  position c = transform(cent) - transform(start);
  position e = transform(end) - transform(cent);
  printf("\\D'a %.3fi %.3fi %.3fi %.3fi'\n.sp -1\n", c.x, c.y, e.x, e.y);
}

// Writes each point relative to the one before it. From (0, 0), the points (1, 0) and (1, 2) at
// scale 1 give 1.000i 0.000i 0.000i -2.000i.
void kazel_output::offsets(const position& from, const position* v, int n) const
{
  position prev = transform(from);
  for (int i = 0; i < n; i++) {
    position p = transform(v[i]);
    printf(i == 0 ? "%.3fi %.3fi" : " %.3fi %.3fi", p.x - prev.x, p.y - prev.y);
    prev = p;
  }
}

void kazel_output::simple_spline(const position& start, const position* v, int n)
{
  move_to(start);
  printf("\\D'~ ");
  offsets(start, v, n);
  printf("'\n.sp -1\n");
}

// The motion reaches v[0], so only the other n - 1 vertices are written, and the formatter closes
// the figure itself. There must be at least one vertex.
void kazel_output::simple_polygon(int filled, const position* v, int n)
{
  move_to(v[0]);
  printf("\\D'%c ", filled ? 'P' : 'p');
  offsets(v[0], v + 1, n - 1);
  printf("'\n.sp -1\n");
  if (filled)
    end_fill();
}

// A negative value, BAD_THICKNESS included, asks for the default and is written as -1. As
// last_line_thickness starts at -2, the first request is written even when it is for the default.
void kazel_output::line_thickness(double p)
{
  if (p < 0)
    p = RELATIVE_THICKNESS;
  if (driver_extension_flag && p != last_line_thickness) {
    // The thickness escape also moves sideways by its argument, so the motion by -p brings the
    // position back.
    printf("\\D't %.3fp'\\h'%.3fp'\n.sp -1\n", p, -p);
    last_line_thickness = p;
  }
}

void kazel_output::set_fill(double f)
{
  if (driver_extension_flag && f != last_fill) {
    // The formatter's grey runs from 0 for black to 1 for white, the reverse of the fill value:
    // 0.25 is written as 0.750.
    printf("\\&\\D'Fg %.3f'\n.sp -1\n", 1 - f);
    last_fill = f;
  }
  if (last_filled != nullptr) {
    delete[] last_filled;
    last_filled = nullptr;
    printf(".fcolor\n");
  }
}

void kazel_output::set_color(const char* color_fill, const char* color_outlined)
{
  if (!driver_extension_flag)
    return;
  // Old colours are dropped first, so that a null argument leaves no colour in force instead of
  // the previous one.
  if (last_filled != nullptr || last_outlined != nullptr)
    reset_color();
  if (color_fill != nullptr) {
    printf(".fcolor %s\n", color_fill);
    last_filled = strsave(color_fill);
  }
  if (color_outlined != nullptr) {
    printf(".gcolor %s\n", color_outlined);
    last_outlined = strsave(color_outlined);
  }
}

// A request without a name takes back what set_color wrote. The pointers are cleared with it, so a
// second call writes nothing.
void kazel_output::reset_color()
{
  if (!driver_extension_flag)
    return;
  if (last_filled != nullptr) {
    printf(".fcolor\n");
    delete[] last_filled;
    last_filled = nullptr;
  }
  if (last_outlined != nullptr) {
    printf(".gcolor\n");
    delete[] last_outlined;
    last_outlined = nullptr;
  }
}

// With the extensions a dot is a line of no length, visible through its thickness. Otherwise it is
// a period, shifted left by half its width and down by DOT_AXIS to centre it on the point.
void kazel_output::dot(const position& pos, const line_type& lt)
{
  if (driver_extension_flag) {
    line_thickness(lt.thickness);
    simple_line(pos, pos);
    return;
  }
  position p = transform(pos);
  printf("\\h'%.3fi-(\\w'.'u/2u)'\\v'%.3fi+%.2fm'.\n.sp -1\n", p.x, p.y, DOT_AXIS);
}

void kazel_output::text(const position& center, text_piece* v, int n, double angle)
{
  // Goes back to the default thickness, so that rules drawn within the text do not take on that of
  // the last shape.
  line_thickness(BAD_THICKNESS);
  position c = transform(center);
  // The rotation is opened and closed under the same condition, so that
  // the save and the restore always pair.
  int rotated = driver_extension_flag && angle != 0;
  if (rotated) {
    printf(".if \\n(0p \\{\\\n");
    // Moves the origin to the text centre, rotates, then moves it back by the negated coordinates,
    // so the page turns about that centre and later motions keep their values. Radians become
    // degrees with the sign reversed: an angle of PI / 2 is written as -90.0000.
    printf("\\h'%.3fi'\\v'%.3fi'\\X'ps: exec gsave currentpoint 2 copy translate %.4f rotate "
           "neg exch neg exch translate'\n",
           c.x, c.y, -angle * 180 / PI);
    printf(".sp -1\n.\\}\n");
  }
  for (int i = 0; i < n; i++) {
    // An empty piece prints nothing but keeps its line, because n and i still count it.
    if (v[i].text == nullptr || *v[i].text == '\0')
      continue;
    if (v[i].filename != nullptr)
      set_location(v[i].filename, v[i].lineno);
    const char* d = choose_delimiter(v[i].text);
    // Only the formatter knows the width of the text, so the shift is written as an expression:
    // the whole width for right adjustment, half for centred, none otherwise.
    printf("\\h'%.3fi", c.x);
    if (v[i].adj.h == RIGHT_ADJUST)
      printf("-\\w%s%s%su", d, v[i].text, d);
    else if (v[i].adj.h == CENTER_ADJUST)
      printf("-(\\w%s%s%su/2u)", d, v[i].text, d);
    // Centres the block of n lines on the point. For n = 3 the offsets are -1, 0 and +1 lines,
    // each then lowered by TEXT_AXIS to reach the baseline.
    printf("'\\v'%.3fi-(%dv/2u)+%dv+%.2fm", c.y, n - 1, i, TEXT_AXIS);
    if (v[i].adj.v == ABOVE_ADJUST)
      printf("-.5v");
    else if (v[i].adj.v == BELOW_ADJUST)
      printf("+.5v");
    printf("'%s\n.sp -1\n", v[i].text);
  }
  if (rotated)
    printf(".if \\n(0p \\{\\\n\\X'ps: exec grestore'\n.sp -1\n.\\}\n");
}

} // namespace

// The new object belongs to the caller.
output* make_kazel_output()
{
  return new kazel_output;
}
