// The common bodies of the requests that remove, rename and alias names
// in a name space (rm, rn, als; rr, rnn, aln).  Each reads its names from
// the current line and skips the rest of it.
#ifndef KAZEL_NAME_REQUESTS_H
#define KAZEL_NAME_REQUESTS_H

#include "dictionary.h"
#include "kmessages.h"

// Removes every name given; names that are not bound are ignored.
void remove_names(object_dictionary &d);
// Renames the first name to the second.
void rename_name(object_dictionary &d);
// Makes the first name denote what the second denotes; an unbound second
// name is warned about with `undefined' (which takes the name as %1).
void alias_name(object_dictionary &d, warning_type category,
                const char *undefined);

#endif
