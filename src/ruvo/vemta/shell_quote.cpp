// Shell quoting of single arguments.
//
// A word made only of ordinary characters is written unchanged. A word that
// holds characters special to the shell is put inside single quotes, which
// keep every byte literally. A word holding a single quote is put inside
// double quotes, with a backslash before the three characters that stay
// special there, unless it also holds a character that double quotes do not
// protect (backquote, or "!" in interactive shells); then it is single-quoted
// with each single quote written as '\''.

#include "shell_quote.h"

#include <cstring>

namespace {

// Characters that make a word need quoting; the single quote is handled apart.
const char SHELL_SPECIAL[] = "\t\n \"$&()*;<>?\\^|`~#[]{}!";

// Characters that stay special inside double quotes and cannot be escaped there.
const char DOUBLE_QUOTE_UNSAFE[] = "`!";

bool contains_any(const char *s, const char *set)
{
  return std::strpbrk(s, set) != nullptr;
}

void append_double_quoted(const char *arg, string &str)
{
  str += '"';
  for (const char *p = arg; *p; p++) {
    if (*p == '"' || *p == '$' || *p == '\\')
      str += '\\';
    str += *p;
  }
  str += '"';
}

void append_single_quoted(const char *arg, string &str)
{
  str += '\'';
  for (const char *p = arg; *p; p++) {
    if (*p == '\'')
      str += "'\\''";
    else
      str += *p;
  }
  str += '\'';
}

} // namespace

void append_quoted(const char *arg, string &str)
{
  if (*arg == '\0')
    str += "\"\"";
  else if (std::strchr(arg, '\'') != nullptr) {
    if (contains_any(arg, DOUBLE_QUOTE_UNSAFE))
      append_single_quoted(arg, str);
    else
      append_double_quoted(arg, str);
  }
  else if (contains_any(arg, SHELL_SPECIAL))
    append_single_quoted(arg, str);
  else
    str += arg;
}

void append_arg_to_string(const char *arg, string &str)
{
  str += ' ';
  append_quoted(arg, str);
}
