// Completing the pipeline after the options: device description, formatter
// replacement, output driver, spooler and input files.
#ifndef VEMTA_ASSEMBLE_H
#define VEMTA_ASSEMBLE_H

#include "options.h"

// files: the nfiles input files; argv: the whole command line as the option
// parser left it (for the previewer's reload command).
void assemble_pipeline(run_settings &st, int nfiles, char **files,
		       int argc, char **argv);

#endif
