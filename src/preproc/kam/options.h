// The options line of a table: global options ended by ";".
#ifndef KAM_OPTIONS_H
#define KAM_OPTIONS_H

class table_input;

struct options {
  unsigned flags = 0;       // the option bits of table (table.h)
  int linesize = 0;         // point size of the rules; 0 when not given
  char delim[2] = {0, 0};   // equation delimiters; unset while delim[0] is 0
  char tab_char = '\t';     // separates the entries of a data line
  char decimal_point_char = '.';
};

// Reads the options line when the table's first line is one; never null.
options* process_options(table_input& in);

// True when the texts are equal ignoring ASCII case.
bool strieq(const char* s1, const char* s2);

#endif
