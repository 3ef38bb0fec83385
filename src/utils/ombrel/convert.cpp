// Copying a font description with guessed metrics added to its charset.

#include <stdlib.h>
#include <string.h>

#include "ombrel.h"

namespace {

bool is_white(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' ||
         c == '\v';
}

// The first word of the line is `word'.
bool starts_with_word(const char* line, const char* word)
{
  size_t n = strlen(word);
  return strncmp(line, word, n) == 0 && (line[n] == '\0' || is_white(line[n]));
}

void write_metrics(const char_metric& m)
{
  if (m.sk != 0)
    printf(",%lld,%lld,%lld,%lld,%lld", m.height, m.depth, m.ic, m.left_ic, m.sk);
  else if (m.left_ic != 0)
    printf(",%lld,%lld,%lld,%lld", m.height, m.depth, m.ic, m.left_ic);
  else if (m.ic != 0)
    printf(",%lld,%lld,%lld", m.height, m.depth, m.ic);
  else if (m.depth != 0)
    printf(",%lld,%lld", m.height, m.depth);
  else if (m.height != 0)
    printf(",%lld", m.height);
}

// One line of the charset section, of n bytes.
void convert_entry(const font_params& param, char* line, size_t n)
{
  char* line_end = line + n;
  char* p = line;
  while (is_white(*p) && *p != '\n')
    p++;
  char* name = p;
  while (*p && !is_white(*p))
    p++;
  char* name_end = p;
  while (is_white(*p) && *p != '\n')
    p++;
  fwrite(line, 1, size_t(p - line), stdout);
  char* end;
  long width = strtol(p, &end, 10);
  if (end == p) {
    fwrite(p, 1, size_t(line_end - p), stdout);
    return;
  }
  printf("%d", int(width));
  char* type_end;
  long type = strtol(end, &type_end, 10);
  if (type_end != end) {
    char saved = *name_end;
    *name_end = '\0';
    char_metric m = {int(width), int(type), 0, 0, 0, 0, 0};
    guess(name, param, &m);
    *name_end = saved;
    write_metrics(m);
  }
  fwrite(end, 1, size_t(line_end - end), stdout);
}

}  // namespace

void convert_font(const font_params& param, FILE* fp)
{
  char* line = nullptr;
  size_t size = 0;
  ssize_t n;
  bool in_charset = false;
  bool in_kernpairs = false;
  while ((n = getline(&line, &size, fp)) != -1) {
    if (!in_charset) {
      fwrite(line, 1, size_t(n), stdout);
      if (n >= 8 && strncmp(line, "charset", 7) == 0)
        in_charset = true;
      continue;
    }
    // Kerning pairs after the charset are copied as they are: a pair of
    // glyphs with numeric names must not be taken for an entry.
    if (starts_with_word(line, "kernpairs"))
      in_kernpairs = true;
    else if (starts_with_word(line, "charset"))
      in_kernpairs = false;
    if (in_kernpairs) {
      fwrite(line, 1, size_t(n), stdout);
      continue;
    }
    convert_entry(param, line, size_t(n));
  }
  free(line);
}
