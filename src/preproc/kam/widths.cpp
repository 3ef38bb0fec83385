// The requests that make the formatter compute the widths of columns and
// spans, the separation unit, the column positions and the table's width,
// and that collect the text blocks, in the order they depend on each other.

#include <algorithm>

#include "lib.h"
#include "output.h"
#include "table.h"

namespace {

// Gives a span its four registers before any entry is measured. The width starts at \n(.H, the
// device's smallest horizontal step, and the other three at 0, which adds nothing in
// compute_span_width.
void init_span_reg(int s, int e)
{
  printfs(".nr %1 \\n(.H\n"
          ".nr %2 0\n"
          ".nr %3 0\n"
          ".nr %4 0\n",
          span_width_reg(s, e), span_alphabetic_width_reg(s, e),
          span_left_numeric_width_reg(s, e), span_right_numeric_width_reg(s, e));
}

void compute_span_width(int s, int e)
{
  // The >? operator takes the larger value, so the width can only grow. With width 40, numeric
  // parts 30 and 20, alphabetic width 60 and an en of 10, it becomes 50 and then 80.
  printfs(".nr %1 \\n[%1]>?(\\n[%2]+\\n[%3])\n"
          ".if \\n[%4] .nr %1 \\n[%1]>?(\\n[%4]+2n)\n",
          span_width_reg(s, e), span_left_numeric_width_reg(s, e),
          span_right_numeric_width_reg(s, e), span_alphabetic_width_reg(s, e));
}

}  // namespace

void table::build_span_list()
{
  span_list.clear();
  for (table_entry* p = entry_list; p != nullptr; p = p->next) {
    if (p->start_col == p->end_col)
      continue;
    // Several entries may cover the same columns, but the span must be listed once, or its
    // requests would be printed again for each of them.
    bool known = false;
    for (const horizontal_span& h : span_list)
      if (h.start_col == p->start_col && h.end_col == p->end_col)
        known = true;
    if (!known)
      span_list.push_back({p->start_col, p->end_col});
  }
  // By last column, and for one last column from the narrowest span.
  std::sort(span_list.begin(), span_list.end(),
            [](const horizontal_span& a, const horizontal_span& b) {
              // Columns 1-2 come before 0-2, and both before 0-3, so divide_span widens the inner
              // columns first and a wider span asks only for what is still lacking.
              if (a.end_col != b.end_col)
                return a.end_col < b.end_col;
              return a.start_col > b.start_col;
            });
}

int table::span_has(int s, int e, const std::vector<char>& v) const
{
  for (int c = s; c <= e; c++)
    if (v[c])
      return 1;
  return 0;
}

void table::make_columns_equal()
{
  int first = -1;
  for (int c = 0; c < ncolumns; c++)
    if (equal[c]) {
      if (first < 0) {
        // The request line is left open here and each further equal column appends a >? term. The
        // first column's register thus gets the widest value, which the last loop copies to the
        // others.
        printfs(".nr %1 \\n[%1]", span_width_reg(c, c));
        first = c;
      }
      else
        printfs(">?\\n[%1]", span_width_reg(c, c));
    }
  if (first < 0)
    return;
  prints('\n');
  for (int c = first + 1; c < ncolumns; c++)
    if (equal[c])
      printfs(".nr %1 \\n[%2]\n", span_width_reg(c, c),
              span_width_reg(first, first));
}

void table::divide_span(int s, int e)
{
  vemta_assert(s < e);
  // The formatter evaluates from left to right without precedence, so the sum to be subtracted
  // needs its parentheses.
  printfs(".nr 3needed \\n[%1]-(\\n[%2]", span_width_reg(s, e),
          span_width_reg(s, s));
  for (int c = s + 1; c <= e; c++) {
    // With EXPAND the separation is computed later and may come out below these ens, so it is not
    // counted as room the span already has.
    if (!(flags & EXPAND))
      printfs("+%1n", as_string(column_separation[c - 1]));
    printfs("+\\n[%1]", span_width_reg(c, c));
  }
  prints(")\n");
  // The shortage is shared evenly, rounded down: a span of 100 over two columns of 30 with 20 of
  // separation lacks 20, so each column gains 10. A result of zero or less fails the .if below and
  // nothing changes.
  printfs(".nr 3needed \\n[3needed]/%1\n", as_string(e - s + 1));
  prints(".if \\n[3needed] \\{");
  for (int c = s; c <= e; c++)
    printfs(".nr %1 +\\n[3needed]\n", span_width_reg(c, c));
  // Widening only the spanned columns would upset columns that must stay equal, so the columns
  // outside the span grow by the same amount.
  if (span_has(s, e, equal) || span_has(s, e, expand))
    for (int c = 0; c < ncolumns; c++)
      if (c < s || c > e)
        printfs(".nr %1 +\\n[3needed]\n", span_width_reg(c, c));
  prints(".\\}\n");
}

