// Picture blocks: the block commands, the picture settings with their
// defaults, the scaling and the frame written around a picture.

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "error.h"
#include "hyl.h"
#include "macropath.h"

// Handles one picture block at a time: conv resets the settings, interprets command lines up to
// the end line, then reads the named picture and writes the drawing. The settings exist twice, as
// defaults for the run and as values of the block; initpic copies the defaults in, and savestate
// copies the values back when the block asks for it. Reading the elements widens the bounds
// through savebounds, so draw_picture can work out scale and frame only after DBRead has returned.
double thick[NBRUSHES];
const char* tfont[NFONTS];
int tsize[NSIZES];
int stipple_index[NSTIPPLES];
double adj[NSIZES] = {0.0, 0.0, 0.0, 0.0};

namespace {

const int MAXNAME = 81;  // a command word or argument, with its NUL
const double BIG = 999999999999.0;

// The defaults, for the whole run.
double defthick[NBRUSHES] = {0.15, 0.15, 0.75, 0.15, 0.15, 0.45};
char deffont[NFONTS][MAXNAME] = {"R", "I", "B", "S"};
int defsize[NSIZES] = {10, 16, 24, 36};
bool defpoint = false;
double scale = 1.0;
int cf_stipple_index[NSTIPPLES] = {0, 18, 32, 56, 100, 178, 316, 562, 1000,
                                   0, 0,  0,  0,  0,   0,   0,   0};
int other_stipple_index[NSTIPPLES] = {0,   62,  125, 187, 250, 312,
                                      375, 437, 500, 562, 625, 687,
                                      750, 812, 875, 937, 1000};
// Points at the table in use, so savestate writes into that table itself.
int* defstipple_index = cf_stipple_index;
char defstipple[MAXNAME] = "cf";

// The settings of the current block.
char font_names[NFONTS][MAXNAME];
char stipple[MAXNAME];
char gremlinfile[100];
double width, height, xscale;
bool pointscale, setdefault;
double leftpoint, toppoint, rightpoint, bottompoint;

void initpic()
{
  for (int i = 0; i < NBRUSHES; i++)
    thick[i] = defthick[i];
  for (int i = 0; i < NFONTS; i++) {
    strcpy(font_names[i], deffont[i]);
    // tfont points into font_names, so a name that set_font copies there later is seen without
    // another assignment.
    tfont[i] = font_names[i];
  }
  for (int i = 0; i < NSIZES; i++)
    tsize[i] = defsize[i];
  for (int i = 0; i < NSTIPPLES; i++)
    stipple_index[i] = defstipple_index[i];
  strcpy(stipple, defstipple);
  gremlinfile[0] = '\0';
  width = height = 0.0;
  // The block starts from the default scale and set_scale multiplies it: factors 2 and 3 in one
  // block give 6 times the default.
  xscale = scale;
  pointscale = defpoint;
  setdefault = false;
  // Inverted bounds stand for an empty picture; the first call of savebounds replaces all four.
  leftpoint = toppoint = BIG;
  rightpoint = bottompoint = -BIG;
  // Matches no default thickness, so the first brush used writes its thickness out.
  linethickness = -1.0;
  linmod = -1;
}

// Makes the block's settings the defaults of the following blocks.
void savestate()
{
  for (int i = 0; i < NBRUSHES; i++)
    defthick[i] = thick[i];
  for (int i = 0; i < NFONTS; i++)
    strcpy(deffont[i], font_names[i]);
  for (int i = 0; i < NSIZES; i++)
    defsize[i] = tsize[i];
  for (int i = 0; i < NSTIPPLES; i++)
    defstipple_index[i] = stipple_index[i];
  strcpy(defstipple, stipple);
  defpoint = pointscale;
  scale = xscale;
}

// True when the argument names a font (or a stipple); else an error.
bool check_name(const char* arg)
{
  // A missing argument is an empty string, whose NUL is below '0', so it is refused here too.
  if (arg[0] < '0') {
    error("no fontname specified in line %1", linenum);
    return false;
  }
  return true;
}

void set_font(int k, const char* arg)
{
  if (check_name(arg))
    strcpy(font_names[k], arg);
}

void set_stipple(const char* arg)
{
  strcpy(stipple, arg);
  defstipple_index =
      strcmp(arg, "cf") == 0 ? cf_stipple_index : other_stipple_index;
  // Reloads the whole table, so single entries set earlier in the block are lost; commands such as
  // "l5 40" must come after this one.
  for (int i = 0; i < NSTIPPLES; i++)
    stipple_index[i] = defstipple_index[i];
}

void set_scale(const char* arg)
{
  double v = atof(arg);
  if (v > 0)
    xscale *= v;
  else
    error("invalid scale value on line %1", linenum);
}

void set_stipple_entry(const char* command, const char* arg)
{
  // The number is part of the command word: "l5 40" sets entry 5 to 40.
  int n = atoi(command + 1);
  if (n < 0 || n >= NSTIPPLES) {
    error("bad stipple number %1 at line %2", n, linenum);
    return;
  }
  int i = atoi(arg);
  if (i < 0 || i > 255) {
    error("bad stipple index value at line %1", linenum);
    return;
  }
  stipple_index[n] = i;
}

void interpret(const char* line)
{
  char str1[MAXNAME] = "", str2[MAXNAME] = "";
  // The width 80 is MAXNAME - 1; both must change together. This limit also keeps the strcpy calls
  // of the setters within their arrays.
  sscanf(line, "%80s%80s", str1, str2);
  if (str1[0] == '\0')
    return;  // a blank line
  // Only the command word is lowered; the argument may be a font or file name, where case matters.
  for (char* p = str1; *p; p++)
    if (*p >= 'A' && *p <= 'Z')
      *p = char(*p - 'A' + 'a');
  double v = atof(str2);
  switch (str1[0]) {
  case '1':
  case '2':
  case '3':
  case '4': {
    int n = atoi(str2);
    if (n > 0 && n < 1000)
      tsize[str1[0] - '1'] = n;
    else
      error("bad font size value at line %1", linenum);
    return;
  }
  case 'r':
    set_font(0, str2);
    return;
  case 'i':
    set_font(1, str2);
    return;
  case 'b':
    set_font(2, str2);
    return;
  // The second letter decides: "sc" scales, "st" picks a stipple, anything else sets the fourth
  // font.
  case 's':
    if (str1[1] == 'c')
      set_scale(str2);
    else if (str1[1] == 't') {
      if (check_name(str2))
        set_stipple(str2);
    } else
      set_font(3, str2);
    return;
  case 'x':
    set_scale(str2);
    return;
  case 'l':
    if (str1[1] >= '0' && str1[1] <= '9')
      set_stipple_entry(str1, str2);
    else if (check_name(str2))
      set_stipple(str2);
    return;
  case 'a':
    if (str1[1] >= '1' && str1[1] <= '4')
      adj[str1[1] - '1'] = v;
    else
      error("bad adjust command at line %1", linenum);
    return;
  // Thicknesses are multiples of the default of brush 1, not of its current value: with 0.15, "t
  // 5" gives 0.75 even after an "n" command.
  case 't':
    thick[2] = v * defthick[0];
    return;
  case 'm':
    thick[5] = v * defthick[0];
    return;
  case 'n':
    thick[0] = thick[1] = thick[3] = thick[4] = v * defthick[0];
    return;
  case 'f':
    snprintf(gremlinfile, sizeof gremlinfile, "%s", str2);
    return;
  case 'w':
    width = fabs(v);
    return;
  case 'h':
    height = fabs(v);
    return;
  case 'd':
    // Only noted here; conv saves after the whole block is read, so settings that follow this
    // command are saved too.
    setdefault = true;
    return;
  case 'p':
    // Anything but exactly "off", even a missing argument, turns point scaling on.
    pointscale = strcmp(str2, "off") != 0;
    return;
  }
  // Reached only when no case matched, since each case returns; the whole run then ends with
  // status 8.
  error("unknown command `%1' on line %2", str1, linenum);
  exit(8);
}

bool is_block_line(const char* line, char second, char third)
{
  // In compatibility mode ".GEx" counts as ".GE"; otherwise a blank, newline or NUL must follow
  // the name.
  return line[0] == '.' && line[1] == second && line[2] == third &&
         (compatibility_flag || line[3] == '\n' || line[3] == ' ' ||
          line[3] == '\0');
}

// The scale, from the wanted width and height or the scale commands.
double picture_scale()
{
  // The lower limit of 0.1 keeps a perfectly flat or narrow picture from causing a division by
  // zero below.
  double ext_y = fmax(bottompoint - toppoint, 0.1);
  double ext_x = fmax(rightpoint - leftpoint, 0.1);
  double sy = height != 0.0 ? height / (ext_y * 0.02) : BIG;
  double sx = width != 0.0 ? width / (ext_x * 0.02) : BIG;
  // A wanted size overrides the scale commands. Height 2 with an extent of 50 gives 2 / (50 *
  // 0.02) = 2; with both sizes given, the smaller scale wins, so that neither is exceeded.
  return width == 0.0 && height == 0.0 ? xscale : fmin(sx, sy);
}

void reset_position()
{
  lastx = xleft;
  lasty = lastyline = ytop;
}

// Draws every element (or only the polygons, in the fill pass).
void draw_pass(elmt* list, int baseline, bool polygons_only)
{
  for (elmt* e = list; e != nullptr; e = e->nextelt) {
    // The mark and return bring the formatter back to the same height after each element, and
    // reset_position makes the tracked position agree; relative motions of the next element depend
    // on both.
    fputs(".mk\n", stdout);
    if (!polygons_only || e->type == POLYGON)
      HGPrintElt(e, baseline);
    fputs(".rt\n", stdout);
    reset_position();
  }
}

// The picture with the frame that keeps the text's font, size and place.
void draw_picture(elmt* list, int baseline, const char* start_line,
                  const char* end_line)
{
  double s = picture_scale();
  // Changes tsize in place. conv has already called savestate, so the scaled sizes do not become
  // defaults.
  if (pointscale)
    for (int i = 0; i < NSIZES; i++)
      tsize[i] = to_int(s * tsize[i] + 0.5);
  kazelscale = s * 0.02 * res;
  ytop = dev(toppoint);
  ybottom = dev(bottompoint);
  xleft = dev(leftpoint);
  xright = dev(rightpoint);
  size_t n = strlen(start_line);
  // g1 and g2 are set before the start line is written, so a macro called by it can use the width
  // and height. g3 and g4 keep the font and size that the closing lines restore.
  printf(".br\n.nr g1 %du\n.nr g2 %du\n%s%s.nr g3 \\n(.f\n.nr g4 \\n(.s\n"
         "\\0\n.sp -1\n",
         xright - xleft, ybottom - ytop, start_line,
         n > 0 && start_line[n - 1] == '\n' ? "" : "\n");
  reset_position();
  // Filling all polygons first lets every outline and text land on top of them; with sflag a
  // single pass does both.
  if (!sflag) {
    polyfill = FILL;
    draw_pass(list, baseline, true);
  }
  polyfill = sflag ? BOTH : OUTLINE;
  draw_pass(list, baseline, false);
  // An end line of .GF leaves the position at the top of the picture, while .GE or a missing end
  // line moves below it by the height in g2.
  bool float_end = end_line != nullptr && end_line[2] == 'F';
  if (!float_end)
    fputs(".sp \\n(g2u\n", stdout);
  printf("\\D't %du'\n", -1);
  if (float_end)
    fputs(".sp -1\n", stdout);
  printf(".br\n.ft \\n(g3\n.ps \\n(g4\n%s", end_line ? end_line : "");
}

}  // namespace

