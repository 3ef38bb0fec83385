// Building a table: cells, spans, bars, the items between rows and the
// settings of its columns.

#include "table.h"

#include <string.h>

#include "error.h"

// Builds the grid that the printer reads. add_entry grows the rows, lets make_entry turn a data
// item into an entry or a span, and records a new entry both in the grid and in entry_list, which
// owns it. A spanned entry is one object whose pointer fills a rectangle of cells; check asserts
// this before printing. determine_row_type then sorts rows of rules from rows with text, and
// find_decimal_point gives numeric entries their alignment point.
table::table(int nc, unsigned f, int ls, char dpc)
  : nrows(0),
    ncolumns(nc),
    linesize(ls),
    delim{0, 0},
    decimal_point_char(dpc),
    entry_list(nullptr),
    entry_list_tailp(&entry_list),
    minimum_width(nc),
    column_separation(nc > 1 ? nc - 1 : 0, 3),
    equal(nc, 0),
    left_separation(0),
    right_separation(0),
    total_separation(0),
    flags(f),
    expand(nc, 0)
{
}

table::~table()
{
  // Entries are freed through the list, not the grid, because a spanning entry appears in several
  // cells and would be deleted more than once.
  while (entry_list != nullptr) {
    table_entry* tem = entry_list;
    entry_list = entry_list->next;
    delete tem;
  }
  for (stuff* p : stuff_list)
    delete p;
}

void table::set_delim(char c1, char c2)
{
  delim[0] = c1;
  delim[1] = c2;
}

void table::set_minimum_width(int col, const string& w)
{
  vemta_assert(col >= 0 && col < ncolumns);
  minimum_width[col] = w;
}

void table::set_column_separation(int col, int n)
{
  // Separations lie between columns, so a table of four columns accepts 0 to 2.
  vemta_assert(col >= 0 && col < ncolumns - 1);
  column_separation[col] = n;
}

void table::set_equal_column(int col)
{
  vemta_assert(col >= 0 && col < ncolumns);
  equal[col] = 1;
}

void table::set_expand_column(int col)
{
  vemta_assert(col >= 0 && col < ncolumns);
  expand[col] = 1;
}

int table::count_expand_columns() const
{
  int n = 0;
  for (char e : expand)
    if (e)
      n++;
  return n;
}

void table::add_stuff(stuff* p)
{
  stuff_list.push_back(p);
}

void table::add_text_line(int row, const string& line, const char* filename,
                          int lineno)
{
  add_stuff(new text_stuff(line, row, filename, lineno));
}

void table::add_single_hline(int row)
{
  add_stuff(new single_hline_stuff(row));
}

void table::add_double_hline(int row)
{
  add_stuff(new double_hline_stuff(row));
}

void table::allocate(int r)
{
  // Fills any gap up to row r: with two rows present, allocate(4) adds rows 2, 3 and 4. Each has
  // one more bar than it has columns, for the right edge.
  while (nrows <= r) {
    entry.emplace_back(ncolumns, nullptr);
    vline.emplace_back(ncolumns + 1, 0);
    nrows++;
  }
}

void table::add_vlines(int r, const char* v)
{
  allocate(r);
  // v must supply ncolumns + 1 bytes, one for each bar.
  memcpy(vline[r].data(), v, ncolumns + 1);
}

namespace {

char* copy_text(const string& text)
{
  return text.extract();
}

bool is_block(const string& text)
{
  return text.search('\n') >= 0;
}

bool text_is(const string& text, const char* s)
{
  return text == string(s);
}

// An empty entry for an empty text, else a text entry or, for a text of
// several lines, a block entry.
template <class Text, class Block>
table_entry* text_or_block(const table* t, const entry_format* f,
                           const string& text)
{
  if (text.empty())
    return new empty_entry(t, f);
  if (is_block(text))
    return new Block(t, f, copy_text(text));
  return new Text(t, f, copy_text(text));
}

}  // namespace

