// Text globs, the sorted glob list, the string store and adding globs to
// a page.

#include <stdlib.h>
#include <string.h>

#include <new>

#include "cell_pool.h"
#include "cset.h"
#include "driver.h"
#include "error.h"
#include "glyph.h"
#include "html_entities.h"
#include "html_page.h"
#include "html_table.h"

// Builds and stores the contents of a page. Text is copied into the string store, wrapped in a
// glob with its style and box, and linked into a circular list, either at its sorted place or
// beside the cursor. A glob's tag is classified once, when the glob is made, so that later queries
// compare a number and not text. Globs borrow their strings from the store, so the store must
// outlive their use; list elements own their globs, and globs own their tables.
int is_intersection(int a1, int a2, int b1, int b2)
{
  return a1 <= b2 && a2 >= b1;
}

const char *to_unicode(unsigned int code)
{
  // Shared by all calls: the next one overwrites the result, so use or copy it first.
  static char buf[30];
  snprintf(buf, sizeof buf, "&#%u;", code);
  return buf;
}

// The cells of globs and list elements: made and freed by the thousand on
// every page.  Under AddressSanitizer each is an allocation of its own, so
// that a glob used after its page is caught.

#if defined(__SANITIZE_ADDRESS__)
#define VEMTA_CELLS_APART 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEMTA_CELLS_APART 1
#endif
#endif

namespace {

// Constant initialisation makes the pools ready before any run-time initialiser could create a
// glob.
constinit cell_pool glob_cells(sizeof(text_glob), alignof(text_glob), 512);
constinit cell_pool element_cells(sizeof(element_list), alignof(element_list),
                                  512);

void *cell_get(cell_pool &pool, size_t size)
{
#ifdef VEMTA_CELLS_APART
  (void)pool;
  return ::operator new(size);
#else
  (void)size;
  return pool.get();
#endif
}

// Must take the same branch as cell_get, or memory would go back to an allocator that did not
// supply it.
void cell_put(cell_pool &pool, void *p)
{
#ifdef VEMTA_CELLS_APART
  (void)pool;
  ::operator delete(p);
#else
  pool.put(p);
#endif
}

}  // namespace

void *text_glob::operator new(size_t n)
{
  // The pool's cells fit exactly this type; a larger derived class would overrun them.
  vemta_assert(n == sizeof(text_glob));
  return cell_get(glob_cells, n);
}

void text_glob::operator delete(void *p)
{
  cell_put(glob_cells, p);
}

void *element_list::operator new(size_t n)
{
  vemta_assert(n == sizeof(element_list));
  return cell_get(element_cells, n);
}

void element_list::operator delete(void *p)
{
  cell_put(element_cells, p);
}

// Text globs.

text_glob::~text_glob()
{
  delete tab;
}

// Keeps the pointer str without copying the text. An AUTO_IMAGE counts as a tag too, while TEXT
// sets none of the four flags. classify_tag comes last because it reads is_tag and text_string.
void text_glob::make(kind k, const style *s, const char *str, int length,
                     int min_vertical, int min_horizontal, int max_vertical,
                     int max_horizontal, int thick)
{
  text_style = *s;
  text_string = str;
  text_length = unsigned(length);
  minv = min_vertical;
  minh = min_horizontal;
  maxv = max_vertical;
  maxh = max_horizontal;
  is_tag = k == AUTO_IMAGE || k == TAG;
  is_img_auto = k == AUTO_IMAGE;
  is_special = k == SPECIAL;
  is_line = k == LINE;
  thickness = thick;
  classify_tag();
}

