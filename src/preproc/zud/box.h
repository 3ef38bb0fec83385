// The box tree of an equation: the base class every box derives from, the
// small boxes, lists, piles and matrices, and the constructors the grammar
// calls for the others.
#ifndef ZUD_BOX_H
#define ZUD_BOX_H

#include "zud.h"

// Models an equation as a tree of boxes that measure themselves with compute_metrics and print
// themselves with output. box supplies defaults for nearly everything, so a derived class
// overrides what differs. pointer_box wraps one child, while box_list owns a growing array of
// boxes and underlies lists, piles and matrix columns. The style numbers allow arithmetic: the low
// bit means not cramped, and 2 or more means display size.
enum {
  CRAMPED_SCRIPT_STYLE = 0,
  SCRIPT_STYLE = 1,
  CRAMPED_DISPLAY_STYLE = 2,
  DISPLAY_STYLE = 3
};

// Display style 3 becomes script style 1 and cramped display 2 becomes cramped script 0. Script
// styles stay as they are, and cramping is kept.
inline int script_style(int s) { return s < 2 ? s : s - 2; }
// Clears the low bit: 3 becomes 2, 1 becomes 0, and a style that is already cramped does not
// change.
inline int cramped_style(int s) { return s - (s & 1); }

// box has an int member of the same name, which hides this type inside the class; the int
// constants below can be used there directly.
enum spacing_type {
  s_ordinary,
  s_operator,
  s_binary,
  s_relation,
  s_opening,
  s_closing,
  s_punctuation,
  s_inner,
  s_suppress
};

const int ORDINARY_TYPE = s_ordinary;
const int OPERATOR_TYPE = s_operator;
const int BINARY_TYPE = s_binary;
const int RELATION_TYPE = s_relation;
const int OPENING_TYPE = s_opening;
const int CLOSING_TYPE = s_closing;
const int PUNCTUATION_TYPE = s_punctuation;
const int INNER_TYPE = s_inner;
const int SUPPRESS_TYPE = s_suppress;

// A separate numbering from the spacing types: 0 and 1 are also the values of ORDINARY_TYPE and
// OPERATOR_TYPE, so the two sets must not be mixed.
const int DIGIT_TYPE = 0;
const int LETTER_TYPE = 1;

// A multiple of a length parameter, or a sum of lengths, as the text of a
// request writes it: computed wide, so that no setting overflows it.
using wide_length = long long;
inline wide_length times(int factor, int value)
{
  // Widening one operand makes the whole product wide: 100000 times 100000 gives 10000000000,
  // which a 32-bit int cannot hold.
  return wide_length(factor) * value;
}

// Separate bits, so that one call of hint can pass both.
const unsigned HINT_PREV_IS_ITALIC = 1;
const unsigned HINT_NEXT_IS_ITALIC = 2;

class list_box;

class box {
public:
  // What compute_metrics found in the measured tree. A wrapper such as pointer_box hands its
  // child's answer up to top_level, which aligns equations by it.
  enum { FOUND_NOTHING = 0, FOUND_MARK = 1, FOUND_LINEUP = 2 };

  int spacing_type;
  // Names the registers of this box, such as 0w7 for the width of box 7. It is unique only within
  // one equation, because top_level sets next_uid back to 0.
  const int uid;

  box();
  // A copy of an owning box would delete the same children a second time.
  box(const box&) = delete;
  box& operator=(const box&) = delete;
  virtual void debug_print() = 0;
  // Virtual because trees are deleted through box pointers.
  virtual ~box();
  virtual int compute_metrics(int style);
  virtual void compute_subscript_kern();
  virtual void compute_skew();
  virtual void output();
  virtual list_box* to_list_box();
  virtual int is_simple();
  virtual int is_char();
  virtual int left_is_italic();
  virtual int right_is_italic();
  virtual void handle_char_type(int st, int ft);
  virtual void hint(unsigned flags);
  virtual void check_tabs(int level);

  // Deletes the tree at its end, so it must be called on a box made with new that nothing else
  // owns.
  void top_level();
  void extra_space();
  void set_spacing_type(char* type);

  static int next_uid;
};

class pointer_box : public box {
protected:
  // Owned, and deleted with this box.
  box* p;

public:
  explicit pointer_box(box* child);
  ~pointer_box() override;
  int compute_metrics(int style) override;
  void compute_subscript_kern() override;
  void compute_skew() override;
  void check_tabs(int level) override;
};

class simple_box : public box {
public:
  int compute_metrics(int style) override;
  void compute_subscript_kern() override;
  void compute_skew() override;
  // Pure again, because compute_metrics measures a simple box by calling this. It runs twice for
  // the formatter and must print the same text both times.
  void output() override = 0;
  int is_simple() override;
};

