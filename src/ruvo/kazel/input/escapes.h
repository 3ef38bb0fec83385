// Escapes whose arguments the token reader hands on: node-building
// escapes, tests, delimited numbers and names, interpolations, device
// controls and output suppression.
#ifndef KAZEL_ESCAPES_H
#define KAZEL_ESCAPES_H

#include "symbol.h"
#include "units.h"

class node;
class charinfo;
class environment;

node *do_overstrike();
node *do_bracket();
node *do_zero_width();
int do_name_test();
int do_expr_test();
int get_delim_number(units *n, unsigned char si);
int get_delim_number(units *n, unsigned char si, units prev);
int get_line_arg(units *n, unsigned char si, charinfo **cp);
int read_size(int *x);
symbol get_delim_name();
void do_register();
void do_width();
void interpolate_environment_variable(symbol nm);
void interpolate_number_reg(symbol nm, int inc);
void interpolate_number_format(symbol nm);
node *charinfo_to_node_list(charinfo *ci, const environment *env);

// Device controls, drawing and output suppression.
node *do_special();
node *do_suppress(symbol arg);
node *read_draw_node();
node *do_non_interpreted();

// Defined in device_escapes.cpp:
extern int image_no;     // number of the current HTML image region
extern int begin_level;  // output suppression nesting by \O (register .O)

// Binds device, devicem, output and pc.
void init_escape_requests();

#endif
