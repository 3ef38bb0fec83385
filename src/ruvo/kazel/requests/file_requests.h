// Requests that include files, write messages and streams, run commands
// and pipe the output.
#ifndef KAZEL_FILE_REQUESTS_H
#define KAZEL_FILE_REQUESTS_H

// Binds so, pso, psbb, tm, tm1, tmc, ab, open, opena, close, write,
// writec, writem, sy, pi, cf, trf, tag, taga, warnscale, spreadwarn.
void init_file_requests();

// The cf and trf requests; the main loop calls them again after the
// first page has begun.
void copy_file();
void transparent_file();

// The command the output is piped to, or null.
extern const char *pipe_command;

// The rest of the line in copy mode without leading spaces and without
// invalid input codes, in new[] memory; null when empty.
char *read_string();

// Non-zero when a stream write, a stream close or the output pipe has
// failed; the run then ends with a failure status.
extern int output_failure;

#endif
