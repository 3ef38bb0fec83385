// sadrin: makes a font description for the DVI device from a TeX font
// metric file, a map file of glyph names and optionally a generic font
// file's italic adjustments.

#include <errno.h>
#include <getopt.h>
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "char_map.h"
#include "error.h"
#include "gf.h"
#include "lib.h"
#include "tfm.h"

namespace {

// Loads the optional adjustments, the metrics and the names in turn, and only then opens the
// output and writes the description. main sends stdout to the font file, so the write_ functions
// simply print, in the order that write_font calls them. They read the metrics and the map and
// change neither; character codes from 0 to 255 tie the two together.
void usage(FILE* stream)
{
  fprintf(stream,
          "usage: %s [-sv] [-g gf_file] [-k skewchar] tfm_file map_file font\n",
          program_name);
}

// The names that ligatures are made of, with the code found for each.
enum { CH_f, CH_i, CH_l, CH_ff, CH_fi, CH_fl, CH_ffi, CH_ffl, NLIG_CHARS };

struct lig_char {
  const char* ch;
  int code;
};

// c1, c2 and res are CH_ values that index lig_chars, not character codes; name is the text
// printed.
struct lig_row {
  int c1, c2, res;
  const char* name;
};

const lig_row lig_table[] = {
  {CH_f, CH_f, CH_ff, "ff"},    {CH_f, CH_i, CH_fi, "fi"},
  {CH_f, CH_l, CH_fl, "fl"},    {CH_ff, CH_i, CH_ffi, "ffi"},
  {CH_ff, CH_l, CH_ffl, "ffl"},
};

void write_ligatures(const tfm& t, const char_map& map)
{
  // The entries must stay in the order of the CH_ values, which index them. A code of -1 means
  // that the map gave no such name.
  lig_char lig_chars[NLIG_CHARS] = {{"f", -1},  {"i", -1},  {"l", -1},
                                    {"ff", -1}, {"fi", -1}, {"fl", -1},
                                    {"Fi", -1}, {"Fl", -1}};
  for (int code = 0; code < 256; code++)
    for (const char_list* p = map.names(code); p != nullptr; p = p->next)
      for (lig_char& lc : lig_chars)
        if (strcmp(p->ch, lc.ch) == 0)
          lc.code = code;
  bool any = false;
  for (const lig_row& row : lig_table) {
    int c1 = lig_chars[row.c1].code, c2 = lig_chars[row.c2].code;
    int res = lig_chars[row.res].code;
    // A ligature is listed only if the map names both parts and the result, and the metrics join
    // the parts to that very code.
    if (c1 < 0 || c2 < 0 || res < 0 || t.get_lig(c1, c2) != res)
      continue;
    if (!any)
      fputs("ligatures", stdout);
    printf(" %s", row.name);
    any = true;
  }
  if (any)
    fputs(" 0\n", stdout);
}

void write_kernpairs(const tfm& t, const char_map& map, int skewchar)
{
  kern_iterator iter(&t);
  unsigned char c1, c2;
  int k;
  bool any = false;
  while (iter.next(&c1, &c2, &k)) {
    // The default skewchar of -1 equals no unsigned char, so nothing is skipped without -k.
    if (c2 == skewchar)
      continue;
    for (const char_list* p = map.names(c1); p != nullptr; p = p->next)
      for (const char_list* q = map.names(c2); q != nullptr; q = q->next) {
        if (!any)
          fputs("kernpairs\n", stdout);
        any = true;
        printf("%s %s %d\n", p->ch, q->ch, k);
      }
  }
}

void write_charset(const tfm& t, const char_map& map, const gf& g)
{
  int xheight = t.get_nparams() >= 5 ? t.get_param(5) : 0;
  fputs("charset\n", stdout);
  for (int code = 0; code < 256; code++) {
    if (!t.contains(code))
      continue;
    const char_list* names = map.names(code);
    int m[6] = {t.get_width(code),       t.get_height(code),
                t.get_depth(code),       t.get_italic(code),
                g.get_left_adjustment(code), g.get_right_adjustment(code)};
    printf("%s\t%d", names ? names->ch : "---", m[0]);
    int last = 5;
    // Trailing zeros are dropped but inner ones kept: 500, 700, 0, 20, 0, 0 prints as
    // 500,700,0,20.
    while (last > 0 && m[last] == 0)
      last--;
    for (int i = 1; i <= last; i++)
      printf(",%d", m[i]);
    // The value 1 stands for a depth below the baseline and 2 for a height above the x-height, so
    // a character with both gets 3.
    int type = (m[2] > 0 ? 1 : 0) + (m[1] > xheight ? 2 : 0);
    printf("\t%d\t%04o\n", type, code);
    if (names != nullptr)
      for (const char_list* p = names->next; p != nullptr; p = p->next)
        printf("%s\t\"\n", p->ch);
  }
}

// The TFM operand after its last "/", without a final ".tfm".
void write_internal_name(const char* tfm_file)
{
  const char* base = strrchr(tfm_file, '/');
  base = base ? base + 1 : tfm_file;
  size_t n = strlen(base);
  // An operand that is just ".tfm" keeps its name, while "fonts/a.tfm" becomes "a".
  if (strlen(tfm_file) > 4 && n >= 4 && strcmp(base + n - 4, ".tfm") == 0)
    n -= 4;
  printf("internalname %.*s\n", int(n), base);
}

void write_font(const char* font, bool special, const char* tfm_file,
                const tfm& t, const char_map& map, const gf& g, int skewchar)
{
  printf("name %s\n", font);
  if (special)
    fputs("special\n", stdout);
  write_internal_name(tfm_file);
  if (t.get_nparams() >= 2 && t.get_param(2) > 0)
    printf("spacewidth %d\n", t.get_param(2));
  // The slant is a fixed-point number with 20 fraction bits: 262144 is 0.25, an angle of about
  // 14.04 degrees.
  if (t.get_nparams() >= 1 && t.get_param(1) != 0)
    printf("slant %f\n",
           atan2(t.get_param(1) / double(1 << 20), 1.0) * 180.0 / M_PI);
  write_ligatures(t, map);
  printf("checksum %d\n", t.get_checksum());
  printf("designsize %d\n", t.get_design_size());
  write_kernpairs(t, map, skewchar);
  write_charset(t, map, g);
}

}  // namespace

