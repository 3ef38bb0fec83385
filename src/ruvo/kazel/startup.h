// Start-up state of the formatter: command-line settings, the output page
// list, the output-extent and bounding-box registers.
#ifndef KAZEL_STARTUP_H
#define KAZEL_STARTUP_H

#include "searchpath.h"

extern int ascii_output_flag;
extern int suppress_output_flag;
extern int color_flag;
extern int compatible_flag;
extern int unsafe_flag;
extern int is_html;
extern search_path *mac_path;
extern search_path include_search_path;

// 0: no -o limit; -1: some range is open-ended; else the last page wanted.
extern int last_page_number;
int in_output_page_list(int n);

// The bounding box of the output (registers opminx...): -1 until set.
extern int output_reg_minx_contents;
extern int output_reg_miny_contents;
extern int output_reg_maxx_contents;
extern int output_reg_maxy_contents;

// Widens the bounding box to (x, y); called for every glyph printed.
inline void check_output_limits(int x, int y)
{
  if (output_reg_minx_contents == -1 || x < output_reg_minx_contents)
    output_reg_minx_contents = x;
  if (output_reg_maxx_contents == -1 || x > output_reg_maxx_contents)
    output_reg_maxx_contents = x;
  if (output_reg_miny_contents == -1 || y < output_reg_miny_contents)
    output_reg_miny_contents = y;
  if (output_reg_maxy_contents == -1 || y > output_reg_maxy_contents)
    output_reg_maxy_contents = y;
}

void reset_output_registers();
void get_output_registers(int *minx, int *miny, int *maxx, int *maxy);
void assign_registers(int llx, int lly, int urx, int ury);
extern int system_status;

void set_string(const char *name, const char *value);
int evaluate_expression(const char *text, int *result);
void init_input_requests();

// The whole run: start-up, the input files, the end of the run.
[[noreturn]] void run_kazel(int argc, char **argv);

#endif
