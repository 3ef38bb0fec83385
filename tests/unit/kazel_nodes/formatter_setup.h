// The formatter's device and fonts for the node tests: the fixture device
// "kn" with R at position 1, B at 2 and S at 3.
#ifndef KAZEL_NODES_FORMATTER_SETUP_H
#define KAZEL_NODES_FORMATTER_SETUP_H

#include <vector>

#include "charinfo.h"
#include "env.h"
#include "tfont.h"

class color;
class node;

// Loads the device and mounts its fonts, once.
void setup_formatter();
// The font mounted at `pos' at 10 points.
tfont *font_at(int pos);
// The character of a name ("a", "fi", "hy").
charinfo *ch(const char *name);
// The glyphs of the font at position 1 in colour col, added one by one to
// a line as the look-up adds them (merging into ligatures and kern pairs);
// the line start stays at the end of the list.
node *line_of_glyphs(const std::vector<const char *> &names, color *col);

#endif
