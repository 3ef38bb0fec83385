// The objects of a picture: their geometry, their movement and how each
// kind draws itself through the back-end; the object list and the drawing
// of a whole picture.

#include <math.h>

#include "cset.h"
#include "error.h"
#include "lib.h"
#include "vux.h"

namespace {

// Each object answers the same set of questions (compass points, extent, finiteness) and draws
// itself through the global back-end out. The base class gives neutral answers, so a kind
// overrides just what it needs. Printing a picture first merges the extents of its objects into
// one bounding box, checks it, opens the picture and then walks the list, letting each object draw
// its shape and then its text. Blocks hold lists of their own and recurse through the same walk.
// Objects are linked through their own next and prev fields, so one can sit in a single list at a
// time.
const double PI = 3.141592653589793;
// How far a rounded box's diagonal points lie inside the rectangle, as a
// share of the corner radius.
const double CHOP_FACTOR = 1.0 - 1.0 / sqrt(2.0);

int finite(const position& p)
{
  return isfinite(p.x) && isfinite(p.y);
}

// Turns b about the origin, counterclockwise for a positive theta in radians: (1, 0) turned by
// PI/2 becomes (0, 1). Callers subtract a centre first and add it back.
position rotate(const position& b, double theta)
{
  return position(b.x * cos(theta) - b.y * sin(theta), b.x * sin(theta) + b.y * cos(theta));
}

} // namespace

void bounding_box::encompass(const position& p)
{
  // The first point becomes both corners. Without this the box would also stretch to whatever the
  // corners held before any point was added.
  if (blank) {
    ll = ur = p;
    blank = 0;
    return;
  }
  if (p.x < ll.x)
    ll.x = p.x;
  if (p.y < ll.y)
    ll.y = p.y;
  if (p.x > ur.x)
    ur.x = p.x;
  if (p.y > ur.y)
    ur.y = p.y;
}

// The defaults describe an object with no size at the origin that draws nothing and adds nothing
// to the bounding box.
object::~object() = default;
position object::origin() { return position(0, 0); }
double object::width() { return 0; }
double object::radius() { return 0; }
double object::height() { return 0; }
position object::north() { return origin(); }
position object::south() { return origin(); }
position object::east() { return origin(); }
position object::west() { return origin(); }
position object::north_east() { return origin(); }
position object::north_west() { return origin(); }
position object::south_east() { return origin(); }
position object::south_west() { return origin(); }
position object::start() { return origin(); }
position object::end() { return origin(); }
position object::center() { return origin(); }
place* object::find_label(const char*) { return nullptr; }
void object::move_by(const position&) {}
void object::update_bounding_box(bounding_box*) {}
// Nothing here holds a coordinate, so the answer is yes; derived kinds test their own numbers and
// those of their parent class.
int object::finite_geometry() { return 1; }
void object::print() {}
void object::print_text() {}

void object_list::append(object* obj)
{
  obj->next = nullptr;
  obj->prev = tail;
  if (tail == nullptr)
    head = obj;
  else
    tail->next = obj;
  tail = obj;
}

// Moves everything after the latest mark into ol and drops the mark. With A, mark, B, C, this list
// keeps A and ol gets B, C. Searching from the tail makes nested blocks close innermost first.
void object_list::wrap_up_block(object_list* ol)
{
  object* mark = tail;
  while (mark != nullptr && mark->type() != MARK_OBJECT)
    mark = mark->prev;
  // A block can be closed only if a mark was appended for it earlier.
  vemta_assert(mark != nullptr);
  ol->head = mark->next;
  if (ol->head != nullptr) {
    ol->tail = tail;
    // The new head must not point back at the mark, which is deleted below; the old tail already
    // ends the new list.
    ol->head->prev = nullptr;
  } else
    ol->tail = nullptr;
  tail = mark->prev;
  if (tail != nullptr)
    tail->next = nullptr;
  else
    head = nullptr;
  delete mark;
}

graphic_object::~graphic_object()
{
  delete[] text;
  delete[] outline_color;
  delete[] color_fill;
}

void graphic_object::set_fill(double) {}
void graphic_object::set_xslanted(double) {}
void graphic_object::set_yslanted(double) {}

