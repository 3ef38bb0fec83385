// The cell entries: what each writes to measure, place and rule its cell.

#include "entry.h"

#include <string.h>

#include "lib.h"
#include "output.h"
#include "table.h"

// Writes the requests and escapes that measure a cell's text and place it on the page. The
// do_width methods raise registers shared by all entries of a span to the widest text, and
// simple_print later refers to those registers, so measuring must come first in the output. The
// base class supplies do-nothing defaults, and subclasses override what their alignment needs. The
// parent table and the modifier are borrowed and not freed here.
table_entry::table_entry(const table* p, const entry_modifier* m)
  : parent(p), mod(m)
{
}

table_entry::~table_entry() = default;

int table_entry::divert(int, const string*, const int*, int)
{
  return 0;
}

void table_entry::do_width() {}

void table_entry::do_depth() {}

single_line_entry* table_entry::to_single_line_entry()
{
  return nullptr;
}

double_line_entry* table_entry::to_double_line_entry()
{
  return nullptr;
}

simple_entry* table_entry::to_simple_entry()
{
  return nullptr;
}

int table_entry::line_type()
{
  return -1;
}

void table_entry::note_double_vrule_on_right(int) {}

void table_entry::note_double_vrule_on_left(int) {}

void table_entry::set_location()
{
  set_kazel_location(input_filename, input_lineno);
}

// Modifiers.

namespace {

// The sign is written apart from the value: val 2 gives ".ps +2" when inc is positive, a relative
// change, but ".ps 2" when it is zero.
void print_size_sign(const inc_number& n)
{
  if (n.inc > 0)
    prints('+');
  else if (n.inc < 0)
    prints('-');
}

}  // namespace

// A value of 0 or an empty name means the setting was not given. The macro is called last, so it
// can override the requests before it.
void set_modifier(const entry_modifier* m)
{
  if (!m->font.empty())
    printfs(".ft %1\n", m->font);
  if (m->point_size.val != 0) {
    prints(".ps ");
    print_size_sign(m->point_size);
    printfs("%1\n", as_string(m->point_size.val));
  }
  if (m->vertical_spacing.val != 0) {
    prints(".vs ");
    print_size_sign(m->vertical_spacing);
    printfs("%1\n", as_string(m->vertical_spacing.val));
  }
  if (!m->macro.empty())
    printfs(".%1\n", m->macro);
}

// The form for text inside a line; vertical spacing and the macro are left out. Each call needs a
// matching restore_inline_modifier, or the font, size and half-line shift carry over into the
// cells that follow.
void set_inline_modifier(const entry_modifier* m)
{
  if (!m->font.empty())
    printfs("\\f[%1]", m->font);
  if (m->point_size.val != 0) {
    prints("\\s[");
    print_size_sign(m->point_size);
    printfs("%1]", as_string(m->point_size.val));
  }
  if (m->stagger)
    prints("\\v'-.5v'");
}

void restore_inline_modifier(const entry_modifier* m)
{
  if (!m->font.empty())
    prints("\\f[\\n[3fnt]]");
  if (m->point_size.val != 0)
    prints("\\s[\\n[3sz]]");
  if (m->stagger)
    prints("\\v'.5v'");
}

// Simple entries.

simple_entry* simple_entry::to_simple_entry()
{
  return this;
}

void simple_entry::add_tab() {}

void simple_entry::simple_print(int) {}

void simple_entry::print()
{
  prints(".ta");
  add_tab();
  prints('\n');
  set_location();
  // The \& keeps text that starts with a point or an apostrophe from being read as a request.
  prints("\\&");
  simple_print(0);
  prints('\n');
}

// With the row at 1000, 3bot at 1300 and a height of 100, TOP goes to 1000, CENTER goes there and
// then down (1300-1000-100)/2 = 100, and BOTTOM goes to 1200. The divisions work because
// expressions run left to right.
void print_vertical_position(int alignment, const string& row_start,
                             const string& height)
{
  switch (alignment) {
  case entry_modifier::TOP:
    printfs(".sp |\\n[%1]u\n", row_start);
    break;
  case entry_modifier::CENTER:
    printfs(".sp |\\n[%1]u\n", row_start);
    printfs(".sp \\n[3bot]u-\\n[%1]u-%2/2u\n", row_start, height);
    break;
  case entry_modifier::BOTTOM:
    printfs(".sp |\\n[%1]u+\\n[3bot]u-\\n[%1]u-%2\n", row_start, height);
    break;
  default:
    vemta_assert(0);
  }
}

void simple_entry::position_vertically()
{
  // An entry within one row needs no move; one that spans rows counts as a single line, 1v high.
  if (start_row != end_row)
    print_vertical_position(mod->vertical_alignment, row_start_reg(start_row),
                            "1v");
}

int empty_entry::line_type()
{
  return 0;
}

text_entry::text_entry(const table* p, const entry_modifier* m, char* s)
  : simple_entry(p, m), contents(s)
{
}

text_entry::~text_entry()
{
  delete[] contents;
}

