// The LaserJet 4 printer: the PCL job, cursor moves, fonts, sizes and
// glyphs.

#include <math.h>
#include <strings.h>

#include "lj4.h"

// Runs the PCL job on standard output: the constructor resets the printer and sets up the page,
// and set_char sends symbol set, font, size and cursor changes before a glyph when they differ
// from the cached values. A cur_hpos of -1 means the position is unknown and forces an absolute
// move. Row 0, letter, serves when no paper is named.
const paper paper_table[] = {
  {"letter", 2, 75, 60},  {"legal", 3, 75, 60}, {"executive", 1, 75, 60},
  {"a4", 26, 71, 59},     {"com10", 81, 75, 60}, {"monarch", 80, 75, 60},
  {"c5", 91, 71, 59},     {"b5", 100, 71, 59},  {"dl", 90, 71, 59},
  {nullptr, 0, 0, 0},
};

int lookup_paper_size(const char *name)
{
  // The row with a null name ends the table.
  for (int i = 0; paper_table[i].name != nullptr; i++)
    if (strcasecmp(name, paper_table[i].name) == 0)
      return i;
  return -1;
}

lj4_printer::lj4_printer(int user_paper_size)
{
  if (7200 % device_desc.res != 0)
    fatal("invalid resolution %1: resolution must be a factor of 7200",
          device_desc.res);
  fputs("\33E", stdout);
  if (device_desc.res != 300)
    printf("\33&u%dD", device_desc.res);
  if (ncopies != 0)
    printf("\33&l%uX", ncopies);
  if (device_desc.papersize != nullptr) {
    int n = lookup_paper_size(device_desc.papersize);
    if (n < 0)
      error("unknown paper size `%1'", device_desc.papersize);
    else
      paper_size = n;
  }
  // The -p switch wins over the paper in the device description.
  if (user_paper_size >= 0)
    paper_size = user_paper_size;
  const paper &pp = paper_table[paper_size];
  printf("\33&l%dA\33&l%dO\33&l0E", pp.code, landscape_flag ? 1 : 0);
  // The table counts in 1/300 inch, so an offset of 75 becomes 150 at 600 units per inch.
  x_offset = (landscape_flag ? pp.x_offset_landscape : pp.x_offset_portrait)
             * device_desc.res / 300;
  if (duplex_flag != 0)
    printf("\33&l%dS", duplex_flag);
}

lj4_printer::~lj4_printer()
{
  fputs("\33E", stdout);
}

font *lj4_printer::make_font(const char *nm)
{
  return lj4_font::load_lj4_font(nm);
}

void lj4_printer::end_page(int)
{
  putchar('\f');
  cur_hpos = -1;
}

void lj4_printer::end_of_line()
{
  cur_hpos = -1;
}

bool lj4_printer::moveto(int h, int v)
{
  if (h == cur_hpos && v == cur_vpos && cur_hpos >= 0)
    return true;
  return moveto1(h, v);
}

bool lj4_printer::moveto1(int h, int v)
{
  // Nothing is sent and the cached position stays as it was, so the caller can simply drop the
  // glyph or drawing.
  if (h < x_offset || v < 0)
    return false;
  fputs("\33*p", stdout);
  if (cur_hpos < 0)
    printf("%dx%dY", h - x_offset, v);
  else {
    // A signed number is a relative move, hence the explicit plus. A lower-case x lets the y part
    // join the same sequence: from (500,100) to (530,90) the printer gets "*p+30x-10Y" after the
    // escape.
    if (h != cur_hpos)
      printf("%s%d%c", h > cur_hpos ? "+" : "", h - cur_hpos,
             v == cur_vpos ? 'X' : 'x');
    if (v != cur_vpos)
      printf("%s%dY", v > cur_vpos ? "+" : "", v - cur_vpos);
  }
  cur_hpos = h;
  cur_vpos = v;
  return true;
}

// The height of a proportional font in quarter points, or the pitch of a
// fixed-pitch one from the width of this glyph.
void lj4_printer::select_size(int size, int w)
{
  if (cur_font->proportional) {
    static const char *const quarters[] = {"", ".25", ".5", ".75"};
    // Size 42 is 10 whole points and 2 quarters, sent as 10.5.
    printf("\33(s%d%sV", size / 4, quarters[size & 3]);
  }
  else {
    // A glyph without width gives no pitch; the next one sends it.
    if (w <= 0)
      return;
    // The pitch is in characters per inch, cut to two decimals: a width of 26 at 300 units per
    // inch gives 11.53.
    printf("\33(s%.2fH", floor(double(device_desc.res) / w * 100.0) / 100.0);
  }
  cur_size = size;
}

namespace {

bool is_unprintable(unsigned char c)
{
  return c == 0 || (c >= 7 && c <= 15) || c == 27;
}

}  // namespace

void lj4_printer::set_char(glyph *g, font *f, const environment *env, int w,
                           const char *)
{
  int code = f->get_code(g);
  unsigned char byte = static_cast<unsigned char>(code & 255);
  unsigned short symbol_set = static_cast<unsigned short>(code >> 8);
  if (symbol_set != cur_symbol_set) {
    // The set packs a number and a letter: 277 is 8 * 32 + 21, sent as "8U".
    printf("\33(%d%c", symbol_set / 32, (symbol_set & 31) + 64);
    cur_symbol_set = symbol_set;
  }
  lj4_font *lf = static_cast<lj4_font *>(f);
  if (lf != cur_font) {
    printf("\33(s%dp%ds%db%dT", lf->proportional, lf->style, lf->weight,
           lf->typeface);
    // The height carries over between two proportional fonts. In other cases the zero makes the
    // test below send the size again.
    if (!lf->proportional || cur_font == nullptr || !cur_font->proportional)
      cur_size = 0;
    cur_font = lf;
  }
  if (env->size != cur_size)
    select_size(env->size, w);
  // The selections above have already been sent and cached, so dropping the glyph here leaves them
  // in step with the printer.
  if (!moveto(clip_coordinate(env->hpos), clip_coordinate(env->vpos)))
    return;
  // Announces one byte of transparent data, so that the printer prints a control code as a
  // character.
  if (is_unprintable(byte))
    fputs("\33&p1X", stdout);
  putchar(byte);
  cur_hpos = clip_coordinate(static_cast<long long>(cur_hpos) + w);
}
