// The system's version texts.

#include "lib.h"
#include "vemta-config.h"

const char* version_string = VEMTA_VERSION;
const char* revision_string = "0";
const char* Version_string = VEMTA_VERSION;
