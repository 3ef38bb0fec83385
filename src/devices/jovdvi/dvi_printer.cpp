// The DVI printer: pages, output lines, moves, glyphs, colours and
// device controls.

#include <string.h>

#include <algorithm>

#include "dvi.h"

// Writes the pages of the DVI file while keeping track of where a reader of that file will stand.
// Construction checks the device units and writes the preamble, and destruction writes the
// postamble, so all pages fall between the two. Moves are written as differences from cur_h and
// cur_v, which therefore have to follow each command that shifts the reader. The first glyph or
// special of a line pushes the position and end_of_line pops it again.
dvi_printer::dvi_printer() : fp(stdout), max_drift(device_desc.res / 1000)
{
  if (device_desc.res != 57816)
    fatal("resolution must be %1", 57816);
  if (device_desc.unitwidth != 131072)
    fatal("unitwidth must be %1", 131072);
  if (device_desc.hor != 1)
    fatal("hor must be equal to 1");
  if (device_desc.vert != 1)
    fatal("vert must be equal to 1");
  if (device_desc.sizescale != 100)
    fatal("sizescale must be equal to %1", 100);
  preamble();
}

dvi_printer::~dvi_printer()
{
  postamble();
}

font *dvi_printer::make_font(const char *nm)
{
  return dvi_font::load_dvi_font(nm);
}

void dvi_printer::begin_page(int n)
{
  page_count++;
  // Taken before the bop byte is written, as the next page and the postamble point back to that
  // byte. The first page points to -1.
  int offset = byte_count;
  out1(bop);
  out4(n);
  // DVI has ten page counters; the first carries the page number.
  for (int i = 0; i < 9; i++)
    out4(0);
  out4(last_bop);
  last_bop = offset;
  // The DVI origin is one inch right of and below the top left corner.
  cur_h = cur_v = device_desc.res;
  end_h = 0;
  if (page_count != 1)
    return;
  double width = user_paper_width;
  double length = user_paper_length;
  if (width == 0)
    width = double(device_desc.paperwidth) / device_desc.res;
  if (length == 0)
    length = double(device_desc.paperlength) / device_desc.res;
  if (width > 0 && length > 0) {
    char buf[256];
    // Landscape swaps the two numbers, so the length is given as the width.
    if (landscape_flag)
      snprintf(buf, sizeof buf, "papersize=%.3fin,%.3fin", length, width);
    else
      snprintf(buf, sizeof buf, "papersize=%.3fin,%.3fin", width, length);
    do_special(buf);
  }
}

void dvi_printer::end_page(int)
{
  // This has to come before the test of pushed: the colour special may itself push, and that push
  // needs its pop before eop.
  set_color(&default_color);
  if (pushed)
    end_of_line();
  out1(eop);
  // A DVI reader starts each page with no font selected, so the next glyph must select one again.
  cur_font = nullptr;
}

void dvi_printer::possibly_begin_line()
{
  if (pushed)
    return;
  out1(push);
  pushed_h = cur_h;
  pushed_v = cur_v;
  // have_pushed stays set for the rest of the run, and the postamble gives it as the stack depth.
  // One level is enough because a second push is refused while the first is open.
  pushed = have_pushed = 1;
}

void dvi_printer::end_of_line()
{
  if (!pushed)
    return;
  out1(pop);
  pushed = 0;
  cur_h = pushed_h;
  cur_v = pushed_v;
}

// The postamble's maxima bound the positions a DVI reader reaches, which
// count from the origin an inch in: material above or left of it needs
// more than the largest page position.
void dvi_printer::raise_max(int *m, int pos) const
{
  // A position of 0 lies 57816 units before the origin, so it raises the maximum to 57816 although
  // it is itself smaller.
  int from_origin = pos - device_desc.res;
  *m = std::max({*m, pos, from_origin < 0 ? -from_origin : from_origin});
}

void dvi_printer::moveto(int h, int v)
{
  if (h != cur_h) {
    out_signed(right1, h - cur_h);
    cur_h = h;
    raise_max(&max_h, cur_h);
  }
  if (v != cur_v) {
    out_signed(down1, v - cur_v);
    cur_v = v;
    raise_max(&max_v, cur_v);
  }
  // Forgets where the last glyph ended, so that the next one is not taken for its continuation.
  end_h = 0;
}

void dvi_printer::select_output_font(dvi_font *f, int point_size)
{
  cur_font = f;
  cur_point_size = point_size;
  // Slots are filled from the front and are not released, so the first free one proves that the
  // pair is new. It is defined there and then found by the second test. The same font at another
  // size takes a slot of its own.
  for (int i = 0; i < NFONTS; i++) {
    output_font &slot = output_font_table[i];
    if (slot.f == nullptr) {
      slot.f = f;
      slot.point_size = point_size;
      define_font(i);
    }
    if (slot.f == f && slot.point_size == point_size) {
      set_font(i);
      return;
    }
  }
  fatal("too many output fonts required");
}

