// Tab stops, table columns and the markup of HTML tables.

#include <stdlib.h>

#include "cset.h"
#include "driver.h"
#include "html_options.h"
#include "html_table.h"
#include "int_range.h"

namespace {

const char *skip_space(const char *p)
{
  while (*p != '\0' && csspace(*p))
    p++;
  return p;
}

// Reads one stop (alignment letter and position) at p; the text after
// it, or null at the end of the text.
const char *read_stop(const char *p, char *align, int *pos)
{
  p = skip_space(p);
  if (*p == '\0')
    return nullptr;
  *align = *p++;
  p = skip_space(p);
  char *end;
  *pos = clip_coordinate(strtoll(p, &end, 10));
  return end;
}

// A width as written: columns placed beyond the line still get one that a
// browser reads.
int bounded_percent(int p)
{
  return p < 0 ? 0 : p > 100 ? 100 : p;
}

const char *skip_tag_word(const char *s)
{
  while (*s != '\0' && !csspace(*s))
    s++;
  return s;
}

}  // namespace

// Tab stops.

void tabs::clear()
{
  while (tab != nullptr) {
    tab_position *next = tab->next;
    delete tab;
    tab = next;
  }
}

void tabs::init(const char *s)
{
  clear();
  tab_position **link = &tab;
  char align;
  int pos;
  for (const char *p = skip_tag_word(s); (p = read_stop(p, &align, &pos));) {
    *link = new tab_position{align, pos, nullptr};
    link = &(*link)->next;
  }
}

void tabs::check_init(const char *s)
{
  if (tab == nullptr)
    init(s);
}

int tabs::compatible(const char *s) const
{
  if (tab == nullptr)
    return 0;
  const tab_position *t = tab;
  char align;
  int pos;
  for (const char *p = skip_tag_word(s);
       t != nullptr && (p = read_stop(p, &align, &pos)); t = t->next)
    if (align != t->alignment || pos != t->position)
      return 0;
  return 1;
}

int tabs::find_tab(int pos) const
{
  int n = 1;
  for (const tab_position *t = tab; t != nullptr; t = t->next, n++)
    if (t->position == pos)
      return n;
  return 0;
}

int tabs::get_tab_pos(int n) const
{
  if (n < 2)
    return 0;
  const tab_position *t = tab;
  for (int i = 2; t != nullptr && i < n; i++)
    t = t->next;
  return t == nullptr ? 0 : t->position;
}

// Where the column of text after stop n - 1 begins (0 for the first
// column, and after the last stop): at a left stop its position; text
// set to end at a right stop, or centred on a centre stop, shares the
// stretch from the stop before with that stop's text, and has the half
// next to its own stop.
int tabs::column_start(int n) const
{
  if (n < 2)
    return 0;
  const tab_position *before = nullptr;
  const tab_position *t = tab;
  for (int i = 2; t != nullptr && i < n; i++) {
    before = t;
    t = t->next;
  }
  if (t == nullptr)
    return 0;
  if (t->alignment != 'R' && t->alignment != 'C')
    return t->position;
  long long from = before != nullptr ? before->position : 0;
  return int((from + t->position) / 2);
}

// Columns.

html_table::html_table(simple_output *op, int linelen)
  : tab_stops(new tabs), out(op), columns(nullptr), linelength(linelen),
    last_col(nullptr)
{
}

html_table::~html_table()
{
  delete tab_stops;
  while (columns != nullptr) {
    cols *next = columns->next;
    delete columns;
    columns = next;
  }
}

cols *html_table::get_column(int coln) const
{
  for (cols *c = columns; c != nullptr; c = c->next)
    if (c->no == coln)
      return c;
  return nullptr;
}

int html_table::add_column(int coln, int hstart, int hend, char align)
{
  if (cols *c = get_column(coln))
    return modify_column(c, hstart, hend, align);
  return insert_column(coln, hstart, hend, align);
}

int html_table::insert_column(int coln, int hstart, int hend, char align)
{
  cols *p = nullptr;
  for (cols *c = columns; c != nullptr && c->no < coln; c = c->next)
    p = c;
  if (p == nullptr && columns != nullptr && columns->no > coln
      && hend > columns->left)
    return 0;
  if (p != nullptr && hstart < p->right)
    return 0;
  if (p != nullptr && p->next != nullptr && p->next->left < hend)
    return 0;
  cols *n = new cols{hstart, hend, coln, align, nullptr};
  if (p == nullptr) {
    n->next = columns;
    columns = n;
  }
  else {
    n->next = p->next;
    p->next = n;
  }
  return 1;
}

int html_table::modify_column(cols *c, int hstart, int hend, char align)
{
  cols *prev = nullptr;
  for (cols *p = columns; p != c; p = p->next)
    prev = p;
  if (prev != nullptr && prev->right > hstart)
    return 0;
  if (c->next != nullptr && c->next->left < hend)
    return 0;
  if (hstart < c->left)
    c->left = hstart;
  if (hend > c->right)
    c->right = hend;
  c->alignment = align;
  return 1;
}

int html_table::find_tab_column(int pos) const
{
  return tab_stops->find_tab(pos) + 1;
}

int html_table::find_column(int pos) const
{
  int n = 0;
  for (cols *c = columns; c != nullptr && c->left <= pos; c = c->next)
    n = c->no;
  return n;
}

