// The reader of a table's format section and the format it fills.

#include "format.h"

#include <limits.h>

#include "error.h"
#include "options.h"
#include "table.h"
#include "table_input.h"

// Turns the key letters and modifiers of a format section into a grid of rows and columns.
// process_format first has read_entries collect a flat list of entries through format_reader, and
// only then counts rows and columns, because the widest row is not known before the "." is
// reached. fill_column merges the settings that the rows share for a column; the rest goes into
// the cells of each row. The constructor starts nrows at 0 because add_rows both appends the cells
// and raises the count, which also lets a continued format grow in place.
format::format(int nr, int nc)
  : nrows(0),
    ncolumns(nc),
    separation(nc > 0 ? nc - 1 : 0, -1),
    width(nc),
    equal(nc, 0),
    expand(nc, 0)
{
  add_rows(nr);
}

// New cells are FORMAT_LEFT without bars, so a row with fewer keys than columns needs no filling.
// vline has one place more than entry, for the bars before the first column.
void format::add_rows(int n)
{
  for (int i = 0; i < n; i++) {
    entry.emplace_back(ncolumns);
    vline.emplace_back(ncolumns + 1, 0);
  }
  nrows += n;
}

namespace {

// One key letter with its modifiers as read, before the rows are assembled.
struct input_entry_format : entry_format {
  string width;
  // -1 means that no number was given, which keeps an explicit 0 distinct.
  int separation = -1;
  int vline = 0;      // bars after the entry
  int pre_vline = 0;  // bars before the first entry of a row
  // Set on the entry that closes a row; the flat list has no other mark of where rows end.
  int last_column = 0;
  int equal = 0;
  int expand = 0;
};

// The largest point size and vertical spacing a modifier may give.
const int MAX_POINT_SIZE = 99;
const int MAX_VERTICAL_SPACING = 72;

bool is_blank(int c)
{
  return c == ' ' || c == '\t';
}

bool is_digit(int c)
{
  return c >= '0' && c <= '9';
}

// Reads the digits from c on into *result, which saturates above `limit';
// returns the first character after them.
int read_number(table_input& in, int c, int limit, int* result, bool* too_big)
{
  int n = 0;
  *too_big = false;
  for (; is_digit(c); c = in.get()) {
    int digit = c - '0';
    // Testing before multiplying keeps n from overflowing even when the limit is INT_MAX. With
    // limit 72, a 2 after 7 passes since 7 > 70 / 10 is false, but a 3 after 7 fails since 7 > 69
    // / 10 is true. Later digits are still consumed, so they are not read as another modifier.
    if (*too_big || n > (limit - digit) / 10)
      *too_big = true;
    else
      n = n * 10 + digit;
  }
  *result = n;
  return c;
}

// The type of the key letter c, in *t; false when c is not a key letter.
bool key_letter_type(int c, format_type* t)
{
  switch (c) {
  case 'l':
  case 'L':
    *t = FORMAT_LEFT;
    return true;
  case 'c':
  case 'C':
    *t = FORMAT_CENTER;
    return true;
  case 'r':
  case 'R':
    *t = FORMAT_RIGHT;
    return true;
  case 'n':
  case 'N':
    *t = FORMAT_NUMERIC;
    return true;
  case 'a':
  case 'A':
    *t = FORMAT_ALPHABETIC;
    return true;
  case 's':
  case 'S':
    *t = FORMAT_SPAN;
    return true;
  case '^':
    *t = FORMAT_VSPAN;
    return true;
  case '_':
  case '-':
    *t = FORMAT_HLINE;
    return true;
  case '=':
    *t = FORMAT_DOUBLE_HLINE;
    return true;
  default:
    return false;
  }
}

// True for the characters that end an entry's modifiers whatever the tab
// character is: a key letter starts the next entry, "." ends the section.
bool ends_modifiers(int c)
{
  format_type t;
  return c == '.' || key_letter_type(c, &t);
}

// Works with one character of lookahead: c is already taken from the input but not yet handled,
// and the read methods leave in it the first character they did not use. Building a reader
// therefore consumes a character.
struct format_reader {
  table_input& in;
  options* opt;
  int c;

