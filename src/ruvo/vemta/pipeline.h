// Running the stages of a pipeline as processes joined by pipes.
#ifndef VEMTA_PIPELINE_H
#define VEMTA_PIPELINE_H

// Bits of the failure mask returned by run_pipeline.
enum {
  STAGE_FAILED = 1,	// exited with a non-zero status other than 255
  STAGE_SIGNALLED = 2,	// killed by a signal other than SIGPIPE
  STAGE_NOT_STARTED = 4	// exited with 255: its program could not be started
};

const int MAX_COMMANDS = 13;

extern "C" {
// Starts the ncommands argvs (1 to MAX_COMMANDS), each one's standard output
// piped into the next one's standard input unless no_pipe is set, waits for
// all of them and returns the mask of their failures.
int run_pipeline(int ncommands, char ***commands, int no_pipe);

// error and fatal with up to three string arguments (null for none).
void c_error(const char *format, const char *a1, const char *a2, const char *a3);
[[noreturn]] void c_fatal(const char *format, const char *a1, const char *a2, const char *a3);
}

// Fatal "s: <text of errno>".
[[noreturn]] void sys_fatal(const char *s);

// "Signal n", in a static buffer that the next call overwrites.
const char *xstrsignal(int n);

#endif
