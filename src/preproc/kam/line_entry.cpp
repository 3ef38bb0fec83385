// Rule entries: full rules between column divides and short rules as wide
// as their span.

#include "entry.h"
#include "output.h"

// Prints the escapes that draw horizontal rules, single or double, either between column divides
// or just as wide as the spanned columns. The rules between divides shift their ends by 1p beside
// a double vertical rule, so the note methods must be called before simple_print to have an
// effect. They store 1 at a corner and 2 elsewhere, while 0 means no shift.
void line_entry::note_double_vrule_on_right(int is_corner)
{
  double_vrule_on_right = is_corner ? 1 : 2;
}

void line_entry::note_double_vrule_on_left(int is_corner)
{
  double_vrule_on_left = is_corner ? 1 : 2;
}

namespace {

// "+1p" or "-1p" for a double vertical rule state, `corner_sign' being the
// sign used at a corner.
void print_vrule_adjust(char state, char corner_sign, char through_sign)
{
  if (state == 0)
    return;
  prints(state == 1 ? corner_sign : through_sign);
  prints("1p");
}

}  // namespace

// At a corner the left end moves 1p further left, otherwise 1p to the right. Unless dont_move is
// set, the rule is drawn a quarter em higher and that move is undone afterwards.
void single_line_entry::simple_print(int dont_move)
{
  printfs("\\h'|\\n[%1]u", column_divide_reg(start_col));
  print_vrule_adjust(double_vrule_on_left, '-', '+');
  prints("'");
  if (!dont_move)
    prints("\\v'-.25m'");
  printfs("\\s[\\n[3lps]]\\D'l |\\n[%1]u", column_divide_reg(end_col + 1));
  print_vrule_adjust(double_vrule_on_right, '+', '-');
  prints("0'\\s0");
  if (!dont_move)
    prints("\\v'.25m'");
}

single_line_entry* single_line_entry::to_single_line_entry()
{
  return this;
}

int single_line_entry::line_type()
{
  return 1;
}

void double_line_entry::simple_print(int dont_move)
{
  if (!dont_move)
    prints("\\v'-.25m'");
  printfs("\\h'|\\n[%1]u", column_divide_reg(start_col));
  print_vrule_adjust(double_vrule_on_left, '-', '+');
  prints("'");
  // The vertical moves of -1p, 2p and -1p add up to zero. The upper rule is drawn rightwards and
  // the lower one back to the left.
  printfs("\\v'-1p'\\s[\\n[3lps]]\\D'l |\\n[%1]u",
          column_divide_reg(end_col + 1));
  if (double_vrule_on_right)
    prints("-1p");
  prints(" 0'");
  printfs("\\v'2p'\\D'l |\\n[%1]u", column_divide_reg(start_col));
  print_vrule_adjust(double_vrule_on_left, '+', '-');
  prints(" 0'");
  prints("\\s0\\v'-1p'");
  if (!dont_move)
    prints("\\v'.25m'");
}

double_line_entry* double_line_entry::to_double_line_entry()
{
  return this;
}

int double_line_entry::line_type()
{
  return 2;
}

void short_line_entry::simple_print(int dont_move)
{
  // The half-line rise must be matched by the move down at the end, or what follows would be
  // shifted.
  if (mod->stagger)
    prints("\\v'-.5v'");
  if (!dont_move)
    prints("\\v'-.25m'");
  printfs("\\h'|\\n[%1]u'", column_start_reg(start_col));
  printfs("\\s[\\n[3lps]]\\D'l \\n[%1]u 0'\\s0",
          span_width_reg(start_col, end_col));
  if (!dont_move)
    prints("\\v'.25m'");
  if (mod->stagger)
    prints("\\v'.5v'");
}

int short_line_entry::line_type()
{
  return 1;
}

void short_double_line_entry::simple_print(int dont_move)
{
  if (mod->stagger)
    prints("\\v'-.5v'");
  if (!dont_move)
    prints("\\v'-.25m'");
  // %2, the column start, is used twice: as the starting point and as the absolute target of the
  // lower rule, which is drawn backwards.
  printfs("\\h'|\\n[%2]u'\\v'-1p'\\s[\\n[3lps]]\\D'l \\n[%1]u 0'\\v'2p'"
          "\\D'l |\\n[%2]u 0'\\s0\\v'-1p'",
          span_width_reg(start_col, end_col), column_start_reg(start_col));
  if (!dont_move)
    prints("\\v'.25m'");
  if (mod->stagger)
    prints("\\v'.5v'");
}

int short_double_line_entry::line_type()
{
  return 2;
}
