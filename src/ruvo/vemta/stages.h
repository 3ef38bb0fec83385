// The fixed table of the front end's pipeline stages.
#ifndef VEMTA_STAGES_H
#define VEMTA_STAGES_H

#include <cstdio>

#include "possible_command.h"

enum stage_index {
  ENCODING_INDEX,	// input encoding conversion
  INCLUSION_INDEX,	// file inclusion
  REFERENCES_INDEX,	// bibliographic references
  GRAPHS_INDEX,		// graphs (an outside program)
  PICTURES_INDEX,
  TABLES_INDEX,
  GREMLIN_INDEX,
  EQUATIONS_INDEX,
  FORMATTER_INDEX,
  DRIVER_INDEX,		// output driver or previewer
  SPOOLER_INDEX,	// run through the shell
  NCOMMANDS
};

extern possible_command commands[NCOMMANDS];  // the stages, in pipeline order

// Names one of the preprocessor stages (index below FORMATTER_INDEX) or the
// formatter with its program, prefix in front.
void turn_on_stage(stage_index i, const char *prefix);

// Writes every stage that is on as one shell command line.
void print_commands(FILE *fp);

// Runs the stages that are on; returns the failure mask.
int run_commands(int no_pipe);

#endif
