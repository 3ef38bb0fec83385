// Printing a whole table: its top, each row with its rules and keeps, the
// bottom macro that closes the rules at a page break, and its bottom.

#include "lib.h"
#include "output.h"
#include "table.h"

// Prints a table as formatter requests, from the prologue to the restored state. The steps depend
// on their order: row types and widths come before the rows, and the vertical rules are listed
// before the bottom macro that walks them. do_row prints an entry in the row where it ends,
// returning to the row's start after each piece and collecting the greatest depth in 3bot. The T#
// macro, run at a page break and once more by do_bottom, closes the rules, steered by registers
// such as 3brule and 3supbot that the rows and keeps set.
void table::print()
{
  location_force_filename = 1;
  check();
  init_output();
  determine_row_type();
  compute_widths();
  print_centring();
  build_vrule_list();
  define_bottom_macro();
  do_top();
  for (int r = 0; r < nrows; r++)
    do_row(r);
  do_bottom();
}

// Whether every entry of row r starts (ends) in row r.
int table::row_keeps_entries_within(int r, bool at_start) const
{
  vemta_assert(r >= 0 && r < nrows);
  // Cells without an entry do not count, so an empty row both begins and ends a section.
  for (int c = 0; c < ncolumns; c++) {
    const table_entry* e = entry[r][c];
    if (e != nullptr && (at_start ? e->start_row : e->end_row) != r)
      return 0;
  }
  return 1;
}

int table::row_begins_section(int r) const
{
  return row_keeps_entries_within(r, true);
}

int table::row_ends_section(int r) const
{
  return row_keeps_entries_within(r, false);
}

int table::double_bar_at(int r, int c) const
{
  // The bar may be double in the row above or below the rule, and the range tests let r run from 0
  // to nrows. Column ncolumns is valid too, since each vline row holds ncolumns + 1 bars.
  return (r > 0 && vline[r - 1][c] > 1) || (r < nrows && vline[r][c] > 1);
}

// The segments of a rule before row r that leave out the cells spanning
// across it from an earlier row.
void table::print_hline_segments(int r, int is_double)
{
  auto spans_across = [&](int c) {
    table_entry* e = entry[r][c];
    return e != nullptr && e->start_row < r;
  };
  // Each pass finds one run of columns a to b - 1. With four columns and column 1 spanned from
  // above, it draws from divide 0 to 1, skips column 1, then draws from divide 2 to 4.
  for (int a = 0;;) {
    while (a < ncolumns && spans_across(a))
      a++;
    if (a >= ncolumns)
      break;
    int b = a + 1;
    while (b < ncolumns && !spans_across(b))
      b++;
    // Where a double bar stands at an end, the segment is made one point longer on that side.
    string left = double_bar_at(r, a) ? "-1p" : "";
    string right = double_bar_at(r, b) ? "+1p" : "";
    string da = column_divide_reg(a);
    string db = column_divide_reg(b);
    if (is_double) {
      // The first line is drawn 2p higher and the second motion comes back down 2p, so the next
      // segment starts at the original height.
      printfs("\\v'-2p'\\h'|\\n[%1]u%2'\\D'l |\\n[%3]u%4 0'", da, left, db,
              right);
      printfs("\\v'2p'\\h'|\\n[%1]u%2'\\D'l |\\n[%3]u%4 0'", da, left, db,
              right);
    }
    else
      printfs("\\h'|\\n[%1]u%2'\\D'l |\\n[%3]u%4 0'", da, left, db, right);
    a = b;
  }
}

void table::print_hline(int r, int is_double)
{
  if (is_double)
    prints(".vs 2p+2p>?\\n[.V]u\n");
  else
    prints(".vs 2p>?\\n[.V]u\n");
  prints(".ls 1\n"
         "\\v'.25m'\\s[\\n[3lps]]");
  // Below the last row there is no row of entries to look at, so the rule runs the full table
  // width.
  if (r > nrows - 1) {
    if (is_double)
      prints("\\v'-2p'\\D'l |\\n[TW]u 0'\\v'2p'\\h'|0'\\D'l |\\n[TW]u 0'");
    else
      prints("\\D'l |\\n[TW]u 0'");
  }
  else
    print_hline_segments(r, is_double);
  prints("\\s0\n"
         ".ls\n"
         ".vs\n");
}

void table::print_single_hline(int r)
{
  print_hline(r, 0);
}

void table::print_double_hline(int r)
{
  print_hline(r, 1);
}

