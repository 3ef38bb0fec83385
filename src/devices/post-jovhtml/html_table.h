// Tables found on a page of the HTML driver: their tab stops, columns and
// the writing of the table markup.
#ifndef VEMTA_POST_JOVHTML_HTML_TABLE_H
#define VEMTA_POST_JOVHTML_HTML_TABLE_H

#include "html_output.h"

struct tab_position {
  char alignment;
  int position;
  tab_position *next;
};

// The tab stops of a table, read from the text of a ".ta" tag.
class tabs {
public:
  tabs() = default;
  ~tabs() { clear(); }
  tabs(const tabs &) = delete;
  tabs &operator=(const tabs &) = delete;

  void init(const char *s);
  void check_init(const char *s);
  int compatible(const char *s) const;
  int find_tab(int pos) const;
  int get_tab_pos(int n) const;
  int column_start(int n) const;
  int has_stops() const { return tab != nullptr; }
  void clear();

private:
  tab_position *tab = nullptr;
};

struct cols {
  int left;
  int right;  // 0 or less: no known right edge
  int no;     // 1 for the first column of a line, 0 for an indentation
  char alignment;
  cols *next;
};

class html_table {
public:
  html_table(simple_output *op, int linelen);
  ~html_table();
  html_table(const html_table &) = delete;
  html_table &operator=(const html_table &) = delete;

  int add_column(int coln, int hstart, int hend, char align);
  int find_tab_column(int pos) const;
  int column_start(int n) const { return tab_stops->column_start(n); }
  int find_column(int pos) const;
  void set_linelength(int len);
  void add_indent(int indent);
  void emit_table_header(int space);
  void emit_col(int n);
  // The table's start is written and no cell of its row is open.
  int needs_cell() const { return written && last_col == nullptr; }
  void emit_new_row();
  void finish_row();
  void emit_finish_table();

  tabs *tab_stops;
  simple_output *out;
  cols *columns;
  int linelength;
  cols *last_col;

private:
  int written = 0;       // the table's start has been written
  int row_has_cell = 0;  // the open row holds a cell

  int insert_column(int coln, int hstart, int hend, char align);
  int modify_column(cols *c, int hstart, int hend, char align);
  cols *get_column(int coln) const;
  int no_columns() const;
  int percent(int x) const;
  int get_right(const cols *c) const;
  int is_gap(const cols *c) const;
  int width(const cols *c) const;
  void emit_colspan();
  void emit_td(int percentage, const char *s = nullptr);
};

#endif
