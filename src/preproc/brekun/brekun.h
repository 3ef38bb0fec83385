// Shared declarations of the source inclusion preprocessor.
#ifndef BREKUN_H
#define BREKUN_H

#include "searchpath.h"
#include "stringclass.h"

// -I directories in the order given, then the current directory.
extern search_path include_search_path;
extern bool compatible_flag;  // -C: the request name needs no blank after it
extern bool raw_flag;         // -r: no location lines
extern bool tex_flag;         // -t: location lines as TeX comments

// Copies the file `name' ("-": standard input) to standard output with its
// inclusion requests expanded.  False when it could not be read (the error
// already reported).
bool do_file(const char* name);

enum file_result {
  FILE_READ,
  FILE_NOT_OPENED,
  FILE_REFUSED,  // already being read (an inclusion loop) or nested too deep
};
file_result read_file(const char* name);

// Expands one inclusion request: `line' is the text after the request name
// up to and including its newline (and a NUL after it).
void do_so(const string& line);

// Writes a request line collected by the scanner (its text up to the
// closing NUL), NUL bytes within it included.
void write_line(const string& line);

// Writes the location line of the current file and line, unless -r.
void set_location();

#endif
