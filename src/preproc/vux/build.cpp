// Turning a parsed object description into a placed object: sizes from the
// attributes, `same' and the defaults, placement after the current position
// and direction, paths of lines and moves, arcs, and the places named by
// `with' and by corners.

#include <math.h>

#include "error.h"
#include "lib.h"
#include "vux.h"

namespace {

// What `same' refers to; kept for the whole run.
struct same_memory {
  // Each have_ flag tells whether an object of that kind has been made yet; until then `same'
  // falls back to the default variable.
  double box_width = 0, box_height = 0, box_radius = 0;
  int have_box = 0;
  double ellipse_width = 0, ellipse_height = 0;
  int have_ellipse = 0;
  double circle_radius = 0;
  int have_circle = 0;
  position move;
  int have_move = 0;
  position line;
  int have_line = 0;
} last;

// val starts at 0, so a lookup that stores nothing yields 0.
double variable(const char* name)
{
  double val = 0;
  lookup_variable(name, &val);
  return val;
}

// A size from the description, the last object of the kind, or a default.
double size_of(uint64_t flags, uint64_t has, double given, int have_last, double last_val,
               const char* var)
{
  // An explicit size beats `same', and `same' beats the default. After a box 1 wide and 0.5 high,
  // a `same' box with width 2 is 2 by 0.5.
  if (flags & has)
    return given;
  if ((flags & IS_SAME) && have_last)
    return last_val;
  return variable(var);
}

// Upwards is positive y, so DOWN_DIRECTION subtracts the height.
void step_in_direction(position* p, direction dir, double wid, double ht)
{
  switch (dir) {
  case RIGHT_DIRECTION: p->x += wid; break;
  case UP_DIRECTION: p->y += ht; break;
  case LEFT_DIRECTION: p->x -= wid; break;
  case DOWN_DIRECTION: p->y -= ht; break;
  }
}

} // namespace

// Deletes what the description still owns. make_block sets label_table and oblist to null when it
// hands them to the block, so they are not deleted here a second time.
object_spec::~object_spec()
{
  delete label_table;
  while (segment_list != nullptr) {
    segment* s = segment_list;
    segment_list = s->next;
    delete s;
  }
  while (oblist.head != nullptr) {
    object* p = oblist.head;
    oblist.head = p->next;
    delete p;
  }
  while (text != nullptr) {
    text_item* t = text;
    text = t->next;
    delete t;
  }
  delete with;
  delete[] shaded;
  delete[] outlined;
}

// Returns null when the maker fails or the finished geometry is not finite; in the second case the
// object is deleted here. The check comes after decorate, so it sees the object complete.
object* object_spec::make_object(position* curpos, direction* dirp)
{
  graphic_object* obj = nullptr;
  switch (type) {
  case BOX_OBJECT: obj = make_box(curpos, dirp); break;
  case CIRCLE_OBJECT: obj = make_circle(curpos, dirp); break;
  case ELLIPSE_OBJECT: obj = make_ellipse(curpos, dirp); break;
  case ARC_OBJECT:
  case SPLINE_OBJECT:
  case LINE_OBJECT:
  case ARROW_OBJECT: obj = make_linear(curpos, dirp); break;
  case MOVE_OBJECT: obj = make_move(curpos, dirp); break;
  case TEXT_OBJECT: obj = make_text(curpos, dirp); break;
  case BLOCK_OBJECT: obj = make_block(curpos, dirp); break;
  default: vemta_assert(0);
  }
  if (obj == nullptr)
    return nullptr;
  decorate(obj);
  if (!obj->finite_geometry()) {
    lex_error("an object's size or position is not a finite number");
    delete obj;
    return nullptr;
  }
  return obj;
}

void object_spec::decorate(graphic_object* obj)
{
  // Attributes are applied only after the object has been built and placed; none of them changes
  // curpos or the direction.
  if (flags & IS_INVISIBLE)
    obj->set_invisible();
  if (text != nullptr)
    obj->add_text(text, (flags & IS_ALIGNED) != 0);
  if (flags & (IS_DOTTED | IS_DASHED)) {
    // A pattern needs a positive spacing; the shape is drawn solid instead.
    if (!(dash_width > 0))
      lex_error("dash or dot width %1 is not positive: drawn solid", dash_width);
    else if (flags & IS_DOTTED)
      obj->set_dotted(dash_width);
    else
      obj->set_dashed(dash_width);
  }
  obj->set_thickness((flags & HAS_THICKNESS) ? thickness : variable("linethick"));
  if (flags & IS_OUTLINED)
    obj->set_outline_color(outlined);
  if (flags & IS_XSLANTED)
    obj->set_xslanted(xslanted);
  if (flags & IS_YSLANTED)
    obj->set_yslanted(yslanted);
  if (flags & (IS_FILLED | IS_DEFAULT_FILLED)) {
    // A fill colour takes precedence over a grey level, so fillval is not consulted for a shaded
    // object.
    if (flags & IS_SHADED)
      obj->set_fill_color(shaded);
    else {
      if (flags & IS_DEFAULT_FILLED)
        fill = variable("fillval");
      // Written as a negated comparison so that a NaN is refused along with negative values.
      if (!(fill >= 0))
        error("bad fill value %1", fill);
      else
        obj->set_fill(fill);
    }
  }
}

