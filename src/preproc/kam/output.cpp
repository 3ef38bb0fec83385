// Output functions, line-file directives and generated names.

#include "output.h"

#include <stdio.h>
#include <string.h>

#include "lib.h"

// Writes formatter input to standard output and builds the names of the registers and diversions
// used in it. Formats go through printfs, which puts its arguments in through prints;
// set_kazel_location remembers the last file named, so that a repeated one can be left out.
// Callers set location_force_filename when the next directive has to name its file again. Each
// generated name is a fixed prefix plus row or column numbers, so the code that sets a register
// and the code that reads it agree by passing the same numbers.
int location_force_filename = 0;

namespace {

// The file name of the last directive that named one; not owned.
const char* last_filename = nullptr;

}  // namespace

void prints(const char* s)
{
  fputs(s, stdout);
}

void prints(char c)
{
  putchar(c);
}

void prints(const string& s)
{
  if (!s.empty())
    fwrite(s.contents(), 1, s.length(), stdout);
}

void printfs(const char* format, const string& arg1, const string& arg2,
             const string& arg3, const string& arg4, const string& arg5)
{
  if (format == nullptr)
    return;
  const string* args[] = {&arg1, &arg2, &arg3, &arg4, &arg5};
  for (const char* p = format; *p != '\0'; p++) {
    if (*p != '%') {
      putchar(*p);
      continue;
    }
    p++;
    // The digit picks the argument by its distance from '1', so %3 prints args[2]; an omitted
    // argument is an empty string and prints nothing.
    if (*p >= '1' && *p <= '5')
      prints(*args[*p - '1']);
    else if (*p == '%')
      putchar('%');
    else
      vemta_assert(*p >= '6' && *p <= '9');
  }
}

void set_kazel_location(const char* filename, int lineno)
{
  if (!location_force_filename && last_filename != nullptr &&
      strcmp(filename, last_filename) == 0)
    printfs(".lf %1\n", as_string(lineno));
  else {
    printfs(".lf %1 %2\n", as_string(lineno), filename);
    // The pointer itself is kept, so the caller's string has to stay alive for the comparison in
    // later calls.
    last_filename = filename;
    location_force_filename = 0;
  }
}

namespace {

// Room for the longest name: a prefix and two numbers with a comma.
const int NAME_BUF_SIZE = 64;

string name_of_cell(const char* prefix, int r, int c)
{
  char buf[NAME_BUF_SIZE];
  // The comma keeps pairs apart: row 1, column 11 gives 3tbw1,11 while row 11, column 1 gives
  // 3tbw11,1.
  snprintf(buf, sizeof buf, "%s%d,%d", prefix, r, c);
  return string(buf);
}

string name_of_span(const char* prefix, int start_col, int end_col)
{
  char buf[NAME_BUF_SIZE];
  // A one-column span takes the short form: columns 2 to 2 give 3w2, columns 1 to 3 give 3w1,3.
  if (start_col == end_col)
    snprintf(buf, sizeof buf, "%s%d", prefix, start_col);
  else
    snprintf(buf, sizeof buf, "%s%d,%d", prefix, start_col, end_col);
  return string(buf);
}

string name_of_index(const char* prefix, int n)
{
  char buf[NAME_BUF_SIZE];
  snprintf(buf, sizeof buf, "%s%d", prefix, n);
  return string(buf);
}

}  // namespace

string block_width_reg(int r, int c)
{
  return name_of_cell("3tbw", r, c);
}

string block_diversion_name(int r, int c)
{
  return name_of_cell("3tbd", r, c);
}

string block_height_reg(int r, int c)
{
  return name_of_cell("3tbh", r, c);
}

string span_width_reg(int start_col, int end_col)
{
  return name_of_span("3w", start_col, end_col);
}

string span_left_numeric_width_reg(int start_col, int end_col)
{
  return name_of_span("3lnw", start_col, end_col);
}

string span_right_numeric_width_reg(int start_col, int end_col)
{
  return name_of_span("3rnw", start_col, end_col);
}

string span_alphabetic_width_reg(int start_col, int end_col)
{
  return name_of_span("3aw", start_col, end_col);
}

string row_start_reg(int r)
{
  return name_of_index("3rs", r);
}

string row_top_reg(int r)
{
  return name_of_index("3rt", r);
}

string column_start_reg(int c)
{
  return name_of_index("3cl", c);
}

string column_end_reg(int c)
{
  return name_of_index("3ce", c);
}

string column_divide_reg(int c)
{
  return name_of_index("3cd", c);
}
