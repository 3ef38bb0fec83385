// Horizontal spaces of a line and the vertical spaces and file copies
// that a diversion stores.
#ifndef KAZEL_SPACE_H
#define KAZEL_SPACE_H

#include <cstddef>

#include "cell_pool.h"
#include "lib.h"
#include "node.h"
#include "symbol.h"

// The widths of one input space that a word space stands for.
struct width_list {
  hunits width;
  hunits sentence_width;
  width_list *next = nullptr;

  width_list(hunits w, hunits s) : width(w), sentence_width(s) {}
  explicit width_list(const width_list *w)
    : width(w->width), sentence_width(w->sentence_width)
  {}
  // The first entry of the list w, which is freed, holding the rest (none
  // for a null w: the widths of no input space).
  static width_list adopt(width_list *w)
  {
    if (w == nullptr)
      return width_list(H0, H0);
    width_list head(w);
    head.next = w->next;
    delete w;
    return head;
  }

  // Every word space has one: they come from a pool.
  static void *operator new(std::size_t n)
  {
    vemta_assert(n == sizeof(width_list));
    return pool.get();
  }
  static void operator delete(void *p) { pool.put(p); }

private:
  static constinit cell_pool pool;
};

class space_node : public node {
public:
  hunits n;               // the current width
  char set;               // fixed: neither stretched nor discarded
  char was_escape_colon;  // the zero-width break point escape
  color *col;             // fill colour; shared

  space_node(hunits nn, color *c, node *x = nullptr)
    : node(x), n(nn), set(0), was_escape_colon(0), col(c)
  {
    is_space = 1;
  }
  space_node(hunits nn, int s, int flag, color *c, statem *st = nullptr,
             int divlevel = 0, node *x = nullptr)
    : node(x, st, divlevel), n(nn), set(s), was_escape_colon(flag), col(c)
  {
    is_space = 1;
  }

  node *copy() override;
  hunits width() override;
  int nspaces() override;
  int merge_space(hunits h, hunits sw, hunits ssw) override;
  // A space takes no glyph: what asks a node marked is_space may skip
  // making the glyph's node (hyphenation re-adding a word does).
  node *merge_glyph_node(glyph_node *) final { return nullptr; }
  // Takes its share of *desired_space, which *n_spaces spaces of the line
  // share (the last takes what is left), unless the space is fixed; fixed
  // afterwards.  Inline: the adjusting of a line asks it of every space.
  void spread_space(int *n_spaces, hunits *desired_space)
  {
    if (set)
      return;
    vemta_assert(*n_spaces > 0);
    if (*n_spaces == 1) {
      n += *desired_space;
      *desired_space = H0;
    }
    else {
      hunits extra = *desired_space / *n_spaces;
      *desired_space -= extra;
      n += extra;
    }
    *n_spaces -= 1;
    set = 1;
  }
  void freeze_space() override;
  void is_escape_colon() override;
  int discardable() override;
  hyphenation_type get_hyphenation_type() override;
  breakpoint *get_breakpoints(hunits wd, int ns, breakpoint *rest = nullptr,
                              int is_inner = 0) override;
  int nbreaks() override;
  void split(int where, node **prep, node **postp) override;
  void ascii_print(ascii_output_file *ascii) override;
  void asciify(macro *m) override;
  void tprint(kazel_output_file *out) override;
  int same(node *nd) override;
  node_kind kind() override;
};

// A space between words of input text.
class word_space_node : public space_node {
public:
  // One entry per input space: the first held here (a space after a word
  // takes no other), the others after it, owned.
  width_list orig_width;
  unsigned char unformat;