// Places an object so that it starts at curpos and leaves curpos at its far edge. A box 2 wide,
// going right from (0,0), has motion (1,0), is centred on (1,0) and leaves curpos at (2,0).
// Returns 0 when the `with' path cannot be followed; the caller then deletes the object.
int object_spec::position_rectangle(rectangle_object* p, position* curpos, direction* dirp)
{
  position pos;
  dir = *dirp;
  position motion;
  switch (dir) {
  case RIGHT_DIRECTION: motion.x = p->width() / 2; break;
  case UP_DIRECTION: motion.y = p->height() / 2; break;
  case LEFT_DIRECTION: motion.x = -p->width() / 2; break;
  case DOWN_DIRECTION: motion.y = -p->height() / 2; break;
  }
  if (flags & HAS_AT) {
    pos = at;
    if (flags & HAS_WITH) {
      place offset;
      place here = { p, 0, 0 };
      // This must run before move_by, while the object still lies about the origin, so that the
      // place found is an offset from its centre. For a 2 by 1 box whose lower left corner goes to
      // (5,5), the offset is (-1,-0.5) and the centre becomes (6,5.5).
      if (!with->follow(here, &offset))
        return 0;
      pos -= position(offset);
    }
  } else
    pos = *curpos + motion;
  p->move_by(pos);
  *curpos = pos + motion;
  return 1;
}

graphic_object* object_spec::make_box(position* curpos, direction* dirp)
{
  double h = size_of(flags, HAS_HEIGHT, height, last.have_box, last.box_height, "boxht");
  double w = size_of(flags, HAS_WIDTH, width, last.have_box, last.box_width, "boxwid");
  double r = size_of(flags, HAS_RADIUS, radius, last.have_box, last.box_radius, "boxrad");
  // The sizes are remembered before the radius is limited, so a later `same' box starts from the
  // radius asked for and limits it to its own sides.
  last.box_width = w;
  last.box_height = h;
  last.box_radius = r;
  last.have_box = 1;
  r = fabs(r);
  // A corner radius may not exceed half of either side: for a 1 by 0.5 box, 0.4 passes the width
  // test but is cut to 0.25 by the height test. fabs makes the tests hold for negative sizes too.
  if (2 * r > fabs(w))
    r = fabs(w / 2);
  if (2 * r > fabs(h))
    r = fabs(h / 2);
  box_object* p = new box_object(distance(w, h), r);
  if (!position_rectangle(p, curpos, dirp)) {
    delete p;
    return nullptr;
  }
  return p;
}

graphic_object* object_spec::make_text(position* curpos, direction* dirp)
{
  // The default height is one textht for each text item, so three strings give three times textht
  // and none gives 0. Text has no memory for `same'.
  if (!(flags & HAS_HEIGHT)) {
    int n = 0;
    for (text_item* t = text; t != nullptr; t = t->next)
      n++;
    height = variable("textht") * n;
  }
  if (!(flags & HAS_WIDTH))
    width = variable("textwid");
  text_object* p = new text_object(distance(width, height));
  if (!position_rectangle(p, curpos, dirp)) {
    delete p;
    return nullptr;
  }
  return p;
}

graphic_object* object_spec::make_ellipse(position* curpos, direction* dirp)
{
  double h = size_of(flags, HAS_HEIGHT, height, last.have_ellipse, last.ellipse_height,
                     "ellipseht");
  double w = size_of(flags, HAS_WIDTH, width, last.have_ellipse, last.ellipse_width,
                     "ellipsewid");
  // Ellipses have their own memory, so a box in between does not change what `same' means here.
  last.ellipse_height = h;
  last.ellipse_width = w;
  last.have_ellipse = 1;
  ellipse_object* p = new ellipse_object(distance(w, h));
  if (!position_rectangle(p, curpos, dirp)) {
    delete p;
    return nullptr;
  }
  return p;
}

