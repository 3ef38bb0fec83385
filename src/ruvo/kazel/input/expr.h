// Readers of numeric expressions in request and escape arguments.
#ifndef KAZEL_EXPR_H
#define KAZEL_EXPR_H

#include "units.h"

// Every reader starts at the current token, leaves it at the first token
// after the expression and returns 1 on success, 0 on failure (the result
// is then unchanged).  `si` is the default scale indicator, 0 for none.
int get_number(units *res, unsigned char si);
int get_hunits(hunits *res, unsigned char si);
int get_vunits(vunits *res, unsigned char si);
int get_integer(int *res);
int get_number_rigidly(units *res, unsigned char si);

// Relative forms: a leading "+" or "-" adds to or subtracts from
// `prev_value`.
int get_number(units *res, unsigned char si, units prev_value);
int get_hunits(hunits *res, unsigned char si, hunits prev_value);
int get_vunits(vunits *res, unsigned char si, vunits prev_value);
int get_integer(int *res, int prev_value);

enum incr_number_result { BAD, ABSOLUTE, INCREMENT, DECREMENT };

// Skips spaces; warns and returns 0 at the end of the line, a tab or `\}'.
int start_number();
incr_number_result get_incr_number(units *res, unsigned char si);

#endif
