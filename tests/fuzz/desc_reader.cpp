// Reads one device description or font description file with the
// library's reader: the file named on the command line, "devfuzz/DESC"
// as the description of a device of its own, any other "devfix/NAME" as a
// font of the fixture device fix, in the current directory.

#include <string.h>

#include "error.h"
#include "font.h"
#include "lib.h"

int main(int argc, char **argv)
{
  program_name = argv[0];
  if (argc != 2)
    return 1;
  const char *slash = strrchr(argv[1], '/');
  const char *name = slash != nullptr ? slash + 1 : argv[1];
  font::command_line_font_dir(".");
  device = "fuzz";
  if (strcmp(name, "DESC") == 0)
    return font::load_desc() ? 0 : 1;
  // The font is read under the fixture device's description.
  device = "fix";
  if (!font::load_desc())
    return 1;
  font *f = font::load_font(name);
  if (f == nullptr)
    return 1;
  delete f;
  return 0;
}
