// jovdvi: writes intermediate output as DVI.

#include <getopt.h>
#include <limits.h>
#include <locale.h>
#include <stdlib.h>

#include "dvi.h"

// Reads the command line into the program's switches and hands the remaining arguments to
// do_files. The switches keep the defaults given here unless an option changes them, and
// make_printer reads draw_flag to choose between the two printers, so the options must be parsed
// before a printer is made.
int linewidth = 40;
int draw_flag = 1;
int landscape_flag = 0;
double user_paper_width = 0;
double user_paper_length = 0;

namespace {

// Static because stderr goes on using the buffer until the program ends.
char stderr_buf[1024];

void usage(FILE *stream)
{
  fprintf(stream, "usage: %s [-dv] [-F dir] [-w n] [files ...]\n",
          program_name);
}

void set_paper_size(const char *arg)
{
  // The values go through locals, so a size that cannot be read leaves the switches as they were.
  double length, width;
  if (!font::scan_papersize(arg, nullptr, &length, &width)) {
    error("invalid custom paper size `%1' ignored", arg);
    return;
  }
  user_paper_length = length;
  user_paper_width = width;
}

void set_line_width(const char *arg)
{
  int n;
  if (sscanf(arg, "%d", &n) != 1 || n < 0 || n > 1000) {
    error("bad line width");
    // A bad value selects 40, even after an earlier valid -w.
    n = 40;
  }
  linewidth = n;
}

}  // namespace

printer *make_printer()
{
  if (draw_flag)
    return new draw_dvi_printer;
  return new dvi_printer;
}

int main(int argc, char **argv)
{
  program_name = argv[0];
  // The specials print fractions with a decimal point, which another locale could turn into a
  // comma.
  setlocale(LC_NUMERIC, "C");
  setvbuf(stderr, stderr_buf, _IOFBF, sizeof stderr_buf);
  static const option long_options[] = {
    {"help", no_argument, nullptr, CHAR_MAX + 1},
    {"version", no_argument, nullptr, 'v'},
    {nullptr, 0, nullptr, 0},
  };
  int opt;
  while ((opt = getopt_long(argc, argv, "dF:I:lp:vw:", long_options,
                            nullptr)) != EOF)
    switch (opt) {
    case 'd':
      draw_flag = 0;
      break;
    case 'F':
      font::command_line_font_dir(optarg);
      break;
    // The option is accepted along with its argument and has no effect.
    case 'I':
      break;
    case 'l':
      landscape_flag = 1;
      break;
    case 'p':
      set_paper_size(optarg);
      break;
    case 'v':
      printf("ZEB jovdvi (vemta) version %s\n", Version_string);
      return 0;
    case 'w':
      set_line_width(optarg);
      break;
    case CHAR_MAX + 1:
      usage(stdout);
      return 0;
    default:
      usage(stderr);
      return 1;
    }
  return do_files(argc, argv, optind);
}
