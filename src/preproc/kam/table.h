// A table as read from its data section: the grid of entries, the bars of
// each row, the lines and rules between rows, and its printer.
#ifndef KAM_TABLE_H
#define KAM_TABLE_H

#include <vector>

#include "entry.h"
#include "format.h"
#include "stringclass.h"

class table;
class table_input;
struct options;

// A formatter line or a full-width rule standing before a data row.
class stuff {
public:
  explicit stuff(int row);
  virtual ~stuff();
  virtual void print(table* grid) = 0;
  virtual int is_single_line() const;
  virtual int is_double_line() const;

  int row;
  char printed = 0;
};

class text_stuff : public stuff {
public:
  text_stuff(const string& contents, int row, const char* filename,
             int lineno);
  void print(table* grid) override;

private:
  string contents;  // the line as read, with its newline
  const char* filename;
  int lineno;
};

class single_hline_stuff : public stuff {
public:
  explicit single_hline_stuff(int row);
  void print(table* grid) override;
  int is_single_line() const override;
};

class double_hline_stuff : public stuff {
public:
  explicit double_hline_stuff(int row);
  void print(table* grid) override;
  int is_double_line() const override;
};

// A vertical rule on column divide `col' from start_row to end_row.
struct vertical_rule {
  vertical_rule(int start_row, int end_row, int col, char is_double);
  void print() const;
  void contribute_to_bottom_macro(int last_row) const;

  int start_row;
  int end_row;
  int col;
  char is_double;
  string top_adjust;
  string bot_adjust;

private:
  void print_drawings(const char* escape, const char* quote) const;
};

// Columns start_col to end_col that some entry spans.
struct horizontal_span {
  int start_col;
  int end_col;
};

class table {
public:
  enum {
    CENTER = 1,
    EXPAND = 2,
    BOX = 4,
    ALLBOX = 8,
    DOUBLEBOX = 16,
    NOKEEP = 32,
    NOSPACES = 64,
    EXPERIMENTAL = 0x80000000u
  };

  table(int ncolumns, unsigned flags, int linesize, char decimal_point_char);
  ~table();
  table(const table&) = delete;
  table& operator=(const table&) = delete;

  void set_delim(char c1, char c2);
  void set_minimum_width(int col, const string& w);
  void set_column_separation(int col, int n);
  void set_equal_column(int col);
  void set_expand_column(int col);
  void add_text_line(int row, const string& line, const char* filename,
                     int lineno);
  void add_single_hline(int row);
  void add_double_hline(int row);
  void add_entry(int r, int c, const string& text, const entry_format* f,
                 const char* filename, int lineno);
  void add_vlines(int r, const char* v);
  void check();
  void print();
  int count_expand_columns() const;
  int is_expand_column(int c) const { return expand[c]; }
  int get_nrows() const { return nrows; }
  unsigned get_flags() const { return flags; }

  void print_single_hline(int r);
  void print_double_hline(int r);

private:
  int nrows;
  int ncolumns;
  int linesize;
  char delim[2];
  char decimal_point_char;
  // The vertical rules in the order they were found; the rule list of the
  // printer is this order backwards.
  std::vector<vertical_rule> vrule_list;
  // For each row, the rules that end in it, in the printer's order.
  std::vector<std::vector<const vertical_rule*>> vrules_ending_in;
  std::vector<stuff*> stuff_list;
  std::vector<horizontal_span> span_list;
  table_entry* entry_list;
  table_entry** entry_list_tailp;
  std::vector<std::vector<table_entry*>> entry;
  std::vector<std::vector<char>> vline;
  std::vector<char> row_is_all_lines;
  std::vector<string> minimum_width;
  std::vector<int> column_separation;
  std::vector<char> equal;
  int left_separation;
  int right_separation;
  int total_separation;
  unsigned flags;
  std::vector<char> expand;

  // construction (table.cpp)
  void allocate(int r);
  void add_stuff(stuff* p);
  table_entry* make_entry(int r, int c, const string& text,
                          const entry_format* f, const char* filename,
                          int lineno);
  void do_hspan(int r, int c);
  void do_vspan(int r, int c);
  void determine_row_type();
  int has_box() const { return (flags & (BOX | ALLBOX | DOUBLEBOX)) != 0; }
  // Calls f once for every entry of row r, from left to right.
  template <class F>
  void for_each_entry_of_row(int r, F f) const
  {
    for (int c = 0; c < ncolumns;) {
      table_entry* e = entry[r][c];
      if (e == nullptr) {
        c++;
        continue;
      }
      c = e->end_col + 1;
      f(e);
    }
  }

  // prologue (prologue.cpp)
  void init_output();

  // widths (widths.cpp)
  void compute_widths();
  void build_span_list();
  void make_columns_equal();
  void divide_span(int start_col, int end_col);
  void compute_total_separation();
  void sum_columns(int start_col, int end_col, int do_expand);
  void compute_expand_width();
  void compute_separation_factor();
  void compute_column_positions();
  int span_has(int start_col, int end_col, const std::vector<char>& v) const;
  void print_centring();

  // rules and rows (vrules.cpp, rows.cpp)
  void build_vrule_list();
  void add_vertical_rule(int start_row, int end_row, int col, char is_double);
  int vline_spanned(int r, int c) const;
  void compute_vrule_top_adjust(int start_row, int col, string& result) const;
  bool meets_no_rule_above(int start_row, int col) const;
  void compute_vrule_bot_adjust(int end_row, int col, string& result) const;
  void rule_neighbours(int r, int col, int* left, int* right) const;
  void note_double_vrules();
  void print_hline(int r, int is_double);
  void print_hline_segments(int r, int is_double);
  int double_bar_at(int r, int c) const;
  void define_bottom_macro();
  void do_top();
  void do_row(int r);
  void do_row_of_rules(int r);
  void do_text_lines(int r, int from_row, int first_start_row);
  void do_bottom();
  int row_begins_section(int r) const;
  int row_ends_section(int r) const;
  int row_keeps_entries_within(int r, bool at_start) const;
  size_t first_stuff_from(int r) const;
};

// Reads a data section into a new table; null on failure.
table* process_data(table_input& in, format* f, options* opt);

// The alignment point of a numeric entry, or -1.
int find_decimal_point(const char* s, char decimal_point_char,
                       const char* delim);

#endif
