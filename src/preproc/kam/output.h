// What every part of the table printer writes through: text, formats with
// placeholders, line-file directives, and the names generated for rows,
// columns and blocks in the formatter's namespaces.
#ifndef KAM_OUTPUT_H
#define KAM_OUTPUT_H

#include "stringclass.h"

void prints(const char* s);
void prints(char c);
void prints(const string& s);

// Writes `format' with %1..%5 replaced by the arguments, %6..%9 by nothing
// and %% by "%"; any other placeholder is an internal error.
void printfs(const char* format, const string& arg1 = string(),
             const string& arg2 = string(), const string& arg3 = string(),
             const string& arg4 = string(), const string& arg5 = string());

// When set, the next line-file directive names its file.
extern int location_force_filename;

// Writes ".lf" for the location, with the file name when it changed.
void set_kazel_location(const char* filename, int lineno);

string block_width_reg(int r, int c);
string block_diversion_name(int r, int c);
string block_height_reg(int r, int c);
string span_width_reg(int start_col, int end_col);
string span_left_numeric_width_reg(int start_col, int end_col);
string span_right_numeric_width_reg(int start_col, int end_col);
string span_alphabetic_width_reg(int start_col, int end_col);
string row_start_reg(int r);
string row_top_reg(int r);
string column_start_reg(int c);
string column_end_reg(int c);
string column_divide_reg(int c);

#endif