void text_glob::classify_tag()
{
  tag_kind = OTHER;
  fill_arg = -1;
  if (is_tag
      && strncmp(text_string, STATE_ASSERTION, strlen(STATE_ASSERTION)) == 0)
    tag_kind = ASSERTION;
  if (!is_tag || strncmp(text_string, "devtag:", 7) != 0)
    return;
  // The first table needs equality, the second only a matching start, since arguments follow. A
  // blank ending a prefix is part of the match: "devtag:.ta " accepts "devtag:.ta 5" but no longer
  // word that starts alike.
  static const struct {
    const char *text;
    tag_kinds kind;
  } whole[] = {
    {"devtag:.eol", EOL},       {"devtag:eol.ce", EOL_CE},
    {"devtag:.tl", TL},         {"devtag:.eo.tl", EO_TL},
    {"devtag:.eo.h", EO_H},     {"devtag:.tab-ts", TAB_TS},
    {"devtag:.tab-te", TAB_TE}, {"devtag:.br", BR},
  }, begins[] = {
    {"devtag:.fi", FI},   {"devtag:.ce", CE},   {"devtag:.in ", IN},
    {"devtag:.po ", PO},  {"devtag:.ti ", TI},  {"devtag:.ll ", LL},
    {"devtag:.ta ", TA},  {"devtag:.col", COL}, {"devtag:tab ", TAB},
    {"devtag:tab0", TAB0}, {"devtag:.sp", SP},
  };
  for (const auto &w : whole)
    if (tag_is(w.text)) {
      tag_kind = w.kind;
      return;
    }
  for (const auto &b : begins)
    if (tag_begins(b.text)) {
      tag_kind = b.kind;
      // "devtag:.fi 1" makes is_fi true and "devtag:.fi 0" is_nf; with no argument the value is -1
      // and neither holds.
      if (tag_kind == FI)
        fill_arg = get_arg();
      return;
    }
}

int text_glob::tag_is(const char *text) const
{
  return is_tag && strcmp(text_string, text) == 0;
}

int text_glob::tag_begins(const char *prefix) const
{
  return is_tag && strncmp(text_string, prefix, strlen(prefix)) == 0;
}

namespace {

// Stops at the terminating null at the latest, so the result may be an empty string.
const char *skip_word_and_space(const char *p)
{
  while (*p != '\0' && !csspace(*p))
    p++;
  while (*p != '\0' && csspace(*p))
    p++;
  return p;
}

}  // namespace

int layout_number(const char *s)
{
  // Reads a wide integer first, so that large values reach the clipping intact; text without a
  // leading number gives 0.
  return clip_coordinate(strtoll(s, nullptr, 10));
}

// "devtag:.in 36" gives 36. The result is -1 for a missing argument as well as for text that is
// not a device tag.
int text_glob::get_arg() const
{
  if (strncmp(text_string, "devtag:", 7) != 0)
    return -1;
  const char *p = skip_word_and_space(text_string);
  return *p == '\0' ? -1 : layout_number(p);
}

// For "devtag:tab L 120", stores 'L' in align and returns 120. Without the "devtag:" start, align
// is left untouched.
int text_glob::get_tab_args(char *align) const
{
  if (strncmp(text_string, "devtag:", 7) != 0)
    return -1;
  const char *p = skip_word_and_space(text_string);
  *align = *p;
  p = skip_word_and_space(p);
  return *p == '\0' ? -1 : layout_number(p);
}

void text_glob::remember_table(html_table *t)
{
  // The glob takes ownership of t and frees the table it held before.
  delete tab;
  tab = t;
}

// The glob list.

list::~list()
{
  // A ring has no null end: the empty list is handled apart, and the loop stops on coming round to
  // the head. Deleting an element deletes its glob.
  if (head == nullptr)
    return;
  element_list *p = head;
  do {
    element_list *next = p->right;
    delete p;
    p = next;
  } while (p != head);
}

// Within a line, boxes that overlap vertically, touching edges included, go left to right; others
// go by their bottom edge. Vertical extents 100-110 and 105-115 overlap, so minh decides; 100-110
// precedes 120-130 wherever they stand horizontally.
int list::is_less(const element_list *a, const element_list *b)
{
  if (a->lineno != b->lineno)
    return a->lineno < b->lineno;
  if (is_intersection(a->minv, a->maxv, b->minv, b->maxv))
    return a->minh < b->minh;
  return a->maxv < b->maxv;
}

