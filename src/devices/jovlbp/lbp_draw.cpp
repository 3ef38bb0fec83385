// Drawing: text-mode rules, and every other shape in the page's
// vector-mode section.

#include <math.h>
#include <string.h>

#include <vector>

#include "lbp.h"

namespace {

// Whether a section has had the origin written: only the run's first.
bool origin_written = false;

}  // namespace

// Opens a section in a new temporary file. The current line width is written into it at once,
// because set_line_thickness writes the width only while a section is open.
void lbp_printer::vdmstart()
{
  vdminit(vdm_new_file());
  if (!origin_written) {
    vdmorigin(-63, 0);
    origin_written = true;
  }
  vdmlinewidth(line_thickness);
}

// Ends the section and appends it to the job.
void lbp_printer::vdmflush()
{
  // The section must be ended before the file is rewound, or its closing part would be missing
  // from the copy. Setting vdmoutput to null afterwards makes the next shape open a new section.
  vdmend();
  fflush(lbpoutput);
  rewind(vdmoutput);
  char buf[1024];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, vdmoutput)) > 0)
    fwrite(buf, 1, n, lbpoutput);
  fclose(vdmoutput);
  vdmoutput = nullptr;
}

void lbp_printer::setfillmode(int mode)
{
  // fill_mode holds the mode last written, and a repeated request writes nothing.
  if (mode == fill_mode)
    return;
  vdmsetfillmode(mode, 1, mode == 1 ? 1 : 0);
  fill_mode = mode;
}

void lbp_printer::set_line_thickness(int size, const environment *env)
{
  if (size == 0)
    line_thickness = 1;
  else if (size < 0)
    line_thickness = clip_coordinate(static_cast<long long>(env->size)
                                     * linewidth_factor * device_desc.res
                                     / 72000);
  else
    line_thickness = size;
  if (line_thickness < 1)
    line_thickness = 1;
  if (vdmoutput != nullptr)
    vdmlinewidth(line_thickness);
  // The request is kept as well as its result, so that draw can work out a negative one again when
  // the type size changes.
  req_linethickness = size;
}

void lbp_printer::polygon(int hpos, int vpos, int np, const int *p)
{
  std::vector<int> points;
  points.reserve(np + 2);
  // The first pair is the absolute start and the others are steps from point to point. The count
  // passed on is of numbers, not points: a triangle with np = 4 passes 6.
  points.push_back(hpos);
  points.push_back(vpos);
  for (int i = 0; i + 1 < np; i += 2) {
    points.push_back(p[i]);
    points.push_back(p[i + 1]);
  }
  vdmpolygon(static_cast<int>(points.size()), points.data());
}

void lbp_printer::draw(int code, int *p, int np, const environment *env)
{
  clip_coordinates(p, np);
  int h = clip_coordinate(env->hpos);
  int v = clip_coordinate(env->vpos);
  if (req_linethickness < 0 && env->size != cur_size)
    set_line_thickness(req_linethickness, env);
  // `R' and `t' are left out, as neither needs a section. A rectangle joins one that is already
  // open and is otherwise written as a text-mode rule.
  if (strchr("lpPcCeEa~", code) != nullptr && vdmoutput == nullptr)
    vdmstart();
  switch (code) {
  case 't':
    if (np == 0)
      line_thickness = 1;
    else if (np <= 2)
      set_line_thickness(p[0], env);
    else
      error("0 or 1 argument required for thickness");
    break;
  case 'l':
    if (np != 2)
      error("2 arguments required for line");
    else
      vdmline(h, v, p[0], p[1]);
    break;
  case 'R':
    if (np != 2)
      error("2 arguments required for Rule");
    else if (vdmoutput != nullptr) {
      setfillmode(fill_pattern);
      vdmrectangle(h, v, p[0], p[1]);
    }
    else {
      lbpruleabs(h - 64, v - 64, p[0], p[1]);
      cur_hpos = h + p[0];
      cur_vpos = v + p[1];
    }
    break;
  case 'p':
  case 'P':
    setfillmode(code == 'p' ? 0 : fill_pattern);
    polygon(h, v, np, p);
    break;
  case 'c':
  case 'C':
    setfillmode(code == 'c' ? 0 : fill_pattern);
    // The current point is the left end of the circle, so the centre is one radius to the right.
    vdmcircle(h + p[0] / 2, v, p[0] / 2);
    break;
  case 'e':
  case 'E':
    setfillmode(code == 'e' ? 0 : fill_pattern);
    vdmellipse(h + p[0] / 2, v, p[0] / 2, p[1] / 2, 0);
    break;
  case 'a': {
    setfillmode(0);
    // The squares are formed as doubles because they could overflow an int.
    int r = clip_coordinate(sqrt(double(p[0]) * p[0] + double(p[1]) * p[1]));
    // The centre is p[0], p[1] away from the current point, so the negated pair leads from the
    // centre back to the start of the arc. The end vector is passed before it.
    vdmvarc(h + p[0], v + p[1], r, p[2], p[3], -p[0], -p[1], 1, 2);
    break;
  }
  case '~':
    setfillmode(0);
    // A spline needs at least one step.
    if (np >= 2)
      vdmspline(np / 2, h, v, p);
    break;
  default:
    error("unrecognised drawing command `%1'", char(code));
    break;
  }
}
