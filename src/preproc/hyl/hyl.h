// Shared declarations of the gremlin picture preprocessor: the picture
// elements, the picture settings and the drawing state.
#ifndef HYL_H
#define HYL_H

#include <stdio.h>

// Element types of a gremlin file.
enum {
  BOTLEFT = 0,
  BOTRIGHT = 1,
  CENTCENT = 2,
  VECTOR = 3,
  ARC = 4,
  CURVE = 5,
  POLYGON = 6,
  BSPLINE = 7,
  BEZIER = 8,
  TOPLEFT = 10,
  TOPCENT = 11,
  TOPRIGHT = 12,
  CENTLEFT = 13,
  CENTRIGHT = 14,
  BOTCENT = 15,
};

inline bool is_text_type(int type)
{
  return (type >= BOTLEFT && type <= CENTCENT) ||
         (type >= TOPLEFT && type <= BOTCENT);
}

struct point {
  double x, y;  // file units, y already turned over
  point* nextpt;
};

struct elmt {
  int type;
  int brushf;  // brush 1 to 6 (0: none), or the text font 1 to 4
  int size;    // text size 1 to 4, arc angle, or polygon stipple code
  char* textpt;
  point* ptlist;
  elmt* nextelt;
};

point* PTInit();
point* PTMakePoint(double x, double y, point** list);
elmt* DBInit();
elmt* DBCreateElt(int type, point* points, int brush, int size, char* text,
                  elmt** list);
// The elements of the gremlin file fp (named `filename' in messages), last
// element first; null when there are none.
elmt* DBRead(FILE* fp, const char* filename);
int DBGetType(const char* text);
// Frees a picture's elements.
void DBFree(elmt* list);

const int NBRUSHES = 6;
const int NFONTS = 4;
const int NSIZES = 4;
const int NSTIPPLES = 17;

// Program options and state.
extern bool compatibility_flag;  // -C
extern bool sflag;               // -s: fill and outline polygons at once
extern int res;                  // device units per inch
extern int dotshifter;           // line patterns scale with the resolution
extern int linenum;              // input lines read, across files
extern bool SUNFILE;             // the gremlin file is of the second variant

// Picture settings of the current block.
extern double thick[NBRUSHES];
extern const char* tfont[NFONTS];
extern int tsize[NSIZES];
extern int stipple_index[NSTIPPLES];
extern double adj[NSIZES];  // vertical adjustment of text sizes 1 to 4

// Drawing state.
enum { OUTLINE = 0, FILL = 1, BOTH = 2 };
extern double kazelscale;  // device units per file unit
extern int xleft, xright, ytop, ybottom;
extern int lastx, lasty, lastyline;
extern int polyfill;
extern double linethickness;
extern int linmod;

// Widens the picture's bounding box to hold (x, y).
void savebounds(double x, double y);

// The block begun by `start_line' (read at input line `baseline'): its
// commands and the picture's output.
void conv(FILE* fp, int baseline, const char* start_line);
// Reads the next input line (at most 99 bytes) into `line'; false at the end.
bool doinput(FILE* fp, char* line);
const int MAXINLINE = 100;

// Drawing.
void HGPrintElt(elmt* element, int baseline);
void HGSetFont(int font, int size);
void HGSetBrush(int brush);
void HGPutText(int type, point pnt, const char* text);
void HGtline(int x, int y);
void doarc(point centre, point start, int angle);
void drawwig(point* points, int type);
void tmove(const point* p);
void tmove2(int x, int y);
void cr();
void line(int x, int y);
void deltax(double x);
void deltay(double y);
// Writes a continuation (backslash, newline) after every third call.
struct continuation {
  int count = 0;
  void step()
  {
    if (++count % 3 == 0)
      fputs("\\\n", stdout);
  }
};

// A double as an int, truncated, held within a range whose differences
// still fit an int (coordinates of absurd size draw nonsense, not havoc).
inline int to_int(double v)
{
  const double limit = 10000000.0;
  if (!(v > -limit))
    return v != v ? 0 : -int(limit);
  return v < limit ? int(v) : int(limit);
}

// The device coordinate of a file coordinate.
inline int dev(double c)
{
  return to_int(c * kazelscale);
}

#endif