graphic_object* object_spec::make_circle(position* curpos, direction* dirp)
{
  double r = size_of(flags, HAS_RADIUS, radius, last.have_circle, last.circle_radius,
                     "circlerad");
  last.circle_radius = r;
  last.have_circle = 1;
  // The object takes a diameter, while the description and the memory hold a radius.
  circle_object* p = new circle_object(r * 2);
  if (!position_rectangle(p, curpos, dirp)) {
    delete p;
    return nullptr;
  }
  return p;
}

graphic_object* object_spec::make_block(position* curpos, direction* dirp)
{
  bounding_box bb;
  for (object* p = oblist.head; p != nullptr; p = p->next)
    p->update_bounding_box(&bb);
  distance dim;
  // A blank box means that no member reported any extent; dim then stays as constructed unless a
  // width or height is given.
  if (!bb.blank) {
    // Moves the members so that their common box is centred on the origin, as position_rectangle
    // expects. Members spanning (1,1) to (3,2) move by (-2,-1.5), and dim is (2,1).
    position m = -(bb.ll + bb.ur) / 2;
    for (object* p = oblist.head; p != nullptr; p = p->next)
      p->move_by(m);
    // Labels that name a bare position are not moved with any object, so they need the same shift.
    adjust_objectless_places(label_table, m);
    dim = bb.ur - bb.ll;
  }
  // A given size replaces the measured one without scaling or moving the members.
  if (flags & HAS_WIDTH)
    dim.x = width;
  if (flags & HAS_HEIGHT)
    dim.y = height;
  block_object* block = new block_object(dim, oblist, label_table);
  // The block now holds both lists; clearing them here keeps the destructor from deleting them as
  // well.
  label_table = nullptr;
  oblist.head = oblist.tail = nullptr;
  if (!position_rectangle(block, curpos, dirp)) {
    delete block;
    return nullptr;
  }
  return block;
}

// Closes the pending segment and puts the list in source order.
void object_spec::close_segments()
{
  // Each new segment is put at the front, so the list runs backwards until this loop turns it
  // round. The result has at least one segment, which make_line relies on. Call it once for an
  // object, as every call adds the pending segment.
  segment_list = new segment(segment_pos, segment_is_absolute, segment_list);
  segment* reversed = nullptr;
  while (segment_list != nullptr) {
    segment* s = segment_list;
    segment_list = s->next;
    s->next = reversed;
    reversed = s;
  }
  segment_list = reversed;
}

graphic_object* object_spec::make_move(position* curpos, direction* dirp)
{
  *dirp = dir;
  // A move without segments gets one here, either the last move's displacement or a step in the
  // current direction.
  position startpos = (flags & HAS_FROM) ? from : *curpos;
  if (!(flags & HAS_SEGMENT)) {
    if ((flags & IS_SAME) && last.have_move)
      segment_pos = last.move;
    else
      step_in_direction(&segment_pos, dir, segment_width, segment_height);
  }
  close_segments();
  position endpos = startpos;
  // An absolute segment discards the point reached so far. From (0,0), a relative (1,0), an
  // absolute (3,2) and a relative (0,-1) end at (3,1).
  for (segment* s = segment_list; s != nullptr; s = s->next)
    endpos = s->is_absolute ? s->pos : endpos + s->pos;
  last.have_move = 1;
  // Only the total displacement is kept, so `same' repeats the move as a single leg.
  last.move = endpos - startpos;
  *curpos = endpos;
  return new move_object(startpos, endpos);
}

