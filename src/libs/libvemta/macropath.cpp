// The macro-file search paths.

#include "macropath.h"
#include "vemta-config.h"

search_path macro_path("VEMTA_WEDL_PATH", VEMTA_MACROPATH, 1, 1);
search_path safer_macro_path("VEMTA_WEDL_PATH", VEMTA_MACROPATH, 1, 0);
search_path config_macro_path("VEMTA_WEDL_PATH", VEMTA_MACROPATH, 0, 0);
