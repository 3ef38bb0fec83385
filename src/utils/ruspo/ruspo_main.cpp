// ruspo: finds the references that hold every key given on its command
// line, and says by its exit status whether there were any.

#include <stdio.h>
#include <stdlib.h>

#include "error.h"
#include "lib.h"
#include "lookup.h"
#include "stringclass.h"

namespace {

// Gathers databases into one search list, joins the keys into a single query and lets
// write_references search and count. Databases from -p are added while options are parsed, so they
// precede the one from VIVUV or the default. The list must be filled before the search, and an
// empty one is fatal.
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
  int opt;
  while ((opt = getopt_long(argc, argv, "nvVi:t:p:", lookup_long_options,
                            nullptr)) != EOF) {
    if (opt == 'n')
      no_default = true;
    else if (opt == 'p')
      list.add_file(optarg);
    else if (int status = common_lookup_option(opt, optarg, "ruspo", usage);
             status >= 0)
      return status;
  }
  if (optind >= argc) {
    usage(stderr);
    return 1;
  }
  // A set VIVUV takes the place of the default and is added even under -n.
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
  // write_references gets only a pointer, so the NUL marks where the query ends.
  query += '\0';
  int count = write_references(list, query.contents());
  return count > 0 ? 0 : 1;
}
