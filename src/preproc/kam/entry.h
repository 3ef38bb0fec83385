// The entries of a table's cells: each writes the requests that measure
// its cell, collect a text block, and place its text or rule on the page.
#ifndef KAM_ENTRY_H
#define KAM_ENTRY_H

#include "format.h"
#include "stringclass.h"

class table;
class single_line_entry;
class double_line_entry;
class simple_entry;

class table_entry {
public:
  table_entry(const table* parent, const entry_modifier* mod);
  virtual ~table_entry();
  table_entry(const table_entry&) = delete;
  table_entry& operator=(const table_entry&) = delete;

  // Collects a text block into its diversion; 1 when the entry is a block.
  virtual int divert(int ncols, const string* mw, const int* sep,
                     int do_expand);
  virtual void do_width();
  virtual void do_depth();
  virtual void print() = 0;
  virtual void position_vertically() = 0;
  virtual single_line_entry* to_single_line_entry();
  virtual double_line_entry* to_double_line_entry();
  virtual simple_entry* to_simple_entry();
  // -1 for text, 0 for an empty cell, 1 for a single rule, 2 for a double.
  virtual int line_type();
  virtual void note_double_vrule_on_right(int is_corner);
  virtual void note_double_vrule_on_left(int is_corner);

  void set_location();
  const entry_modifier* modifier() const { return mod; }

  table_entry* next = nullptr;
  int input_lineno = -1;
  const char* input_filename = nullptr;
  int start_row = -1;
  int end_row = -1;
  int start_col = -1;
  int end_col = -1;

protected:
  const table* parent;
  const entry_modifier* mod;
};

// An entry placed on the row's one output line.
class simple_entry : public table_entry {
public:
  using table_entry::table_entry;
  void print() override;
  void position_vertically() override;
  simple_entry* to_simple_entry() override;
  virtual void add_tab();
  virtual void simple_print(int dont_move);
};

class empty_entry : public simple_entry {
public:
  using simple_entry::simple_entry;
  int line_type() override;
};

class text_entry : public simple_entry {
public:
  text_entry(const table* parent, const entry_modifier* mod, char* contents);
  ~text_entry() override;

protected:
  char* contents;  // owned, NUL-terminated
  void print_contents();
};

class repeated_char_entry : public text_entry {
public:
  using text_entry::text_entry;
  void simple_print(int dont_move) override;
};

class simple_text_entry : public text_entry {
public:
  using text_entry::text_entry;
  void do_width() override;
};

class left_text_entry : public simple_text_entry {
public:
  using simple_text_entry::simple_text_entry;
  void simple_print(int dont_move) override;
  void add_tab() override;
};

class right_text_entry : public simple_text_entry {
public:
  using simple_text_entry::simple_text_entry;
  void simple_print(int dont_move) override;
  void add_tab() override;
};

class center_text_entry : public simple_text_entry {
public:
  using simple_text_entry::simple_text_entry;
  void simple_print(int dont_move) override;
  void add_tab() override;
};

class numeric_text_entry : public text_entry {
public:
  numeric_text_entry(const table* parent, const entry_modifier* mod,
                     char* contents, int dot_pos);
  void do_width() override;
  void simple_print(int dont_move) override;

private:
  int dot_pos;  // index in contents of the alignment point
};

class alphabetic_text_entry : public text_entry {
public:
  using text_entry::text_entry;
  void do_width() override;
  void simple_print(int dont_move) override;
  void add_tab() override;
};

// A rule across whole cells, from column divide to column divide.
class line_entry : public simple_entry {
public:
  using simple_entry::simple_entry;
  void note_double_vrule_on_right(int is_corner) override;
  void note_double_vrule_on_left(int is_corner) override;
  void simple_print(int dont_move) override = 0;

protected:
  // 0: no double vertical rule at that end; 1: one that begins or ends
  // there (a corner); 2: one that passes through.
  char double_vrule_on_right = 0;
  char double_vrule_on_left = 0;
};

class single_line_entry : public line_entry {
public:
  using line_entry::line_entry;
  void simple_print(int dont_move) override;
  single_line_entry* to_single_line_entry() override;
  int line_type() override;
};

class double_line_entry : public line_entry {
public:
  using line_entry::line_entry;
  void simple_print(int dont_move) override;
  double_line_entry* to_double_line_entry() override;
  int line_type() override;
};

// Rules only as wide as the text of the span.
class short_line_entry : public simple_entry {
public:
  using simple_entry::simple_entry;
  void simple_print(int dont_move) override;
  int line_type() override;
};

class short_double_line_entry : public simple_entry {
public:
  using simple_entry::simple_entry;
  void simple_print(int dont_move) override;
  int line_type() override;
};

// A text block, collected in a diversion and replayed in its cell.
class block_entry : public table_entry {
public:
  block_entry(const table* parent, const entry_modifier* mod, char* contents);
  ~block_entry() override;
  int divert(int ncols, const string* mw, const int* sep,
             int do_expand) override;
  void do_depth() override;
  void print() override;
  void position_vertically() override;

protected:
  char* contents;  // owned, NUL-terminated
  void do_divert(int alphabetic, int ncols, const string* mw, const int* sep,
                 int do_expand);
  void print_line_length(int alphabetic, int ncols, const string* mw,
                         const int* sep);
  void replay();
};

class left_block_entry : public block_entry {
public:
  using block_entry::block_entry;
  void print() override;
};

class right_block_entry : public block_entry {
public:
  using block_entry::block_entry;
  void print() override;
};

class center_block_entry : public block_entry {
public:
  using block_entry::block_entry;
  void print() override;
};

class alphabetic_block_entry : public block_entry {
public:
  using block_entry::block_entry;
  int divert(int ncols, const string* mw, const int* sep,
             int do_expand) override;
  void print() override;
};

// Requests and escapes for a cell's font, size, spacing and macro.
void set_modifier(const entry_modifier* m);
void set_inline_modifier(const entry_modifier* m);
void restore_inline_modifier(const entry_modifier* m);

// The ".sp" lines that put a cell spanning rows at its vertical alignment,
// `height' being the expression of its height.
void print_vertical_position(int alignment, const string& row_start,
                             const string& height);

#endif
