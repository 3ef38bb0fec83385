// post-jovhtml: writes intermediate output as HTML 4.01 or XHTML 1.1.

#include <getopt.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "html_printer.h"

namespace {

// Turns the command line into the driver's program-wide settings, then passes the operands to
// do_files and merges its status with the output failure flag. Options take effect in the order
// given, and those for help and version return before any input is read. Both stream buffers are
// static because the streams still use them when they are flushed at exit, after main has
// returned.
char stderr_buf[1024];
// The document goes out in large writes (unless to a terminal).
char stdout_buf[65536];

void usage(FILE *stream)
{
  fprintf(stream,
          "usage: %s [-vbelnhVy] [-D dir] [-I image_stem] [-F dir] [-x x] "
          "[files ...]\n",
          program_name);
}

void select_dialect(const char *arg)
{
  if (strcmp(arg, "x") == 0) {
    dialect = xhtml;
    simple_anchors = 1;
  }
  else if (strcmp(arg, "4") == 0)
    dialect = html4;
  else
    error("unsupported html dialect %1 (defaulting to html4)", arg);
}

}  // namespace

printer *make_printer()
{
  return new html_printer();
}

int main(int argc, char **argv)
{
  program_name = argv[0];
  setvbuf(stderr, stderr_buf, _IOFBF, sizeof stderr_buf);
  if (!isatty(fileno(stdout)))
    setvbuf(stdout, stdout_buf, _IOFBF, sizeof stdout_buf);
  // The value for --help lies above any char, so it cannot clash with a short option; -h already
  // means headings.
  static const option long_options[] = {
    {"help", no_argument, nullptr, CHAR_MAX + 1},
    {"version", no_argument, nullptr, 'v'},
    {nullptr, 0, nullptr, 0},
  };
  color background;
  int opt;
  while ((opt = getopt_long(argc, argv, "a:bdD:eF:g:hi:I:j:lno:prs:S:vVx:y",
                            long_options, nullptr)) != EOF)
    switch (opt) {
    // Accepted without effect; those with a colon in the option string still consume their
    // argument, which would otherwise count as an input file.
    case 'a':  // the options of the HTML preprocessor
    case 'd':
    case 'D':
    case 'e':
    case 'g':
    case 'i':
    case 'I':
    case 'o':
    case 'p':
      break;
    case 'b':
      background.set_gray(0xFFFF);
      // Points at a local of main, which stays alive throughout do_files.
      default_background = &background;
      break;
    case 'F':
      font::command_line_font_dir(optarg);
      break;
    case 'h':
      manufacture_headings = 1;
      break;
    case 'j':
      multiple_files = 1;
      job_name = optarg;
      break;
    case 'l':
      auto_links = 0;
      break;
    case 'n':
      simple_anchors = 1;
      break;
    case 'r':
      auto_rule = 0;
      break;
    case 's':
      base_point_size = atoi(optarg);
      break;
    case 'S':
      // Stored one higher than given: -S 1 yields 2, the default.
      split_level = atoi(optarg) + 1;
      break;
    case 'v':
      printf("ZEB post-jovhtml (vemta) version %s\n", Version_string);
      return 0;
    case 'V':
      valid_flag = 1;
      break;
    case 'x':
      select_dialect(optarg);
      break;
    case 'y':
      vemta_sig = 1;
      break;
    case CHAR_MAX + 1:
      usage(stdout);
      return 0;
    default:
      usage(stderr);
      return 1;
    }
  int status = do_files(argc, argv, optind);
  // Nonzero if either part is.
  return status | output_failed;
}
