// Font path, saved PATH and program search path of the stages.

#include "child_env.h"

#include <cstdlib>

#include "error.h"
#include "lib.h"
#include "relocate.h"
#include "vemta-config.h"

namespace {

bool is_set(const char *value)
{
  return value && *value;
}

// putenv keeps the text itself, so it is never freed.
void put_env(const char *name, const string &value)
{
  string setting(name);
  setting += '=';
  setting += value;
  if (putenv(setting.extract()) != 0)
    fatal("putenv failed");
}

} // namespace

void set_child_environment(const string &font_dirs)
{
  if (!font_dirs.empty()) {
    string font_path(font_dirs);
    const char *old = std::getenv("VEMTA_FONT_PATH");
    if (is_set(old)) {
      font_path += ':';
      font_path += old;
    }
    put_env("VEMTA_FONT_PATH", font_path);
  }
  const char *old_path = std::getenv("PATH");
  put_env("VEMTA_PATH__", string(old_path ? old_path : ""));
  const char *bin_path = std::getenv("VEMTA_BIN_PATH");
  char *bindir = relocate_builtin_path(VEMTA_BINDIR);
  string path(is_set(bin_path) ? bin_path : bindir);
  delete[] bindir;
  if (is_set(old_path)) {
    path += ':';
    path += old_path;
  }
  put_env("PATH", path);
}