// The entry a data item becomes, or null when it makes none.
table_entry* table::make_entry(int r, int c, const string& text,
                               const entry_format* f, const char* filename,
                               int lineno)
{
  // The special texts are tested before the column format, so they act the same way in a column of
  // any type.
  if (text_is(text, "\\_"))
    return new short_line_entry(this, f);
  if (text_is(text, "\\="))
    return new short_double_line_entry(this, f);
  if (text_is(text, "_") || text_is(text, "=")) {
    bool is_double = text[0] == '=';
    table_entry* left = c > 0 ? entry[r][c - 1] : nullptr;
    // A rule directly right of one of the same kind and stagger extends it instead of making a new
    // entry: "_" in columns 0, 1 and 2 gives one entry with end_col 2. A left neighbour that began
    // in an earlier row is not extended.
    if (left != nullptr && left->start_row == r &&
        (is_double ? left->to_double_line_entry() != nullptr
                   : left->to_single_line_entry() != nullptr) &&
        left->modifier()->stagger == f->stagger) {
      left->end_col = c;
      entry[r][c] = left;
      return nullptr;
    }
    if (is_double)
      return new double_line_entry(this, f);
    return new single_line_entry(this, f);
  }
  if (text_is(text, "\\^")) {
    do_vspan(r, c);
    return nullptr;
  }
  // At least one character has to follow the \R; from "\Rab" the entry receives "ab".
  if (text.length() > 2 && text[0] == '\\' && text[1] == 'R') {
    if (is_block(text)) {
      error_with_file_and_line(filename, lineno, "bad repeated character");
      return nullptr;
    }
    return new repeated_char_entry(this, f,
                                   copy_text(text.substring(2, text.length() - 2)));
  }
  switch (f->type) {
  case FORMAT_LEFT:
    return text_or_block<left_text_entry, left_block_entry>(this, f, text);
  case FORMAT_CENTER:
    return text_or_block<center_text_entry, center_block_entry>(this, f, text);
  case FORMAT_RIGHT:
    return text_or_block<right_text_entry, right_block_entry>(this, f, text);
  case FORMAT_NUMERIC: {
    if (text.empty())
      return new empty_entry(this, f);
    if (is_block(text)) {
      // The error does not lose the text: it is kept as a left-aligned block.
      error_with_file_and_line(filename, lineno,
                               "can't have numeric text block");
      return new left_block_entry(this, f, copy_text(text));
    }
    char* s = copy_text(text);
    int pos = find_decimal_point(s, decimal_point_char, delim);
    // Without an alignment point, as for "n/a", the text is centred.
    if (pos < 0)
      return new center_text_entry(this, f, s);
    return new numeric_text_entry(this, f, s, pos);
  }
  case FORMAT_ALPHABETIC:
    return text_or_block<alphabetic_text_entry, alphabetic_block_entry>(this, f,
                                                                         text);
  case FORMAT_SPAN:
    do_hspan(r, c);
    return nullptr;
  case FORMAT_VSPAN:
    do_vspan(r, c);
    return nullptr;
  case FORMAT_HLINE:
    if (!text.empty())
      error_with_file_and_line(filename, lineno,
                               "non-empty data entry for `_' format ignored");
    return new single_line_entry(this, f);
  case FORMAT_DOUBLE_HLINE:
    if (!text.empty())
      error_with_file_and_line(filename, lineno,
                               "non-empty data entry for `=' format ignored");
    return new double_line_entry(this, f);
  }
  return nullptr;
}

void table::add_entry(int r, int c, const string& text, const entry_format* f,
                      const char* filename, int lineno)
{
  // The row has to exist before make_entry, which reads and fills its cells.
  allocate(r);
  table_entry* e = make_entry(r, c, text, f, filename, lineno);
  if (e == nullptr)
    return;
  // A vertical span of several columns fills cells to the right of its own, so a later item can
  // find its cell taken. The new entry is not yet in the list and has to be deleted here.
  if (entry[r][c] != nullptr) {
    error_with_file_and_line(filename, lineno, "row %1, column %2 already spanned",
                             r + 1, c + 1);
    delete e;
    return;
  }
  e->input_filename = filename;
  e->input_lineno = lineno;
  e->start_row = e->end_row = r;
  e->start_col = e->end_col = c;
  *entry_list_tailp = e;
  // The tail pointer now refers to the new entry's next field, so the list stays in the order of
  // input.
  entry_list_tailp = &e->next;
  entry[r][c] = e;
}

