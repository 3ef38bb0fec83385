// Line reader of font and device description files.
#ifndef VEMTA_TEXTFILE_H
#define VEMTA_TEXTFILE_H

#include <cstdio>

#include "errarg.h"

class text_file {
public:
  // Takes ownership of the stream and of the path (allocated with new[]).
  text_file(FILE *fp, char *path);
  ~text_file();
  text_file(const text_file &) = delete;
  text_file &operator=(const text_file &) = delete;

  // Reads the next line that is not blank (nor, with skip_comments, a
  // comment) into buf, leading white space skipped; 0 at end of file.
  int next();
  // Reports at path and lineno, unless silent.
  void error(const char *format, const errarg &arg1 = empty_errarg,
             const errarg &arg2 = empty_errarg,
             const errarg &arg3 = empty_errarg);

  FILE *fp;
  char *path;
  int lineno;
  int skip_comments;
  int silent;
  char *buf;  // the line, in the reader's block or in a copy of its own

private:
  // The file is read in blocks; [pos, end) is what is left of the block,
  // and data[end] is a newline that stops the scans there.
  char *data = nullptr;
  int pos = 0;
  int end = 0;
  // A line that lies whole in the block is handed out in place, ended by a
  // NUL over the byte after it, which is put back before the next line.
  int held_pos = -1;
  char held_byte = 0;
  // Lines that do not (across blocks, or with invalid bytes) are copied.
  char *copy = nullptr;
  int copy_size = 0;

  int read_line();
  int copy_line();
  bool fill();
  void append(const char *from, int n, int *len);
};

// s without leading and trailing white space (cut in place); null for null.
char *trim_arg(char *s);

#endif
