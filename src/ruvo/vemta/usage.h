// The front end's usage, help and version texts.
#ifndef VEMTA_USAGE_H
#define VEMTA_USAGE_H

#include <cstdio>

// The synopsis and a pointer to -h.
void usage(FILE *fp);

// The synopsis and one line per option, on standard output.
void help();

// Ends the program with status 0 once standard output is written, or with
// a fatal error when it cannot be.
[[noreturn]] void exit_after_output();

// The version line, copying notice and the heading of the stages' versions.
void print_version();

#endif
