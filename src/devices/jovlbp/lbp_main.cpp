// jovlbp: prints intermediate output on Canon LBP printers.

#include <getopt.h>
#include <stdlib.h>
#include <strings.h>

#include <climits>

#include "lbp.h"

// Turns the command line into the switches that the LBP printer works from, then runs the input
// files through do_files. Options are parsed first, and the handler for the device description can
// then still fill in an orientation. Most bad option values are reported and leave the switch
// unchanged, while an unknown option ends the program with the usage text.
int orientation = -1;
int ncopies = 1;
int linewidth_factor = 40;
int user_papersize = -1;
double user_paperwidth = 0;
double user_paperlength = 0;

namespace {

void usage(FILE *stream)
{
  fprintf(stream,
          "usage: %s [-lvh] [-c n] [-p paper_size] [-F dir] [-o or]\n"
          "       [-w width] [files ...]\n"
          "\n"
          "  -o --orientation=[portrait|landscape]\n"
          "  -v --version\n"
          "  -c --copies=numcopies\n"
          "  -l --landscape\n"
          "  -p --papersize=paper_size\n"
          "  -w --linewidth=width\n"
          "  -F --fontdir=dir\n"
          "  -h --help\n",
          program_name);
}

// 0 for "portrait", 1 for "landscape" (any case), else -1.
int orientation_code(const char *s)
{
  if (strcasecmp(s, "portrait") == 0)
    return 0;
  if (strcasecmp(s, "landscape") == 0)
    return 1;
  return -1;
}

// The device description's `orientation', unless landscape was chosen.
void handle_unknown_desc_command(const char *command, const char *arg,
                                 const char *filename, int lineno)
{
  // Other commands are ignored here, and a landscape choice already made is not overruled by the
  // description.
  if (strcasecmp(command, "orientation") != 0 || orientation == 1)
    return;
  if (arg == nullptr) {
    error_with_file_and_line(filename, lineno,
                             "`orientation' command requires an argument");
    return;
  }
  // A bad argument is reported without stopping the run, and orientation keeps its value.
  int n = orientation_code(arg);
  if (n < 0)
    error_with_file_and_line(filename, lineno,
                             "invalid argument to `orientation' command");
  else
    orientation = n;
}

void set_papersize(const char *arg)
{
  const char *name;
  double length, width;
  // All three paper switches are set together or not at all, so a bad size cannot leave a code
  // that disagrees with the measurements.
  if (!font::scan_papersize(arg, &name, &length, &width)) {
    error("invalid paper size `%1' ignored", arg);
    return;
  }
  // A name that is not in the printer's list gives 82, custom paper, and the measurements below
  // then carry the size.
  user_papersize = lbp_paper_code(name);
  user_paperlength = length;
  user_paperwidth = width;
}

}  // namespace

printer *make_printer()
{
  return new lbp_printer(user_papersize, user_paperwidth, user_paperlength);
}

int main(int argc, char **argv)
{
  if (program_name == nullptr)
    program_name = argv[0];
  // Installed before do_files is called, so that it is in place for whatever is loaded during the
  // run.
  font::set_unknown_desc_command_handler(handle_unknown_desc_command);
  static const option long_options[] = {
    {"orientation", required_argument, nullptr, 'o'},
    {"version", no_argument, nullptr, 'v'},
    {"copies", required_argument, nullptr, 'c'},
    {"landscape", no_argument, nullptr, 'l'},
    {"papersize", required_argument, nullptr, 'p'},
    {"linewidth", required_argument, nullptr, 'w'},
    {"fontdir", required_argument, nullptr, 'F'},
    {"help", no_argument, nullptr, 'h'},
    {nullptr, 0, nullptr, 0},
  };
  int opt;
  long n;
  while ((opt = getopt_long(argc, argv, "c:F:hI:lo:p:vw:", long_options,
                            nullptr)) != EOF)
    switch (opt) {
    case 'c':
      // A rejected number does not reach ncopies: after -c 0 or -c 40000 the earlier value stands,
      // which is 1 if there was none.
      if (get_option_number(optarg, 1, 32767,
                            "argument for -c must be a positive integer",
                            "out of range argument for -c", &n))
        ncopies = static_cast<int>(n);
      break;
    case 'F':
      font::command_line_font_dir(optarg);
      break;
    // Takes an argument, as the option string demands, and ignores it.
    case 'I':
      break;
    case 'l':
      orientation = 1;
      break;
    case 'o': {
      int o = orientation_code(optarg);
      // The result is tested before it is stored, because -1 in orientation means that none was
      // given.
      if (o < 0)
        error("unknown orientation '%1'", optarg);
      else
        orientation = o;
      break;
    }
    case 'p':
      set_papersize(optarg);
      break;
    case 'w':
      // Zero is allowed here: the derived line thickness is then raised to one unit by
      // set_line_thickness.
      if (get_option_number(optarg, 0, INT_MAX,
                            "argument for -w must be a non-negative integer",
                            "out of range argument for -w", &n))
        linewidth_factor = static_cast<int>(n);
      break;
    // Version and help return at once, before any input is read, so they write no printer
    // commands.
    case 'v':
      printf("ZEB jovlbp (vemta) version %s\n", Version_string);
      return 0;
    case 'h':
      usage(stdout);
      return 0;
    default:
      usage(stderr);
      return 1;
    }
  int status = do_files(argc, argv, optind);
  // These closing escape sequences follow everything that do_files wrote to standard output, and
  // they are sent whatever status it returned.
  fputs("\33c\33<", stdout);
  return status;
}