linear_object* object_spec::make_line(position* curpos, direction* dirp)
{
  *dirp = dir;
  position startpos;
  // With both `at' and `with' the line is first laid out from curpos, ignoring `from', and then
  // shifted as a whole.
  if ((flags & HAS_AT) && (flags & HAS_WITH))
    startpos = *curpos;
  else if (flags & HAS_FROM)
    startpos = from;
  else
    startpos = *curpos;
  if (!(flags & HAS_SEGMENT)) {
    // Lines and arrows share one memory. A spline does not use it for `same', though it updates it
    // below.
    if ((flags & IS_SAME) && type != SPLINE_OBJECT && last.have_line)
      segment_pos = last.line;
    else
      step_in_direction(&segment_pos, dir, segment_width, segment_height);
  }
  close_segments();
  position endpos = startpos;
  int n = 0;
  // Turns relative segments into absolute points and counts them, so the code below can treat each
  // pos as a vertex.
  for (segment* s = segment_list; s != nullptr; s = s->next, n++) {
    if (s->is_absolute)
      endpos = s->pos;
    else {
      endpos += s->pos;
      s->pos = endpos;
      s->is_absolute = 1;
    }
  }
  if ((flags & HAS_AT) && (flags & HAS_WITH)) {
    // A temporary line with the two ends but no vertices gives `with' an object to be followed on
    // before the real one exists.
    line_object tmp(startpos, endpos, nullptr, 0);
    place here = { &tmp, 0, 0 };
    place result;
    if (!with->follow(here, &result))
      return nullptr;
    // The vertices and both ends move by the same offset, which keeps the shape.
    position offset = at - position(result);
    for (segment* s = segment_list; s != nullptr; s = s->next)
      s->pos += offset;
    startpos += offset;
    endpos += offset;
  }
  // n is at least 1 after close_segments, so v[0] and v[n - 1] exist.
  position* v = new position[n];
  int i = 0;
  for (segment* s = segment_list; s != nullptr; s = s->next)
    v[i++] = s->pos;
  if (flags & IS_DEFAULT_CHOPPED) {
    start_chop = end_chop = variable("circlerad");
    flags |= IS_CHOPPED;
  }
  if (flags & IS_CHOPPED) {
    // An end whose segment has no length stays where it is.
    if (start_chop != 0) {
      // Moves the start along the first segment; a negative chop lengthens the line instead. For
      // (0,0) to (2,0) with 0.25 at both ends, the start becomes (0.25,0).
      distance d = v[0] - startpos;
      double len = hypot(d);
      if (len != 0)
        startpos += d * (start_chop / len);
    }
    if (end_chop != 0) {
      // With one segment the previous point is the start, already chopped; it lies on the same
      // line, so the direction is still right. In the same example the end becomes (1.75,0).
      position p = n > 1 ? v[n - 2] : startpos;
      distance d = v[n - 1] - p;
      double len = hypot(d);
      if (len != 0) {
        v[n - 1] -= d * (end_chop / len);
        // endpos must follow the last vertex, since curpos and the memory for `same' are taken
        // from it.
        endpos = v[n - 1];
      }
    }
  }
  linear_object* obj;
  if (type == SPLINE_OBJECT)
    obj = new spline_object(startpos, endpos, v, n);
  else if (type == ARROW_OBJECT)
    obj = new arrow_object(startpos, endpos, v, n);
  else
    obj = new line_object(startpos, endpos, v, n);
  last.have_line = 1;
  // Measured after chopping, so the example above is remembered as (1.5,0), not (2,0).
  last.line = endpos - startpos;
  *curpos = endpos;
  return obj;
}

// Without `to' the arc is a quarter circle that starts in the current direction, and the direction
// turns with it. Going right from (0,0) with radius 1, it ends at (1,1) heading up, or at (1,-1)
// heading down when clockwise. The arithmetic on dir needs the directions numbered 0 to 3
// counterclockwise. With `to' the direction stays as it was.
linear_object* object_spec::make_arc(position* curpos, direction* dirp)
{
  *dirp = dir;
  int cw = (flags & IS_CLOCKWISE) != 0;
  position startpos = (flags & HAS_FROM) ? from : *curpos;
  if (!(flags & HAS_RADIUS))
    radius = variable("arcrad");
  position endpos;
  if (flags & HAS_TO)
    endpos = to;
  else {
    position m(radius, radius);
    if (cw) {
      if (dir == DOWN_DIRECTION || dir == LEFT_DIRECTION)
        m.x = -m.x;
      if (dir == DOWN_DIRECTION || dir == RIGHT_DIRECTION)
        m.y = -m.y;
      *dirp = direction((dir + 3) % 4);
    } else {
      if (dir == UP_DIRECTION || dir == LEFT_DIRECTION)
        m.x = -m.x;
      if (dir == DOWN_DIRECTION || dir == LEFT_DIRECTION)
        m.y = -m.y;
      *dirp = direction((dir + 1) % 4);
    }
    endpos = startpos + m;
  }
  position c;
  // A given centre is used as it stands, without being checked against the ends or the radius.
  if (flags & HAS_AT)
    c = at;
  else if (startpos == endpos)
    c = startpos;
  else {
    position h = (endpos - startpos) / 2;
    double d = hypot(h);
    if (radius <= 0)
      radius = 0.25;
    // No circle through both ends has a radius below half their distance, and acos needs a ratio
    // of at most 1. Doubling needs a positive start, hence the 0.25 above: with d equal to 1 it
    // goes to 0.5 and then 1.
    while (radius < d)
      radius *= 2;
    // alpha is the angle at the start between the chord and the line to the centre. It is added
    // for a counterclockwise arc, putting the centre to the left of the chord, and subtracted for
    // a clockwise one. From (0,0) to (1,1) with radius 1, both angles are 45 degrees, so the
    // centre is (0,1).
    double alpha = acos(d / radius);
    double theta = atan2(h.y, h.x);
    theta = cw ? theta - alpha : theta + alpha;
    c = startpos + position(cos(theta), sin(theta)) * radius;
  }
  *curpos = endpos;
  return new arc_object(cw, startpos, endpos, c);
}

