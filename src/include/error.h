// The library's message functions and the input location they show.
#ifndef VEMTA_ERROR_H
#define VEMTA_ERROR_H

#include "errarg.h"

// The location messages show (defined in location.cpp): the program's
// name, the input file and line being read (null and 0 when none), and the
// name of the file the input came from, as a line-file directive says.
extern const char* program_name;
extern const char* current_filename;
extern int current_lineno;
extern const char* current_source_filename;

// Each writes "prog:file:line: [warning: |fatal error: ]text\n" to stderr
// and flushes it.  The fatal forms then call fatal_error_exit().
// These are weak definitions: the formatter supplies its own namesakes.
void error(const char* format, const errarg& arg1 = empty_errarg,
           const errarg& arg2 = empty_errarg,
           const errarg& arg3 = empty_errarg);
void warning(const char* format, const errarg& arg1 = empty_errarg,
             const errarg& arg2 = empty_errarg,
             const errarg& arg3 = empty_errarg);
[[noreturn]] void fatal(const char* format, const errarg& arg1 = empty_errarg,
                        const errarg& arg2 = empty_errarg,
                        const errarg& arg3 = empty_errarg);

void error_with_file_and_line(const char* filename, int lineno,
                              const char* format,
                              const errarg& arg1 = empty_errarg,
                              const errarg& arg2 = empty_errarg,
                              const errarg& arg3 = empty_errarg);
void warning_with_file_and_line(const char* filename, int lineno,
                                const char* format,
                                const errarg& arg1 = empty_errarg,
                                const errarg& arg2 = empty_errarg,
                                const errarg& arg3 = empty_errarg);
[[noreturn]] void fatal_with_file_and_line(const char* filename, int lineno,
                                           const char* format,
                                           const errarg& arg1 = empty_errarg,
                                           const errarg& arg2 = empty_errarg,
                                           const errarg& arg3 = empty_errarg);

// Ends the process after a fatal message: exit(3).  A program may define
// its own fatal_error_exit, which then replaces the library's (weak) one.
[[noreturn]] void fatal_error_exit();

#endif
