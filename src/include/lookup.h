// What the look-up programs share: their options for the search library
// and the writing of found references.
#ifndef VEMTA_LOOKUP_H
#define VEMTA_LOOKUP_H

#include "search.h"

// Reads -t's value into the library's truncation length (at least 1).
void set_truncate_len(const char* arg);
// Writes every reference of the query to stdout, each followed by a blank
// line; the number written.
int write_references(search_list& list, const char* query);

#endif