graphic_object* object_spec::make_linear(position* curpos, direction* dirp)
{
  linear_object* obj = type == ARC_OBJECT ? make_arc(curpos, dirp) : make_line(curpos, dirp);
  // An arrow with no head asked for gets one at its right end; lines, arcs and splines get only
  // those asked for.
  if (type == ARROW_OBJECT && !(flags & (HAS_LEFT_ARROW_HEAD | HAS_RIGHT_ARROW_HEAD)))
    flags |= HAS_RIGHT_ARROW_HEAD;
  if (obj != nullptr && (flags & (HAS_LEFT_ARROW_HEAD | HAS_RIGHT_ARROW_HEAD))) {
    arrow_head_type a;
    // For these objects the height and width attributes size the arrow head, not the path.
    a.height = (flags & HAS_HEIGHT) ? height : variable("arrowht");
    a.width = (flags & HAS_WIDTH) ? width : variable("arrowwid");
    a.solid = variable("arrowhead") != 0;
    obj->add_arrows((flags & HAS_LEFT_ARROW_HEAD) != 0, (flags & HAS_RIGHT_ARROW_HEAD) != 0, a);
  }
  return obj;
}

path::path(corner c) : crn(c) {}

path::path(const position& p) : pos(p), crn(nullptr), is_position(1) {}

path::path(char* label, corner c) : crn(c), label_list(new string_list(label)) {}

// A path owns its label list and its ypath, whose own labels go with it.
path::~path()
{
  while (label_list != nullptr) {
    string_list* s = label_list;
    label_list = s->next;
    delete s;
  }
  delete ypath;
}

void path::append(corner c)
{
  // A path ends in at most one corner, applied after all the labels.
  vemta_assert(crn == nullptr);
  crn = c;
}

void path::append(char* label)
{
  // Appends at the tail, because follow looks labels up from the outermost object inwards.
  string_list** p = &label_list;
  while (*p != nullptr)
    p = &(*p)->next;
  *p = new string_list(label);
}

// Takes ownership of p and deletes any path set before.
void path::set_ypath(path* p)
{
  delete ypath;
  ypath = p;
}

// Resolves the path starting from pl. Returns 0 when a label is not found, here or in ypath, and
// the result must not be used then.
int path::follow(const place& pl, place* result) const
{
  // A fixed position ignores pl, any labels and ypath.
  if (is_position) {
    result->obj = nullptr;
    result->x = pos.x;
    result->y = pos.y;
    return 1;
  }
  const place* p = &pl;
  // Each label is looked up in the object the previous one led to. A place without an object
  // contains no labels, so going on from one is reported as an error.
  for (string_list* lb = label_list; lb != nullptr; lb = lb->next) {
    const place* found = p->obj != nullptr ? p->obj->find_label(lb->str) : nullptr;
    if (found == nullptr) {
      lex_error("object does not contain a place `%1'", lb->str);
      return 0;
    }
    p = found;
  }
  // Without a corner the place keeps its object, so a caller can go on to use that object; a
  // corner yields a bare point.
  if (crn == nullptr || p->obj == nullptr)
    *result = *p;
  else {
    position ps = ((p->obj)->*crn)();
    result->obj = nullptr;
    result->x = ps.x;
    result->y = ps.y;
  }
  if (ypath != nullptr) {
    place tem;
    // ypath starts again from pl, not from the place just found, and supplies only the y
    // coordinate.
    if (!ypath->follow(pl, &tem))
      return 0;
    // Equal objects, including none on both sides, keep the result's object and take just the
    // other y.
    if (result->obj == tem.obj)
      result->y = tem.y;
    else {
      // Two different objects (or an object and a position) meet in one
      // point: it belongs to neither.
      position x_from(*result);
      // x_from is taken before the object is cleared, so the conversion still sees the whole
      // place.
      result->obj = nullptr;
      result->x = x_from.x;
      result->y = position(tem).y;
    }
  }
  return 1;
}
