// The inclusion request: its file name and the expansion in place.

#include <stdio.h>

#include "brekun.h"
#include "error.h"
#include "stringclass.h"

namespace {

// Reads the file name of the request line into `name'; false when it holds
// an escape that cannot be taken literally, or a NUL byte.
bool read_file_name(const char* p, string& name)
{
  while (*p == ' ')
    p++;
  for (; *p != ' ' && *p != '\n'; p++) {
    if (*p == '\0')
      return false;
    if (*p != '\\') {
      name += *p;
      continue;
    }
    p++;
    if (*p == ' ')
      name += ' ';
    else if (*p == '\\' || *p == 'e')
      name += '\\';
    else
      return false;
  }
  return true;
}

}  // namespace

void do_so(const string& line)
{
  string name;
  const char* saved_filename = current_filename;
  int saved_lineno = current_lineno;
  if (read_file_name(line.contents(), name) && !name.empty()) {
    name += '\0';
    current_lineno--;
    file_result result = read_file(name.contents());
    current_filename = saved_filename;
    current_lineno = saved_lineno;
    if (result == FILE_READ || result == FILE_REFUSED) {
      // A refused inclusion is dropped, so that the formatter does not
      // follow the loop either.
      set_location();
      return;
    }
  }
  current_filename = saved_filename;
  current_lineno = saved_lineno;
  // The request as it was read, NUL bytes included.
  fputs(".so", stdout);
  write_line(line);
}
