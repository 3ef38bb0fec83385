// The formatter's device and fonts for the node tests: the fixture device
// "kn" with R at position 1, B at 2 and S at 3.
#ifndef KAZEL_NODES_FORMATTER_SETUP_H
#define KAZEL_NODES_FORMATTER_SETUP_H

#include "charinfo.h"
#include "env.h"
#include "tfont.h"

// Loads the device and mounts its fonts, once.
void setup_formatter();
// The font mounted at `pos' at 10 points.
tfont *font_at(int pos);
// The character of a name ("a", "fi", "hy").
charinfo *ch(const char *name);

#endif
