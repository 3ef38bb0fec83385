// jovtty: shows intermediate output on a character terminal.

#include <getopt.h>
#include <limits.h>
#include <stdlib.h>

#include "tty.h"

namespace {

// Turns the command line into opts, then hands the remaining arguments to do_files. The cases
// record only what is asked; update_options works out what is in force once all options are read,
// so -c and -b may come in either order.
char stderr_buf[1024];

void usage(FILE *stream)
{
  fprintf(stream, "usage: %s [-bBcdfhioruUv] [-F dir] [files ...]\n",
          program_name);
}

}  // namespace

printer *make_printer() { return new tty_printer(device); }

int main(int argc, char **argv)
{
  program_name = argv[0];
  // Being set is enough, even to an empty value; no option turns the old scheme off again.
  if (getenv("VEMTA_NO_SGR") != nullptr)
    opts.old_drawing_scheme = 1;
  // The buffer is static because stderr goes on using it after main returns, until the streams are
  // closed at exit.
  setvbuf(stderr, stderr_buf, _IOFBF, sizeof stderr_buf);
  static const option long_options[] = {
    {"help", no_argument, nullptr, CHAR_MAX + 1},
    {"version", no_argument, nullptr, 'v'},
    {nullptr, 0, nullptr, 0},
  };
  int opt;
  while (
    (opt = getopt_long(argc, argv, "bBcdfF:hiI:oruUv", long_options, nullptr))
    != EOF)
    switch (opt) {
    case 'b':
      opts.asked.bold = 0;
      break;
    case 'B':
      opts.asked.bold_underline_mode = BOLD_MODE;
      break;
    case 'c':
      opts.old_drawing_scheme = 1;
      break;
    case 'd':
      opts.draw_flag = 0;
      break;
    case 'f':
      opts.form_feed_flag = 1;
      break;
    case 'F':
      font::command_line_font_dir(optarg);
      break;
    case 'h':
      opts.horizontal_tab_flag = 1;
      break;
    case 'i':
      opts.asked.italic = 1;
      break;
    case 'I':
      break;
    case 'o':
      opts.overstrike_flag = 0;
      break;
    case 'r':
      opts.asked.reverse = 1;
      break;
    case 'u':
      opts.asked.underline = 0;
      break;
    case 'U':
      opts.asked.bold_underline_mode = UNDERLINE_MODE;
      break;
    case 'v':
      printf("ZEB jovtty (vemta) version %s\n", Version_string);
      return 0;
    case CHAR_MAX + 1:
      usage(stdout);
      return 0;
    default:
      usage(stderr);
      return 1;
    }
  update_options();
  return do_files(argc, argv, optind);
}
