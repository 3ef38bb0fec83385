// Line reader of font and device description files.
#include <limits.h>
#include <string.h>

#include "cset.h"
#include "error.h"
#include "lib.h"
#include "textfile.h"

text_file::text_file(FILE *f, char *p)
  : fp(f), path(p), lineno(0), size(0), skip_comments(1), silent(0),
    buf(nullptr)
{
}

text_file::~text_file()
{
  delete[] buf;
  delete[] path;
  if (fp)
    fclose(fp);
}

// Doubles the buffer, keeping its contents.
static char *grow_buffer(char *buf, int *size)
{
  vemta_assert(*size <= INT_MAX / 2);
  char *bigger = new char[*size * 2];
  memcpy(bigger, buf, *size);
  delete[] buf;
  *size *= 2;
  return bigger;
}

int text_file::next()
{
  if (!fp)
    return 0;
  if (!buf) {
    size = 128;
    buf = new char[size];
  }
  for (;;) {
    int i = 0;
    int c;
    while ((c = getc_unlocked(fp)) != EOF) {
      if (invalid_input_char(c)) {
        error("invalid input character code `%1'", c);
        continue;
      }
      if (i + 2 > size)
        buf = grow_buffer(buf, &size);
      buf[i++] = char(c);
      if (c == '\n')
        break;
    }
    if (i == 0)
      return 0;
    buf[i] = '\0';
    if (lineno < INT_MAX)
      lineno++;
    char *p = buf;
    while (csspace(static_cast<unsigned char>(*p)))
      p++;
    if (*p != '\0' && !(skip_comments && *p == '#')) {
      if (p != buf)
        memmove(buf, p, strlen(p) + 1);
      return 1;
    }
  }
}

void text_file::error(const char *format, const errarg &arg1,
                      const errarg &arg2, const errarg &arg3)
{
  if (!silent)
    error_with_file_and_line(path, lineno, format, arg1, arg2, arg3);
}

char *trim_arg(char *s)
{
  if (!s)
    return nullptr;
  while (csspace(static_cast<unsigned char>(*s)))
    s++;
  char *end = s + strlen(s);
  while (end > s && csspace(static_cast<unsigned char>(end[-1])))
    end--;
  *end = '\0';
  return s;
}
