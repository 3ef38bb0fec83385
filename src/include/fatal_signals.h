// Cleaning up when the program is killed: a hang-up, an interrupt or a
// termination request (SIGHUP, SIGINT, SIGTERM) first runs the cleanups
// registered, newest first, and then ends the program by that signal, as
// it would have ended without them.
#ifndef VEMTA_FATAL_SIGNALS_H
#define VEMTA_FATAL_SIGNALS_H

// Registers a cleanup; the first one installs the handlers.  A cleanup
// runs inside a signal handler and may only call functions that are safe
// there (unlink, rmdir, getpid, ...).  A signal that was ignored when the
// handlers were installed (as under nohup) stays ignored.
void at_fatal_signal(void (*cleanup)());

#endif
