// TeX fonts: the checksum and design size of a font description.

#include <stdlib.h>
#include <string.h>

#include "dvi.h"

dvi_font *dvi_font::load_dvi_font(const char *name)
{
  dvi_font *f = new dvi_font(name);
  if (!f->load()) {
    delete f;
    return nullptr;
  }
  // The internal name is the TeX font's name in the DVI font definition,
  // whose length is one byte.
  const char *internal = f->get_internal_name();
  if (internal == nullptr || strlen(internal) > 255) {
    error(internal == nullptr ? "font `%1' has no internal name"
                              : "internal name of font `%1' is longer than 255 bytes",
          name);
    delete f;
    return nullptr;
  }
  return f;
}

void dvi_font::handle_unknown_font_command(const char *command,
                                           const char *arg,
                                           const char *filename, int lineno)
{
  int *field;
  const char *missing;
  const char *bad;
  if (strcmp(command, "checksum") == 0) {
    field = &checksum;
    missing = "`checksum' command requires an argument";
    bad = "bad checksum";
  }
  else if (strcmp(command, "designsize") == 0) {
    field = &design_size;
    missing = "`designsize' command requires an argument";
    bad = "bad design size";
  }
  else
    return;
  if (arg == nullptr)
    fatal_with_file_and_line(filename, lineno, missing);
  char *end;
  long n = strtol(arg, &end, 10);
  if (n == 0 && end == arg)
    fatal_with_file_and_line(filename, lineno, bad);
  *field = static_cast<int>(n);
}