// Stores its own copy. c must not be the string currently held, since that is freed before the
// copy is made.
void graphic_object::set_fill_color(const char* c)
{
  delete[] color_fill;
  color_fill = strsave(c);
}

void graphic_object::set_dotted(double w)
{
  lt.type = line_type::dotted;
  lt.dash_width = w;
}

void graphic_object::set_dashed(double w)
{
  lt.type = line_type::dashed;
  lt.dash_width = w;
}

void graphic_object::set_outline_color(const char* c)
{
  delete[] outline_color;
  outline_color = strsave(c);
}

// Replaces any earlier text with an array built from the list; an empty list leaves a null array
// and a count of 0.
void graphic_object::add_text(text_item* items, int is_aligned)
{
  aligned = is_aligned;
  int count = 0;
  for (text_item* t = items; t != nullptr; t = t->next)
    count++;
  delete[] text;
  text = count > 0 ? new text_piece[count] : nullptr;
  int i = 0;
  for (text_item* t = items; t != nullptr; t = t->next, i++) {
    text[i].text = t->text;
    // The string's pointer moves to the array and the item gives it up, so the two never hold the
    // same one.
    t->text = nullptr;
    text[i].adj = t->adj;
    text[i].filename = t->filename;
    text[i].lineno = t->lineno;
  }
  ntext = count;
}

int graphic_object::finite_geometry()
{
  return isfinite(lt.dash_width) && isfinite(lt.thickness);
}

void graphic_object::print_text()
{
  double angle = 0;
  if (aligned) {
    distance d = end() - start();
    // Start and end may coincide, as they do by default, and then there is no direction and the
    // text stays level. From (0, 0) to (1, 1) the angle is PI/4.
    if (d.x != 0 || d.y != 0)
      angle = atan2(d.y, d.x);
  }
  if (text == nullptr)
    return;
  out->set_color(color_fill, get_outline_color());
  out->text(center(), text, ntext, angle);
  out->reset_color();
}

position rectangle_object::north() { return position(cent.x, cent.y + dim.y / 2); }
position rectangle_object::south() { return position(cent.x, cent.y - dim.y / 2); }
position rectangle_object::east() { return position(cent.x + dim.x / 2, cent.y); }
position rectangle_object::west() { return position(cent.x - dim.x / 2, cent.y); }
position rectangle_object::north_east() { return cent + dim / 2; }
position rectangle_object::north_west() { return position(cent.x - dim.x / 2, cent.y + dim.y / 2); }
position rectangle_object::south_east() { return position(cent.x + dim.x / 2, cent.y - dim.y / 2); }
position rectangle_object::south_west() { return cent - dim / 2; }

// Two opposite corners are enough, even for a negative width or height, because encompass sorts
// each coordinate separately.
void rectangle_object::update_bounding_box(bounding_box* bb)
{
  bb->encompass(cent - dim / 2);
  bb->encompass(cent + dim / 2);
}

int rectangle_object::finite_geometry()
{
  return graphic_object::finite_geometry() && finite(cent) && finite(dim);
}

closed_object::~closed_object()
{
  delete[] color_fill;
}

void closed_object::set_fill(double f)
{
  // A negative fill is kept to mean "not filled", as shows_nothing tests, so it can't be requested
  // here.
  vemta_assert(f >= 0);
  fill = f;
}

void closed_object::set_fill_color(const char* c)
{
  delete[] color_fill;
  color_fill = strsave(c);
}

int closed_object::finite_geometry()
{
  return rectangle_object::finite_geometry() && isfinite(fill) && isfinite(xslanted) &&
         isfinite(yslanted);
}

// True only if there is no outline, no fill level and no fill colour; print() then skips the
// shape, while attached text is still printed separately.
int closed_object::shows_nothing() const
{
  return lt.type == line_type::invisible && fill < 0 && color_fill == nullptr;
}

// Each radius takes the sign of its dimension, so the corner formulas move inward for a negative
// size too: a width of -2 with r 0.1 gives xrad -0.1.
box_object::box_object(const distance& d, double r)
  : closed_object(d), xrad(d.x > 0 ? r : -r), yrad(d.y > 0 ? r : -r)
{
}