void table::define_bottom_macro()
{
  // With escapes off, the registers in T# are read when the macro runs, not when it is defined.
  // The 3supbot test keeps it from drawing again while 3release spaces to the next page.
  prints(".eo\n"
         ".de T#\n"
         ".if !\\n[3supbot] \\{.3rvpt 0\n"
         ".mk 3vert\n");
  if (has_box()) {
    prints(".if \\n[T.]&\\n[3brule] \\{");
    print_single_hline(0);
    prints(".\\}\n");
  }
  prints(".ls 1\n");
  // The list is walked backwards because the printer's order is the reverse of the order in which
  // the rules were found.
  for (auto v = vrule_list.rbegin(); v != vrule_list.rend(); ++v)
    v->contribute_to_bottom_macro(nrows - 1);
  if (flags & DOUBLEBOX)
    prints(".if \\n[T.] \\{.vs 2p>?\\n[.V]u\n"
           "\\v'.25m'\\s[\\n[3lps]]\\D'l \\n[TW]u 0'\\s0\n"
           ".vs\n"
           ".\\}\n"
           ".if \\n[3passed]>=0 .nr 3top \\n[#T]-2p\n"
           ".sp -1\n"
           "\\v'.25m'\\s[\\n[3lps]]\\D'l 0 |\\n[3top]u-1v'\\s0\n"
           ".sp -1\n"
           "\\v'.25m'\\h'|\\n[TW]u'\\s[\\n[3lps]]\\D'l 0 |\\n[3top]u-1v'\\s0\n");
  prints(".ls\n"
         ".nr 3passed \\n[3crow]\n"
         ".sp |\\n[3vert]u\n"
         ".3rvpt 1\n"
         ".\\}\n"
         "..\n"
         ".ec\n");
}

void table::do_top()
{
  prints(".fc \002\003\n");
  // do_bottom tests the same two conditions before .3trelease; the pair has to stay in step.
  if (!(flags & NOKEEP) && has_box())
    prints(".3tkeep\n");
  if (flags & DOUBLEBOX) {
    prints(".ls 1\n"
           ".vs 2p>?\\n[.V]u\n"
           "\\v'.25m'\\s[\\n[3lps]]\\D'l \\n[TW]u 0'\\s0\n"
           ".vs\n"
           ".3rmk 3top\n"
           ".vs 2p>?\\n[.V]u\n");
    printfs("\\v'.25m'\\s[\\n[3lps]]\\h'\\n[%1]u'\\D'l |\\n[%2]u 0'\\s0\n",
            column_divide_reg(0), column_divide_reg(ncolumns));
    prints(".ls\n"
           ".vs\n");
  }
  else if (flags & (BOX | ALLBOX))
    print_single_hline(0);
}

namespace {

void back_to_row_start(int r)
{
  // Raises 3bot to the current position if that is lower on the page, then goes back up. Entries
  // ending at 30u and 50u leave 3bot at 50u, where the row finally ends.
  printfs(".nr 3bot \\n[3bot]>?\\n[.d]\n"
          ".sp |\\n[%1]u\n",
          row_start_reg(r));
}

bool is_rule(const stuff* s)
{
  return s->is_single_line() || s->is_double_line();
}

}  // namespace

// A row whose one-row entries are all rules: one output line of rules.
void table::do_row_of_rules(int r)
{
  // For double rules the pieces below join up as .vs 2p+2p>?\n[.V]u and \v'.25m-1p'; for single
  // ones as .vs 2p>?\n[.V]u and \v'.25m'.
  int is_double = row_is_all_lines[r] == 2;
  prints(".vs 2p");
  if (is_double)
    prints("+2p");
  prints(">?\\n[.V]u\n"
         ".ls 1\n"
         "\\&\\v'.25m");
  if (is_double)
    prints("-1p");
  prints("'");
  for_each_entry_of_row(r, [](table_entry* e) {
    if (e->start_row == e->end_row && e->to_simple_entry() != nullptr)
      e->to_simple_entry()->simple_print(1);
  });
  prints("\n"
         ".ls\n"
         ".vs\n");
  back_to_row_start(r);
}

// The simple entries ending in row r, one output line for each row they
// start in, from from_row up to first_start_row.
void table::do_text_lines(int r, int from_row, int first_start_row)
{
  // Entries that start in different rows need different vertical positions, so each starting row
  // gets a pass and its own output line.
  for (int i = from_row; i >= first_start_row; i--) {
    std::vector<simple_entry*> group;
    for_each_entry_of_row(r, [&](table_entry* e) {
      simple_entry* s = e->to_simple_entry();
      if (s != nullptr && e->end_row == r && e->start_row == i)
        group.push_back(s);
    });
    if (group.empty())
      continue;
    // The tab stops of the whole group must be set before its first entry is printed, since the
    // entries share them.
    prints(".ta");
    for (simple_entry* s : group)
      s->add_tab();
    prints('\n');
    simple_entry* first = group.front();
    first->position_vertically();
    first->set_location();
    prints("\\&");
    first->simple_print(0);
    for (size_t k = 1; k < group.size(); k++) {
      simple_entry* s = group[k];
      // Entries within one row follow each other on the same output line; one that spans rows is
      // positioned by itself on a new line.
      if (s->start_row != s->end_row) {
        prints('\n');
        s->position_vertically();
        prints("\\&");
      }
      s->simple_print(0);
    }
    prints('\n');
    back_to_row_start(r);
  }
}

