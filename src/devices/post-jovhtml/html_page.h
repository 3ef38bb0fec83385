// The HTML driver's page model: text styles, text globs, the sorted glob
// list of a page and the page's string store.
#ifndef VEMTA_POST_JOVHTML_HTML_PAGE_H
#define VEMTA_POST_JOVHTML_HTML_PAGE_H

#include <stddef.h>

#include "color.h"
#include "font.h"
#include "stringclass.h"

class html_table;

// How the tag of a state assertion begins.
inline constexpr char STATE_ASSERTION[] = "assertion:[";

// The text style of a glob; the font position is not compared.
struct style {
  font *f = nullptr;
  int point_size = -1;
  int font_no = -1;
  int height = 0;
  int slant = 0;
  color col;

  style() = default;
  style(font *p, int sz, int h, int sl, int no, const color &c)
    : f(p), point_size(sz), font_no(no), height(h), slant(sl), col(c) {}
  bool operator==(const style &s) const
  {
    return f == s.f && point_size == s.point_size && height == s.height
           && slant == s.slant && col == s.col;
  }
  bool operator!=(const style &s) const { return !(*this == s); }
};

// A positioned piece of a page: text, passed-through markup, a rule, an
// image tag or a device tag.  Its text lives in the page's string store.
class text_glob {
public:
  text_glob() = default;
  ~text_glob();
  text_glob(const text_glob &) = delete;
  text_glob &operator=(const text_glob &) = delete;
  static void *operator new(size_t n);
  static void operator delete(void *p);

  // The kinds of glob; each form fills every field.
  enum kind { TEXT, SPECIAL, LINE, AUTO_IMAGE, TAG };
  void make(kind k, const style *s, const char *str, int length,
            int min_vertical, int min_horizontal, int max_vertical,
            int max_horizontal, int thick = 0);
  void text_glob_html(const style *s, const char *str, int length, int v1,
                      int h1, int v2, int h2)
  {
    make(TEXT, s, str, length, v1, h1, v2, h2);
  }
  void text_glob_special(const style *s, const char *str, int length, int v1,
                         int h1, int v2, int h2)
  {
    make(SPECIAL, s, str, length, v1, h1, v2, h2);
  }
  void text_glob_line(const style *s, int v1, int h1, int v2, int h2,
                      int thick)
  {
    make(LINE, s, "", 0, v1, h1, v2, h2, thick);
  }
  void text_glob_auto_image(const style *s, const char *str, int length,
                            int v1, int h1, int v2, int h2)
  {
    make(AUTO_IMAGE, s, str, length, v1, h1, v2, h2);
  }
  void text_glob_tag(const style *s, const char *str, int length, int v1,
                     int h1, int v2, int h2)
  {
    make(TAG, s, str, length, v1, h1, v2, h2);
  }

  int is_a_line() const { return is_line; }
  int is_a_tag() const { return is_tag; }
  int is_auto_img() const { return is_img_auto; }
  int is_eol() const { return tag_kind == EOL; }
  int is_eol_ce() const { return tag_kind == EOL_CE; }
  int is_tl() const { return tag_kind == TL; }
  int is_eo_tl() const { return tag_kind == EO_TL; }
  int is_eo_h() const { return tag_kind == EO_H; }
  int is_fi() const { return tag_kind == FI && fill_arg == 1; }
  int is_nf() const { return tag_kind == FI && fill_arg == 0; }
  int is_ce() const { return tag_kind == CE; }
  int is_in() const { return tag_kind == IN; }
  int is_po() const { return tag_kind == PO; }
  int is_ti() const { return tag_kind == TI; }
  int is_ll() const { return tag_kind == LL; }
  int is_ta() const { return tag_kind == TA; }
  int is_col() const { return tag_kind == COL; }
  int is_tab() const { return tag_kind == TAB; }
  int is_tab0() const { return tag_kind == TAB0; }
  int is_tab_ts() const { return tag_kind == TAB_TS; }
  int is_tab_te() const { return tag_kind == TAB_TE; }
  int is_br() const { return tag_kind == BR || tag_kind == SP; }
  // Text, a rule, or a tag that places text in a column: what a line
  // holds, as against the tags of the state it begins in.
  int is_line_content() const
  {
    return !is_tag || tag_kind == TAB || tag_kind == TAB0 || tag_kind == COL;
  }
  int is_state_assertion() const { return tag_kind == ASSERTION; }
  // A tag whose text begins with prefix.
  int tag_begins(const char *prefix) const;
  int get_arg() const;
  int get_tab_args(char *align) const;
  void remember_table(html_table *t);
  html_table *get_table() const { return tab; }
  // Hands the table over to the caller, who owns it from now on.
  html_table *take_table()
  {
    html_table *t = tab;
    tab = nullptr;
    return t;
  }

