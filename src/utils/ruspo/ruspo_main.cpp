// ruspo: finds the references that hold every key given on its command
// line, and says by its exit status whether there were any.

#include <getopt.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>

#include "error.h"
#include "lib.h"
#include "lookup.h"
#include "stringclass.h"

namespace {

char stderr_buf[1024];

const char* const DEFAULT_DATABASE = "/usr/dict/papers/Ind";

void usage(FILE* stream)
{
  fprintf(stream, "usage: %s [-nv] [-p database] [-i XYZ] [-t N] keys ...\n",
          program_name);
}

}  // namespace

int main(int argc, char** argv)
{
  program_name = argv[0];
  setvbuf(stderr, stderr_buf, _IOFBF, sizeof stderr_buf);
  search_list list;
  bool no_default = false;
  static const option long_options[] = {
    {"help", no_argument, nullptr, CHAR_MAX + 1},
    {"version", no_argument, nullptr, 'v'},
    {nullptr, 0, nullptr, 0},
  };
  int opt;
  while ((opt = getopt_long(argc, argv, "nvVi:t:p:", long_options, nullptr))
         != EOF)
    switch (opt) {
    case 'n':
      no_default = true;
      break;
    case 'p':
      list.add_file(optarg);
      break;
    case 'V':
      verify_flag = 1;
      break;
    case 'i':
      linear_ignore_fields = optarg;
      break;
    case 't':
      set_truncate_len(optarg);
      break;
    case 'v':
      printf("ZEB ruspo (vemta) version %s\n", Version_string);
      return 0;
    case CHAR_MAX + 1:
      usage(stdout);
      return 0;
    default:
      usage(stderr);
      return 1;
    }
  if (optind >= argc) {
    usage(stderr);
    return 1;
  }
  if (const char* env = getenv("VIVUV"))
    list.add_file(env);
  else if (!no_default)
    list.add_file(DEFAULT_DATABASE, 1);
  if (list.nfiles() == 0)
    fatal("no databases");
  string query;
  for (int i = optind; i < argc; i++) {
    if (i > optind)
      query += ' ';
    query += argv[i];
  }
  query += '\0';
  int count = write_references(list, query.contents());
  return count > 0 ? 0 : 1;
}
