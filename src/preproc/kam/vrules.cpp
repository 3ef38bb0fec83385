// Finding a table's vertical rules and the adjustments that make their
// ends meet the horizontal rules above and below them.

#include <algorithm>

#include "lib.h"
#include "table.h"

int table::vline_spanned(int r, int c) const
{
  vemta_assert(r >= 0 && r < nrows && c >= 0 && c <= ncolumns);
  if (c == 0 || c == ncolumns)
    return 0;
  table_entry* e = entry[r][c];
  return e != nullptr && e->start_col < c &&
         e->to_single_line_entry() == nullptr &&
         e->to_double_line_entry() == nullptr;
}

namespace {

// A rule that meets no horizontal rule at its top starts at the line above
// its first row.  On a terminal a rule fills whole lines, and that line is
// text, so the top of a rule over several rows moves down to its first
// row's own line (3ttop is one line there and 0 elsewhere; prologue).  A
// rule of one row keeps its top: it would shrink to a point.
const char TERMINAL_TOP_ADJUST[] = "\\n[3ttop]u";

}  // namespace

void table::add_vertical_rule(int start_row, int end_row, int col,
                              char is_double)
{
  vrule_list.emplace_back(start_row, end_row, col, is_double);
  vertical_rule& v = vrule_list.back();
  compute_vrule_top_adjust(start_row, col, v.top_adjust);
  if (start_row < end_row && meets_no_rule_above(start_row, col))
    v.top_adjust += TERMINAL_TOP_ADJUST;
  compute_vrule_bot_adjust(end_row, col, v.bot_adjust);
}

// True when nothing horizontal is drawn where a rule starting in row s at
// divide col begins: no box or rule row above it, no rule line between the
// rows, no rule entry beside its top.
bool table::meets_no_rule_above(int s, int col) const
{
  if (row_is_all_lines[s] && s < nrows - 1)
    return false;
  for (size_t i = first_stuff_from(s);
       i < stuff_list.size() && stuff_list[i]->row == s; i++)
    if (stuff_list[i]->is_single_line() || stuff_list[i]->is_double_line())
      return false;
  if (s == 0)
    return !has_box();
  if ((flags & ALLBOX) || row_is_all_lines[s - 1])
    return false;
  int left, right;
  rule_neighbours(s - 1, col, &left, &right);
  return left == 0 && right == 0;
}

void table::build_vrule_list()
{
  if (flags & ALLBOX)
    for (int c = 1; c < ncolumns; c++)
      for (int r = 0; r < nrows;) {
        while (r < nrows && vline_spanned(r, c))
          r++;
        if (r >= nrows)
          break;
        int start = r;
        while (r < nrows && !vline_spanned(r, c))
          r++;
        add_vertical_rule(start, r - 1, c, 0);
      }
  if (has_box()) {
    add_vertical_rule(0, nrows - 1, 0, 0);
    add_vertical_rule(0, nrows - 1, ncolumns, 0);
  }
  for (int e = 0; e < nrows; e++)
    for (int c = 0; c <= ncolumns; c++) {
      char bars = vline[e][c];
      if (bars <= 0 || vline_spanned(e, c))
        continue;
      if (e != nrows - 1 && vline[e + 1][c] == bars && !vline_spanned(e + 1, c))
        continue;
      int start = e;
      while (start > 0 && vline[start - 1][c] == bars &&
             !vline_spanned(start - 1, c))
        start--;
      add_vertical_rule(start, e, c, bars > 1);
    }
  note_double_vrules();
  vrules_ending_in.assign(nrows, {});
  for (auto v = vrule_list.rbegin(); v != vrule_list.rend(); ++v)
    vrules_ending_in[v->end_row].push_back(&*v);
}

