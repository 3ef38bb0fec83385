// Definitions of values: ".ds" for a value of one line, ".de" for one of
// several, ended by a line that no line of the value can be taken for.

#include <string.h>

#include "output.h"

namespace {

bool is_blank(char c)
{
  return c == ' ' || c == '\t';
}

// Some line of the value would be read as the end line ".term" of a
// definition: a control character, blanks, the name, then a blank or the
// line's end.
bool ends_definition(const string& value, const string& term)
{
  const char* p = value.contents();
  const char* end = p + value.length();
  size_t n = size_t(term.length());
  while (p < end) {
    const char* nl = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
    const char* e = nl ? nl : end;
    if (*p == '.' || *p == '\'') {
      const char* q = p + 1;
      while (q < e && is_blank(*q))
        q++;
      if (size_t(e - q) >= n && memcmp(q, term.contents(), n) == 0
          && (q + n == e || is_blank(q[n])))
        return true;
    }
    p = e + 1;
  }
  return false;
}

}  // namespace

void put_definition(FILE* fp, const char* name, const string& value)
{
  if (value.search('\n') < 0) {
    fprintf(fp, ".ds %s ", name);
    if (value.length() > 0
        && (value[0] == ' ' || value[0] == '\\' || value[0] == '"'))
      putc('"', fp);
    put_string(value, fp);
    putc('\n', fp);
    return;
  }
  string term(".");
  if (ends_definition(value, term)) {
    term = "]]";
    while (ends_definition(value, term))
      term += ']';
  }
  fprintf(fp, ".de %s", name);
  if (term != ".") {
    putc(' ', fp);
    put_string(term, fp);
  }
  putc('\n', fp);
  put_string(value, fp);
  if (value[value.length() - 1] != '\n')
    putc('\n', fp);
  putc('.', fp);
  put_string(term, fp);
  putc('\n', fp);
}