void html_table::set_linelength(int len)
{
  linelength = len;
  cols *last = nullptr;
  for (cols *c = columns; c != nullptr; c = c->next) {
    if (c->right > len) {
      c->right = len;
      while (c->next != nullptr) {
        cols *dead = c->next;
        c->next = dead->next;
        delete dead;
      }
      return;
    }
    last = c;
  }
  if (last != nullptr && last->right > 0 && last->right < len)
    insert_column(last->no + 1, last->right, len, 'L');
}

void html_table::add_indent(int indent)
{
  if (columns != nullptr && indent < columns->left)
    add_column(0, indent, columns->left, 'L');
}

// A position as a percentage of the line from the first column on.  A
// table that starts at or beyond the end of the line has no widths.
int html_table::percent(int x) const
{
  long long start = columns == nullptr ? 0 : columns->left;
  long long e = (long long)linelength - start;
  if (e <= 0)
    return 0;
  return clamp_to_int(((x - start) * 100LL + e / 2) / e);
}

int html_table::get_right(const cols *c) const
{
  if (c->right > 0)
    return c->right;
  return c->next == nullptr ? linelength : c->left;
}

int html_table::is_gap(const cols *c) const
{
  if (c->right <= 0 || c->next == nullptr)
    return 0;
  return percent(c->next->left) - percent(c->right);
}

int html_table::width(const cols *c) const
{
  return percent(get_right(c)) - percent(c->left);
}

void html_table::emit_table_header(int space)
{
  if (columns == nullptr)
    return;
  last_col = nullptr;
  if (linelength <= 0)
    return;
  written = 1;
  out->nl().nl();
  out->put_string("<table width=\"100%\"")
    .put_string(" border=\"0\" rules=\"none\" frame=\"void\"\n")
    .put_string("       cellspacing=\"0\" cellpadding=\"0\"")
    .put_string(">")
    .nl();
  if (dialect == xhtml)
    emit_colspan();
  out->put_string("<tr valign=\"top\" align=\"left\"");
  if (space)
    out->put_string(" style=\"margin-top: 1em\"");
  out->put_string(">").nl();
}

void html_table::emit_colspan()
{
  out->put_string("<colgroup>");
  const cols *prev = nullptr;
  for (const cols *c = columns; c != nullptr; prev = c, c = c->next) {
    if (prev != nullptr && is_gap(prev) != 0)
      out->put_string("<col width=\"")
        .put_number(bounded_percent(is_gap(prev)))
        .put_string("%\" class=\"center\"></col>")
        .nl();
    out->put_string("<col width=\"").put_number(bounded_percent(width(c)));
    if (c->alignment == 'C')
      out->put_string("%\" class=\"center\"></col>");
    else if (c->alignment == 'R')
      out->put_string("%\" class=\"right\"></col>");
    else
      out->put_string("%\"></col>");
    out->nl();
  }
  out->put_string("</colgroup>").nl();
}

// A cell of that width: an empty one (rest "></td>") is left out at width
// 0; a cell that is opened is always written, so that its end tag has a
// start.
void html_table::emit_td(int percentage, const char *rest)
{
  bool empty_cell = rest != nullptr && rest[0] == '>' && rest[1] == '<';
  if (percentage == 0 && empty_cell)
    return;
  if (dialect == html4)
    out->put_string("<td width=\"")
      .put_number(bounded_percent(percentage))
      .put_string("%\"");
  else
    out->put_string("<td");
  if (rest != nullptr)
    out->put_string(rest);
  out->nl();
}

// Opens the cell of column n; a column the table lacks continues the open
// cell, or opens the first one when none is open, so that text never
// stands in a row outside a cell.
void html_table::emit_col(int n)
{
  if (!written)
    return;
  if (last_col != nullptr && n <= last_col->no)
    emit_new_row();
  cols *c = get_column(n);
  if (c == nullptr) {
    if (last_col != nullptr)
      return;
    c = columns;
  }
  cols *b = columns;
  if (last_col != nullptr) {
    out->put_string("</td>").nl();
    emit_td(is_gap(last_col), "></td>");
    b = last_col->next;
  }
  for (; b != nullptr && b != c; b = b->next) {
    emit_td(width(b), "></td>");
    emit_td(is_gap(b), "></td>");
  }
  // XHTML has no attribute without quotes.
  bool x = dialect == xhtml;
  if (c->alignment == 'C')
    emit_td(width(c), x ? " align=\"center\">" : " align=center>");
  else if (c->alignment == 'R')
    emit_td(width(c), x ? " align=\"right\">" : " align=right>");
  else
    emit_td(width(c), ">");
  last_col = c;
  row_has_cell = 1;
}

void html_table::finish_row()
{
  if (last_col == nullptr)
    return;
  cols *c = last_col;
  while (c->next != nullptr)
    c = c->next;
  if (c != last_col)
    emit_col(c->no);
  out->put_string("</td>");
  last_col = nullptr;
  out->put_string("</tr>").nl();
  row_has_cell = 0;
}

void html_table::emit_new_row()
{
  finish_row();
  out->put_string("<tr valign=\"top\" align=\"left\"").put_string(">").nl();
  last_col = nullptr;
}

// A row that never got a cell gets an empty one: a row must hold a cell.
void html_table::emit_finish_table()
{
  if (!written)
    return;
  if (last_col == nullptr && !row_has_cell)
    out->put_string("<td></td></tr>").nl();
  finish_row();
  out->put_string("</table>");
}
