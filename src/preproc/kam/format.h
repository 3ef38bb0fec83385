// The format of a table: key letters with their modifiers, by row and
// column, the column separations, widths and equal or expanded columns.
#ifndef KAM_FORMAT_H
#define KAM_FORMAT_H

#include <vector>

#include "stringclass.h"

class table_input;
struct options;

// A size change as written: inc 0 absolute, +1 increase, -1 decrease; a
// val of 0 means no change.
struct inc_number {
  short inc = 0;
  short val = 0;
};

struct entry_modifier {
  enum { CENTER, TOP, BOTTOM };
  inc_number point_size;
  inc_number vertical_spacing;
  string font;
  string macro;
  int vertical_alignment = CENTER;
  char zero_width = 0;
  char stagger = 0;
};

enum format_type {
  FORMAT_LEFT,
  FORMAT_CENTER,
  FORMAT_RIGHT,
  FORMAT_NUMERIC,
  FORMAT_ALPHABETIC,
  FORMAT_SPAN,
  FORMAT_VSPAN,
  FORMAT_HLINE,
  FORMAT_DOUBLE_HLINE
};

struct entry_format : entry_modifier {
  format_type type = FORMAT_LEFT;
};

class format {
public:
  format(int nrows, int ncolumns);
  void add_rows(int n);

  int nrows;
  int ncolumns;
  std::vector<int> separation;  // after each column but the last; -1: unset
  std::vector<string> width;    // minimum widths as written; empty: none
  std::vector<char> equal;
  std::vector<char> expand;
  std::vector<std::vector<entry_format>> entry;
  std::vector<std::vector<char>> vline;  // bars at each of ncolumns + 1
};

// Reads a format section up to its ".": a new format when current_format
// is null, else rows added to it.  Null on failure.
format* process_format(table_input& in, options* opt, format* current_format);

#endif