void list::add(text_glob *in, int line, int min_vertical, int min_horizontal,
               int max_vertical, int max_horizontal)
{
  element_list *t = new element_list(in, line, min_vertical, min_horizontal,
                                     max_vertical, max_horizontal);
  if (head == nullptr) {
    head = tail = ptr = t;
    t->left = t->right = t;
    return;
  }
  // Searching from the tail places a glob that belongs last without a walk. Equal keys stop the
  // search, so such globs keep their order of arrival.
  element_list *p = tail;
  while (p != head && is_less(t, p))
    p = p->left;
  // The loop stops at the head without comparing, so only there can t still be the lesser.
  if (is_less(t, p))
    link_before(t, p);
  else
    link_after(t, p);
}

void list::link_before(element_list *t, element_list *p)
{
  t->right = p;
  t->left = p->left;
  // Uses p's old left neighbour, so it must precede the change to p->left. For the head that
  // neighbour is the tail, which keeps the ring closed.
  p->left->right = t;
  p->left = t;
  if (p == head)
    head = t;
}

void list::link_after(element_list *t, element_list *p)
{
  t->left = p;
  t->right = p->right;
  p->right->left = t;
  p->right = t;
  if (p == tail)
    tail = t;
}

// Copying the cursor's key gives the new element the same line and position as its neighbour.
element_list *list::at_cursor(text_glob *in)
{
  if (head == nullptr)
    fatal("list must not be empty if we are inserting data");
  if (ptr == nullptr)
    ptr = head;
  return new element_list(in, ptr->lineno, ptr->minv, ptr->minh, ptr->maxv,
                          ptr->maxh);
}

void list::insert(text_glob *in)
{
  // Comes before the linking because at_cursor may set a null ptr to the head. The cursor stays
  // put, so inserting A and then B after C gives C, B, A; insert_before keeps them as A, B, C.
  element_list *t = at_cursor(in);
  link_after(t, ptr);
}

void list::insert_before(text_glob *in)
{
  element_list *t = at_cursor(in);
  link_before(t, ptr);
}

// Deletes the cursor's element together with its glob, so pointers to that glob become invalid.
// The cursor moves right, wrapping from tail to head, or becomes null when the list is emptied.
void list::sub_move_right()
{
  element_list *t = ptr;
  if (head == tail) {
    delete t;
    head = tail = ptr = nullptr;
    return;
  }
  if (head == t)
    head = t->right;
  if (tail == t)
    tail = t->left;
  t->left->right = t->right;
  t->right->left = t->left;
  ptr = t->right;
  delete t;
}

// Ends on the tail when the glob is not found, so the caller cannot tell that from a match there.
void list::move_to(text_glob *in)
{
  ptr = head;
  while (ptr != tail && ptr->datum != in)
    ptr = ptr->right;
}

// Null means that the cursor has wrapped to the head, where it now stands.
text_glob *list::move_right_get_data()
{
  ptr = ptr->right;
  return ptr == head ? nullptr : ptr->datum;
}

text_glob *list::move_left_get_data()
{
  ptr = ptr->left;
  return ptr == tail ? nullptr : ptr->datum;
}

// The string store.

namespace {

const int CHAR_BLOCK_SIZE = 256;

}  // namespace

char_buffer::~char_buffer()
{
  while (head != nullptr) {
    char_block *next = head->next;
    delete[] head->buffer;
    delete head;
    head = next;
  }
}

// Blocks never move or grow, so returned pointers stay valid until the store is destroyed. With
// 250 bytes used, a string of 5 and its null just fill a block of 256; one of 6 starts a new
// block. A string of 300 gets a block of 301. Empty input returns null.
char *char_buffer::add_string(const char *s, unsigned int length)
{
  if (s == nullptr || length == 0)
    return nullptr;
  int n = int(length);
  if (tail == nullptr || tail->used + n + 1 > CHAR_BLOCK_SIZE) {
    int size = n + 1 > CHAR_BLOCK_SIZE ? n + 1 : CHAR_BLOCK_SIZE;
    char_block *b = new char_block{new char[size], 0, size, nullptr};
    if (tail == nullptr)
      head = b;
    else
      tail->next = b;
    tail = b;
  }
  char *copy = tail->buffer + tail->used;
  memcpy(copy, s, length);
  copy[n] = '\0';
  tail->used += n + 1;
  return copy;
}

