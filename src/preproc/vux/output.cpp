// The parts of the back-end interface that every back-end shares: the
// requested picture size, the scale, and arrowheads.

#include <math.h>

#include "error.h"
#include "geometry.h"
#include "lib.h"
#include "vux.h"

output* out = nullptr;

position::position(const place& pl)
{
  if (pl.obj != nullptr)
    *this = pl.obj->origin();
  else {
    x = pl.x;
    y = pl.y;
  }
}

double hypot(const position& a)
{
  return vemta_hypot(a.x, a.y);
}

output::~output()
{
  delete[] args;
}

void output::set_location(const char*, int) {}

int output::supports_filled_polygons()
{
  return 0;
}

void output::begin_block(const position&, const position&) {}

void output::end_block() {}

void output::set_desired_width_height(double wid, double ht)
{
  desired_width = wid;
  desired_height = ht;
}

void output::set_args(const char* s)
{
  delete[] args;
  args = s == nullptr || *s == '\0' ? nullptr : strsave(s);
}

// A requested width or height overrides sc, and the larger ratio wins so the picture fits both. An
// extent of 6 by 4 with width 3 and height 1 requested gives ratios 2 and 4; the result 4 draws it
// 1.5 by 1 inch.
double output::compute_scale(double sc, const position& ll, const position& ur) const
{
  distance dim = ur - ll;
  if (desired_width != 0 || desired_height != 0) {
    double s = 0;
    if (desired_width != 0) {
      if (dim.x == 0)
        error("width specified for picture with zero width");
      else
        s = dim.x / desired_width;
    }
    if (desired_height != 0) {
      if (dim.y == 0)
        error("height specified for picture with zero height");
      else {
        double t = dim.y / desired_height;
        if (t > s)
          s = t;
      }
    }
    // With no usable ratio the result is 1, because the back-ends divide by it.
    return s == 0 ? 1.0 : s;
  }
  if (sc <= 0)
    sc = 1;
  distance sdim = dim / sc;
  double max_width = 0;
  lookup_variable("maxpswid", &max_width);
  double max_height = 0;
  lookup_variable("maxpsht", &max_height);
  if ((max_width > 0 && sdim.x > max_width) || (max_height > 0 && sdim.y > max_height)) {
    // The ratios use the unscaled extent since they replace sc instead of multiplying it. An
    // extent of 17 by 11 against limits of 8.5 and 11 gives 2 and 1, so 2 is returned. A limit of
    // zero or less counts as no limit.
    double xscale = max_width > 0 ? dim.x / max_width : 0;
    double yscale = max_height > 0 ? dim.y / max_height : 0;
    return xscale > yscale ? xscale : yscale;
  }
  return sc;
}

void draw_arrow(const position& pos, const distance& dir, const arrow_head_type& aht,
                const line_type& lt, const char* outline_color_for_fill)
{
  double hyp = hypot(dir);
  if (hyp == 0) {
    error("cannot draw arrow on object with zero length");
    return;
  }
  // base leads from the tip back to the middle of the head's rear edge, and n is half that edge,
  // at right angles to dir. For dir (2, 0), height 0.1 and width 0.05 they are (-0.1, 0) and (0,
  // -0.025).
  position base = -dir * (aht.height / hyp);
  position n = position(dir.y, -dir.x) * (aht.width / (hyp * 2));
  line_type slt = lt;
  // The head is drawn solid even when its line is dotted or dashed.
  slt.type = line_type::solid;
  if (aht.solid && out->supports_filled_polygons()) {
    position v[3] = { pos, pos + base + n, pos + base - n };
    out->set_color(outline_color_for_fill, outline_color_for_fill);
    slt.thickness = 0.1;
    out->polygon(v, 3, slt, 1);
  } else {
    position v = pos;
    out->line(pos + base - n, &v, 1, slt);
    out->line(pos + base + n, &v, 1, slt);
  }
}