int main(int argc, char** argv)
{
  program_name = argv[0];
  // The help option gets a value above CHAR_MAX so that it cannot clash with an option letter.
  static const option long_options[] = {
    {"help", no_argument, nullptr, CHAR_MAX + 1},
    {"version", no_argument, nullptr, 'v'},
    {nullptr, 0, nullptr, 0},
  };
  bool special = false;
  const char* gf_file = nullptr;
  int skewchar = -1;
  int opt;
  while ((opt = getopt_long(argc, argv, "svg:k:", long_options, nullptr)) !=
         EOF)
    switch (opt) {
    case 's':
      special = true;
      break;
    case 'g':
      gf_file = optarg;
      break;
    // Base 0 takes decimal, octal and hexadecimal, so 0x7f is 127. A bad value is reported and
    // skewchar stays as it was.
    case 'k': {
      char* end;
      errno = 0;
      long n = strtol(optarg, &end, 0);
      if (end == optarg || *end != '\0' || errno != 0 || n < 0 || n > 255)
        error("invalid skewchar");
      else
        skewchar = int(n);
      break;
    }
    case 'v':
      printf("ZEB sadrin (vemta) version %s\n", Version_string);
      return 0;
    case CHAR_MAX + 1:
      usage(stdout);
      return 0;
    default:
      usage(stderr);
      return 1;
    }
  if (argc - optind != 3) {
    usage(stderr);
    return 1;
  }
  const char* tfm_file = argv[optind];
  const char* map_file = argv[optind + 1];
  const char* font = argv[optind + 2];
  gf g;
  if (gf_file != nullptr && !g.load(gf_file))
    return 1;
  tfm t;
  if (!t.load(tfm_file))
    return 1;
  char_map map;
  if (!map.read(map_file))
    return 1;
  errno = 0;
  // From here on stdout is the font file. Opening truncates it, so this waits until the inputs
  // have loaded, and a failure there leaves an old file alone.
  if (freopen(font, "w", stdout) == nullptr) {
    error("can't open `%1' for writing: %2", font, strerror(errno));
    return 1;
  }
  write_font(font, special, tfm_file, t, map, g, skewchar);
  // Output is buffered, so a failed write may show only at the flush.
  if (ferror(stdout) || fflush(stdout) < 0)
    fatal("output error");
  return 0;
}
