// Reading gremlin files: the header, then elements of a type line, points,
// brush and size, and a text, until a negative type.

#include <ctype.h>
#include <stdlib.h>
#include <string.h>

#include "error.h"
#include "hyl.h"

// Reads a picture file into a list of elements that the caller frees with DBFree. DBRead checks
// the header, which sets SUNFILE and so the rule for ending a point list, then reads each element
// strictly in file order, since every step continues where the last one left the stream. Points
// are flipped vertically and passed to savebounds on the way. Each new element goes to the front,
// so the list runs in reverse file order.
bool SUNFILE = false;

namespace {

// The text of length n after the length (fewer bytes at the end of file).
char* read_text(FILE* fp)
{
  int n = 0;
  // A missing or negative length gives an empty text, not an error.
  if (fscanf(fp, "%d", &n) != 1 || n < 0)
    n = 0;
  // Drops the one character after the length, so blanks that begin the text itself are kept.
  getc(fp);
  size_t cap = 16, len = 0;
  // Allocated with malloc because it grows by realloc and DBFree releases it with free.
  char* text = static_cast<char*>(malloc(cap));
  int c;
  while (len < size_t(n) && (c = getc(fp)) != EOF) {
    // Keeps one byte for the NUL: at length 15 the 16 bytes grow to 32 before the next character.
    if (len + 1 >= cap)
      text = static_cast<char*>(realloc(text, cap *= 2));
    text[len++] = char(c);
  }
  text[len] = '\0';
  return text;
}

bool is_terminator(const char* line, double x, double y, int fields)
{
  if (line[0] == '*')
    return true;
  // In a Sun file "-1 -1" is an ordinary point, and only a line starting with '*' ends the list.
  return !SUNFILE && fields == 2 && x == -1.0 && y == -1.0;
}

// Reads the points of one element after its first; false at the end of the
// file.  Text elements keep only their first point.
bool read_points(FILE* fp, bool text, point** list)
{
  char buf[128];
  for (;;) {
    if (fgets(buf, sizeof buf, fp) == nullptr)
      return false;
    double x = 0, y = 0;
    int fields = sscanf(buf, "%lf%lf", &x, &y);
    if (is_terminator(buf, x, y, fields))
      return true;
    if (fields != 2)
      continue;
    // Flips y to grow downwards, so 500 becomes 11; this must follow the terminator test, which
    // needs the value as read.
    y = 511.0 - y;
    if (!text) {
      PTMakePoint(x, y, list);
      savebounds(x, y);
    } else if (compatibility_flag)
      savebounds(x, y);
  }
}

void PTFree(point* p)
{
  while (p != nullptr) {
    point* next = p->nextpt;
    delete p;
    p = next;
  }
}

}  // namespace

point* PTInit()
{
  return nullptr;
}

point* PTMakePoint(double x, double y, point** list)
{
  point* p = new point{x, y, nullptr};
  // Following the links themselves, not the points, lets an empty list work without a special
  // case; appending keeps the drawing order.
  point** tail = list;
  while (*tail != nullptr)
    tail = &(*tail)->nextpt;
  *tail = p;
  return p;
}

elmt* DBInit()
{
  return nullptr;
}

elmt* DBCreateElt(int type, point* points, int brush, int size, char* text,
                  elmt** list)
{
  // The element takes over points and text, which DBFree later releases.
  elmt* e = new elmt{type, brush, size, text, points, *list};
  *list = e;
  return e;
}

void DBFree(elmt* list)
{
  while (list != nullptr) {
    elmt* next = list->nextelt;
    PTFree(list->ptlist);
    free(list->textpt);
    delete list;
    list = next;
  }
}

int DBGetType(const char* text)
{
  // Numeric types are returned as they are, including the negative one that ends the file.
  if (isdigit((unsigned char)text[0]) || text[0] == '-')
    return atoi(text);
  size_t len = strlen(text);
  // Gives NUL beyond the end, so a name that is too short matches no letter.
  auto letter = [&](size_t i) { return i < len ? text[i] : '\0'; };
  switch (text[0]) {
  case 'B':
    switch (letter(3)) {
    case 'L':
      return BOTLEFT;
    case 'R':
      return BOTRIGHT;
    case 'C':
      return BOTCENT;
    }
    break;
  case 'T':
    switch (letter(3)) {
    case 'L':
      return TOPLEFT;
    case 'C':
      return TOPCENT;
    case 'R':
      return TOPRIGHT;
    }
    break;
  case 'C':
    if (letter(1) == 'U') {
      // The eighth letter tells the curve kinds apart; a shorter name is a plain CURVE.
      if (letter(7) == 'S')
        return BSPLINE;
      if (letter(7) == 'E') {
        fputs("Warning: Bezier Curves will be printed as B-Splines\n",
              stderr);
        return BSPLINE;
      }
      return CURVE;
    }
    switch (letter(4)) {
    case 'L':
      return CENTLEFT;
    case 'C':
      return CENTCENT;
    case 'R':
      return CENTRIGHT;
    }
    break;
  case 'V':
    return VECTOR;
  case 'A':
    return ARC;
  case 'P':
    return POLYGON;
  }
  fatal("unknown element type");
}

elmt* DBRead(FILE* fp, const char* filename)
{
  char word[128];
  if (fscanf(fp, "%127s%*[^\n]\n", word) != 1) {
    error("`%1' is not a gremlin file", filename);
    return nullptr;
  }
  if (strcmp(word, "sungremlinfile") == 0)
    SUNFILE = true;
  else if (strcmp(word, "gremlinfile") == 0)
    SUNFILE = false;
  else {
    error("`%1' is not a gremlin file", filename);
    return nullptr;
  }
  int orientation;
  double cx, cy;
  if (fscanf(fp, "%d%lf%lf\n", &orientation, &cx, &cy) != 3) {
    error("`%1', error in file format", filename);
    return nullptr;
  }
  elmt* list = DBInit();
  for (;;) {
    char type_line[128];
    if (fscanf(fp, "\n%127[^\n]%*[^\n]\n", type_line) != 1)
      break;
    int type = DBGetType(type_line);
    if (type < 0)
      return list;
    bool text = is_text_type(type);
    double x, y;
    if (fscanf(fp, "%lf%lf\n", &x, &y) != 2)
      break;
    y = 511.0 - y;
    point* points = PTInit();
    PTMakePoint(x, y, &points);
    savebounds(x, y);
    int brush, size;
    if (!read_points(fp, text, &points) ||
        fscanf(fp, "%d%d\n", &brush, &size) != 2) {
      // The points belong to no element yet, so DBFree would not reach them.
      PTFree(points);
      break;
    }
    DBCreateElt(type, points, brush, size, read_text(fp), &list);
  }
  // Also reached when the file ends without a negative type; the finished elements are still
  // returned.
  error("`%1', error in file format", filename);
  return list;
}
