// jovlj4: prints intermediate output on HP LaserJet 4 printers.

#include <ctype.h>
#include <getopt.h>
#include <limits.h>
#include <locale.h>
#include <stdlib.h>

#include "lj4.h"

// Turns the command line into the global switches and passes the remaining arguments to do_files.
// The lj4_printer constructor reads the copies, duplex and landscape switches, so make_printer
// must not run before the options are parsed.
unsigned ncopies = 0;
int line_width_factor = 40;
int duplex_flag = 0;
int landscape_flag = 0;
int user_paper_size = -1;

namespace {

char stderr_buf[1024];

void usage(FILE *stream)
{
  fprintf(stream,
          "usage: %s [-lv] [-d [n]] [-c n] [-p paper_size]\n"
          "       [-w n] [-F dir] [files ...]\n",
          program_name);
}

// -d takes its value only when it begins with a digit; any other word
// after it is read again as an argument of its own.
void set_duplex(char **argv)
{
  // getopt takes the word after -d as its value even when it is a file name. In "-d 2" the value
  // is used; in "-d page" optind steps back so that the word is read again. In "-dpage" the text
  // is part of the option's own word, so there is nothing to give back.
  int n = 0;
  if (isdigit(static_cast<unsigned char>(*optarg)))
    n = atoi(optarg);
  else if (optarg == argv[optind - 1])
    optind--;
  if (n != 1 && n != 2) {
    fputs("odd value for duplex; assumed to be long-side\n", stderr);
    n = 1;
  }
  duplex_flag = n;
}

}  // namespace

printer *make_printer()
{
  return new lj4_printer(user_paper_size);
}

int main(int argc, char **argv)
{
  program_name = argv[0];
  // The printer code formats fractions with printf, and a decimal comma would split one HP-GL/2
  // number into two.
  setlocale(LC_NUMERIC, "C");
  // The buffer is static because stderr still uses it when it is flushed at exit, after main has
  // returned.
  setvbuf(stderr, stderr_buf, _IOFBF, sizeof stderr_buf);
  // CHAR_MAX + 1 cannot clash with an option letter.
  static const option long_options[] = {
    {"help", no_argument, nullptr, CHAR_MAX + 1},
    {"version", no_argument, nullptr, 'v'},
    {nullptr, 0, nullptr, 0},
  };
  int opt;
  long n;
  while ((opt = getopt_long(argc, argv, "c:d:F:I:lp:vw:", long_options,
                            nullptr)) != EOF)
    switch (opt) {
    case 'c':
      // A rejected value leaves the earlier setting in place.
      if (get_option_number(optarg, 1, 32767,
                     "argument for -c must be a positive integer",
                     "out of range argument for -c", &n))
        ncopies = static_cast<unsigned>(n);
      break;
    case 'd':
      set_duplex(argv);
      break;
    case 'F':
      font::command_line_font_dir(optarg);
      break;
    case 'I':
      break;
    case 'l':
      landscape_flag = 1;
      break;
    case 'p': {
      int row = lookup_paper_size(optarg);
      if (row < 0)
        error("unknown paper size `%1'", optarg);
      else
        user_paper_size = row;
      break;
    }
    case 'v':
      printf("ZEB jovlj4 (vemta) version %s\n", Version_string);
      return 0;
    case 'w':
      if (get_option_number(optarg, 0, INT_MAX,
                     "argument for -w must be a non-negative integer",
                     "out of range argument for -w", &n))
        line_width_factor = static_cast<int>(n);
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
