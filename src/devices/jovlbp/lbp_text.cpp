// The printer's text mode: escape sequences, the cursor, rules and the
// downloaded symbol set.

#include <stdarg.h>
#include <string.h>

#include <string>

#include "lbp.h"

FILE *lbpoutput = nullptr;

void lbpputs(const char *s)
{
  fputs(s, lbpoutput);
}

void lbpprintf(const char *format, ...)
{
  va_list ap;
  va_start(ap, format);
  vfprintf(lbpoutput, format, ap);
  va_end(ap);
}

void lbpmoveabs(int x, int y)
{
  lbpprintf("\33[%d;%df", y, x);
}

void lbpruleabs(int x, int y, int w, int h)
{
  lbpmoveabs(x, y);
  lbpputs("\33[0;9;000s");
  lbpmoveabs(x + w, y + h);
  lbpputs("\33[9r");
}

namespace {

const char *const typefaces[] = {
  "AvantGarde-Book",          "AvantGarde-Demi",
  "AvantGarde-BookOblique",   "AvantGarde-DemiOblique",
  "Bookman-Light",            "Bookman-Demi",
  "Bookman-LightItalic",      "Bookman-DemiItalic",
  "CenturySchlbk-Roman",      "CenturySchlbk-Bold",
  "CenturySchlbk-Italic",     "CenturySchlbk-BoldItalic",
  "Dutch-Roman",              "Dutch-Bold",
  "Dutch-Italic",             "Dutch-BoldItalic",
  "Swiss",                    "Swiss-Bold",
  "Swiss-Oblique",            "Swiss-BoldOblique",
  "Swiss-Narrow",             "Swiss-Narrow-Bold",
  "Swiss-Narrow-Oblique",     "Swiss-Narrow-BoldOblique",
  "ZapfCalligraphic-Roman",   "ZapfCalligraphic-Bold",
  "ZapfCalligraphic-Italic",  "ZapfCalligraphic-BoldItalic",
  "ZapfChancery-MediumItalic",
};

const int FIRST_CODE = 32;  // the symbol set's codes run from 32 to 120
const int LAST_CODE = 120;

// The symbol set "WP54": its name and the typefaces it serves, each ended
// by a zero byte, an empty name, then one 16-bit number for each code;
// ours maps every code to itself.
std::string symset()
{
  std::string block("WP54");
  block += '\0';
  for (const char *name : typefaces) {
    block += name;
    block += '\0';
  }
  block += '\0';
  for (int code = FIRST_CODE; code <= LAST_CODE; code++) {
    block += char(code >> 8);
    block += char(code & 0xff);
  }
  return block;
}

}  // namespace

void wp54charset()
{
  std::string block = symset();
  // The announced length is that of the block as written.
  lbpprintf("\33[%zu;100;%zu;0;%d;%d.}", block.size(),
            sizeof typefaces / sizeof typefaces[0], FIRST_CODE, LAST_CODE);
  fwrite(block.data(), 1, block.size(), lbpoutput);
  lbpputs("\33[100;0 D");
}