void table::compute_total_separation()
{
  // The separations are counted in units of 3sep: a boxed table with column separations 3 and 3
  // has a total of 1+1+3+3 = 8.
  if (has_box())
    left_separation = right_separation = 1;
  else
    for (int r = 0; r < nrows; r++) {
      if (vline[r][0] > 0)
        left_separation = 1;
      if (vline[r][ncolumns] > 0)
        right_separation = 1;
    }
  total_separation = left_separation + right_separation;
  for (int sep : column_separation)
    total_separation += sep;
}

void table::sum_columns(int s, int e, int do_expand)
{
  vemta_assert(s < e);
  // Spans with an expanded column are summed only when do_expand is set, because their width is
  // not known before compute_expand_width has run.
  if ((span_has(s, e, expand) != 0) != (do_expand != 0))
    return;
  printfs(".nr %1 \\n[%2]", span_width_reg(s, e), span_width_reg(s, s));
  for (int c = s + 1; c <= e; c++)
    printfs("+(%1*\\n[3sep])+\\n[%2]", as_string(column_separation[c - 1]),
            span_width_reg(c, c));
  prints('\n');
}

namespace {

// The line-file directive of the table's first entry, so that a warning
// names the line where the table's data begins.
void set_first_entry_location(table_entry* first)
{
  // Without entries nothing is printed, and the caller's .tm line follows its opening brace
  // directly.
  if (first != nullptr)
    first->set_location();
}

}  // namespace

void table::compute_expand_width()
{
  int n = count_expand_columns();
  // What the line has left after the indent, the fixed columns and the separation is shared by the
  // expanded columns: 6000-1000-400 over two columns gives 2300 each.
  prints(".nr 3expand \\n[.l]-\\n[.i]");
  for (int c = 0; c < ncolumns; c++)
    if (!expand[c])
      printfs("-\\n[%1]", span_width_reg(c, c));
  if (total_separation != 0)
    printfs("-%1n", as_string(total_separation));
  prints('\n');
  prints(".if \\n[3expand]<0 \\{");
  set_first_entry_location(entry_list);
  prints(".tm warning: around line \\n[.c]: table wider than line width\n"
         ".nr 3expand 0\n"
         ".\\}\n");
  if (n > 1)
    printfs(".nr 3expand \\n[3expand]/%1\n", as_string(n));
  for (int c = 0; c < ncolumns; c++)
    if (expand[c])
      printfs(".nr %1 \\n[%1]>?\\n[3expand]\n", span_width_reg(c, c));
}

void table::compute_separation_factor()
{
  // Left-to-right evaluation makes the closing division apply to the whole difference:
  // (6000-4400)/8 = 200. The caller must ensure that total_separation is not zero.
  prints(".nr 3sep \\n[.l]-\\n[.i]");
  for (int c = 0; c < ncolumns; c++)
    printfs("-\\n[%1]", span_width_reg(c, c));
  printfs("/%1\n", as_string(total_separation));
  prints(".ie \\n[3sep]<=0 \\{");
  set_first_entry_location(entry_list);
  prints(".tm warning: around line \\n[.c]: column separation set to zero\n"
         ".nr 3sep 0\n"
         ".\\}\n"
         ".el .if \\n[3sep]<1n \\{");
  set_first_entry_location(entry_list);
  prints(".tm warning: around line \\n[.c]: table squeezed horizontally to "
         "fit line length\n"
         ".\\}\n");
}