position box_object::north_east()
{
  // The point lies on the rounded corner, not at the rectangle's. For a 2 by 1 box with radius 0.5
  // the inset is about 0.146, giving (0.854, 0.354) from the centre.
  return position(cent.x + dim.x / 2 - CHOP_FACTOR * xrad, cent.y + dim.y / 2 - CHOP_FACTOR * yrad);
}

position box_object::north_west()
{
  return position(cent.x - dim.x / 2 + CHOP_FACTOR * xrad, cent.y + dim.y / 2 - CHOP_FACTOR * yrad);
}

position box_object::south_east()
{
  return position(cent.x + dim.x / 2 - CHOP_FACTOR * xrad, cent.y - dim.y / 2 + CHOP_FACTOR * yrad);
}

position box_object::south_west()
{
  return position(cent.x - dim.x / 2 + CHOP_FACTOR * xrad, cent.y - dim.y / 2 + CHOP_FACTOR * yrad);
}

int box_object::finite_geometry()
{
  return closed_object::finite_geometry() && isfinite(xrad) && isfinite(yrad);
}

void box_object::print()
{
  if (shows_nothing())
    return;
  out->set_color(color_fill, graphic_object::get_outline_color());
  // Square corners are drawn as a polygon so that slants can apply: xs shifts the top edge
  // sideways and ys lifts the right edge.
  if (xrad == 0) {
    double w2 = dim.x / 2, h2 = dim.y / 2;
    double xs = xslanted, ys = yslanted;
    position v[4] = {
      position(cent.x + w2, cent.y - h2 + ys),
      position(cent.x + w2 + xs, cent.y + h2 + ys),
      position(cent.x - w2 + xs, cent.y + h2),
      position(cent.x - w2, cent.y - h2),
    };
    out->polygon(v, 4, lt, fill);
  } else
    out->rounded_box(cent, distance(fabs(dim.x), fabs(dim.y)), fabs(xrad), lt, fill, color_fill);
  out->reset_color();
}

// Takes over the objects in ol as well as the table: the destructor deletes both, so the caller
// must not.
block_object::block_object(const distance& d, const object_list& ol, place_ptable* t)
  : rectangle_object(d), oblist(ol), label_table(t)
{
}

block_object::~block_object()
{
  delete label_table;
  while (oblist.head != nullptr) {
    object* p = oblist.head;
    // The head advances before the delete, since the link to the next object lives inside the one
    // being destroyed.
    oblist.head = p->next;
    delete p;
  }
}

place* block_object::find_label(const char* name)
{
  return label_table->lookup(name);
}

// The contents hold absolute positions, so they have to move along with the centre. Nested blocks
// pass the move on in the same way.
void block_object::move_by(const position& a)
{
  cent += a;
  for (object* p = oblist.head; p != nullptr; p = p->next)
    p->move_by(a);
  adjust_objectless_places(label_table, a);
}

void block_object::print()
{
  out->begin_block(south_west(), north_east());
  print_object_list(oblist.head);
  out->end_block();
}

position ellipse_object::north_east()
{
  // Half the axis divided by the square root of 2 puts the point on the curve at its 45-degree
  // parameter: a 4 by 2 ellipse gives (1.414, 0.707), and 2/4 + 0.5/1 is 1.
  const double k = 2 * sqrt(2.0);
  return position(cent.x + dim.x / k, cent.y + dim.y / k);
}

position ellipse_object::north_west()
{
  const double k = 2 * sqrt(2.0);
  return position(cent.x - dim.x / k, cent.y + dim.y / k);
}

position ellipse_object::south_east()
{
  const double k = 2 * sqrt(2.0);
  return position(cent.x + dim.x / k, cent.y - dim.y / k);
}

position ellipse_object::south_west()
{
  const double k = 2 * sqrt(2.0);
  return position(cent.x - dim.x / k, cent.y - dim.y / k);
}

void ellipse_object::print()
{
  if (shows_nothing())
    return;
  out->set_color(color_fill, graphic_object::get_outline_color());
  out->ellipse(cent, dim, lt, fill);
  out->reset_color();
}