void table::do_row(int r)
{
  bool keep = !(flags & NOKEEP) && row_begins_section(r);
  if (keep)
    prints(".3keep\n");
  size_t p = first_stuff_from(r);
  int had_line = 0;
  // Looks ahead for a rule still to be printed, because that decides where the row's top is
  // marked: before the items if there is none, after the first rule if there is one, and after the
  // items for a row of rules without one.
  for (size_t i = p; i < stuff_list.size() && stuff_list[i]->row == r; i++)
    if (!stuff_list[i]->printed && is_rule(stuff_list[i]))
      had_line = 1;
  if (!had_line && !row_is_all_lines[r])
    printfs(".3rmk %1\n", row_top_reg(r));
  had_line = 0;
  for (; p < stuff_list.size() && stuff_list[p]->row == r; p++) {
    stuff* s = stuff_list[p];
    // A rule standing first before this row was already drawn at the end of the previous row.
    if (s->printed)
      continue;
    s->print(this);
    if (!had_line && is_rule(s)) {
      printfs(".3rmk %1\n", row_top_reg(r));
      had_line = 1;
    }
  }
  // Inside a kept section 3trans holds \!, so the row number changes when the section reaches the
  // page, not while it is being collected.
  printfs("\\*[3trans].nr 3crow %1\n", as_string(r));
  if (!had_line && row_is_all_lines[r])
    printfs(".3rmk %1\n", row_top_reg(r));
  // Has no effect if the diversion opened above is still open, as 3keep tests for that.
  if (keep)
    prints(".3keep\n");
  // The start mark and 3bot begin at the same place, and traps stay off until the row is done, so
  // that moving up and down cannot spring one.
  printfs(".mk %1\n", row_start_reg(r));
  prints(".mk 3bot\n"
         ".3rvpt 0\n");
  int row_is_blank = 1;
  int first_start_row = r;
  for_each_entry_of_row(r, [&](table_entry* e) {
    if (e->end_row == r) {
      e->do_depth();
      if (e->start_row < first_start_row)
        first_start_row = e->start_row;
      row_is_blank = 0;
    }
  });
  // No entry ends here to give the row a depth, so it is made one line high.
  if (row_is_blank)
    prints(".nr 3bot +1v\n");
  if (row_is_all_lines[r])
    do_row_of_rules(r);
  // In a row of rules the one-row entries are already printed, so the passes begin with entries
  // from the row above.
  do_text_lines(r, row_is_all_lines[r] ? r - 1 : r, first_start_row);
  for_each_entry_of_row(r, [&](table_entry* e) {
    if (e->end_row == r && e->to_simple_entry() == nullptr) {
      e->position_vertically();
      e->print();
      back_to_row_start(r);
    }
  });
  prints(".3rvpt 1\n"
         ".sp |\\n[3bot]u\n"
         "\\*[3trans].nr 3brule 1\n");
  if (r != nrows - 1 && (flags & ALLBOX)) {
    print_single_hline(r + 1);
    // The rule under this row is drawn, so 3brule 0 stops T# from adding another at a page break.
    prints("\\*[3trans].nr 3brule 0\n");
  }
  if (r == nrows - 1)
    return;
  // p now stands at the first item beyond this row. A rule there is drawn before the section is
  // released, which keeps it with the row above it.
  if (p < stuff_list.size() && stuff_list[p]->row == r + 1 &&
      is_rule(stuff_list[p])) {
    stuff_list[p]->print(this);
    prints("\\*[3trans].nr 3brule 0\n");
  }
  if (!vrules_ending_in[r].empty()) {
    prints(".3rvpt 0\n");
    for (const vertical_rule* v : vrules_ending_in[r])
      v->print();
    prints(".3rvpt 1\n");
  }
  // If an entry runs on into the next row the section stays open, and that row does not open a new
  // one.
  if (!(flags & NOKEEP) && row_ends_section(r))
    prints(".3release\n");
}

void table::do_bottom()
{
  for (stuff* s : stuff_list)
    if (s->row > nrows - 1)
      s->print(this);
  if (!(flags & NOKEEP))
    prints(".3release\n");
  printfs(".mk %1\n", row_top_reg(nrows));
  // Setting T. and 3brule makes T# draw the closing rules here as it would at a page break.
  prints(".nr 3brule 1\n"
         ".nr T. 1\n"
         ".T#\n");
  // On a terminal a rule fills a whole line: the bottom of a box gets its
  // own lines, so that the text after the table does not overwrite it.
  if (has_box())
    prints(flags & DOUBLEBOX ? ".if n .sp 2\n" : ".if n .sp\n");
  if (!(flags & NOKEEP) && has_box())
    prints(".3trelease\n");
  if (flags & DOUBLEBOX)
    prints(".sp 2p\n");
  // This comes after the releases, which change indent, fill mode and line spacing themselves;
  // 3init puts the saved values back.
  prints(".3init\n"
         ".fc\n"
         ".cp \\n(3c\n");
}
