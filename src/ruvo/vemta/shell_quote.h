// Shell quoting of pipeline arguments, for printed pipelines and for the
// command strings that are handed to a shell (spooler, previewer reload).
#ifndef VEMTA_SHELL_QUOTE_H
#define VEMTA_SHELL_QUOTE_H

#include "stringclass.h"

// Appends arg to str in a form that a POSIX shell reads back as exactly arg.
void append_quoted(const char *arg, string &str);

// Appends a blank and the quoted arg to str.
void append_arg_to_string(const char *arg, string &str);

#endif
