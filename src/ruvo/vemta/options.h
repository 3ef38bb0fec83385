// The front end's command line.
#ifndef VEMTA_OPTIONS_H
#define VEMTA_OPTIONS_H

#include "stringclass.h"

// What the options leave for the assembly of the pipeline.
struct run_settings {
  const char *prefix = nullptr;	// put before the names of our own stages
  const char *encoding = nullptr; // VEMTA_ENCODING
  string Pargs;			// for the output driver, NUL-terminated
  string Largs;			// for the spooler, each a blank and quoted
  string Fargs;			// -F directories joined by ":"
  int lflag = 0;
  int Kflag = 0;
  int vflag = 0;
  int iflag = 0;
  int oflag = 0;
  int eflag = 0;
  int is_xhtml = 0;
  int Vflag = 0;
  int Xflag = 0;
  int zflag = 0;
  int safer_flag = 1;
};

// Processes the options in order, setting the stages' arguments and st;
// returns the index in argv of the first input file.
int parse_options(int argc, char **argv, run_settings &st);

#endif
