// PCL fonts: the attributes that select a printer-resident font.

#include <stdlib.h>
#include <string.h>

#include "lj4.h"

namespace {

// Reads the PCL attributes of a printer-resident font. Each row of command_table ties a font file
// command to a member of lj4_font and its allowed range, so handle_unknown_font_command serves
// them all with one loop, and a new attribute needs just a member and a row. A command not in the
// table is passed over silently.
struct font_command {
  const char *s;
  int lj4_font::*ptr;
  int min;
  int max;
};

const font_command command_table[] = {
  {"pclweight", &lj4_font::weight, -7, 7},
  {"pclstyle", &lj4_font::style, 0, 32767},
  {"pclproportional", &lj4_font::proportional, 0, 1},
  {"pcltypeface", &lj4_font::typeface, 0, 65535},
};

}  // namespace

lj4_font *lj4_font::load_lj4_font(const char *name)
{
  lj4_font *f = new lj4_font(name);
  if (!f->load()) {
    // A font that fails to load is freed here, so the caller gets either a loaded font or null.
    delete f;
    return nullptr;
  }
  return f;
}

void lj4_font::handle_unknown_font_command(const char *command,
                                           const char *arg,
                                           const char *filename, int lineno)
{
  for (const font_command &c : command_table) {
    if (strcmp(command, c.s) != 0)
      continue;
    if (arg == nullptr)
      fatal_with_file_and_line(filename, lineno,
                               "`%1' command requires an argument", command);
    char *end;
    long n = strtol(arg, &end, 10);
    // strtol leaves end at arg when it finds no digits. Trailing text is accepted, so "12x" counts
    // as 12.
    if (n == 0 && end == arg)
      fatal_with_file_and_line(filename, lineno,
                               "`%1' command requires numeric argument",
                               command);
    // A value out of range is reported and then clamped: pclweight 9 is stored as 7.
    if (n < c.min) {
      error_with_file_and_line(filename, lineno,
                               "argument for `%1' command must not be less than %2",
                               command, c.min);
      n = c.min;
    }
    else if (n > c.max) {
      error_with_file_and_line(filename, lineno,
                               "argument for `%1' command must not be greater than %2",
                               command, c.max);
      n = c.max;
    }
    this->*c.ptr = static_cast<int>(n);
    return;
  }
}
