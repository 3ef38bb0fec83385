// Text block entries: collected into a diversion at the line length of
// their span, measured by it, and replayed in their cell.

#include "entry.h"
#include "lib.h"
#include "output.h"
#include "table.h"

// Writes the formatter requests that collect a cell's text block in a diversion, measure it and
// put it back in its cell. Both divert methods go through do_divert, which sets the line length,
// writes the text and saves the width and height of the result in registers. The requests from
// do_depth, position_vertically and the print methods read those registers, so they must come
// later in the output than the diversion.
block_entry::block_entry(const table* p, const entry_modifier* m, char* s)
  : table_entry(p, m), contents(s)
{
}

block_entry::~block_entry()
{
  // The entry owns the text, which must have come from new[].
  delete[] contents;
}

int block_entry::divert(int ncols, const string* mw, const int* sep,
                        int do_expand)
{
  do_divert(0, ncols, mw, sep, do_expand);
  return 1;
}

int alphabetic_block_entry::divert(int ncols, const string* mw, const int* sep,
                                   int do_expand)
{
  do_divert(1, ncols, mw, sep, do_expand);
  return 1;
}

void block_entry::print_line_length(int alphabetic, int ncols,
                                    const string* mw, const int* sep)
{
  bool all_known = true;
  for (int c = start_col; c <= end_col; c++)
    if (mw[c].empty() && !parent->is_expand_column(c))
      all_known = false;
  prints(".ll ");
  // Widths of 10 and 20 with a separation of 3 give (n;10)+3n+(n;20). Expressions run left to
  // right, so the >? that follows compares the whole sum with the span's width so far. If a width
  // is unknown, the block gets a share of the current line instead: two columns out of three give
  // 2/4 of it.
  if (all_known) {
    for (int c = start_col; c <= end_col; c++) {
      if (c > start_col) {
        if (sep != nullptr)
          printfs("+%1n", as_string(sep[c - 1]));
        prints('+');
      }
      if (parent->is_expand_column(c))
        prints("\\n[3expand]u");
      else
        printfs("(n;%1)", mw[c]);
    }
    printfs(">?\\n[%1]u", span_width_reg(start_col, end_col));
  }
  else
    printfs("(u;\\n[%1]>?(\\n[.l]*%2/%3))", span_width_reg(start_col, end_col),
            as_string(end_col - start_col + 1), as_string(ncols + 1));
  if (alphabetic)
    prints("-2n");
  prints('\n');
}

void block_entry::do_divert(int alphabetic, int ncols, const string* mw,
                            const int* sep, int do_expand)
{
  bool any_expand = false;
  for (int c = start_col; c <= end_col; c++)
    if (parent->is_expand_column(c))
      any_expand = true;
  // Only the call whose do_expand agrees with the span collects the block, so 3expand is read only
  // when do_expand is set.
  if (any_expand != (do_expand != 0))
    return;
  printfs(".di %1\n", block_diversion_name(start_row, start_col));
  prints(".if \\n[3fll] .fi\n"
         ".in 0\n");
  // This has to precede .cp, because long register names such as \n[3expand] are not read in
  // compatibility mode.
  print_line_length(alphabetic, ncols, mw, sep);
  prints(".cp \\n(3c\n");
  set_modifier(mod);
  set_location();
  prints(contents);
  // The .br pushes the last partial line into the diversion before .di closes it.
  prints(".br\n"
         ".di\n"
         ".cp 0\n");
  if (!mod->zero_width) {
    if (alphabetic) {
      printfs(".nr %1 \\n[%1]>?(\\n[dl]+2n)\n",
              span_width_reg(start_col, end_col));
      printfs(".nr %1 \\n[%1]>?\\n[dl]\n",
              span_alphabetic_width_reg(start_col, end_col));
    }
    else
      printfs(".nr %1 \\n[%1]>?\\n[dl]\n", span_width_reg(start_col, end_col));
  }
  // dn and dl describe the diversion ended last, so they are saved before another one can replace
  // them.
  printfs(".nr %1 \\n[dn]\n", block_height_reg(start_row, start_col));
  printfs(".nr %1 \\n[dl]\n", block_width_reg(start_row, start_col));
  prints(".3init\n"
         ".in \\n[3ind]u\n"
         ".nf\n");
  location_force_filename = 1;
}

void block_entry::do_depth()
{
  printfs(".nr 3bot \\n[3bot]>?(\\n[%1]+\\n[%2])\n", row_start_reg(start_row),
          block_height_reg(start_row, start_col));
}

void block_entry::position_vertically()
{
  if (start_row != end_row)
    print_vertical_position(mod->vertical_alignment, row_start_reg(start_row),
                            "\\n[" + block_height_reg(start_row, start_col) +
                              "]u");
  if (mod->stagger)
    prints(".sp -.5v\n");
}

// Replays the diversion as a macro at the indent just set.
void block_entry::replay()
{
  printfs(".%1\n", block_diversion_name(start_row, start_col));
  prints(".in\n");
}

void block_entry::print()
{
  printfs(".in +\\n[%1]u\n", column_start_reg(start_col));
  replay();
}

void left_block_entry::print()
{
  block_entry::print();
}

void right_block_entry::print()
{
  printfs(".in +\\n[%1]u+\\n[%2]u-\\n[%3]u\n", column_start_reg(start_col),
          span_width_reg(start_col, end_col),
          block_width_reg(start_row, start_col));
  replay();
}

void center_block_entry::print()
{
  // Evaluated left to right, this halves the difference: a span of 1000 and a block of 600 indent
  // by (1000-600)/2 = 200 from the column start.
  printfs(".in +\\n[%1]u+(\\n[%2]u-\\n[%3]u/2u)\n", column_start_reg(start_col),
          span_width_reg(start_col, end_col),
          block_width_reg(start_row, start_col));
  replay();
}

void alphabetic_block_entry::print()
{
  // The span's common alphabetic width replaces the block's own, so all such blocks share one left
  // edge.
  printfs(".in +\\n[%1]u+(\\n[%2]u-\\n[%3]u/2u)\n", column_start_reg(start_col),
          span_width_reg(start_col, end_col),
          span_alphabetic_width_reg(start_col, end_col));
  replay();
}