  // The word space of the input spaces of the list w, which it takes.
  word_space_node(hunits d, color *c, width_list *w, node *x = nullptr)
    : space_node(d, c, x), orig_width(width_list::adopt(w)), unformat(0)
  {
    free_kind = freed_as::word_space;
  }
  // The word space of one input space of widths sw and ssw.
  word_space_node(hunits d, color *c, hunits sw, hunits ssw, node *x)
    : space_node(d, c, x), orig_width(sw, ssw), unformat(0)
  {
    free_kind = freed_as::word_space;
  }
  word_space_node(hunits d, int s, color *c, width_list *w, int flag,
                  statem *st = nullptr, int divlevel = 0, node *x = nullptr)
    : space_node(d, s, 0, c, st, divlevel, x),
      orig_width(width_list::adopt(w)), unformat(flag)
  {
    free_kind = freed_as::word_space;
  }
  ~word_space_node() override
  {
    for (width_list *w = orig_width.next; w;) {
      width_list *next = w->next;
      delete w;
      w = next;
    }
  }
  // Frees w, a word space of this very class (free_kind says so, never
  // one of a derived class), without the virtual call of `delete'.
  static void free_exact(word_space_node *w)
  {
    w->word_space_node::~word_space_node();
    pool.put(w);
  }

  // Word spaces come from a pool; derived classes (other sizes) do not.
  static void *operator new(std::size_t n)
  {
    return n == sizeof(word_space_node) ? pool.get() : ::operator new(n);
  }
  static void operator delete(void *p, std::size_t n)
  {
    if (n == sizeof(word_space_node))
      pool.put(p);
    else
      ::operator delete(p);
  }

  node *copy() override;
  int merge_space(hunits h, hunits sw, hunits ssw) override;
  int set_unformat_flag() override;
  void asciify(macro *m) override;
  int reread(int *bolp) override;
  void tprint(kazel_output_file *out) override;
  int same(node *nd) override;
  node_kind kind() override;

private:
  static constinit cell_pool pool;
};

// A space that adjusting may widen but that never breaks the line.
class unbreakable_space_node : public word_space_node {
public:
  unbreakable_space_node(hunits d, color *c, node *x = nullptr)
    : word_space_node(d, c, nullptr, x)
  {
    free_kind = freed_as::plain;
  }
  unbreakable_space_node(hunits d, int s, color *c, statem *st = nullptr,
                         int divlevel = 0, node *x = nullptr)
    : word_space_node(d, s, c, nullptr, 0, st, divlevel, x)
  {
    free_kind = freed_as::plain;
  }

  node *copy() override;
  int merge_space(hunits h, hunits sw, hunits ssw) override;
  breakpoint *get_breakpoints(hunits wd, int ns, breakpoint *rest = nullptr,
                              int is_inner = 0) override;
  int nbreaks() override;
  void split(int where, node **prep, node **postp) override;
  hyphenation_type get_hyphenation_type() override;
  hyphen_list *get_hyphen_list(hyphen_list *tail, int *count) override;
  node *add_self(node *nd, hyphen_list **p) override;
  void asciify(macro *m) override;
  int reread(int *bolp) override;
  void tprint(kazel_output_file *out) override;
  int same(node *nd) override;
  node_kind kind() override;
};

class diverted_space_node : public node {
public:
  vunits n;

  diverted_space_node(vunits d, node *x = nullptr) : node(x), n(d) {}
  diverted_space_node(vunits d, statem *s, int divlevel, node *x = nullptr)
    : node(x, s, divlevel), n(d)
  {}

  node *copy() override;
  int reread(int *bolp) override;
  int same(node *nd) override;
  node_kind kind() override;
};

class diverted_copy_file_node : public node {
public:
  symbol filename;
  vunits n;  // unused

  diverted_copy_file_node(symbol s, node *x = nullptr) : node(x), filename(s) {}
  diverted_copy_file_node(symbol s, statem *st, int divlevel, node *x = nullptr)
    : node(x, st, divlevel), filename(s)
  {}

  node *copy() override;
  int reread(int *bolp) override;
  int same(node *nd) override;
  node_kind kind() override;
};

#endif