char *char_buffer::add_string(const string &s)
{
  return add_string(s.contents(), unsigned(s.length()));
}

// Adding globs to a page.

void page::add(const style *s, const string &str, int line, int min_vertical,
               int min_horizontal, int max_vertical, int max_horizontal)
{
  if (str.empty())
    return;
  text_glob *g = new text_glob;
  g->text_glob_html(s, buffer.add_string(str), str.length(), min_vertical,
                    min_horizontal, max_vertical, max_horizontal);
  glyphs.add(g, line, min_vertical, min_horizontal, max_vertical,
             max_horizontal);
}

void page::add_tag(const style *s, const string &str, int line,
                   int min_vertical, int min_horizontal, int max_vertical,
                   int max_horizontal)
{
  if (str.empty())
    return;
  text_glob *g = new text_glob;
  const char *copy = buffer.add_string(str);
  // 18 is the length of the literal, so whatever follows it is accepted.
  bool image = str.length() >= 18 && strncmp(copy, "devtag:.auto-image", 18) == 0;
  g->make(image ? text_glob::AUTO_IMAGE : text_glob::TAG, s, copy,
          str.length(), min_vertical, min_horizontal, max_vertical,
          max_horizontal);
  glyphs.add(g, line, min_vertical, min_horizontal, max_vertical,
             max_horizontal);
}

text_glob *page::tag_like_cursor(const string &str)
{
  text_glob *g = new text_glob;
  // The cursor must be on an element, whose glob lends its style and box.
  text_glob *at = glyphs.get_data();
  g->text_glob_tag(&at->text_style, buffer.add_string(str), str.length(),
                   at->minv, at->minh, at->maxv, at->maxh);
  return g;
}

void page::insert_tag(const string &str)
{
  if (!str.empty())
    glyphs.insert(tag_like_cursor(str));
}

void page::insert_tag_before(const string &str)
{
  if (!str.empty())
    glyphs.insert_before(tag_like_cursor(str));
}

void page::add_line(const style *s, int line, int x1, int y1, int x2, int y2,
                    int thickness)
{
  // Only horizontal rules are kept; others add nothing.
  if (y1 != y2)
    return;
  int min_vertical = y1 < y2 ? y1 : y2;
  int max_vertical = y1 < y2 ? y2 : y1;
  // The ends may come in either order: 500 and 100 become 100 to 500.
  int min_horizontal = x1 < x2 ? x1 : x2;
  int max_horizontal = x1 < x2 ? x2 : x1;
  text_glob *g = new text_glob;
  g->text_glob_line(s, min_vertical, min_horizontal, max_vertical,
                    max_horizontal, thickness);
  glyphs.add(g, line, min_vertical, min_horizontal, max_vertical,
             max_horizontal);
}

void page::add_and_encode(const style *s, const string &str, int line,
                          int min_vertical, int min_horizontal,
                          int max_vertical, int max_horizontal, int is_tag)
{
  // Translating names needs a font, so without one nothing is added.
  if (s->f == nullptr)
    return;
  string html;
  const int n = str.length();
  const char *p = str.contents();
  for (int i = 0; i < n; i++) {
    if (p[i] == '\\' && i + 1 < n && p[i + 1] == '[') {
      // In "a\[em]b" the name is "em", while a and b are copied as they are. If the bracket is
      // never closed, the name runs to the end of the string.
      int start = i + 2;
      int end = start;
      while (end < n && p[end] != ']')
        end++;
      get_html_translation(s->f, string(p + start, end - start), html);
      // Leaves i on the closing bracket, which the loop's increment then passes.
      i = end;
    }
    else
      html += p[i];
  }
  if (html.empty())
    return;
  text_glob *g = new text_glob;
  g->make(is_tag ? text_glob::TAG : text_glob::SPECIAL, s,
          buffer.add_string(html), html.length(), min_vertical,
          min_horizontal, max_vertical, max_horizontal);
  glyphs.add(g, line, min_vertical, min_horizontal, max_vertical,
             max_horizontal);
}
