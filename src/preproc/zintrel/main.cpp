// zintrel: converts input in any character encoding to the formatter's
// input form (ASCII with Unicode escapes).

#include <getopt.h>
#include <limits.h>
#include <locale.h>
#include <string.h>

#include "error.h"
#include "lib.h"
#include "localcharset.h"
#include "zintrel.h"

// Reads the options into shared settings, then converts each named file in turn to standard
// output. The settings must be complete before the first do_file call, which reads them to choose
// an encoding and to decide on the .lf line. A failed file does not stop the later ones, but it
// makes the exit status 1.
bool debug_flag = false;
bool raw_flag = false;
char default_encoding[MAX_ENCODING_LENGTH + 1];
// Stays empty without -e, which lets the byte order mark, the coding tag and the default be tried
// in turn.
char user_encoding[MAX_ENCODING_LENGTH + 1];

namespace {

void usage(FILE* stream)
{
  fprintf(stream,
          "usage: %s [ option ] [ files ]\n"
          "\n"
          "-d           show debugging messages\n"
          "-D encoding  specify default encoding\n"
          "-e encoding  specify input encoding\n"
          "-h           print this message\n"
          "-r           don't add .lf requests\n"
          "-v           print version number\n"
          "\n"
          "The default encoding is `%s'.\n",
          program_name, default_encoding);
}

// The locale's encoding, or Latin-1 under the C and POSIX locales.
void set_default_encoding()
{
  // Adopts the environment's locale; without this call the query below would report "C" whatever
  // the user has set.
  setlocale(LC_ALL, "");
  const char* locale = setlocale(LC_CTYPE, nullptr);
  if (locale != nullptr && strcmp(locale, "C") != 0 &&
      strcmp(locale, "POSIX") != 0)
    copy_encoding_name(default_encoding, locale_charset());
  else
    copy_encoding_name(default_encoding, "latin1");
}

}  // namespace

int main(int argc, char** argv)
{
  program_name = argv[0];
  // Must precede the option loop, so that -D overrides the locale's choice and the usage text has
  // a default to show.
  set_default_encoding();
  // Long options return the letters of the short ones and so share their cases.
  static const option long_options[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'v'},
    {nullptr, 0, nullptr, 0},
  };
  int opt;
  while ((opt = getopt_long(argc, argv, "dD:e:hrv", long_options,
                            nullptr)) != EOF)
    switch (opt) {
    case 'd':
      debug_flag = true;
      break;
    case 'D':
      copy_encoding_name(default_encoding, optarg);
      break;
    case 'e':
      copy_encoding_name(user_encoding, optarg);
      break;
    case 'h':
      usage(stdout);
      return 0;
    case 'r':
      raw_flag = true;
      break;
    case 'v':
      printf("ZEB zintrel (vemta) version %s %s iconv support\n",
             Version_string, "with");
      return 0;
    default:
      usage(stderr);
      return 1;
    }
  if (debug_flag)
    fprintf(stderr, "default encoding: `%s'\n", default_encoding);
  int status = 0;
  // With no operands, "-" makes do_file read standard input.
  if (optind >= argc)
    status |= !do_file("-");
  for (int i = optind; i < argc; i++)
    status |= !do_file(argv[i]);
  // Output is buffered, so a write error such as a full disk may show only at this flush.
  if (ferror(stdout) || fflush(stdout) < 0)
    fatal("output error");
  return status;
}