void circle_object::print()
{
  if (shows_nothing())
    return;
  out->set_color(color_fill, graphic_object::get_outline_color());
  out->circle(cent, dim.x / 2, lt, fill);
  out->reset_color();
}

void move_object::move_by(const position& a)
{
  strt += a;
  en += a;
}

void move_object::update_bounding_box(bounding_box* bb)
{
  bb->encompass(strt);
  bb->encompass(en);
}

int move_object::finite_geometry()
{
  return graphic_object::finite_geometry() && finite(strt) && finite(en);
}

// The object owns its command text, which therefore must come from new[].
command_object::~command_object()
{
  delete[] s;
}

void command_object::print()
{
  out->command(s, filename, lineno);
}

object* make_command_object(char* s, const char* filename, int lineno)
{
  return new command_object(s, filename, lineno);
}

// A placeholder that wrap_up_block looks for to find where a block began.
object* make_mark_object()
{
  return new mark_object;
}

void linear_object::move_by(const position& a)
{
  strt += a;
  en += a;
}

void linear_object::add_arrows(int at_start, int at_end, const arrow_head_type& a)
{
  arrow_at_start = char(at_start);
  arrow_at_end = char(at_end);
  aht = a;
}

int linear_object::finite_geometry()
{
  return graphic_object::finite_geometry() && finite(strt) && finite(en) &&
         isfinite(aht.height) && isfinite(aht.width);
}

line_object::~line_object()
{
  delete[] v;
}

// Only the two ends are compared, not the points between them. A level line gives strt for both
// north and south.
position line_object::north() { return en.y - strt.y > 0 ? en : strt; }
position line_object::south() { return en.y - strt.y < 0 ? en : strt; }
position line_object::east() { return en.x - strt.x > 0 ? en : strt; }
position line_object::west() { return en.x - strt.x < 0 ? en : strt; }

// en and the points in v are stored separately, so both have to move or the arrow heads would part
// from the line.
void line_object::move_by(const position& a)
{
  linear_object::move_by(a);
  for (int i = 0; i < n; i++)
    v[i] += a;
}

// The intermediate points are tested here because the parent class knows only the two ends.
int line_object::finite_geometry()
{
  for (int i = 0; i < n; i++)
    if (!finite(v[i]))
      return 0;
  return linear_object::finite_geometry();
}

void line_object::update_bounding_box(bounding_box* bb)
{
  bb->encompass(strt);
  for (int i = 0; i < n; i++)
    bb->encompass(v[i]);
}

// Draws the requested heads and pulls the line's ends back so it doesn't poke through the tips.
// Returns 0 when an end segment has no length and so no direction. It changes v[n - 1] in place,
// and needs at least one point in v.
int line_object::draw_heads(position* sp, double solid_cut)
{
  int filled = aht.solid && out->supports_filled_polygons();
  const char* oc = get_outline_color();
  if (arrow_at_start) {
    position base = v[0] - strt;
    double hyp = hypot(base);
    if (hyp == 0) {
      error("cannot draw arrow on object with zero length");
      return 0;
    }
    if (filled) {
      // Scales the segment to the head's height, so solid_cut is a share of that height: 1 stops
      // the line at the back of the head, 0.1 a tenth of the way in.
      base *= aht.height / hyp;
      draw_arrow(strt, strt - v[0], aht, lt, oc);
      *sp = strt + base * solid_cut;
    } else {
      // An open head is moved in by the line thickness divided by 288, and the line starts at that
      // shifted tip.
      base *= fabs(lt.thickness) / hyp / 72 / 4;
      *sp = strt + base;
      draw_arrow(*sp, *sp - v[0], aht, lt, oc);
    }
  }
  if (arrow_at_end) {
    // With a single segment there is no earlier entry in v, so the direction is taken from strt.
    position p = n > 1 ? v[n - 2] : strt;
    position base = v[n - 1] - p;
    double hyp = hypot(base);
    if (hyp == 0) {
      error("cannot draw arrow on object with zero length");
      return 0;
    }
    if (filled) {
      base *= aht.height / hyp;
      // The direction is read before v[n - 1] is shortened on the next line.
      draw_arrow(en, v[n - 1] - p, aht, lt, oc);
      v[n - 1] = en - base * solid_cut;
    } else {
      base *= fabs(lt.thickness) / hyp / 72 / 4;
      v[n - 1] = en - base;
      // Here the order is reversed: the tip itself has moved, so the head is drawn from the new
      // v[n - 1].
      draw_arrow(v[n - 1], v[n - 1] - p, aht, lt, oc);
    }
  }
  return 1;
}

