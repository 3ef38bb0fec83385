// brekun: expands file inclusion requests in place, with location lines.

#include <getopt.h>
#include <limits.h>
#include <stdio.h>

#include "brekun.h"
#include "error.h"
#include "lib.h"

// Turns the command line into global flags and include directories that the scanner reads, then
// copies each operand in order. A file that fails sets the exit status to 1, but the files after
// it are still processed.
search_path include_search_path(nullptr, nullptr, 0, 1);
bool compatible_flag = false;
bool raw_flag = false;
bool tex_flag = false;

namespace {

void usage(FILE* stream)
{
  fprintf(stream, "usage: %s [ -Crtv ] [ -I dir ] [ files ]\n",
          program_name);
}

}  // namespace

int main(int argc, char** argv)
{
  program_name = argv[0];
  // CHAR_MAX + 1 lies above the range of char, so --help can never collide with an option letter.
  static const option long_options[] = {
    {"help", no_argument, nullptr, CHAR_MAX + 1},
    {"version", no_argument, nullptr, 'v'},
    {nullptr, 0, nullptr, 0},
  };
  int opt;
  while ((opt = getopt_long(argc, argv, "CI:rtv", long_options, nullptr)) !=
         EOF)
    switch (opt) {
    case 'C':
      compatible_flag = true;
      break;
    case 'I':
      include_search_path.command_line_dir(optarg);
      break;
    case 'r':
      raw_flag = true;
      break;
    case 't':
      tex_flag = true;
      break;
    case 'v':
      printf("ZEB brekun (vemta) version %s\n", Version_string);
      return 0;
    case CHAR_MAX + 1:
      usage(stdout);
      return 0;
    default:
      usage(stderr);
      return 1;
    }
  int status = 0;
  if (optind >= argc)
    status |= !do_file("-");
  for (int i = optind; i < argc; i++)
    status |= !do_file(argv[i]);
  // The flush forces out buffered data, so that a late write error is reported here instead of
  // being lost at exit.
  if (ferror(stdout) || fflush(stdout) < 0)
    fatal("output error");
  return status;
}
