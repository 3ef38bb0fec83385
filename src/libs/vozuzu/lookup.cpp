// The look-up programs' common parts: the -t option and the writing of the
// references found.

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "error.h"
#include "lib.h"
#include "lookup.h"

const option lookup_long_options[] = {
  {"help", no_argument, nullptr, HELP_OPTION},
  {"version", no_argument, nullptr, 'v'},
  {nullptr, 0, nullptr, 0},
};

namespace {

// -t: the library's truncation length, at least 1.
void set_truncate_len(const char* arg)
{
  char* end;
  long n = strtol(arg, &end, 10);
  if (end == arg) {
    error("bad integer `%1' in `t' option", arg);
    return;
  }
  linear_truncate_len = n < 1 ? 1 : n > 0x7fffffff ? 0x7fffffff : int(n);
}

}  // namespace

int common_lookup_option(int opt, const char* arg, const char* name,
                         void (*usage)(FILE*))
{
  switch (opt) {
  case 'V':
    verify_flag = 1;
    return -1;
  case 'i':
    linear_ignore_fields = arg;
    return -1;
  case 't':
    set_truncate_len(arg);
    return -1;
  case 'v':
    printf("ZEB %s (vemta) version %s\n", name, Version_string);
    return 0;
  case HELP_OPTION:
    usage(stdout);
    return 0;
  default:
    usage(stderr);
    return 1;
  }
}

int write_references(search_list& list, const char* query)
{
  search_list_iterator iter(&list, query);
  int count = 0;
  const char* start;
  int len;
  while (iter.next(&start, &len)) {
    if (fwrite(start, 1, size_t(len), stdout) != size_t(len))
      fatal("write error on stdout: %1", strerror(errno));
    if (len == 0 || start[len - 1] != '\n')
      putchar('\n');
    putchar('\n');
    count++;
  }
  flush_stdout();
  return count;
}

void flush_stdout()
{
  // A write that failed in the stream's buffer shows only here.
  if (fflush(stdout) != 0 || ferror(stdout))
    fatal("write error on stdout: %1", strerror(errno));
}
