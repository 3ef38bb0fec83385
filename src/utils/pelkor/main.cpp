// pelkor: makes a font description for the LaserJet 4 device from an HP
// tagged font metric file and a map file of glyph names.

#include <errno.h>
#include <getopt.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "error.h"
#include "lib.h"
#include "pelkor.h"

// The metric file is read in stages, and the order matters because the stages share global state
// such as these flags, the font type and upem. The map is read before standard output is
// redirected, so a bad map ends the run without touching the output file. After that the normal
// run writes the header, ligatures, kerning pairs and charset, while a debug run lists the tags
// and symbols instead.
bool all_flag = false;
bool debug_flag = false;
bool special_flag = false;
bool quiet_flag = false;
bool italic_flag = false;
int italic_sep = 0;

namespace {

void usage(FILE* stream)
{
  fprintf(stream,
          "usage: %s [-s] [-a] [-q] [-i n] tfm_file map_file output_font\n"
          "       %s -d tfm_file [map_file]\n",
          program_name, program_name);
}

}  // namespace

int main(int argc, char** argv)
{
  program_name = argv[0];
  static const option long_options[] = {
    {"help", no_argument, nullptr, CHAR_MAX + 1},
    {"version", no_argument, nullptr, 'v'},
    {nullptr, 0, nullptr, 0},
  };
  int italic_thousandths = 0;
  int opt;
  while ((opt = getopt_long(argc, argv, "adsqvi:", long_options, nullptr)) !=
         EOF)
    switch (opt) {
    case 'a':
      all_flag = true;
      break;
    case 'd':
      debug_flag = true;
      break;
    case 's':
      special_flag = true;
      break;
    case 'q':
      quiet_flag = true;
      break;
    case 'i':
      italic_flag = true;
      italic_thousandths = atoi(optarg);
      break;
    case 'v':
      printf("ZEB pelkor (vemta) version %s\n", Version_string);
      return 0;
    // A value above CHAR_MAX cannot clash with a short option letter.
    case CHAR_MAX + 1:
      usage(stdout);
      return 0;
    default:
      usage(stderr);
      return 1;
    }
  int operands = argc - optind;
  // A debug run needs only the metric file; a normal run needs exactly three operands.
  if (debug_flag ? operands < 1 : operands != 3) {
    usage(stderr);
    return 1;
  }
  const char* tfm_file = argv[optind];
  const char* map_file = operands > 1 ? argv[optind + 1] : nullptr;
  // In a debug run there may be no third operand to read.
  const char* output_file = debug_flag ? nullptr : argv[optind + 2];
  current_filename = tfm_file;
  current_lineno = 0;
  File f(tfm_file);
  read_tags(f);
  // Done before the map is read, since the font type decides which column of the map gives the
  // code.
  check_type();
  if (debug_flag)
    dump_tags(f);
  if (!debug_flag && !read_map(map_file)) {
    free_name_table();
    return 1;
  }
  // Here the map only adds names to the listing, so its result does not stop the run.
  if (debug_flag && map_file != nullptr)
    read_map(map_file);
  // Keeps a failure to open the output from being reported against a line of the map.
  current_filename = nullptr;
  current_lineno = -1;
  // The name "-" leaves standard output where it is.
  if (!debug_flag && strcmp(output_file, "-") != 0) {
    errno = 0;
    if (freopen(output_file, "w", stdout) == nullptr)
      fatal("cannot open `%1': %2", output_file, strerror(errno));
  }
  current_filename = tfm_file;
  check_units(f);
  // Scales thousandths of an em to design units, so it waits for check_units; adding 0.5 rounds.
  // With upem 2048, -i 50 gives about 102.
  if (italic_flag)
    italic_sep = to_int(italic_thousandths * upem / 1000 + 0.5);
  read_char_table(f);
  if (!debug_flag)
    output_font_header(f, output_file);
  read_symbol_sets(f);
  if (debug_flag)
    dump_symbols();
  else {
    output_ligatures();
    read_and_output_kernpairs(f);
    output_charset();
  }
  // Both branches above use the names, so they are freed only now.
  free_name_table();
  if (ferror(stdout) || fflush(stdout) < 0)
    fatal("output error");
  return 0;
}
