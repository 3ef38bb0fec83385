// What the look-up programs share: their options for the search library
// and the writing of found references.
#ifndef VEMTA_LOOKUP_H
#define VEMTA_LOOKUP_H

#include <getopt.h>
#include <stdio.h>

#include "search.h"

// The long options of both programs: --help and --version.
extern const option lookup_long_options[];
const int HELP_OPTION = 256;

// Acts on an option both programs have (-V, -i, -t, -v, --help) or on an
// unknown one; -1 to go on, else the exit status to end with.
int common_lookup_option(int opt, const char* arg, const char* name,
                         void (*usage)(FILE*));
// Writes every reference of the query to stdout, each followed by a blank
// line, and flushes it; the number written.
int write_references(search_list& list, const char* query);
// Flushes stdout; a failed write is fatal.
void flush_stdout();

#endif
