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
// Reads the files argv[first..argc) in turn, standard input when there are
// none; the driver's exit status: 1 when a file could not be read.
int do_files(int argc, char **argv, int first);

// Reads an option's value as a base-10 number within [min, max] into
// *result; false after the message no_digits or out_of_range.
bool get_option_number(const char *arg, long min, long max,
                       const char *no_digits, const char *out_of_range,
                       long *result);

// Positions, lengths and sizes far beyond any page (some 4600 inches)
// are clipped to this, so that the arithmetic on them cannot overflow;
// only malformed input has them.
constexpr int PAGE_LIMIT = 1 << 28;
inline int clip_coordinate(long long v)
{
  return v > PAGE_LIMIT ? PAGE_LIMIT : v < -PAGE_LIMIT ? -PAGE_LIMIT : int(v);
}
inline int clip_coordinate(int v)
{
  return clip_coordinate(static_cast<long long>(v));
}
inline int clip_coordinate(double v)
{
  if (v != v)
    return 0;
  return v > PAGE_LIMIT ? PAGE_LIMIT : v < -PAGE_LIMIT ? -PAGE_LIMIT : int(v);
}
// Clips each of the np arguments of a drawing command.
inline void clip_coordinates(int *p, int np)
{
  for (int i = 0; i < np; i++)
    p[i] = clip_coordinate(p[i]);
}
extern environment *current_env;  // drawing state of the file being read
extern FILE *current_file;        // the stream being read
extern int npages;                // pages begun in the file being read
extern printer *pr;               // the printer of the file being read

#endif
