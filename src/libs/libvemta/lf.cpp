// Arguments of line-file directives: " N [file]".

#include <limits.h>
#include <string.h>

#include "error.h"
#include "lf.h"
#include "stringclass.h"
#include "symbol.h"

namespace {

const char* skip_blanks(const char* p)
{
  while (*p == ' ')
    p++;
  return p;
}

bool at_line_end(const char* p)
{
  return *p == '\0' || *p == '\n';
}

bool ends_word(char c)
{
  return c == ' ' || c == '\n' || c == '\0';
}

// Reads the decimal number at *pp; false when it exceeds INT_MAX.
bool read_line_number(const char** pp, int* result)
{
  int n = 0;
  const char* p = *pp;
  for (; *p >= '0' && *p <= '9'; p++) {
    int digit = *p - '0';
    if (n > (INT_MAX - digit) / 10)
      return false;
    n = n * 10 + digit;
  }
  *pp = p;
  *result = n;
  return true;
}

}  // namespace

// The names are interned: earlier locations may still point at a previous
// name, and a document that switches between a few files many times keeps
// only one copy of each.
void change_filename(const char* name)
{
  if (current_filename == nullptr || strcmp(current_filename, name) != 0)
    current_filename = symbol(name).contents();
}

void change_lineno(int n)
{
  current_lineno = n;
}

int interpret_lf_args(const char* p)
{
  p = skip_blanks(p);
  if (*p < '0' || *p > '9')
    return 0;
  int n;
  if (!read_line_number(&p, &n) || !ends_word(*p))
    return 0;
  p = skip_blanks(p);
  if (at_line_end(p)) {
    change_lineno(n);
    return 1;
  }
  const char* name = p;
  while (!ends_word(*p) && *p != '\\')
    p++;
  const char* name_end = p;
  p = skip_blanks(p);
  if (!at_line_end(p))
    return 0;
  string filename(name, int(name_end - name));
  filename += '\0';
  change_filename(filename.contents());
  change_lineno(n);
  return 1;
}
