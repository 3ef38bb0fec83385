// The macro-file search paths.
#ifndef VEMTA_MACROPATH_H
#define VEMTA_MACROPATH_H

#include "searchpath.h"

extern search_path macro_path;         // VEMTA_WEDL_PATH, ., $HOME, defaults
extern search_path safer_macro_path;   // VEMTA_WEDL_PATH, $HOME, defaults
extern search_path config_macro_path;  // VEMTA_WEDL_PATH, defaults

#endif
