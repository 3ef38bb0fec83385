// Colours, line widths, the drawing commands and the paper size.

#include <math.h>

#include "geometry.h"
#include "ps.h"

namespace {

typedef long long ll;

}  // namespace

// The operands go out before the operator, whose first letter is F for a fill, else C, and whose
// second follows the colour model: RGB with fill set ends in Fr.
void ps_printer::set_color(color *col, int fill)
{
  sbuf_color = *col;
  run_state = 0;
  unsigned components[4];
  char op[3] = {fill ? 'F' : 'C', 'g', '\0'};
  switch (col->get_components(components)) {
  case DEFAULT:
    out.put_symbol("0");
    break;
  case GRAY:
    out.put_color(components[0]);
    break;
  case RGB:
    out.put_color(components[0]).put_color(components[1])
       .put_color(components[2]);
    op[1] = 'r';
    break;
  case CMY:
    col->get_cmyk(&components[0], &components[1], &components[2],
                  &components[3]);
    [[fallthrough]];
  case CMYK:
    out.put_color(components[0]).put_color(components[1])
       .put_color(components[2]).put_color(components[3]);
    op[1] = 'k';
    cmyk_flag = 1;
    break;
  }
  out.put_symbol(op);
}

void ps_printer::fill_path(const environment *env)
{
  // When the fill colour is not current, the F operator from set_color() stands in for FL;
  // sbuf_color then holds the fill colour, so the next stroke compares against that.
  if (sbuf_color == *env->fill)
    out.put_symbol("FL");
  else
    set_color(env->fill, 1);
}

void ps_printer::set_line_thickness_and_color(const environment *env)
{
  // A negative thickness asks for a width proportional to the type size. With res 72000, sizescale
  // 1000, linewidth 40 and size 10000, unit is 1 and the width 400.
  if (line_thickness < 0) {
    if (output_draw_point_size != env->size) {
      int unit = device_desc.res / (72 * device_desc.sizescale);
      out.put_fix_number(clip((ll(unit) * linewidth * env->size) / 1000))
         .put_symbol("LW");
      output_draw_point_size = env->size;
      // Each branch resets the other's record to -1, so a switch between proportional and fixed
      // width writes LW again.
      output_line_thickness = -1;
    }
  }
  else if (output_line_thickness != line_thickness) {
    out.put_fix_number(line_thickness).put_symbol("LW");
    output_line_thickness = line_thickness;
    output_draw_point_size = -1;
  }
  if (sbuf_color != *env->col)
    set_color(env->col);
}

void ps_printer::stroke(const environment *env)
{
  set_line_thickness_and_color(env);
  out.put_symbol("ST");
}

// The curve through the midpoints of the control polygon's sides.
void ps_printer::draw_spline(int *p, int np, const environment *env)
{
  out.put_fix_number(env->hpos).put_fix_number(env->vpos).put_symbol("MT")
     .put_fix_number(p[0] / 2).put_fix_number(p[1] / 2).put_symbol("RL");
  // Each pass runs from the middle of one side to the middle of the next, with offsets from the
  // current point. Sides of 60 and 30 give 20, 35 and 45: two thirds of the way to the corner, a
  // third of the way from it to the next midpoint, and that midpoint.
  for (int i = 0; i < np - 2; i += 2)
    out.put_fix_number(clip((ll(p[i]) * 2) / 6))
       .put_fix_number(clip((ll(p[i + 1]) * 2) / 6))
       .put_fix_number(clip(ll(p[i] / 2) + p[i + 2] / 6))
       .put_fix_number(clip(ll(p[i + 1] / 2) + p[i + 3] / 6))
       .put_fix_number(clip(ll(p[i] - p[i] / 2) + p[i + 2] / 2))
       .put_fix_number(clip(ll(p[i + 1] - p[i + 1] / 2) + p[i + 3] / 2))
       .put_symbol("RC");
  // Subtracting the half keeps an odd unit: a side of 5 is split into 2 and 3.
  out.put_fix_number(p[np - 2] - p[np - 2] / 2)
     .put_fix_number(p[np - 1] - p[np - 1] / 2).put_symbol("RL");
  stroke(env);
}

