// The current device and the font path along which its files are found.
#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include "font.h"
#include "relocate.h"
#include "searchpath.h"
#include "stringclass.h"
#include "vemta-config.h"

#define FONT_ENV_VAR "VEMTA_FONT_PATH"

static const char *initial_device()
{
  const char *s = getenv("VEMTA_TYPESETTER");
  return s ? s : "ps";
}

const char *device = initial_device();

// The font path; its built-in directories lie under the running program's
// prefix.
static search_path &font_path()
{
  static char *builtin = relocate_builtin_path(VEMTA_FONTPATH);
  static search_path path(FONT_ENV_VAR, builtin, 0, 0);
  return path;
}

void font::command_line_font_dir(const char *dir)
{
  font_path().command_line_dir(dir);
}

// Device and file names come from documents and intermediate output: a
// '/' in either could reach files outside the device directory.
FILE *font::open_file(const char *nm, char **pathp)
{
  if (strchr(nm, '/') || strchr(device, '/')) {
    errno = ENOENT;
    return nullptr;
  }
  string s("dev");
  s += device;
  s += '/';
  s += nm;
  s += '\0';
  return font_path().open_file(s.contents(), pathp);
}
