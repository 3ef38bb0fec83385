// The macro-file search paths.

#include "macropath.h"
#include "relocate.h"
#include "vemta-config.h"

namespace {

// The built-in macro directories under the running program's prefix, made
// once for the three paths and kept for the run.
const char *builtin_macro_dirs()
{
  static const char *dirs = relocate_builtin_path(VEMTA_MACROPATH);
  return dirs;
}

}  // namespace

search_path macro_path("VEMTA_WEDL_PATH", builtin_macro_dirs(), 1, 1);
search_path safer_macro_path("VEMTA_WEDL_PATH", builtin_macro_dirs(), 1, 0);
search_path config_macro_path("VEMTA_WEDL_PATH", builtin_macro_dirs(), 0, 0);
