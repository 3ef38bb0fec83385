// The reader of a table's options line.

#include "options.h"

#include <stdio.h>
#include <string.h>

#include "cset.h"
#include "error.h"
#include "stringclass.h"
#include "table.h"
#include "table_input.h"

// Reads a table's global options from its first line, which counts as an options line only if it
// has a ";" outside parentheses. process_options gets the text from read_options_line, cuts it in
// place into words and arguments, and hands each pair to apply_option, which matches names through
// strieq and changes the options object. A bad option is reported and the following ones are still
// applied. strieq stops at the first difference or at the common end, so it reads past neither
// text.
bool strieq(const char* s1, const char* s2)
{
  for (;;) {
    unsigned char c1 = static_cast<unsigned char>(*s1++);
    unsigned char c2 = static_cast<unsigned char>(*s2++);
    if (cmlower(c1) != cmlower(c2))
      return false;
    if (c1 == '\0')
      return true;
  }
}

namespace {

// Reads the first line of the table up to a ";" outside parentheses into
// `line'; false, with everything pushed back, when there is none.
bool read_options_line(table_input& in, string& line)
{
  // Depth of parentheses, so that the first ";" in `tab(;);' is an argument and the second ends
  // the options.
  int level = 0;
  for (;;) {
    int c = in.get();
    if (c == EOF || c == '\n') {
      if (c == '\n')
        in.unget('\n');
      // Characters go back last one first, after the newline, so that the next reads return them
      // in their original order and the format reader sees the whole line.
      for (int i = line.length() - 1; i >= 0; i--)
        in.unget(line[i]);
      return false;
    }
    if (c == ';' && level == 0)
      return true;
    if (c == '(')
      level++;
    else if (c == ')')
      level--;
    line += char(c);
  }
}

void single_char_option(const char* name, const char* arg, char* result)
{
  // On either error *result keeps its earlier value; `tab()' has an empty argument and fails the
  // length test.
  if (arg == nullptr)
    error("`%1' option requires argument in parentheses", name);
  else if (strlen(arg) != 1)
    error("argument to `%1' option must be a single character", name);
  else
    *result = arg[0];
}

void linesize_option(const char* arg, options* opt)
{
  int n;
  if (arg == nullptr)
    error("`linesize' option requires argument in parentheses");
  else if (sscanf(arg, "%d", &n) != 1)
    error("bad linesize `%1'", arg);
  else if (n <= 0) {
    error("linesize must be positive");
    opt->linesize = 0;
  }
  else
    opt->linesize = n;
}

void delim_option(const char* arg, options* opt)
{
  if (arg == nullptr)
    error("`delim' option requires argument in parentheses");
  else if (strlen(arg) != 2)
    error("argument to `delim' option must be two characters");
  else {
    opt->delim[0] = arg[0];
    opt->delim[1] = arg[1];
  }
}

struct flag_option {
  const char* name;
  // A second accepted spelling, or null when there is none.
  const char* other_name;
  unsigned flag;
};

const flag_option flag_options[] = {
  {"center", "centre", table::CENTER},
  {"expand", nullptr, table::EXPAND},
  {"box", "frame", table::BOX},
  {"doublebox", "doubleframe", table::DOUBLEBOX},
  {"allbox", nullptr, table::ALLBOX},
  {"nokeep", nullptr, table::NOKEEP},
  {"nospaces", nullptr, table::NOSPACES},
};

void apply_option(const char* word, const char* arg, options* opt)
{
  if (strieq(word, "tab")) {
    single_char_option("tab", arg, &opt->tab_char);
    return;
  }
  if (strieq(word, "linesize")) {
    linesize_option(arg, opt);
    return;
  }
  if (strieq(word, "delim")) {
    delim_option(arg, opt);
    return;
  }
  for (const flag_option& f : flag_options)
    if (strieq(word, f.name) ||
        (f.other_name != nullptr && strieq(word, f.other_name))) {
      // The flag is set even after this error; only the argument is ignored.
      if (arg != nullptr)
        error("`%1' option does not take an argument", f.name);
      opt->flags |= f.flag;
      return;
    }
  if (strieq(word, "decimalpoint")) {
    single_char_option("decimalpoint", arg, &opt->decimal_point_char);
    return;
  }
  if (strieq(word, "experimental")) {
    opt->flags |= table::EXPERIMENTAL;
    return;
  }
  error("unrecognised global option `%1'", word);
}

bool is_letter(char c)
{
  return csalpha(static_cast<unsigned char>(c)) != 0;
}

bool is_white(char c)
{
  return csspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

options* process_options(table_input& in)
{
  options* opt = new options;
  string line;
  if (!read_options_line(in, line))
    return opt;
  // The words and arguments below point into this buffer, so it is freed only after the last
  // option has been applied.
  char* buf = line.extract();
  char* p = buf;
  for (;;) {
    while (*p != '\0' && !is_letter(*p))
      p++;
    if (*p == '\0')
      break;
    char* word = p;
    while (is_letter(*p))
      p++;
    // A "(" is left in place for the test below, which overwrites it and so ends the word. In
    // `center, tab(|)' the comma ends "center", then "(" ends "tab" and ")" ends the argument "|".
    if (*p != '(' && *p != '\0')
      *p++ = '\0';
    while (is_white(*p))
      p++;
    char* arg = nullptr;
    if (*p == '(') {
      *p++ = '\0';
      arg = p;
      // Without a ")" the argument runs to the end of the text and is still applied after the
      // error.
      while (*p != ')' && *p != '\0')
        p++;
      if (*p == '\0')
        error("missing `)'");
      else
        *p++ = '\0';
    }
    apply_option(word, arg, opt);
  }
  delete[] buf;
  return opt;
}
