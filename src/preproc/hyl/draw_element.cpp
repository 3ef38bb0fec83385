// Drawing one element: vectors, arcs, curves, polygons and texts.

#include "hyl.h"

namespace {

// Writes the troff requests and escapes for one element at a time. HGPrintElt picks the routine by
// type: texts set their font and go to HGPutText, while other shapes select their brush, if they
// have one, and draw from the tracked position. That position, in lastx, lasty and lastyline, must
// stay in step with the formatter, because motions are written as differences. The caller sets
// polyfill to choose between filling and outlining polygons. The helpers need at least one point,
// which HGPrintElt checks first.
void draw_vector(const point* p)
{
  tmove(p);
  continuation cont;
  for (p = p->nextpt; p != nullptr; p = p->nextpt) {
    HGtline(dev(p->x), dev(p->y));
    cont.step();
  }
  cr();
}

const point* last_point(const point* p)
{
  while (p->nextpt != nullptr)
    p = p->nextpt;
  return p;
}

bool same_point(const point* a, const point* b)
{
  return a->x == b->x && a->y == b->y;
}

// The stipple number of a polygon's stipple code.
int stipple_number(int code)
{
  switch (code) {
  case 1:
    return 1;
  case 3:
    return 2;
  case 12:
    return 3;
  case 14:
    return 4;
  case 16:
    return 5;
  case 19:
    return 6;
  case 21:
    return 7;
  case 23:
    return 8;
  }
  // Codes not listed above share entry 16.
  return 16;
}

void fill_polygon(const elmt* e)
{
  const point* first = e->ptlist;
  char letter = polyfill == BOTH && e->brushf != 0 ? 'p' : 'P';
  int n = stipple_number(e->size);
  // Fg runs from 0 for black to 1 for white, so an index of 250 gives 0.750 and 1000 gives 0.000.
  printf("\\D'Fg %.3f'", (1000 - stipple_index[n]) / 1000.0);
  cr();
  tmove(first);
  printf("\\D'%c", letter);
  continuation cont;
  for (const point* p = first->nextpt; p != nullptr; p = p->nextpt) {
    deltax(p->x);
    deltay(p->y);
    cont.step();
  }
  // The closing edge is written only when the list does not already end at its first point, which
  // avoids an edge of zero length.
  if (!same_point(last_point(first), first)) {
    deltax(first->x);
    deltay(first->y);
  }
  putchar('\'');
  cr();
}

void outline_polygon(const elmt* e)
{
  // Brush 0 means no border: such a polygon shows only its filling.
  if (e->brushf == 0)
    return;
  const point* first = e->ptlist;
  tmove(first);
  continuation cont;
  for (const point* p = first->nextpt; p != nullptr; p = p->nextpt) {
    HGtline(dev(p->x), dev(p->y));
    cont.step();
  }
  if (!same_point(last_point(first), first))
    HGtline(dev(first->x), dev(first->y));
  cr();
}

// Writes the text for the string definition: backslash pairs doubled, so
// that they stay backslashes; a line end or a backslash at the very end
// cannot end or continue the request.
void write_string_text(const char* text)
{
  for (const char* p = text; *p != '\0'; p++) {
    if (p[0] == '\\' && p[1] == '\\') {
      fputs("\\\\\\\\", stdout);
      p++;
    } else if (p[0] == '\\' && (p[1] == '\0' || p[1] == '\n' || p[1] == '\r'))
      fputs("\\e", stdout);
    else if (*p == '\n' || *p == '\r')
      putchar(' ');
    else
      putchar(*p);
  }
}

int clamp(int v, int lo, int hi)
{
  return v < lo ? lo : v > hi ? hi : v;
}

}  // namespace

void HGSetFont(int font, int size)
{
  // Font and size come from the picture file, so they are forced into the tables: size 0 uses the
  // first entry.
  printf(".ft %s\n.ps %d\n", tfont[clamp(font, 1, NFONTS) - 1],
         tsize[clamp(size, 1, NSIZES) - 1]);
  // Makes the next HGSetBrush write its thickness again.
  linethickness = -1.0;
}

void HGPutText(int type, point pnt, const char* text)
{
  // g8 keeps the height before the text; the .sp at the end returns to it, which is why lasty can
  // simply be restored.
  fputs(".nr g8 \\n(.d\n", stdout);
  int saved_lasty = lasty;
  // The opening quote keeps leading blanks of the text in the string.
  fputs(".ds g9 \"", stdout);
  write_string_text(text);
  putchar('\n');
  tmove(&pnt);
  switch (type) {
  case CENTCENT:
  case CENTLEFT:
  case CENTRIGHT:
    fputs("\\v'0.85n'", stdout);
    break;
  case TOPLEFT:
  case TOPCENT:
  case TOPRIGHT:
    fputs("\\v'1.7n'", stdout);
    break;
  }
  switch (type) {
  case BOTRIGHT:
  case TOPRIGHT:
  case CENTRIGHT:
    // Moves left by the full width of the text, or below by half of it; left-aligned types need no
    // shift.
    fputs("\\h'-\\w'\\*(g9'u'", stdout);
    break;
  case CENTCENT:
  case TOPCENT:
  case BOTCENT:
    fputs("\\h'-\\w'\\*(g9'u/2u'", stdout);
    break;
  }
  fputs("\\&\\*(g9\n.sp |\\n(g8u\n", stdout);
  lasty = saved_lasty;
  lastx = xleft;
}

void HGPrintElt(elmt* e, int baseline)
{
  if (e == nullptr || e->ptlist == nullptr)
    return;
  if (is_text_type(e->type)) {
    HGSetFont(e->brushf, e->size);
    // A copy, so that the adjustment does not alter the stored point.
    point p = *e->ptlist;
    if (e->size >= 1 && e->size <= NSIZES)
      p.y += adj[e->size - 1];
    HGPutText(e->type, p, e->textpt);
    return;
  }
  if (e->brushf != 0)
    HGSetBrush(e->brushf);
  const point* first = e->ptlist;
  switch (e->type) {
  case VECTOR:
    draw_vector(first);
    break;
  case ARC:
    // The first point is the centre and the second the start, so one point alone draws nothing;
    // size holds the angle.
    if (first->nextpt == nullptr)
      break;
    tmove(first->nextpt);
    doarc(*first, *first->nextpt, e->size);
    cr();
    break;
  case CURVE:
  case BSPLINE:
    drawwig(e->ptlist, e->type);
    cr();
    break;
  case POLYGON:
    if (polyfill == FILL || polyfill == BOTH)
      fill_polygon(e);
    else
      outline_polygon(e);
    break;
  }
}