// Tells the full rules beside each double vertical rule where it meets them.
void table::note_double_vrules()
{
  for (auto v = vrule_list.rbegin(); v != vrule_list.rend(); ++v) {
    if (!v->is_double)
      continue;
    int c = v->col;
    for (int r = v->start_row; r <= v->end_row; r++) {
      int is_corner = r == v->start_row || r == v->end_row;
      if (c > 0 && entry[r][c - 1] != nullptr && entry[r][c - 1]->end_col == c - 1)
        entry[r][c - 1]->note_double_vrule_on_right(is_corner);
      if (c < ncolumns && entry[r][c] != nullptr && entry[r][c]->start_col == c)
        entry[r][c]->note_double_vrule_on_left(is_corner);
    }
  }
}

namespace {

// 2 for a full double rule entry, 1 for a full single one, else 0.
int rule_kind(table_entry* e)
{
  if (e == nullptr || e->start_row != e->end_row)
    return 0;
  if (e->to_double_line_entry() != nullptr)
    return 2;
  if (e->to_single_line_entry() != nullptr)
    return 1;
  return 0;
}

}  // namespace

// The kinds of the one-row rule entries of row r on either side of divide col.
void table::rule_neighbours(int r, int col, int* left, int* right) const
{
  *left = col > 0 ? rule_kind(entry[r][col - 1]) : 0;
  *right = col < ncolumns ? rule_kind(entry[r][col]) : 0;
}

void table::compute_vrule_top_adjust(int s, int col, string& result) const
{
  if (row_is_all_lines[s] && s < nrows - 1) {
    result = row_is_all_lines[s] == 2 ? "2p>?\\n[.V]u+2p" : "2p>?\\n[.V]u";
    s++;
  }
  else {
    result.clear();
    if (s == 0)
      return;
    for (size_t i = first_stuff_from(s);
         i < stuff_list.size() && stuff_list[i]->row == s; i++)
      if (stuff_list[i]->is_single_line() || stuff_list[i]->is_double_line())
        return;
  }
  int left, right;
  rule_neighbours(s - 1, col, &left, &right);
  int doubles = (left == 2) + (right == 2);
  if (row_is_all_lines[s - 1] == 0) {
    if (left > 0 || right > 0)
      result += "-.25m-.25m";
    if (doubles == 1)
      result += "-1p";
    else if (doubles == 2)
      result += "+1p";
  }
  else if (row_is_all_lines[s - 1] == 2) {
    if (doubles == 1)
      result += "-2p";
    else if (left == 1 || right == 1)
      result += "-1p";
  }
}

void table::compute_vrule_bot_adjust(int e, int col, string& result) const
{
  if (row_is_all_lines[e] && e > 0) {
    e--;
    result.clear();
  }
  else {
    size_t i = first_stuff_from(e + 1);
    const stuff* p = i < stuff_list.size() ? stuff_list[i] : nullptr;
    bool before_next = p != nullptr && p->row == e + 1;
    if (before_next && p->is_double_line()) {
      result = "-2p";
      return;
    }
    if (before_next || e == nrows - 1) {
      result.clear();
      return;
    }
    if (row_is_all_lines[e + 1] == 1)
      result = "2p";
    else if (row_is_all_lines[e + 1] == 2)
      result = "2p+2p";
    else
      result.clear();
  }
  int left, right;
  rule_neighbours(e + 1, col, &left, &right);
  int doubles = (left == 2) + (right == 2);
  if (row_is_all_lines[e + 1] == 0) {
    if (left > 0 || right > 0) {
      result = "1v-.25m-.25m";
      if (doubles == 1)
        result += "+1p";
      else if (doubles == 2)
        result += "-1p";
    }
  }
  else if (row_is_all_lines[e + 1] == 2) {
    if (doubles == 2)
      result += "-2p";
    else if (doubles == 0 && (left == 1 || right == 1))
      result += "-1p";
  }
}

// The stuff list is in row order: a binary search finds the first item of
// row r or after it.
size_t table::first_stuff_from(int r) const
{
  auto p = std::lower_bound(stuff_list.begin(), stuff_list.end(), r,
                            [](const stuff* s, int row) { return s->row < row; });
  return static_cast<size_t>(p - stuff_list.begin());
}
