// The items between rows: formatter lines and full-width rules.

#include "lib.h"
#include "output.h"
#include "table.h"

// Prints what stands between rows: input lines passed through as they are, and rules drawn by the
// table. Each print sets printed first, which lets do_row skip a rule it drew early.
stuff::stuff(int r) : row(r) {}

stuff::~stuff() = default;

int stuff::is_single_line() const
{
  return 0;
}

int stuff::is_double_line() const
{
  return 0;
}

text_stuff::text_stuff(const string& s, int r, const char* fn, int ln)
  : stuff(r), contents(s), filename(fn), lineno(ln)
{
}

void text_stuff::print(table*)
{
  printed = 1;
  // The line runs in the compatibility mode saved in 3c, then the table's own mode returns.
  prints(".cp \\n(3c\n");
  set_kazel_location(filename, lineno);
  prints(contents);
  prints(".cp 0\n");
  // The line may itself be a request that changes the file or line, so the next directive names
  // the file in full.
  location_force_filename = 1;
}

single_hline_stuff::single_hline_stuff(int r) : stuff(r) {}

void single_hline_stuff::print(table* grid)
{
  printed = 1;
  grid->print_single_hline(row);
}

int single_hline_stuff::is_single_line() const
{
  return 1;
}

double_hline_stuff::double_hline_stuff(int r) : stuff(r) {}

void double_hline_stuff::print(table* grid)
{
  printed = 1;
  grid->print_double_hline(row);
}

int double_hline_stuff::is_double_line() const
{
  return 1;
}
