// fenwaly: answers keyword queries, one a line of standard input, from the
// bibliographic databases named on its command line.

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "cset.h"
#include "error.h"
#include "lib.h"
#include "lookup.h"

namespace {

// Each non-blank line of standard input becomes one query, passed to write_references with a
// search_list that main fills from the operands before the first read. The prompt and the count
// appear only when standard input is a terminal. They go to standard error, which main makes fully
// buffered, so each needs its own flush to show in time.
char stderr_buf[1024];

void usage(FILE* stream)
{
  fprintf(stream, "usage: %s [-v] [-i XYZ] [-t N] database ...\n",
          program_name);
}

bool blank_query(const char* line)
{
  for (; *line != '\0'; line++)
    if (!csspace(static_cast<unsigned char>(*line)))
      return false;
  return true;
}

}  // namespace

int main(int argc, char** argv)
{
  program_name = argv[0];
  // Has to come before anything is written to the stream.
  setvbuf(stderr, stderr_buf, _IOFBF, sizeof stderr_buf);
  search_list list;
  int opt;
  while ((opt = getopt_long(argc, argv, "vVi:t:", lookup_long_options,
                            nullptr)) != EOF) {
    // A negative status means that parsing goes on; zero or more is the program's exit status.
    int status = common_lookup_option(opt, optarg, "fenwaly", usage);
    if (status >= 0)
      return status;
  }
  if (optind >= argc) {
    usage(stderr);
    return 1;
  }
  for (int i = optind; i < argc; i++)
    list.add_file(argv[i]);
  if (list.nfiles() == 0)
    fatal("no databases");
  bool interactive = isatty(fileno(stdin));
  char line[1024];
  for (;;) {
    if (interactive) {
      fputs("> ", stderr);
      fflush(stderr);
    }
    if (fgets(line, sizeof line, stdin) == nullptr)
      break;
    // The newline kept by fgets is no part of a query, so a bare Enter just prompts again.
    if (blank_query(line))
      continue;
    int count = write_references(list, line);
    if (interactive) {
      fprintf(stderr, "%d found\n", count);
      fflush(stderr);
    }
  }
  if (interactive)
    putc('\n', stderr);
  return 0;
}
