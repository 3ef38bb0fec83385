// The library's message functions.  They are weak definitions, so that a
// program with namesakes of its own (the formatter) replaces all of them.

#include <stdio.h>
#include <string.h>

#include "error.h"

namespace {

// Writes messages to standard error in one layout: program name, position, severity, text,
// newline. error, warning and fatal go through do_error, which takes the position from the shared
// current_filename, current_source_filename and current_lineno, while the functions ending in
// with_file_and_line get it from their caller. The two fatal functions print first and then call
// fatal_error_exit, so the message is out before the program ends.
enum error_type { WARNING, ERROR, FATAL };

void do_error_with_file_and_line(const char* filename,
                                 const char* source_filename, int lineno,
                                 error_type type, const char* format,
                                 const errarg& arg1, const errarg& arg2,
                                 const errarg& arg3)
{
  bool need_space = false;
  if (program_name != nullptr) {
    fprintf(stderr, "%s:", program_name);
    need_space = true;
  }
  // A negative line or a null file name means that the position is unknown, and it is left out.
  if (lineno >= 0 && filename != nullptr) {
    if (strcmp(filename, "-") == 0)
      filename = "<standard input>";
    // With both names the position reads a.x (b.y):12: and without the second a.x:12: instead.
    if (source_filename != nullptr)
      fprintf(stderr, "%s (%s):%d:", filename, source_filename, lineno);
    else
      fprintf(stderr, "%s:%d:", filename, lineno);
    need_space = true;
  }
  if (need_space)
    putc(' ', stderr);
  // ERROR has no label, so a message with neither prefix is a plain error.
  if (type == WARNING)
    fputs("warning: ", stderr);
  else if (type == FATAL)
    fputs("fatal error: ", stderr);
  errprint(format, arg1, arg2, arg3);
  putc('\n', stderr);
  // Flushing puts the message out at once, even if stderr has been given a buffer.
  fflush(stderr);
}

void do_error(error_type type, const char* format, const errarg& arg1,
              const errarg& arg2, const errarg& arg3)
{
  do_error_with_file_and_line(current_filename, current_source_filename,
                              current_lineno, type, format, arg1, arg2, arg3);
}

}  // namespace

__attribute__((weak)) void error(const char* format, const errarg& arg1,
                                 const errarg& arg2, const errarg& arg3)
{
  do_error(ERROR, format, arg1, arg2, arg3);
}

__attribute__((weak)) void warning(const char* format, const errarg& arg1,
                                   const errarg& arg2, const errarg& arg3)
{
  do_error(WARNING, format, arg1, arg2, arg3);
}

__attribute__((weak)) void fatal(const char* format, const errarg& arg1,
                                 const errarg& arg2, const errarg& arg3)
{
  do_error(FATAL, format, arg1, arg2, arg3);
  fatal_error_exit();
}

__attribute__((weak)) void error_with_file_and_line(
    const char* filename, int lineno, const char* format, const errarg& arg1,
    const errarg& arg2, const errarg& arg3)
{
  // No source name is passed, so the position has no part in brackets here.
  do_error_with_file_and_line(filename, nullptr, lineno, ERROR, format, arg1,
                              arg2, arg3);
}

__attribute__((weak)) void warning_with_file_and_line(
    const char* filename, int lineno, const char* format, const errarg& arg1,
    const errarg& arg2, const errarg& arg3)
{
  do_error_with_file_and_line(filename, nullptr, lineno, WARNING, format, arg1,
                              arg2, arg3);
}

__attribute__((weak)) void fatal_with_file_and_line(
    const char* filename, int lineno, const char* format, const errarg& arg1,
    const errarg& arg2, const errarg& arg3)
{
  do_error_with_file_and_line(filename, nullptr, lineno, FATAL, format, arg1,
                              arg2, arg3);
  fatal_error_exit();
}