  format_reader(table_input& i, options* o) : in(i), opt(o), c(i.get()) {}

  bool is_tab(int ch) const { return ch == static_cast<unsigned char>(opt->tab_char); }
  void next() { c = in.get(); }

  void read_name(string& name, const char* missing);
  void read_size(inc_number& size, int limit, const char* missing,
                 const char* unreasonable);
  bool read_width(input_entry_format& e);
  void read_separation(input_entry_format& e);
  bool read_modifiers(input_entry_format& e);
};

// A font or macro name: "(name)", or one or two characters.
void format_reader::read_name(string& name, const char* missing)
{
  while (is_blank(c))
    next();
  if (c == EOF) {
    error(missing);
    return;
  }
  name.clear();
  if (c == '(') {
    for (next(); c != ')'; next()) {
      if (c == EOF || is_blank(c)) {
        error("missing `)'");
        return;
      }
      name += char(c);
    }
    next();
    return;
  }
  int first = c;
  name += char(c);
  next();
  // The second character is taken even when it is a key letter, so `fBc' names the font "Bc" and a
  // blank must separate a one-letter name from the next key. After a digit nothing more is taken:
  // `f3c' is font "3" followed by the key c.
  if (!is_digit(first) && c != EOF && !is_blank(c) && c != '.' && c != '\n') {
    name += char(c);
    next();
  }
}

// A point size or vertical spacing: an optional sign, then digits.
void format_reader::read_size(inc_number& size, int limit, const char* missing,
                              const char* unreasonable)
{
  next();
  short inc = 0;
  if (c == '+' || c == '-') {
    inc = c == '+' ? 1 : -1;
    next();
  }
  // Cleared before the checks, so a missing or unreasonable number leaves "no change" and not a
  // value from an earlier modifier. `p+3' ends as inc 1, val 3.
  size = inc_number();
  if (!is_digit(c)) {
    error(missing);
    return;
  }
  int val;
  bool too_big;
  c = read_number(in, c, limit, &val, &too_big);
  if (too_big || val > limit) {
    error(unreasonable);
    return;
  }
  size.inc = inc;
  size.val = static_cast<short>(val);
}

// The argument of w; false when a parenthesised width is not closed.
bool format_reader::read_width(input_entry_format& e)
{
  next();
  while (is_blank(c))
    next();
  e.width.clear();
  // `w(2i)' stores "2i", without the parentheses. The bare form stops after the digits, so `w10'
  // stores "10" and whatever follows is read as the next modifier.
  if (c == '(') {
    for (next(); c != ')'; next()) {
      if (c == EOF || c == '\n') {
        error("missing `)'");
        return false;
      }
      e.width += char(c);
    }
    next();
    return true;
  }
  if (c == '+' || c == '-') {
    e.width += char(c);
    next();
  }
  if (!is_digit(c)) {
    error("bad argument for `w' modifier");
    return true;
  }
  for (; is_digit(c); next())
    e.width += char(c);
  return true;
}

void format_reader::read_separation(input_entry_format& e)
{
  int n;
  bool too_big;
  c = read_number(in, c, INT_MAX, &n, &too_big);
  if (too_big) {
    error("unreasonable column separation");
    e.separation = -1;
    return;
  }
  e.separation = n;
}

// Applies the modifiers from c on; false when the section must fail.
bool format_reader::read_modifiers(input_entry_format& e)
{
  // Modifiers may come in any order. Only an unclosed width fails the section; other bad arguments
  // are reported and reading goes on from the character in c.
  for (;;) {
    switch (c) {
    case 'b':
    case 'B':
      e.font = "B";
      next();
      break;
    case 'i':
    case 'I':
      e.font = "I";
      next();
      break;
    case 'f':
    case 'F':
      next();
      read_name(e.font, "missing font name");
      break;
    case 'm':
    case 'M':
      next();
      read_name(e.macro, "missing macro name");
      break;
    case 'p':
    case 'P':
      read_size(e.point_size, MAX_POINT_SIZE,
                "`p' modifier must be followed by number",
                "unreasonable point size");
      break;
    case 'v':
    case 'V':
      read_size(e.vertical_spacing, MAX_VERTICAL_SPACING,
                "`v' modifier must be followed by number",
                "unreasonable vertical spacing");
      break;
    case 't':
    case 'T':
      e.vertical_alignment = entry_modifier::TOP;
      next();
      break;
    case 'd':
    case 'D':
      e.vertical_alignment = entry_modifier::BOTTOM;
      next();
      break;
    case 'u':
    case 'U':
      e.stagger = 1;
      next();
      break;
    case 'z':
    case 'Z':
      e.zero_width = 1;
      next();
      break;
    case 'e':
    case 'E':
      e.equal = 1;
      e.expand = 0;
      next();
      break;
    // Expansion excludes a width and equal sizing, and the later modifier wins: `w(1i)x' keeps
    // only the expansion, `xw(1i)' only the width.
    case 'x':
    case 'X':
      e.expand = 1;
      e.equal = 0;
      e.width.clear();
      next();
      break;
    case 'w':
    case 'W':
      if (!read_width(e))
        return false;
      e.expand = 0;
      break;
    case '|':
      e.vline++;
      next();
      break;
    case ' ':
    case '\t':
      next();
      break;
    // The tab character is skipped between modifiers unless it is a key letter or ".", which must
    // still end the entry. A newline stays in c, for read_entries to close the row.
    default:
      if (is_digit(c))
        read_separation(e);
      else if (c != EOF && is_tab(c) && !ends_modifiers(c))
        next();
      else
        return true;
    }
  }
}

// Reads the entries up to the "." that ends the section and the rest of
// its line; false on failure.
bool read_entries(format_reader& r, std::vector<input_entry_format>& list)
{
  for (;;) {
    // Bars counted here precede the first key of a row, since read_modifiers takes those that
    // follow a key.
    int pre_vline = 0;
    format_type t;
    for (;;) {
      if (r.c == EOF) {
        error("end of input while processing format");
        return false;
      }
      if (key_letter_type(r.c, &t))
        break;
      if (r.c == '.') {
        // The newline is already consumed when it is tested, so the next read from the input
        // starts on the line after the format.
        do
          r.next();
        while (is_blank(r.c));
        if (r.c != '\n') {
          error("`.' not last character on line");
          return false;
        }
        if (list.empty()) {
          error("no format");
          return false;
        }
        // In `l c.' no newline comes between the last key and the ".", so the row has to be closed
        // here.
        list.back().last_column = 1;
        return true;
      }
      if (r.c == '|')
        pre_vline++;
      else if (!(r.c == ' ' || r.c == '\t' || r.c == '\n' || r.is_tab(r.c))) {
        error("unrecognised format `%1'", char(r.c));
        return false;
      }
      r.next();
    }
    r.next();
    list.emplace_back();
    // This reference holds only until the next emplace_back, which may move the elements.
    input_entry_format& e = list.back();
    e.type = t;
    e.pre_vline = pre_vline;
    if (!r.read_modifiers(e))
      return false;
    if (e.vline > 2) {
      e.vline = 2;
      error("more than 2 vertical bars between key letters");
    }
    // With the default tab character, `l,c' gives two rows, just as a newline between the keys
    // would.
    if (r.c == '\n' || r.c == ',') {
      e.last_column = 1;
      r.next();
    }
  }
}

// Puts the column settings of one entry into the format.
void fill_column(format* f, const input_entry_format& e, int col,
                 int section_columns, bool continued, bool* marked_expand)
{
  // The largest separation wins: 3 in one row and 5 in another give 5. An entry without a number
  // has -1, which never exceeds the stored value.
  if (col < section_columns - 1) {
    if (e.separation > f->separation[col]) {
      if (continued)
        error("cannot change column separation in continued format");
      else
        f->separation[col] = e.separation;
    }
  }
  else if (e.separation >= 0)
    error("column separation specified for last column");
  // One marked row is enough for the whole column. Repeating a mark that the column already has is
  // no error in a continued format.
  if (e.equal && !f->equal[col]) {
    if (continued)
      error("cannot change which columns are equal in continued format");
    else
      f->equal[col] = 1;
  }
  if (e.expand && !f->expand[col]) {
    if (continued)
      error("cannot change which columns are expanded in continued format");
    else {
      f->expand[col] = 1;
      *marked_expand = true;
    }
  }
  // Widths are compared as text, so "10" and "10n" conflict; the later one is kept after the
  // error.
  if (!e.width.empty()) {
    if (!f->width[col].empty() && f->width[col] != e.width)
      error("multiple widths for column %1", col + 1);
    f->width[col] = e.width;
  }
}

bool is_line_or_span(format_type t)
{
  return t == FORMAT_HLINE || t == FORMAT_DOUBLE_HLINE || t == FORMAT_SPAN;
}

}  // namespace

