// The reader of a table's data section: data lines, text blocks, formatter
// lines, full-width rules and continued format sections.

#include <string.h>

#include "error.h"
#include "lf.h"
#include "options.h"
#include "table.h"
#include "table_input.h"

namespace {

// Turns the input after a table's format into a filled table. process_data reads the first
// character of each line, has classify choose its kind, and passes it to formatter_line or
// data_line or records a rule. The reader's current_row and format_index carry the position from
// line to line, and a data line moves both on. Column settings are copied from the format only
// after all input is read.
enum line_kind { DATA_INPUT_LINE, KAZEL_INPUT_LINE, SINGLE_HLINE, DOUBLE_HLINE };

struct data_reader {
  table_input& in;
  format* f;
  options* opt;
  table* grid;
  // The table row that the next data line fills. Formatter lines and full-width rules attach to it
  // without advancing it.
  int current_row = 0;
  // The format row for that data line. It falls behind current_row once data lines outnumber
  // format rows, as the last format row is then reused.
  int format_index = 0;

  data_reader(table_input& i, format* fmt, options* o, table* t)
    : in(i), f(fmt), opt(o), grid(t)
  {
  }

  bool is_tab(int c) const
  {
    // The cast keeps a tab character with its high bit set from comparing as negative, and so from
    // ever matching EOF.
    return c == static_cast<unsigned char>(opt->tab_char);
  }
  line_kind classify(int c);
  bool formatter_line(int c);
  bool data_line(int c);
  bool text_block(string& text, int* c);
  void skip_full_rule_rows();
  void finish_row(int col, int lineno);
};

// Looks one character past c and gives it back, except after a lone "_" or "=", whose newline is
// consumed because the line is then complete.
line_kind data_reader::classify(int c)
{
  if (c == '.') {
    int d = in.get();
    if (d != EOF)
      in.unget(char(d));
    // A point before a digit starts a number such as ".5", so the line is data and not a request.
    return d >= '0' && d <= '9' ? DATA_INPUT_LINE : KAZEL_INPUT_LINE;
  }
  if (c == '_' || c == '=') {
    int d = in.get();
    if (d == '\n')
      return c == '_' ? SINGLE_HLINE : DOUBLE_HLINE;
    if (d != EOF)
      in.unget(char(d));
  }
  return DATA_INPUT_LINE;
}

// A line for the formatter, copied into the table at its place; false when
// the continued format section it starts fails.
bool data_reader::formatter_line(int c)
{
  int lineno = current_lineno;
  string line;
  for (; c != EOF; c = in.get()) {
    line += char(c);
    if (c == '\n')
      break;
  }
  // Stored before the tests below, so .T& and .lf lines also stay in the table, and without the
  // NUL added for interpret_lf_args.
  grid->add_text_line(current_row, line, current_filename, lineno);
  if (line.length() >= 4 && memcmp(line.contents(), ".T&", 3) == 0)
    return process_format(in, opt, f) != nullptr;
  if (line.length() >= 3 && memcmp(line.contents(), ".lf", 3) == 0) {
    line += '\0';
    interpret_lf_args(line.contents() + 3);
  }
  return true;
}

bool is_full_rule_row(const std::vector<entry_format>& row, int ncolumns)
{
  for (int c = 0; c < ncolumns; c++)
    if (row[c].type != FORMAT_HLINE && row[c].type != FORMAT_DOUBLE_HLINE)
      return false;
  return true;
}

// Format rows of rules alone make rows of their own.
void data_reader::skip_full_rule_rows()
{
  // finish_row may leave the index one past the end. It is pulled back only when another data line
  // arrives, which makes that line reuse the last format row.
  if (format_index >= f->nrows)
    format_index = f->nrows - 1;
  // The last format row is never skipped, so the loop ends even when every row consists of rules.
  // With text, rule and text rows, the second data line finds index 1, fills table row 1 with
  // rules and goes into row 2.
  while (format_index != f->nrows - 1 &&
         is_full_rule_row(f->entry[format_index], f->ncolumns)) {
    for (int col = 0; col < f->ncolumns; col++)
      grid->add_entry(current_row, col, string(), &f->entry[format_index][col],
                     current_filename, current_lineno);
    grid->add_vlines(current_row, f->vline[format_index].data());
    format_index++;
    current_row++;
  }
}

// Gives the columns from col onward empty entries, so a short data line still fills its row. When
// col is already at or past ncolumns, nothing is added.
void data_reader::finish_row(int col, int lineno)
{
  for (; col < f->ncolumns; col++)
    grid->add_entry(current_row, col, string(), &f->entry[format_index][col],
                   current_filename, lineno);
  grid->add_vlines(current_row, f->vline[format_index].data());
  current_row++;
  format_index++;
}

void strip_blanks(string& text)
{
  int start = 0;
  int end = text.length();
  while (start < end && text[start] == ' ')
    start++;
  // Stopping at start makes a text of blanks alone come out empty.
  while (end > start && text[end - 1] == ' ')
    end--;
  text = text.substring(start, end - start);
}

// Reads the lines of a block up to "T}"; *c is left at the newline or tab
// character after it.  False when the input ends first.
bool data_reader::text_block(string& text, int* cp)
{
  // The GOT states hold back characters that may begin "T}" or ".lf" at the start of a line. On a
  // mismatch the held characters are added to the text before the new one, so nothing is lost.
  enum { START, MIDDLE, GOT_T, GOT_RIGHT_BRACE, GOT_DOT, GOT_l, GOT_lf } state = START;
  text.clear();
  for (;;) {
    int c = in.get();
    if (c == EOF) {
      error("end of data in middle of text block");
      return false;
    }
    switch (state) {
    case START:
      if (c == 'T')
        state = GOT_T;
      else if (c == '.')
        state = GOT_DOT;
      else {
        text += char(c);
        if (c != '\n')
          state = MIDDLE;
      }
      break;
    case MIDDLE:
      text += char(c);
      if (c == '\n')
        state = START;
      break;
    case GOT_T:
      if (c == '}')
        state = GOT_RIGHT_BRACE;
      else {
        text += 'T';
        text += char(c);
        state = c == '\n' ? START : MIDDLE;
      }
      break;
    case GOT_RIGHT_BRACE:
      // With NOSPACES, blanks between "T}" and the newline or tab are dropped.
      if ((opt->flags & table::NOSPACES) && c == ' ')
        break;
      if (c == '\n' || is_tab(c)) {
        *cp = c;
        return true;
      }
      // "T}" followed by anything else is ordinary text and does not end the block.
      text += "T}";
      text += char(c);
      state = MIDDLE;
      break;
    case GOT_DOT:
      if (c == 'l')
        state = GOT_l;
      else {
        text += '.';
        text += char(c);
        state = c == '\n' ? START : MIDDLE;
      }
      break;
    case GOT_l:
      if (c == 'f')
        state = GOT_lf;
      else {
        text += ".l";
        text += char(c);
        state = c == '\n' ? START : MIDDLE;
      }
      break;
    case GOT_lf:
      if (c == ' ' || c == '\n' || compatible_flag) {
        string args;
        for (; c != '\n'; c = in.get()) {
          if (c == EOF) {
            error("end of data in middle of text block");
            return false;
          }
          args += char(c);
        }
        args += '\n';
        // The request is kept for the formatter and also obeyed here, so that later line numbers
        // and messages follow it. The NUL goes into args only after the copy.
        text += ".lf";
        text += args;
        args += '\0';
        interpret_lf_args(args.contents());
        state = START;
      }
      else {
        text += ".lf";
        text += char(c);
        state = MIDDLE;
      }
      break;
    }
  }
}

// One data line from its first character c; false on failure.
bool data_reader::data_line(int c)
{
  skip_full_rule_rows();
  // Taken after the skip, which may have moved format_index.
  const std::vector<entry_format>& row = f->entry[format_index];
  int col = 0;
  bool row_comment = false;
  string text;
  for (;;) {
    if (c == EOF) {
      finish_row(col, current_lineno);
      return true;
    }
    if (c != '\n' && !is_tab(c)) {
      text += char(c);
      c = in.get();
      continue;
    }
    // A newline just read has already advanced the line count, so the field belongs to the line
    // before.
    int ln = c == '\n' ? current_lineno - 1 : current_lineno;
    if (opt->flags & table::NOSPACES)
      strip_blanks(text);
    // Spanned columns take no field from the input. With formats text, span, text, the line "A",
    // tab, "B" puts A in column 0, an empty entry in column 1 and B in column 2.
    while (col < f->ncolumns && row[col].type == FORMAT_SPAN) {
      grid->add_entry(current_row, col, string(), &row[col], current_filename,
                     ln);
      col++;
    }
    // "T{" opens a block only as the last field of its line, and its text starts on the next line,
    // hence ln++. text_block replaces c, so a tab after "T}" continues this row and a newline ends
    // it.
    if (c == '\n' && text == string("T{")) {
      ln++;
      if (!text_block(text, &c))
        return false;
    }
    if (col >= f->ncolumns) {
      if (!text.empty()) {
        // A field past the last column that starts with \" begins a comment, which silences the
        // message for the rest of the row.
        if (text.length() >= 2 && text[0] == '\\' && text[1] == '"')
          row_comment = true;
        else if (!row_comment) {
          string s(text);
          s += '\0';
          error_with_file_and_line(current_filename, ln,
                                   "excess data entry `%1' discarded",
                                   s.contents());
        }
      }
    }
    else
      grid->add_entry(current_row, col, text, &row[col], current_filename, ln);
    col++;
    if (c == '\n') {
      finish_row(col, current_lineno - 1);
      return true;
    }
    text.clear();
    c = in.get();
  }
}

}  // namespace

