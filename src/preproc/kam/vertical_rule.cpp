// A vertical rule drawn by the row printer where it ends, or by the bottom
// macro when a page or the table ends while it is open.

#include "lib.h"
#include "output.h"
#include "table.h"

vertical_rule::vertical_rule(int s, int e, int c, char d)
  : start_row(s), end_row(e), col(c), is_double(d)
{
}

// The drawing lines; `escape' starts each line and `quote' stands before
// the registers that must be read when the lines are finally output.
void vertical_rule::print_drawings(const char* escape, const char* quote) const
{
  static const char* const double_offsets[] = {"-1p", "+1p"};
  static const char* const single_offset[] = {""};
  const char* const* offsets = is_double ? double_offsets : single_offset;
  int n = is_double ? 2 : 1;
  string divide = column_divide_reg(col);
  string top = row_top_reg(start_row);
  for (int i = 0; i < n; i++) {
    printfs("%1.sp -1\n", escape);
    printfs("%1\\v'.25m", escape);
    if (!bot_adjust.empty())
      printfs("+%1", bot_adjust);
    prints("'");
    printfs("\\h'\\n[%1]u%3'\\s[\\n[3lps]]\\D'l 0 |%4\\n[%2]u-1v", divide, top,
            offsets[i], quote);
    if (!bot_adjust.empty())
      printfs("-(%1)", bot_adjust);
    if (!top_adjust.empty())
      printfs("+((%1)*(%2>%3\\n[3passed]))", top_adjust, as_string(start_row),
              quote);
    prints("'\\s0\n");
  }
}

void vertical_rule::print() const
{
  printfs("\\*[3trans].if %1<=\\*[3quote]\\n[3passed] .nr %2 "
          "\\*[3quote]\\n[#T]\n",
          as_string(start_row), row_top_reg(start_row));
  print_drawings("\\*[3trans]", "\\*[3quote]");
}

void vertical_rule::contribute_to_bottom_macro(int last_row) const
{
  printfs(".if \\n[3crow]>=%1", as_string(start_row));
  if (end_row != last_row)
    printfs("&(\\n[3crow]<%1)", as_string(end_row));
  printfs(" \\{.if %1<=\\n[3passed] .nr %2 \\n[#T]\n", as_string(start_row),
          row_top_reg(start_row));
  print_drawings("", "");
  prints(".\\}\n");
}