void table::do_hspan(int r, int c)
{
  if (c == 0) {
    error("first column cannot be horizontally spanned");
    return;
  }
  // The cell may already belong to a vertical span from the row above; that span is kept.
  if (entry[r][c] != nullptr)
    return;
  table_entry* e = entry[r][c - 1];
  if (e == nullptr)
    return;
  // Widening an entry that began higher up would add a cell in this row but not in the rows above,
  // and the entry would no longer be a rectangle.
  if (e->start_row != r) {
    error("impossible horizontal span at row %1, column %2", r + 1, c + 1);
    return;
  }
  e->end_col = c;
  entry[r][c] = e;
}

void table::do_vspan(int r, int c)
{
  if (r == 0) {
    error("first row cannot be vertically spanned");
    return;
  }
  if (entry[r][c] != nullptr)
    return;
  table_entry* e = entry[r - 1][c];
  if (e == nullptr)
    return;
  // A span of several columns can be extended downwards from its first column only; its other
  // cells are filled by the loop below.
  if (e->start_col != c) {
    error("impossible vertical span at row %1, column %2", r + 1, c + 1);
    return;
  }
  // Takes over the entry's full width: one covering columns 1 and 2 of row 0, extended at row 1,
  // column 1, fills both cells of row 1.
  for (int i = c; i <= e->end_col; i++)
    entry[r][i] = e;
  e->end_row = r;
}

void table::check()
{
  // Each entry must own every cell of its rectangle, because the row walk jumps from an entry to
  // end_col + 1 without looking at the cells between.
  for (table_entry* p = entry_list; p != nullptr; p = p->next)
    for (int r = p->start_row; r <= p->end_row; r++)
      for (int c = p->start_col; c <= p->end_col; c++)
        vemta_assert(entry[r][c] == p);
}

void table::determine_row_type()
{
  row_is_all_lines.assign(nrows, 0);
  for (int r = 0; r < nrows; r++) {
    bool had_text = false;
    int widest_rule = 0;
    for_each_entry_of_row(r, [&](table_entry* e) {
      // Entries that span rows do not decide the type, so a row of rules may still be crossed by
      // tall text.
      if (e->start_row != e->end_row)
        return;
      int t = e->line_type();
      if (t < 0)
        had_text = true;
      else if (t > widest_rule)
        widest_rule = t;
    });
    // Any one-row text makes the row 0; otherwise the highest line type wins, so types 1 and 2
    // together give 2. A row without one-row entries is 0.
    row_is_all_lines[r] = static_cast<char>(had_text ? 0 : widest_rule);
  }
}

namespace {

// Walks s, calling f(i) for every position outside delimited stretches.
template <class F>
void for_each_undelimited(const char* s, const char* delim, F f)
{
  bool in_delim = false;
  for (int i = 0; s[i] != '\0'; i++) {
    // The closing character is looked for before the opening one, so a pair made of the same
    // character, such as $ and $, works. Neither delimiter is passed to f.
    if (in_delim) {
      if (s[i] == delim[1])
        in_delim = false;
      continue;
    }
    if (delim[0] != '\0' && s[i] == delim[0]) {
      in_delim = true;
      continue;
    }
    f(i);
  }
}

bool digit_at(const char* s, int i)
{
  return s[i] >= '0' && s[i] <= '9';
}

}  // namespace

int find_decimal_point(const char* s, char point, const char* delim)
{
  if (*s == '\0')
    return -1;
  int pos = -1;
  for_each_undelimited(s, delim, [&](int i) {
    // An explicit \& outranks any point or digit, and the first one counts: "1\&2.5" gives 1.
    if (pos < 0 && s[i] == '\\' && s[i + 1] == '&')
      pos = i;
  });
  if (pos >= 0)
    return pos;
  for_each_undelimited(s, delim, [&](int i) {
    // Later matches overwrite earlier ones, so the last point followed by a digit wins: with '.',
    // "1.234.5" gives 5. A point at the end of the text does not match.
    if (s[i] == point && digit_at(s, i + 1))
      pos = i;
  });
  if (pos >= 0)
    return pos;
  for_each_undelimited(s, delim, [&](int i) {
    // With no such point, the text aligns just after its last digit: "37" gives 2 and "5 kg" gives
    // 1. Without a digit the result stays -1.
    if (digit_at(s, i))
      pos = i + 1;
  });
  return pos;
}