void line_object::print()
{
  // An invisible line draws no arrow heads either.
  if (lt.type == line_type::invisible)
    return;
  out->set_color(nullptr, get_outline_color());
  position sp = strt;
  // If a head can't be drawn the line is left out as well, but the colour is still reset.
  if (draw_heads(&sp, 1))
    out->line(sp, v, n, lt);
  out->reset_color();
}

void spline_object::update_bounding_box(bounding_box* bb)
{
  bb->encompass(strt);
  bb->encompass(en);
  for (int i = 1; i < n; i++) {
    position prev = i == 1 ? strt : v[i - 2];
    // The curve bends toward a control point without reaching it; this weighting gives its nearest
    // approach. For (0, 0), (1, 1), (2, 0) the point is (1, 0.75). The first entry of v has strt
    // as its predecessor.
    bb->encompass(prev * 0.125 + v[i - 1] * 0.75 + v[i] * 0.125);
  }
}

void spline_object::print()
{
  if (lt.type == line_type::invisible)
    return;
  out->set_color(nullptr, get_outline_color());
  position sp = strt;
  // A curved path is cut by just a tenth of the head's height, against the full height for
  // straight lines.
  if (draw_heads(&sp, 0.1))
    out->spline(sp, v, n, lt);
  out->reset_color();
}

// The radius is measured to the start point only; the end's distance from the centre is not
// compared with it.
arc_object::arc_object(int cw, const position& s, const position& e, const position& c)
  : linear_object(s, e), clockwise(cw), cent(c), rad(hypot(c - s))
{
}

// The compass points lie on the full circle, whether or not the arc reaches them.
position arc_object::north() { return position(cent.x, cent.y + rad); }
position arc_object::south() { return position(cent.x, cent.y - rad); }
position arc_object::east() { return position(cent.x + rad, cent.y); }
position arc_object::west() { return position(cent.x - rad, cent.y); }
position arc_object::north_east() { return cent + position(1, 1) * (rad / sqrt(2.0)); }
position arc_object::north_west() { return cent + position(-1, 1) * (rad / sqrt(2.0)); }
position arc_object::south_east() { return cent + position(1, -1) * (rad / sqrt(2.0)); }
position arc_object::south_west() { return cent + position(-1, -1) * (rad / sqrt(2.0)); }

void arc_object::move_by(const position& a)
{
  linear_object::move_by(a);
  cent += a;
}

// Beyond its ends, an arc can stick out only where it crosses an axis through the centre, so those
// crossings are added one by one.
void arc_object::update_bounding_box(bounding_box* bb)
{
  bb->encompass(strt);
  bb->encompass(en);
  position s = strt - cent;
  // An end that coincides with the centre has no angle, so the ends alone make up the box.
  if (s.x == 0 && s.y == 0)
    return;
  position e = en - cent;
  if (e.x == 0 && e.y == 0)
    return;
  // Angles are counted in quarter turns, so whole numbers are the axis crossings: 0 right, 1 top,
  // 2 left, 3 bottom.
  double qs = atan2(s.y, s.x) / (PI / 2);
  double qe = atan2(e.y, e.x) / (PI / 2);
  // Swapping the ends turns a clockwise arc into the same arc swept counterclockwise.
  if (clockwise) {
    double t = qs;
    qs = qe;
    qe = t;
  }
  if (qs < 0)
    qs += 4;
  // The end must lie beyond the start; equal angles become a full turn.
  while (qe <= qs)
    qe += 4;
  double r = hypot(s) > hypot(e) ? hypot(s) : hypot(e);
  // From (1, 0) counterclockwise to (-1, 0), qs is 0 and qe is 2, so only q = 1, the top, is
  // added. From 3.5 to 4.5, q is 4, which the remainder maps to the right side.
  for (int q = int(qs) + 1; q < qe; q++)
    switch (q % 4) {
    case 0: bb->encompass(cent + position(r, 0)); break;
    case 1: bb->encompass(cent + position(0, r)); break;
    case 2: bb->encompass(cent + position(-r, 0)); break;
    case 3: bb->encompass(cent + position(0, -r)); break;
    }
}

