// The program's switches and the ones in force under each scheme.

#include "tty.h"

// Holds the switches and derives the renditions in force: overstriking honours -b, -u, -B and -U,
// SGR output honours -i and -r.
tty_options opts;

// Leaves asked untouched, so a call after a change of scheme starts from the full request.
void update_options()
{
  if (opts.old_drawing_scheme) {
    opts.in_force.italic = 0;
    opts.in_force.reverse = 0;
    opts.in_force.bold_underline_mode = opts.asked.bold_underline_mode;
    opts.in_force.bold = opts.asked.bold;
    opts.in_force.underline = opts.asked.underline;
  }
  else {
    opts.in_force.italic = opts.asked.italic;
    opts.in_force.reverse = opts.asked.reverse;
    opts.in_force.bold_underline_mode = BOLD_MODE | UNDERLINE_MODE;
    opts.in_force.bold = 1;
    opts.in_force.underline = 1;
  }
}