void text_entry::print_contents()
{
  set_inline_modifier(mod);
  prints(contents);
  restore_inline_modifier(mod);
}

void repeated_char_entry::simple_print(int)
{
  printfs("\\h'|\\n[%1]u'", column_start_reg(start_col));
  set_inline_modifier(mod);
  // The \& ends the length, so contents such as a digit are not read as part of it. \[kam] serves
  // as the delimiter, which leaves apostrophes in the text harmless.
  printfs("\\l\\[kam]\\n[%1]u\\&", span_width_reg(start_col, end_col));
  prints(contents);
  prints("\\[kam]");
  restore_inline_modifier(mod);
}

void simple_text_entry::do_width()
{
  set_location();
  // Keeps the larger of the register and this text's width. The modifiers are inside the measured
  // string, so the width is that of the text as printed.
  printfs(".nr %1 \\n[%1]>?\\w\\[kam]", span_width_reg(start_col, end_col));
  print_contents();
  prints("\\[kam]\n");
}

void left_text_entry::simple_print(int)
{
  printfs("\\h'|\\n[%1]u'", column_start_reg(start_col));
  print_contents();
}

namespace {

void tab_at_column_end(int end_col)
{
  printfs(" \\n[%1]u", column_end_reg(end_col));
}

}  // namespace

void left_text_entry::add_tab()
{
  tab_at_column_end(end_col);
}

void right_text_entry::simple_print(int)
{
  printfs("\\h'|\\n[%1]u'", column_start_reg(start_col));
  // \003 stands only before the text, so the slack of the field falls on its left and the text
  // ends at the tab stop set by add_tab.
  prints("\002\003");
  print_contents();
  prints("\002");
}

void right_text_entry::add_tab()
{
  tab_at_column_end(end_col);
}

void center_text_entry::simple_print(int)
{
  printfs("\\h'|\\n[%1]u'", column_start_reg(start_col));
  prints("\002\003");
  print_contents();
  // A second \003 after the text shares the slack between both sides.
  prints("\003\002");
}

void center_text_entry::add_tab()
{
  tab_at_column_end(end_col);
}

numeric_text_entry::numeric_text_entry(const table* p, const entry_modifier* m,
                                       char* s, int pos)
  : text_entry(p, m, s), dot_pos(pos)
{
}

void numeric_text_entry::do_width()
{
  // For "12.34" with dot_pos 2 the left part is "12" and the right part ".34". The left width goes
  // first into the block width register, which simple_print needs for this entry alone, and then
  // into the span's maximum. fwrite is used because the left part has no NUL at its end.
  if (dot_pos != 0) {
    set_location();
    printfs(".nr %1 0\\w\\[kam]", block_width_reg(start_row, start_col));
    set_inline_modifier(mod);
    fwrite(contents, 1, dot_pos, stdout);
    restore_inline_modifier(mod);
    prints("\\[kam]\n");
    printfs(".nr %1 \\n[%1]>?\\n[%2]\n",
            span_left_numeric_width_reg(start_col, end_col),
            block_width_reg(start_row, start_col));
  }
  else
    printfs(".nr %1 0\n", block_width_reg(start_row, start_col));
  if (contents[dot_pos] != '\0') {
    set_location();
    printfs(".nr %1 \\n[%1]>?\\w\\[kam]",
            span_right_numeric_width_reg(start_col, end_col));
    set_inline_modifier(mod);
    prints(contents + dot_pos);
    restore_inline_modifier(mod);
    prints("\\[kam]\n");
  }
}

void numeric_text_entry::simple_print(int)
{
  // Centres the widest left and right parts together, then backs up by this entry's own left
  // width. With span 1000, left 300, right 200, column start 400 and own left 100, the text starts
  // at (1000-300-200)/2+300+400-100 = 850. Its alignment point is at 950, as for every entry of
  // the span.
  printfs("\\h'|(\\n[%1]u-\\n[%2]u-\\n[%3]u/2u+\\n[%2]u+\\n[%4]u-\\n[%5]u)'",
          span_width_reg(start_col, end_col),
          span_left_numeric_width_reg(start_col, end_col),
          span_right_numeric_width_reg(start_col, end_col),
          column_start_reg(start_col), block_width_reg(start_row, start_col));
  print_contents();
}

void alphabetic_text_entry::do_width()
{
  set_location();
  printfs(".nr %1 \\n[%1]>?\\w\\[kam]",
          span_alphabetic_width_reg(start_col, end_col));
  print_contents();
  prints("\\[kam]\n");
}

void alphabetic_text_entry::simple_print(int)
{
  printfs("\\h'|\\n[%1]u'", column_start_reg(start_col));
  // Left to right again: a span of 500 and an alphabetic width of 300 move the text by 100. The
  // widest text is thereby centred and the others line up with its left edge.
  printfs("\\h'\\n[%1]u-\\n[%2]u/2u'", span_width_reg(start_col, end_col),
          span_alphabetic_width_reg(start_col, end_col));
  print_contents();
}

void alphabetic_text_entry::add_tab()
{
  tab_at_column_end(end_col);
}
