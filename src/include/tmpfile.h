// Temporary files in VEMTA_TMPDIR, TMPDIR or /var/tmp, removed at exit.
#ifndef VEMTA_TMPFILE_H
#define VEMTA_TMPFILE_H

#include <stdio.h>

// prefix + postfix + "XXXXXX" in new[] memory; the short postfix is taken
// where the temporary directory allows no names longer than 14 bytes.
char* xtmptemplate(const char* postfix_long = nullptr,
                   const char* postfix_short = nullptr);

// Creates and opens ("w+") a new temporary file; fatal on failure.  With
// do_unlink the file is removed at exit.  *namep receives its name (new[]).
FILE* xtmpfile(char** namep = nullptr, const char* postfix_long = nullptr,
               const char* postfix_short = nullptr, int do_unlink = 1);

#endif