void dvi_printer::set_char(glyph *g, font *f, const environment *env, int w,
                           const char *)
{
  if (*env->col != cur_color)
    set_color(env->col);
  int code = f->get_code(g);
  int size = env->size < 1 ? 1 : env->size > DVI_SIZE_LIMIT ? DVI_SIZE_LIMIT : env->size;
  if (size != cur_point_size || f != cur_font)
    select_output_font(static_cast<dvi_font *>(f), size);
  int h = clip_coordinate(env->hpos);
  int v = clip_coordinate(env->vpos);
  int d = h - cur_h;
  // A glyph that starts where the last one ended may stay off by up to max_drift, 57 units, which
  // saves a move for each rounding difference. With d = 60 only 3 units are moved and cur_h stays
  // 57 short of h. Any other start is reached exactly.
  if (h != end_h && d != 0) {
    out_signed(right1, d);
    cur_h = h;
  }
  else if (d > max_drift) {
    out_signed(right1, d - max_drift);
    cur_h = h - max_drift;
  }
  else if (d < -max_drift) {
    out_signed(right1, d + max_drift);
    cur_h = h + max_drift;
  }
  if (v != cur_v) {
    out_signed(down1, v - cur_v);
    cur_v = v;
  }
  possibly_begin_line();
  // end_h follows the width given by the caller, while cur_h follows the TeX width, scaled as a
  // DVI reader scales it. The gap between the two is the drift that the next glyph measures.
  end_h = clip_coordinate((long long)h + w);
  cur_h = clip_coordinate(cur_h + (long long)scale(f->get_width(g, device_desc.unitwidth),
                                         cur_point_size * 8));
  raise_max(&max_h, cur_h);
  raise_max(&max_v, cur_v);
  if (code >= 0 && code <= 127)
    out1(code);
  else
    out_unsigned(set1, code);
}

void dvi_printer::set_color(const color *col)
{
  cur_color = *col;
  char buf[256];
  unsigned c[4];
  switch (col->get_components(c)) {
  case CMY: {
    // DVI colour specials have no form for CMY here, so it is converted and shares the CMYK case.
    unsigned k;
    col->get_cmyk(&c[0], &c[1], &c[2], &k);
    c[3] = k;
  }
    [[fallthrough]];
  case CMYK:
    snprintf(buf, sizeof buf, "color cmyk %.3g %.3g %.3g %.3g",
             c[0] / double(color::MAX_COLOR_VAL),
             c[1] / double(color::MAX_COLOR_VAL),
             c[2] / double(color::MAX_COLOR_VAL),
             c[3] / double(color::MAX_COLOR_VAL));
    break;
  case RGB:
    snprintf(buf, sizeof buf, "color rgb %.3g %.3g %.3g",
             c[0] / double(color::MAX_COLOR_VAL),
             c[1] / double(color::MAX_COLOR_VAL),
             c[2] / double(color::MAX_COLOR_VAL));
    break;
  case GRAY:
    snprintf(buf, sizeof buf, "color gray %.3g",
             c[0] / double(color::MAX_COLOR_VAL));
    break;
  default:
    snprintf(buf, sizeof buf, "color gray 0");
    break;
  }
  do_special(buf);
}

void dvi_printer::do_special(const char *s)
{
  int len = static_cast<int>(strlen(s));
  if (len == 0)
    return;
  possibly_begin_line();
  out_unsigned(xxx1, len);
  fwrite(s, 1, len, fp);
  // fwrite goes past out1, so the bytes are counted by hand; otherwise later page pointers would
  // be wrong.
  byte_count += len;
}

void dvi_printer::special(char *arg, const environment *env, char type)
{
  if (type != 'p')
    return;
  moveto(clip_coordinate(env->hpos), clip_coordinate(env->vpos));
  do_special(arg);
}

// Multiplies byte by byte to stay within 32 bits. For x = 2^19, one half, and z = 8000 only b2 = 8
// counts, and 8 * 8000 / 16 = 4000. For -2^19 the bytes give 124000, and taking away alpha =
// 128000 leaves -4000.
int scale(int x, int z)
{
  int alpha = 16 * z;
  int beta = 16;
  // Halving both keeps the quotient. The largest size times eight is 2^26, which takes four
  // halvings and leaves beta at 1.
  while (z >= 8388608) {
    z /= 2;
    beta /= 2;
  }
  int b0 = x & 255;
  int b1 = (x >> 8) & 255;
  int b2 = (x >> 16) & 255;
  int b3 = (x >> 24) & 255;
  int result = (((b0 * z) / 256 + b1 * z) / 256 + b2 * z) / beta;
  if (b3 == 255)
    result -= alpha;
  return result;
}