table* process_data(table_input& in, format* f, options* opt)
{
  table* grid = new table(f->ncolumns, opt->flags, opt->linesize,
                         opt->decimal_point_char);
  if (opt->delim[0] != '\0')
    grid->set_delim(opt->delim[0], opt->delim[1]);
  data_reader r(in, f, opt, grid);
  bool failed = false;
  for (;;) {
    int c = in.get();
    if (c == EOF)
      break;
    bool ok = true;
    switch (r.classify(c)) {
    case KAZEL_INPUT_LINE:
      ok = r.formatter_line(c);
      break;
    case SINGLE_HLINE:
      grid->add_single_hline(r.current_row);
      break;
    case DOUBLE_HLINE:
      grid->add_double_hline(r.current_row);
      break;
    case DATA_INPUT_LINE:
      ok = r.data_line(c);
      break;
    }
    if (!ok) {
      failed = true;
      break;
    }
  }
  // Formatter lines and full-width rules leave current_row at 0, so a table made of those alone is
  // refused.
  if (!failed && r.current_row == 0) {
    error("no real data");
    failed = true;
  }
  if (failed) {
    delete grid;
    return nullptr;
  }
  for (int c = 0; c < f->ncolumns; c++) {
    // The last column has no separation after it, and a negative value leaves the table's own
    // setting alone.
    if (c < f->ncolumns - 1 && f->separation[c] >= 0)
      grid->set_column_separation(c, f->separation[c]);
    if (!f->width[c].empty())
      grid->set_minimum_width(c, f->width[c]);
    if (f->equal[c])
      grid->set_equal_column(c);
    if (f->expand[c])
      grid->set_expand_column(c);
  }
  return grid;
}