void table::compute_column_positions()
{
  printfs(".nr %1 0\n", column_divide_reg(0));
  printfs(".nr %1 %2*\\n[3sep]\n", column_start_reg(0),
          as_string(left_separation));
  for (int i = 1;; i++) {
    printfs(".nr %1 \\n[%2]+\\n[%3]\n", column_end_reg(i - 1),
            column_start_reg(i - 1), span_width_reg(i - 1, i - 1));
    if (i == ncolumns)
      break;
    printfs(".nr %1 \\n[%2]+(%3*\\n[3sep])\n", column_start_reg(i),
            column_end_reg(i - 1), as_string(column_separation[i - 1]));
    // Evaluated from left to right, this is the middle of the gap: an end at 300 and a start at
    // 360 give 330.
    printfs(".nr %1 \\n[%2]+\\n[%3]/2\n", column_divide_reg(i),
            column_end_reg(i - 1), column_start_reg(i));
  }
  printfs(".nr %1 \\n[%2]+(%3*\\n[3sep])\n", column_divide_reg(ncolumns),
          column_end_reg(ncolumns - 1), as_string(right_separation));
  printfs(".nr TW \\n[%1]\n", column_divide_reg(ncolumns));
  // The outer divides move inwards only after TW is set, so the table's recorded width keeps its
  // full value.
  if (flags & DOUBLEBOX) {
    printfs(".nr %1 +2p\n", column_divide_reg(0));
    printfs(".nr %1 -2p\n", column_divide_reg(ncolumns));
  }
}

void table::compute_widths()
{
  build_span_list();
  prints(".nr 3sep 1n\n");
  for (int c = 0; c < ncolumns; c++) {
    init_span_reg(c, c);
    // The n; prefix makes n the default unit: a minimum of 12 means 12n, while 2i stays two
    // inches.
    if (!minimum_width[c].empty())
      printfs(".nr %1 (n;%2)\n", span_width_reg(c, c), minimum_width[c]);
  }
  for (const horizontal_span& h : span_list)
    init_span_reg(h.start_col, h.end_col);
  for (table_entry* p = entry_list; p != nullptr; p = p->next)
    if (!p->modifier()->zero_width)
      p->do_width();
  for (int c = 0; c < ncolumns; c++)
    compute_span_width(c, c);
  for (const horizontal_span& h : span_list)
    compute_span_width(h.start_col, h.end_col);
  make_columns_equal();
  for (const horizontal_span& h : span_list)
    divide_span(h.start_col, h.end_col);
  compute_total_separation();
  for (const horizontal_span& h : span_list)
    sum_columns(h.start_col, h.end_col, 0);
  bool had_spanning_block = false;
  bool had_equal_block = false;
  const int* sep = (flags & EXPAND) ? column_separation.data() : nullptr;
  for (table_entry* p = entry_list; p != nullptr; p = p->next)
    if (p->divert(ncolumns, minimum_width.data(), sep, 0)) {
      if (p->start_col != p->end_col)
        had_spanning_block = true;
      if (span_has(p->start_col, p->end_col, equal))
        had_equal_block = true;
    }
  // Diverting blocks can change widths, so the equal columns are levelled first and the spans are
  // then divided over the new values.
  if (had_equal_block)
    make_columns_equal();
  if (had_spanning_block)
    for (const horizontal_span& h : span_list)
      divide_span(h.start_col, h.end_col);
  // This must come before compute_separation_factor, which subtracts the width of each column,
  // expanded ones included.
  compute_expand_width();
  if ((flags & EXPAND) && total_separation != 0) {
    compute_separation_factor();
    for (const horizontal_span& h : span_list)
      sum_columns(h.start_col, h.end_col, 0);
  }
  else {
    for (const horizontal_span& h : span_list)
      sum_columns(h.start_col, h.end_col, 1);
    for (table_entry* p = entry_list; p != nullptr; p = p->next)
      if (p->divert(ncolumns, minimum_width.data(), nullptr, 1) &&
          p->start_col != p->end_col)
        had_spanning_block = true;
    if (had_spanning_block)
      for (const horizontal_span& h : span_list)
        divide_span(h.start_col, h.end_col);
  }
  compute_column_positions();
}

void table::print_centring()
{
  if (!(flags & CENTER))
    prints(".if \\n[3cent] \\{");
  // Half the free room is added to the indent: a line of 600, no indent and a table of 400 give
  // 100. The >? limit stops a table that is too wide from pushing the indent below zero.
  prints(".in +(u;\\n[.l]-\\n[.i]-\\n[TW]/2>?-\\n[.i])\n"
         ".nr 3ind \\n[.i]\n");
  if (!(flags & CENTER))
    prints(".\\}\n");
}