format* process_format(table_input& in, options* opt, format* current_format)
{
  format_reader r(in, opt);
  std::vector<input_entry_format> list;
  if (!read_entries(r, list))
    return nullptr;
  int nrows = 0;
  int ncolumns = 0;
  int in_row = 0;
  // `l c r' followed by `l l' counts as 2 rows and 3 columns.
  for (const input_entry_format& e : list) {
    in_row++;
    if (e.last_column) {
      nrows++;
      if (in_row > ncolumns)
        ncolumns = in_row;
      in_row = 0;
    }
  }
  bool continued = current_format != nullptr;
  format* f;
  int row;
  if (continued) {
    if (ncolumns > current_format->ncolumns) {
      error("cannot increase the number of columns in a continued format");
      return nullptr;
    }
    f = current_format;
    // Taken before add_rows raises nrows, so that the new rows are filled and the existing ones
    // left alone.
    row = f->nrows;
    f->add_rows(nrows);
  }
  else {
    f = new format(nrows, ncolumns);
    row = 0;
  }
  bool marked_expand = false;
  int col = 0;
  for (const input_entry_format& e : list) {
    // Only the entry_format part is copied into the cell; fill_column and the vline assignments
    // handle what the input entry holds besides.
    f->entry[row][col] = e;
    fill_column(f, e, col, ncolumns, continued, &marked_expand);
    if (e.pre_vline)
      f->vline[row][0] = static_cast<char>(e.pre_vline < CHAR_MAX ? e.pre_vline : CHAR_MAX);
    f->vline[row][col + 1] = static_cast<char>(e.vline);
    if (e.last_column) {
      row++;
      col = 0;
    }
    else
      col++;
  }
  // A last row shorter than the section's widest one never counts as all lines, because its
  // unfilled cells are FORMAT_LEFT.
  const std::vector<entry_format>& last = f->entry[f->nrows - 1];
  bool all_lines = true;
  for (int c = 0; c < ncolumns; c++)
    if (!is_line_or_span(last[c].type))
      all_lines = false;
  if (all_lines) {
    error("last row of format is all lines");
    // A continued format belongs to the caller, so only one created here is deleted.
    if (!continued)
      delete f;
    return nullptr;
  }
  // fill_column sets marked_expand only for a new format, so a continued section leaves the global
  // flag as it is.
  if (marked_expand && (opt->flags & table::EXPAND)) {
    error("ignoring global `expand' option because of `x' specifiers");
    opt->flags &= ~unsigned(table::EXPAND);
  }
  return f;
}
