// The environment the front end hands to its stages.
#ifndef VEMTA_CHILD_ENV_H
#define VEMTA_CHILD_ENV_H

#include "stringclass.h"

// Sets VEMTA_FONT_PATH (when font_dirs, the -F directories, is not empty),
// VEMTA_PATH__ (the old PATH) and PATH (the stage directory in front).
void set_child_environment(const string &font_dirs);

#endif
