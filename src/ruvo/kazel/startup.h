// Start-up state of the formatter: command-line settings, the output page
// list, the output-extent and bounding-box registers.
#ifndef KAZEL_STARTUP_H
#define KAZEL_STARTUP_H

#include "searchpath.h"

// Modes of the whole run, set from the command line; the compatibility and
// colour modes also by requests (cp, color).
struct formatter_settings {
  int ascii_output_flag = 0;     // -a: a plain-text approximation instead
  int suppress_output_flag = 0;  // -z: no output
  int color_flag = 1;            // colours are written (-c clears, color sets)
  int compatible_flag = 0;       // -C or cp: compatibility mode
  int unsafe_flag = 0;           // -U: commands and file writes allowed
  int is_html = 0;               // -Thtml: formatting-state tags are kept
  // -Thtml: the type size (scaled points) in force when the first input
  // file begins, the size of body text; the first page tells the driver.
  int html_body_size = 0;
};

extern formatter_settings settings;  // defined in startup.cpp
// Where macro packages are found: the safer path unless -U.
extern search_path *mac_path;
// Where input files, so, cf and trf find their files (-I directories, then
// the current directory).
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
extern int system_status;  // exit status of the last sy (register systat)

void set_string(const char *name, const char *value);
int evaluate_expression(const char *text, int *result);
void init_input_requests();

// The whole run: start-up, the input files, the end of the run.
[[noreturn]] void run_kazel(int argc, char **argv);

#endif
