// What an output driver includes: the support library, the printer and
// the intermediate output reader.
#ifndef VEMTA_DRIVER_H
#define VEMTA_DRIVER_H

#include <stdio.h>

#include "color.h"
#include "error.h"
#include "font.h"
#include "lib.h"
#include "printer.h"

// Reads one intermediate output file ("-": standard input) and prints it
// through a new printer made by make_printer.  False when the file could
// not be opened or read (after the message); the driver then exits with
// status 1.
bool do_file(const char *filename);

extern environment *current_env;  // drawing state of the file being read
extern FILE *current_file;        // the stream being read
extern int npages;                // pages begun in the file being read
extern printer *pr;               // the printer of the file being read

#endif
