// jovps: writes intermediate output as structured PostScript, one
// document per input file.

#include <getopt.h>
#include <limits.h>
#include <locale.h>
#include <stdlib.h>
#include <string.h>

#include "ps.h"
#include "stream_buffer.h"

// Turns the command line into global settings, then leaves the input files to do_files. The option
// loop in main ends before do_files starts, so make_printer passes on the final paper length. A -b
// option beats a `broken' command through bflag, and the file of -P travels through the
// environment to output_prolog in the resource manager.
int broken_flags = 0;
int ncopies = 1;
int linewidth = -1;
int landscape_flag = 0;
int manual_feed_flag = 0;
int guess_flag = 0;
double user_paper_length = 0;
double user_paper_width = 0;
int cmyk_flag = 0;
int safer_flag = 1;
search_path include_search_path(nullptr, nullptr, 0, 1);

namespace {

// Set once -b is seen, so that handle_unknown_desc_command leaves broken_flags alone even when -b
// gave 0.
int bflag = 0;
char stderr_buf[1024];

void usage(FILE *stream)
{
  fprintf(stream,
          "usage: %s [-glmUv] [-b n] [-c n] [-w n] [-I dir] [-P prologue]\n"
          "       [-F dir] [files ...]\n",
          program_name);
}

void handle_unknown_desc_command(const char *command, const char *arg,
                                 const char *filename, int lineno)
{
  if (strcmp(command, "broken") != 0)
    return;
  if (arg == nullptr)
    error_with_file_and_line(filename, lineno,
                             "`broken' command requires an argument");
  else if (!bflag)
    broken_flags = atoi(arg);
}

// The value of a numeric option, or fallback after the message.
int read_count(const char *arg, int min, const char *message, int fallback)
{
  // `-c 0' parses but is below its minimum of 1, so the message is printed and the fallback 1 is
  // used; `-w 0' passes, since its minimum is 0.
  int n;
  if (sscanf(arg, "%d", &n) == 1 && n >= min)
    return n;
  error(message, arg);
  return fallback;
}

// The text of the last -P handed to putenv, which keeps it as part of the
// environment; an earlier one is freed once it is replaced.
char *prologue_setting = nullptr;

void set_prologue(const char *file)
{
  string setting("JOVPS_PROLOGUE=");
  setting += file;
  char *s = setting.extract();
  // The new string has to be in the environment before the old one is freed, or the environment
  // would point at released memory in between.
  if (putenv(s) != 0)
    fatal("putenv failed");
  delete[] prologue_setting;
  prologue_setting = s;
}

}  // namespace

printer *make_printer()
{
  return new ps_printer(user_paper_length);
}

int main(int argc, char **argv)
{
  // PostScript numbers need a point as the decimal mark, and put_float trims zeros back to one; a
  // locale with a decimal comma would break both.
  setlocale(LC_NUMERIC, "C");
  program_name = argv[0];
  setvbuf(stderr, stderr_buf, _IOFBF, sizeof stderr_buf);
  use_document_buffer(stdout);
  // `--help' returns CHAR_MAX + 1, beyond the value of any option letter, so the two cannot
  // collide; `--version' shares the case of -v.
  static const option long_options[] = {
    {"help", no_argument, nullptr, CHAR_MAX + 1},
    {"version", no_argument, nullptr, 'v'},
    {nullptr, 0, nullptr, 0},
  };
  int opt;
  while ((opt = getopt_long(argc, argv, "b:c:F:gI:lmp:P:Uvw:", long_options,
                            nullptr)) != EOF)
    switch (opt) {
    case 'b':
      broken_flags = atoi(optarg);
      bflag = 1;
      break;
    case 'c':
      ncopies = read_count(optarg, 1, "bad number of copies `%1'", 1);
      break;
    case 'F':
      font::command_line_font_dir(optarg);
      break;
    case 'g':
      guess_flag = 1;
      break;
    case 'I':
      include_search_path.command_line_dir(optarg);
      break;
    case 'l':
      landscape_flag = 1;
      break;
    case 'm':
      manual_feed_flag = 1;
      break;
    case 'p':
      if (!font::scan_papersize(optarg, nullptr, &user_paper_length,
                                &user_paper_width))
        error("invalid custom paper size `%1' ignored", optarg);
      break;
    case 'P':
      set_prologue(optarg);
      break;
    case 'U':
      safer_flag = 0;
      break;
    case 'v':
      printf("ZEB jovps (vemta) version %s\n", Version_string);
      return 0;
    case 'w':
      linewidth = read_count(optarg, 0, "bad linewidth `%1'", -1);
      break;
    case CHAR_MAX + 1:
      usage(stdout);
      return 0;
    default:
      usage(stderr);
      return 1;
    }
  font::set_unknown_desc_command_handler(handle_unknown_desc_command);
  return do_files(argc, argv, optind);
}