int arc_object::finite_geometry()
{
  return linear_object::finite_geometry() && finite(cent) && isfinite(rad);
}

void arc_object::draw_head(const position& tip, int at_start, position* sp, position* ep)
{
  // The start's head turns the arc's own way, the end's the other way.
  int negate = at_start ? clockwise : !clockwise;
  // Arc length over radius gives the angle a head covers: height 0.1 on radius 0.5 is 0.2 radians.
  // The radius must not be 0, which print() ensures.
  double theta = aht.height / rad;
  if (negate)
    theta = -theta;
  position b = cent + rotate(tip - cent, theta);
  // sp and ep are in counterclockwise order, so for a clockwise arc the start's head shortens ep
  // and the end's shortens sp.
  if (at_start == clockwise)
    *ep = b;
  else
    *sp = b;
  const char* oc = get_outline_color();
  if (aht.solid && out->supports_filled_polygons()) {
    draw_arrow(tip, tip - b, aht, lt, oc);
    return;
  }
  // w keeps the point behind the head where the arc now stops, while b becomes the slightly inset
  // tip. The short line drawn last bridges the two.
  position w = b;
  theta = fabs(lt.thickness) / 72 / 4 / rad;
  if (negate)
    theta = -theta;
  b = cent + rotate(tip - cent, theta);
  draw_arrow(b, b - w, aht, lt, oc);
  out->line(b, &w, 1, lt);
}

void arc_object::print()
{
  if (lt.type == line_type::invisible)
    return;
  out->set_color(nullptr, get_outline_color());
  // draw_head divides by the radius, so a zero one is refused before anything is drawn.
  if ((arrow_at_start || arrow_at_end) && rad == 0) {
    error("cannot draw arrow on object with zero length");
    out->reset_color();
    return;
  }
  // The back-end gets no direction flag, so the ends are swapped for a clockwise arc.
  position sp = clockwise ? en : strt;
  position ep = clockwise ? strt : en;
  if (arrow_at_start)
    draw_head(strt, 1, &sp, &ep);
  if (arrow_at_end)
    draw_head(en, 0, &sp, &ep);
  out->arc(sp, cent, ep, lt);
  out->reset_color();
}

// Shifts only upper-case labels that stand for a bare point. Places that refer to an object are
// passed over, as the object is moved by its own move_by.
void adjust_objectless_places(place_ptable* table, const position& a)
{
  place_ptable_iterator iter(table);
  const char* key;
  place* pl;
  while (iter.next(&key, &pl))
    if (key != nullptr && csupper(key[0]) && pl != nullptr && pl->obj == nullptr) {
      pl->x += a.x;
      pl->y += a.y;
    }
}

// Text follows its own shape directly, so a filled shape doesn't cover its label, though a later
// object may.
void print_object_list(object* first)
{
  for (object* p = first; p != nullptr; p = p->next) {
    p->print();
    p->print_text();
  }
}

int print_picture(object* first)
{
  bounding_box bb;
  for (object* p = first; p != nullptr; p = p->next)
    p->update_bounding_box(&bb);
  // A scale of 1 applies unless the lookup stores another value.
  double scale = 1;
  lookup_variable("scale", &scale);
  // Every object is finite, but the picture's extent may still overflow.
  if (!finite(bb.ur - bb.ll) || !isfinite(scale)) {
    lex_error("the picture's size or scale is not a finite number");
    return 0;
  }
  out->start_picture(scale, bb.ll, bb.ur);
  print_object_list(first);
  out->finish_picture();
  return 1;
}
