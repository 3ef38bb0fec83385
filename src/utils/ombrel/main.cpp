// ombrel: completes a font description whose charset gives only widths
// with heights and depths guessed from the glyph names.

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "error.h"
#include "lib.h"
#include "ombrel.h"

namespace {

// The command line is gathered into this one font_params, which convert_font then uses while
// copying the font to standard output. main takes the three operands from the end of argv, and
// read_params then walks the options from the front, replacing defaults through pointers that
// find_param hands out. The leading zeros are italic and em, which no option sets: main derives
// them from the font name and the two numbers.
font_params param = {0, 0, 448, 676, 682, 676, 662, 143, 217, 177};

struct param_entry {
  const char* name;
  int font_params::*field;
};

// Names stand without their dash, which read_params strips before the lookup.
const param_entry param_table[] = {
  {"x-height", &font_params::x_height},
  {"fig-height", &font_params::fig_height},
  {"asc-height", &font_params::asc_height},
  {"body-height", &font_params::body_height},
  {"cap-height", &font_params::cap_height},
  {"comma-depth", &font_params::comma_depth},
  {"desc-depth", &font_params::desc_depth},
  {"body-depth", &font_params::body_depth},
};

[[noreturn]] void usage(FILE* stream, int status)
{
  fprintf(stream, "usage: %s [-v] [-param value] ... resolution unitwidth font\n",
          program_name);
  exit(status);
}

int read_number(const char* text, bool* ok)
{
  int n;
  *ok = sscanf(text, "%d", &n) == 1;
  return n;
}

int* find_param(const char* name)
{
  for (const param_entry& e : param_table)
    if (strcmp(name, e.name) == 0)
      return &(param.*e.field);
  return nullptr;
}

// Reads the -param value pairs; the index of the first operand.
int read_params(int argc, char** argv)
{
  int i = 1;
  while (i < argc && argv[i][0] == '-') {
    if (strcmp(argv[i], "--") == 0)
      return i + 1;
    int* field = find_param(argv[i] + 1);
    if (field == nullptr)
      fatal("parameter `%1' not recognized", argv[i] + 1);
    if (i + 1 >= argc)
      usage(stderr, 1);
    bool ok;
    *field = read_number(argv[i + 1], &ok);
    if (!ok)
      fatal("invalid argument `%1'", argv[i + 1]);
    i += 2;
  }
  return i;
}

}  // namespace

int main(int argc, char** argv)
{
  program_name = argv[0];
  // Looks through all arguments first, so that version and help work without the operands.
  for (int i = 1; i < argc; i++) {
    if (strcmp(argv[i], "-v") == 0 || strcmp(argv[i], "--version") == 0) {
      printf("ZEB ombrel (vemta) version %s\n", Version_string);
      return 0;
    }
    if (strcmp(argv[i], "--help") == 0)
      usage(stdout, 0);
  }
  if (argc < 4)
    usage(stderr, 1);
  bool ok_res, ok_unit;
  int resolution = read_number(argv[argc - 3], &ok_res);
  int unitwidth = read_number(argv[argc - 2], &ok_unit);
  if (!ok_res || !ok_unit)
    usage(stderr, 1);
  if (resolution < 1)
    fatal("resolution must be > 0");
  if (unitwidth < 1)
    fatal("unitwidth must be > 0");
  const char* font = argv[argc - 1];
  size_t len = strlen(font);
  param.italic = len > 0 && font[len - 1] == 'I';
  // Widened before multiplying, so that a large product does not overflow int. Resolution 300 and
  // unitwidth 240 give 1000.
  param.em = (long long)resolution * unitwidth / 72;
  // Catches an option value taken for an operand above: with "-x-height 450 300 10", 450 was read
  // as the resolution, but only two arguments remain after the pair.
  if (argc - read_params(argc, argv) != 3)
    usage(stderr, 1);
  errno = 0;
  FILE* fp = fopen(font, "r");
  if (fp == nullptr)
    fatal("can't open `%1': %2", font, strerror(errno));
  convert_font(param, fp);
  fclose(fp);
  // ferror reports earlier write failures, fflush those of data still buffered.
  if (ferror(stdout) || fflush(stdout) < 0)
    fatal("output error");
  return 0;
}