  style text_style;
  const char *text_string = nullptr;
  unsigned int text_length = 0;
  int minv = -1;
  int minh = -1;
  int maxv = -1;
  int maxh = -1;
  int is_tag = 0;
  int is_img_auto = 0;
  int is_special = 0;
  int is_line = 0;
  int thickness = 0;

private:
  // The tags that the page's walks ask for, told apart once when the
  // glob is made: device tags by their whole text (EOL to BR) or by how it
  // begins (FI to SP), and the state assertions.
  enum tag_kinds {
    OTHER, EOL, EOL_CE, TL, EO_TL, EO_H, TAB_TS, TAB_TE, BR,
    FI, CE, IN, PO, TI, LL, TA, COL, TAB, TAB0, SP, ASSERTION
  };
  html_table *tab = nullptr;
  unsigned char tag_kind = OTHER;
  int fill_arg = -1;  // the argument of a FI tag

  int tag_is(const char *text) const;
  void classify_tag();
};

struct element_list {
  element_list *right = nullptr;
  element_list *left = nullptr;
  text_glob *datum = nullptr;
  int lineno = 0;
  int minv = -1;
  int minh = -1;
  int maxv = -1;
  int maxh = -1;

  element_list() = default;
  element_list(text_glob *d, int line, int min_vertical, int min_horizontal,
               int max_vertical, int max_horizontal)
    : datum(d), lineno(line), minv(min_vertical), minh(min_horizontal),
      maxv(max_vertical), maxh(max_horizontal) {}
  ~element_list() { delete datum; }
  element_list(const element_list &) = delete;
  element_list &operator=(const element_list &) = delete;
  static void *operator new(size_t n);
  static void operator delete(void *p);
};

// The globs of a page in reading order: doubly linked and circular, the
// head holding the smallest key, with a cursor.
class list {
public:
  list() = default;
  ~list();
  list(const list &) = delete;
  list &operator=(const list &) = delete;

  void add(text_glob *in, int line, int min_vertical, int min_horizontal,
           int max_vertical, int max_horizontal);
  void insert(text_glob *in);
  // Links in a glob on the cursor's left (before the head: the new head).
  void insert_before(text_glob *in);
  void sub_move_right();
  void move_to(text_glob *in);
  void start_from_head() { ptr = head; }
  void start_from_tail() { ptr = tail; }
  int is_empty() const { return head == nullptr; }
  int is_equal_to_head() const { return ptr == head; }
  int is_equal_to_tail() const { return ptr == tail; }
  void move_left() { ptr = ptr->left; }
  void move_right() { ptr = ptr->right; }
  text_glob *get_data() const { return ptr->datum; }
  // The output line of the cursor's glob, counted on the page.
  int cursor_line() const { return ptr->lineno; }
  text_glob *move_right_get_data();
  text_glob *move_left_get_data();

private:
  element_list *head = nullptr;
  element_list *tail = nullptr;
  element_list *ptr = nullptr;

  static int is_less(const element_list *a, const element_list *b);
  // Link t in just left or right of p, moving head or tail with it.
  void link_before(element_list *t, element_list *p);
  void link_after(element_list *t, element_list *p);
  // A new element for the glob with the key of the cursor's element.
  element_list *at_cursor(text_glob *in);
};

// Strings appended one after another and freed together.
class char_buffer {
public:
  char_buffer() = default;
  ~char_buffer();
  char_buffer(const char_buffer &) = delete;
  char_buffer &operator=(const char_buffer &) = delete;

  char *add_string(const char *s, unsigned int length);
  char *add_string(const string &s);

private:
  struct char_block {
    char *buffer;
    int used;
    int size;
    char_block *next;
  };
  char_block *head = nullptr;
  char_block *tail = nullptr;
};

// One output page: its globs and their strings.
class page {
public:
  page() = default;

  void add(const style *s, const string &str, int line, int min_vertical,
           int min_horizontal, int max_vertical, int max_horizontal);
  void add_tag(const style *s, const string &str, int line,
               int min_vertical, int min_horizontal, int max_vertical,
               int max_horizontal);
  void add_and_encode(const style *s, const string &str, int line,
                      int min_vertical, int min_horizontal,
                      int max_vertical, int max_horizontal, int is_tag);
  void insert_tag(const string &str);
  void insert_tag_before(const string &str);
  void add_line(const style *s, int line, int x1, int y1, int x2, int y2,
                int thickness);

  list glyphs;
  char_buffer buffer;

private:
  // A new tag glob holding str, with the key and style of the glob at the
  // cursor.
  text_glob *tag_like_cursor(const string &str);
};

int is_intersection(int a1, int a2, int b1, int b2);
// The leading number of s as atoi reads it, with values beyond any page
// clipped, so that the layout arithmetic on it cannot overflow.
int layout_number(const char *s);
const char *to_unicode(unsigned int code);

#endif