void ps_printer::draw_arc(int *p, const environment *env)
{
  // No stroke() follows DA or DL here, so width and colour have to be set before them.
  set_line_thickness_and_color(env);
  int h = env->hpos;
  int v = env->vpos;
  double c[2];
  // Both angles are taken from the centre: the start lies at -c, the end at the sum of the two
  // offsets less c. Offsets (0, 100) and (100, 0) with c at (0, 100) give radius 100 and an arc
  // from -90 to 0 degrees. If no centre is found, a straight line joins the ends.
  if (adjust_arc_center(p, c)) {
    out.put_fix_number(clip(h + ll(c[0]))).put_fix_number(clip(v + ll(c[1])))
       .put_fix_number(clip(ll(sqrt(c[0] * c[0] + c[1] * c[1]))))
       .put_float(degrees(atan2(-c[1], -c[0])))
       .put_float(degrees(atan2(double(p[1]) + p[3] - c[1],
                                double(p[0]) + p[2] - c[0])))
       .put_symbol("DA");
  }
  else
    out.put_fix_number(clip(ll(p[0]) + p[2] + h))
       .put_fix_number(clip(ll(p[1]) + p[3] + v))
       .put_fix_number(h).put_fix_number(v).put_symbol("DL");
}

void ps_printer::draw(int code, int *p, int np, const environment *env)
{
  if (invis_count > 0)
    return;
  // Buffered text must go out first, or it would follow the drawing in the output.
  flush_sbuf();
  int h = env->hpos;
  int v = env->vpos;
  switch (code) {
  case 'c':
  case 'C':
    if (np != 1 && !(code == 'C' && np == 2)) {
      error("1 argument required for circle");
      break;
    }
    // The current point is the left edge and p[0] the diameter: h 100 and p[0] 50 give centre 125
    // and radius 25.
    out.put_fix_number(clip(ll(h) + p[0] / 2)).put_fix_number(v)
       .put_fix_number(p[0] / 2).put_symbol("DC");
    if (code == 'c')
      stroke(env);
    else
      fill_path(env);
    break;
  case 'e':
  case 'E':
    if (np != 2) {
      error("2 arguments required for ellipse");
      break;
    }
    out.put_fix_number(p[0]).put_fix_number(p[1])
       .put_fix_number(clip(ll(h) + p[0] / 2)).put_fix_number(v)
       .put_symbol("DE");
    if (code == 'e')
      stroke(env);
    else
      fill_path(env);
    break;
  case 'l':
    if (np != 2) {
      error("2 arguments required for line");
      break;
    }
    set_line_thickness_and_color(env);
    out.put_fix_number(clip(ll(p[0]) + h)).put_fix_number(clip(ll(p[1]) + v))
       .put_fix_number(h).put_fix_number(v).put_symbol("DL");
    break;
  case 'p':
  case 'P':
    if (np & 1) {
      error("even number of arguments required for polygon");
      break;
    }
    if (np == 0) {
      error("no arguments for polygon");
      break;
    }
    out.put_fix_number(h).put_fix_number(v).put_symbol("MT");
    for (int i = 0; i < np; i += 2)
      out.put_fix_number(p[i]).put_fix_number(p[i + 1]).put_symbol("RL");
    out.put_symbol("CL");
    if (code == 'p')
      stroke(env);
    else
      fill_path(env);
    break;
  case '~':
    if (np & 1) {
      error("even number of arguments required for spline");
      break;
    }
    if (np == 0) {
      error("no arguments for spline");
      break;
    }
    draw_spline(p, np, env);
    break;
  case 'a':
    if (np != 4) {
      error("4 arguments required for arc");
      break;
    }
    draw_arc(p, env);
    break;
  case 't':
    // Nothing is written here; the next command that sets the line width picks the value up.
    if (np == 0)
      line_thickness = -1;
    else if (np <= 2)
      line_thickness = p[0];
    else
      error("0 or 1 argument required for thickness");
    break;
  default:
    error("unrecognised drawing command `%1'", char(code));
    break;
  }
  // The recorded output position is dropped, even after a rejected command, so later output cannot
  // rely on it.
  output_hpos = output_vpos = -1;
}

int ps_printer::media_width()
{
  // The result is in points, rounded: a user width of 8.5 gives 612.5, cut to 612. Zero means that
  // no user width was given.
  if (user_paper_width != 0)
    return int(user_paper_width * 72 + .5);
  return int(device_desc.paperwidth * 72.0 / device_desc.res + .5);
}

int ps_printer::media_height()
{
  if (user_paper_length != 0)
    return int(user_paper_length * 72 + .5);
  return int(paper_length * 72.0 / device_desc.res + .5);
}

void ps_printer::media_set()
{
  if (broken_flags & (USE_PS_ADOBE_2_0 | NO_PAPERSIZE))
    return;
  out.begin_comment("BeginFeature:").comment_arg("*PageSize")
     .comment_arg("Default").end_comment();
  int w = media_width();
  int h = media_height();
  // A size that is not positive leaves the feature comments in place with no setpagedevice between
  // them.
  if (w > 0 && h > 0)
    fprintf(out.get_file(),
            "<< /PageSize [ %d %d ] /ImagingBBox null >> setpagedevice\n",
            w, h);
  out.simple_comment("EndFeature");
}
