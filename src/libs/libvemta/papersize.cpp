// Named paper sizes and the paper size syntax.
#include <stdio.h>
#include <string.h>

#include "cset.h"
#include "font.h"
#include "lib.h"
#include "paper.h"

paper papersizes[NUM_PAPERSIZES];

namespace {

// The names of the ISO series, generated once and kept for the run.
char iso_names[4][8][3];

// Sizes letter+"0" to letter+"7" from size 0 in whole millimetres; each
// next size has the previous width as length and half the previous length
// as width.
void add_iso_paper(char letter, int pos, int length, int width)
{
  char(*names)[3] = iso_names[(pos / 8) % 4];
  for (int i = 0; i < 8; i++) {
    names[i][0] = letter;
    names[i][1] = char('0' + i);
    names[i][2] = '\0';
    papersizes[pos + i] = {names[i], length / 25.4, width / 25.4};
    int next_width = length / 2;
    length = width;
    width = next_width;
  }
}

void add_american_paper(const char *name, int pos, double length,
                        double width)
{
  papersizes[pos] = {name, length, width};
}

// Fills the table once, whichever unit needs it first.
void papersize_init()
{
  static bool initialised = false;
  if (initialised)
    return;
  initialised = true;
  add_iso_paper('a', 0, 1189, 841);
  add_iso_paper('b', 8, 1414, 1000);
  add_iso_paper('c', 16, 1297, 917);
  add_iso_paper('d', 24, 1090, 771);
  static const paper american[] = {
    {"letter", 11, 8.5},      {"legal", 14, 8.5},
    {"tabloid", 17, 11},      {"ledger", 11, 17},
    {"statement", 8.5, 5.5},  {"executive", 10, 7.5},
    {"com10", 9.5, 4.125},    {"monarch", 7.5, 3.875},
    {"dl", 220 / 25.4, 110 / 25.4},
  };
  int pos = 32;
  for (const paper &p : american)
    add_american_paper(p.name, pos++, p.length, p.width);
}

// Fills the table before main, for the users of papersizes itself.
struct papersize_initialiser {
  papersize_initialiser() { papersize_init(); }
} the_papersize_initialiser;

bool same_name_ignoring_case(const char *a, const char *b)
{
  for (; *a && *b; a++, b++)
    if (cmlower(static_cast<unsigned char>(*a)) !=
        cmlower(static_cast<unsigned char>(*b)))
      return false;
  return *a == *b;
}

struct paper_size {
  const char *name;
  double length;
  double width;
};

// A custom size "length unit , width unit", or a name of the table.
bool parse_papersize(const char *p, paper_size *result)
{
  if (csdigit(static_cast<unsigned char>(*p))) {
    double l, w;
    char lu[2], wu[2];
    if (sscanf(p, "%lf%1[ipPc],%lf%1[ipPc]", &l, lu, &w, wu) == 4 &&
        l > 0 && w > 0 && font::unit_scale(&l, lu[0]) &&
        font::unit_scale(&w, wu[0])) {
      *result = {"custom", l, w};
      return true;
    }
    return false;
  }
  papersize_init();
  for (const paper &ps : papersizes)
    if (same_name_ignoring_case(p, ps.name)) {
      *result = {ps.name, ps.length, ps.width};
      return true;
    }
  return false;
}

// The first line of the file named p, without its newline.
bool read_papersize_file(const char *p, char *line, int size)
{
  FILE *f = fopen(p, "r");
  if (!f)
    return false;
  bool ok = fgets(line, size, f) != nullptr;
  fclose(f);
  if (ok) {
    size_t n = strlen(line);
    if (n > 0 && line[n - 1] == '\n')
      line[n - 1] = '\0';
  }
  return ok;
}

} // namespace

int font::unit_scale(double *value, char unit)
{
  switch (unit) {
  case 'i':
    return 1;
  case 'c':
    *value /= 2.54;
    return 1;
  case 'p':
    *value /= 72;
    return 1;
  case 'P':
    *value /= 6;
    return 1;
  }
  vemta_assert(0);
  return 0;
}

int font::scan_papersize(const char *p, const char **size, double *length,
                         double *width)
{
  paper_size found;
  char line[254];
  if (!parse_papersize(p, &found)) {
    if (!read_papersize_file(p, line, sizeof line) ||
        !parse_papersize(line, &found))
      return 0;
  }
  if (size)
    *size = found.name;
  if (length)
    *length = found.length;
  if (width)
    *width = found.width;
  return 1;
}
