// The Canon LBP printer: the job, fonts, symbol sets and glyphs in text
// mode, and each page's drawings in a vector-mode section.

#include <math.h>
#include <string.h>
#include <strings.h>

#include <string>

#include "lbp.h"

namespace {

// Drives the printer's text mode by writing escape sequences and glyph bytes to lbpoutput. The
// constructor sets lbpoutput before its first write, then resets the printer, downloads the symbol
// set and selects the paper. After that, set_char compares the font, symbol set, size and position
// of a glyph with the cached cur_ values and sends just the differences ahead of the glyph's byte.
// The caches must match what the printer was last told, or a needed change is left out.
struct lbp_paper {
  const char *name;
  int code;
};

const lbp_paper lbp_papersizes[] = {
  {"A4", 14}, {"letter", 30}, {"legal", 32}, {"executive", 40},
};

const int CUSTOM_PAPER = 82;

}  // namespace

int lbp_paper_code(const char *name)
{
  for (const lbp_paper &p : lbp_papersizes)
    if (strcasecmp(name, p.name) == 0)
      return p.code;
  return CUSTOM_PAPER;
}

lbp_printer::lbp_printer(int user_code, double width, double length)
{
  lbpoutput = stdout;
  lbpputs("\33c\33;\33[2&z\33[7 I\33[?32h\33[?33h\33[11h");
  wp54charset();
  lbpputs("\33[7 I\33[?32h\33[?33h\33[11h");
  // A negative value would set the high bits of the paper code it is combined with below.
  if (orientation < 0)
    orientation = 0;
  if (device_desc.papersize != nullptr) {
    papersize = lbp_paper_code(device_desc.papersize);
    paperlength = device_desc.paperlength;
    paperwidth = device_desc.paperwidth;
  }
  if (user_code >= 0) {
    papersize = user_code;
    paperlength = int(length * device_desc.res + 0.5);
    paperwidth = int(width * device_desc.res + 0.5);
  }
  // The table's codes and CUSTOM_PAPER are even, which leaves the low bit for the orientation: A4
  // goes out as 14, or as 15 with orientation 1. Codes above 79 also carry the page's length and
  // width.
  if (papersize > 79)
    lbpprintf("\33[%d;%d;%dp", orientation | papersize, paperlength,
              paperwidth);
  else
    lbpprintf("\33[%dp", orientation | papersize);
  lbpprintf("\33[%dv\n", ncopies);
  lbpputs("\33[0u\33[1u\33P1y Jovlbp\33\\");
  lbpmoveabs(0, 0);
  lbpputs("\33[0t\33[2t\33('$2\33)' 1");
  cur_symbol_set = 0;
}

lbp_printer::~lbp_printer()
{
  lbpputs("\33P1y\33\\\33c\33<");
}

font *lbp_printer::make_font(const char *nm)
{
  return lbp_font::load_lbp_font(nm);
}

void lbp_printer::end_page(int)
{
  if (vdmoutput != nullptr)
    vdmflush();
  putc('\f', lbpoutput);
  cur_hpos = -1;
}

void lbp_printer::end_of_line()
{
  cur_hpos = -1;
}

// The name of a bitmap font at a size: orientation, family, pitch and
// the weight or slant letter.
const char *lbp_printer::font_name(const lbp_font *f, int size)
{
  const char *name = f->lbpname;
  size_t len = strlen(name);
  std::string family = len >= 2 ? std::string(name + 1, len - 2) : "";
  int pitch = 17;
  if (strcasecmp(family.c_str(), "courier") == 0 && size >= 12)
    pitch = 10;
  else if (strcasecmp(family.c_str(), "elite") == 0 && size >= 10)
    pitch = 12;
  char last = len > 0 ? name[len - 1] : '\0';
  char letter = orientation == 1 ? 'R' : 'N';
  if (last == 'B' || last == 'I')
    snprintf(name_buf, sizeof name_buf, "%c%s%d%c", letter, family.c_str(),
             pitch, last);
  else
    snprintf(name_buf, sizeof name_buf, "%c%s%d", letter, family.c_str(),
             pitch);
  return name_buf;
}

// A type size in the printer's units.
int lbp_printer::scaled_size(int size)
{
  return clip_coordinate(static_cast<long long>(size) * device_desc.res / 72);
}

void lbp_printer::select_font(lbp_font *f, int size)
{
  if (f->is_scalable)
    lbpprintf("\33Pz%s.IBML\33\\\33[%d C", f->lbpname,
              scaled_size(size));
  else
    lbpprintf("\33Pz%s.IBML\33\\\n", font_name(f, size));
}

void lbp_printer::select_symbol_set(unsigned short set, int size)
{
  // Set 3 put the printer on the Symbol font, so the text font and its size must come back before
  // another set is chosen.
  if (cur_symbol_set == 3)
    lbpprintf("\33Pz%s.IBML\33\\\33[%d C", cur_font->lbpname,
              scaled_size(size));
  switch (set) {
  case 0:
    lbpputs("\33('$2\33)' 1");
    break;
  case 1:
    lbpputs("\33(d\33)' 1");
    break;
  case 2:
    lbpputs("\33('$2\33)'!0");
    break;
  case 3:
    lbpprintf("\33PzSymbol.SYML\33\\\33[%d C", scaled_size(size));
    lbpputs("\33(\"!!0\33)\"!!1");
    break;
  case 4:
    lbpputs("\33)\"! 1\33(\"!$2");
    break;
  default:
    break;
  }
  cur_symbol_set = set;
}

void lbp_printer::set_char(glyph *g, font *f, const environment *env, int w,
                           const char *)
{
  int code = f->get_code(g);
  unsigned char byte = static_cast<unsigned char>(code & 255);
  unsigned short set = static_cast<unsigned short>(code >> 8);
  int size = env->size;
  lbp_font *lf = static_cast<lbp_font *>(f);
  if (lf != cur_font) {
    select_font(lf, size);
    lbpputs("\33)' 1");
    cur_font = lf;
    cur_symbol_set = 0;
    // This test has to come before cur_size is updated, or the size change would go unnoticed.
    if (req_linethickness < 0 && size != cur_size)
      set_line_thickness(req_linethickness, env);
    cur_size = size;
  }
  if (set != cur_symbol_set)
    select_symbol_set(set, size);
  if (size != cur_size) {
    if (cur_font->is_scalable)
      lbpprintf("\33[%d C", scaled_size(size));
    else
      lbpprintf("\33Pz%s.IBML\33\\\n", font_name(cur_font, size));
    cur_size = size;
    if (req_linethickness < 0)
      set_line_thickness(req_linethickness, env);
  }
  int h = clip_coordinate(env->hpos);
  int v = clip_coordinate(env->vpos);
  if (h != cur_hpos || v != cur_vpos) {
    // The cached position stays unshifted, to be compared with env; the 64 is taken off just in
    // what is sent.
    lbpmoveabs(h - 64, v - 64);
    cur_hpos = h;
    cur_vpos = v;
  }
  // The mask catches both control ranges, 0 to 31 and 128 to 159.
  if ((byte & 127) < 32)
    lbpputs("\33[1.v");
  putc(byte, lbpoutput);
  // Following the advance by w lets an adjoining glyph go out without a cursor move.
  cur_hpos = clip_coordinate(static_cast<long long>(cur_hpos) + w);
}