class quoted_text_box : public simple_box {
  char* text;

public:
  explicit quoted_text_box(char* s);
  ~quoted_text_box() override;
  void output() override;
  void debug_print() override;
};

class space_box : public simple_box {
public:
  space_box();
  void output() override;
  void debug_print() override;
};

class half_space_box : public simple_box {
public:
  half_space_box();
  void output() override;
  void debug_print() override;
};

class tab_box : public box {
  // Set by check_tabs when the tab is not at the outermost level; output then prints nothing.
  int disabled = 0;

public:
  void output() override;
  void check_tabs(int level) override;
  void debug_print() override;
};

// Stores item at p[len], doubling the array (of capacity maxlen) first
// when it is full.
template <class T>
void append_to_array(T**& p, int& len, int& maxlen, T* item)
{
  // maxlen must start above 0, since doubling 0 makes no room. With 10 of 10 slots used, the array
  // grows to 20 and item goes to index 10.
  if (len + 1 > maxlen) {
    T** old = p;
    maxlen *= 2;
    p = new T*[maxlen]();
    for (int i = 0; i < len; i++)
      p[i] = old[i];
    // Frees the old pointer array alone; the items live on in the new one.
    delete[] old;
  }
  p[len++] = item;
}

// A growable array of owned boxes.
class box_list {
public:
  int maxlen;
  box** p;
  int len;

  explicit box_list(box* first);
  ~box_list();
  box_list(const box_list&) = delete;
  box_list& operator=(const box_list&) = delete;
  void append(box* b);
  void list_check_tabs(int level);
  void list_debug_print(const char* sep);
};

class list_box : public box {
  int is_script = 0;
  box_list list;
  int sty = -1;

public:
  explicit list_box(box* first);
  void debug_print() override;
  int compute_metrics(int style) override;
  void compute_subscript_kern() override;
  void output() override;
  list_box* to_list_box() override;
  void handle_char_type(int st, int ft) override;
  void check_tabs(int level) override;

  void append(box* b);
  void compute_sublist_width(int n);
  // The member at i, replaced by f(member); for marks and scripts.
  box*& member(int i) { return list.p[i]; }
  int length() const { return list.len; }
};

int compute_spacing(int is_script, int left, int right);

enum alignment { LEFT_ALIGN = 0, RIGHT_ALIGN = 1, CENTER_ALIGN = 2 };

// One stack of items: a pile's only column, or a column of a matrix.
class column : public box_list {
public:
  alignment align = CENTER_ALIGN;
  int space = 0;

  explicit column(box* first);
  void set_alignment(alignment a) { align = a; }
  void set_space(int n) { space = n; }
  void debug_print(const char* name);
};

// One column behind the box interface: the setters and append pass straight to it.
class pile_box : public box {
  column col;

public:
  explicit pile_box(box* first);
  void append(box* b) { col.append(b); }
  void set_alignment(alignment a) { col.set_alignment(a); }
  void set_space(int n) { col.set_space(n); }
  int compute_metrics(int style) override;
  void output() override;
  void check_tabs(int level) override;
  void debug_print() override;
};

class matrix_box : public box {
  int len;
  int maxlen;
  // An array of its own rather than a box_list, because a column is not a box.
  column** p;

public:
  explicit matrix_box(column* first);
  ~matrix_box() override;
  void append(column* c);
  int compute_metrics(int style) override;
  void output() override;
  void check_tabs(int level) override;
  void debug_print() override;
};

// Constructors of the boxes that only the grammar names.
box* make_mark_box(box* p);
box* make_lineup_box(box* p);
box* make_special_box(char* name, box* p);
box* make_over_box(box* num, box* den);
box* make_small_over_box(box* num, box* den);
box* make_sqrt_box(box* p);
box* make_script_box(box* nucleus, box* sub, box* sup);
box* make_limit_box(box* nucleus, box* from, box* to);
box* make_accent_box(box* p, box* accent);
box* make_uaccent_box(box* p, box* accent);
box* make_overline_box(box* p);
box* make_underline_box(box* p);
box* make_prime_box(box* p);
box* make_size_box(char* size, box* p);
box* make_font_box(char* font, box* p);
box* make_fat_box(box* p);
box* make_vmotion_box(int n, box* p);
box* make_hmotion_box(int n, box* p);
box* make_vcenter_box(box* p);
// A null or empty left or right leaves that side without a delimiter. The box takes over both
// strings, which must come from new[], and the child.
box* make_delim_box(char* left, box* p, char* right);

#endif