void savebounds(double x, double y)
{
  // y grows downwards here, since the reader has flipped it, so the top is the smallest y.
  leftpoint = fmin(leftpoint, x);
  rightpoint = fmax(rightpoint, x);
  toppoint = fmin(toppoint, y);
  bottompoint = fmax(bottompoint, y);
}

bool doinput(FILE* fp, char* line)
{
  if (fgets(line, MAXINLINE, fp) == nullptr)
    return false;
  // A line longer than the buffer arrives in several reads; only the one holding the newline
  // counts.
  if (strchr(line, '\n') != nullptr)
    linenum++;
  return true;
}

void conv(FILE* fp, int baseline, const char* start_line)
{
  initpic();
  char GScommand[MAXINLINE];
  strcpy(GScommand, start_line);
  char line[MAXINLINE];
  bool ended = false;
  while (doinput(fp, line)) {
    if (is_block_line(line, 'G', 'E') || is_block_line(line, 'G', 'F')) {
      ended = true;
      break;
    }
    interpret(line);
  }
  // Done before the file name is checked, because a block may exist only to set defaults and name
  // no picture.
  if (setdefault)
    savestate();
  if (gremlinfile[0] == '\0') {
    if (!setdefault)
      error("at line %1: no picture filename.\n", baseline);
    return;
  }
  FILE* gfp = macro_path.open_file(gremlinfile);
  if (gfp == nullptr)
    return;
  elmt* list = DBRead(gfp, gremlinfile);
  fclose(gfp);
  // After a format error DBRead may still return the elements read so far, and these are drawn.
  if (list == nullptr)
    return;
  draw_picture(list, baseline, GScommand, ended ? line : nullptr);
  DBFree(list);
}
