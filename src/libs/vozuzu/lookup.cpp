// The look-up programs' common parts: the -t option and the writing of the
// references found.

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "error.h"
#include "lookup.h"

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
  return count;
}
