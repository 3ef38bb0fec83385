// Glyph nodes and the nodes that two merged glyphs become: ligatures and
// kern pairs.
#ifndef KAZEL_GLYPHNODE_H
#define KAZEL_GLYPHNODE_H

#include <cstddef>

#include "cell_pool.h"
#include "lib.h"
#include "node.h"
#include "tfont.h"

// Whether a sentence ends after the character c: 1 yes, 0 no, 2 (a
// transparent character) as it does before c.
int character_ends_sentence(charinfo *c);
// Prints the character c as one byte or, without an ASCII code, its name.
void ascii_print_character(ascii_output_file *ascii, charinfo *c);

// A node standing for one character.
class charinfo_node : public node {
public:
  charinfo *ci;

  charinfo_node(charinfo *c, statem *s, int divlevel, node *x = nullptr)
    : node(x, s, divlevel), ci(c)
  {}
  int ends_sentence() override;
  int overlaps_horizontally() override;
  int overlaps_vertically() override;

protected:
  // The character as one byte or, without an ASCII code, its name.
  void ascii_print_char(ascii_output_file *ascii);
  // Appends the character's asciify or ASCII code and deletes the node;
  // without a code the node itself is appended.
  void asciify_char(macro *m);
};

class glyph_node : public charinfo_node {
public:
  tfont *tf;
  color *gcol;
  color *fcol;
  hunits wid;

  glyph_node(charinfo *c, tfont *t, color *gc, color *fc, statem *s = nullptr,
             int divlevel = 0, node *x = nullptr)
    : glyph_node(c, t, gc, fc, t->get_width(c), s, divlevel, x)
  {}
  glyph_node(charinfo *c, tfont *t, color *gc, color *fc, hunits w,
             statem *s = nullptr, int divlevel = 0, node *x = nullptr)
    : charinfo_node(c, s, divlevel, x), tf(t), gcol(gc), fcol(fc), wid(w)
  {}

  // Glyph nodes come from a pool of blocks that is never given back.
  static void *operator new(std::size_t n)
  {
    vemta_assert(n == sizeof(glyph_node));
    return pool.get();
  }
  static void operator delete(void *p) { pool.put(p); }

  node *copy() override;
  hunits width() final { return wid; }
  void vertical_extent(vunits *min, vunits *max) override;
  hunits skew() override;
  hunits subscript_correction() override;
  hunits italic_correction() override;
  hunits left_italic_correction() override;
  int character_type() override;
  units size() override;
  node *last_char_node() override;
  tfont *get_tfont() override;
  color *get_glyph_color() override;
  color *get_fill_color() override;
  hyphenation_type get_hyphenation_type() override;
  hyphen_list *get_hyphen_list(hyphen_list *tail, int *count) override;
  node *add_self(node *n, hyphen_list **p) override;
  node *merge_self(node *nd) final { return nd->merge_glyph_node(this); }
  node *merge_glyph_node(glyph_node *gn) override;
  void ascii_print(ascii_output_file *ascii) override;
  void asciify(macro *m) override;
  void tprint(kazel_output_file *out) override;
  void zero_width_tprint(kazel_output_file *out) override;
  void debug_node() override;
  int same(node *nd) override;
  node_kind kind() override;

  // Nodes in the free list (the pool); for tests of the pool.
  static std::size_t pool_free_count();
  static std::size_t pool_block_count();

private:
  static constinit cell_pool pool;
};

// Two merged nodes that hyphenation and asciifying take apart again.
template <class Base>
class merged_pair : public Base {
public:
  node *n1;  // the first node; owned
  node *n2;  // the second node; owned

  template <class... Args>
  merged_pair(node *first, node *second, Args... args)
    : Base(args...), n1(first), n2(second)
  {}
  ~merged_pair() override
  {
    delete n1;
    delete n2;
  }

  // The entries of n1 and then of n2, in reading order.
  hyphen_list *get_hyphen_list(hyphen_list *tail, int *count) override
  {
    return n1->get_hyphen_list(n2->get_hyphen_list(tail, count), count);
  }
  // The members are re-added and the pair is dissolved.
  node *add_self(node *n, hyphen_list **p) override
  {
    n = n2->add_self(n1->add_self(n, p), p);
    release();
    return n;
  }
  void ascii_print(ascii_output_file *ascii) override
  {
    n1->ascii_print(ascii);
    n2->ascii_print(ascii);
  }
  void asciify(macro *m) override
  {
    n1->asciify(m);
    n2->asciify(m);
    release();
  }

protected:
  // Deletes the pair without its members, which live on elsewhere.
  void release()
  {
    n1 = n2 = nullptr;
    delete this;
  }
};

class ligature_node : public merged_pair<glyph_node> {
public:
  ligature_node(charinfo *c, tfont *t, color *gc, color *fc, node *gn1,
                node *gn2, statem *s = nullptr, int divlevel = 0,
                node *x = nullptr);
  ligature_node(charinfo *c, tfont *t, color *gc, color *fc, hunits w,
                node *gn1, node *gn2, statem *s = nullptr, int divlevel = 0,
                node *x = nullptr);

  // Larger than a glyph node: the ordinary allocator.
  static void *operator new(std::size_t n) { return ::operator new(n); }
  static void operator delete(void *p) { ::operator delete(p); }

  node *copy() override;
  int same(node *nd) override;
  node_kind kind() override;
};

class kern_pair_node : public merged_pair<node> {
public:
  hunits amount;  // added between the two nodes

  // w: the width of the pair, the members' widths and n.
  kern_pair_node(hunits n, hunits w, node *first, node *second,
                 statem *s = nullptr, int divlevel = 0, node *x = nullptr);

  // One at every kerned pair of glyphs: they come from a pool.
  static void *operator new(std::size_t n)
  {
    vemta_assert(n == sizeof(kern_pair_node));
    return pool.get();
  }
  static void operator delete(void *p) { pool.put(p); }

  node *copy() override;
  hunits width() override { return wid; }
  void vertical_extent(vunits *min, vunits *max) override;
  hunits italic_correction() override;
  hunits subscript_correction() override;
  node *last_char_node() override;
  int ends_sentence() override;
  node *merge_glyph_node(glyph_node *gn) override;
  node *add_discretionary_hyphen() override;
  hyphenation_type get_hyphenation_type() override;
  void tprint(kazel_output_file *out) override;
  int same(node *nd) override;
  node_kind kind() override;

private:
  // The members' widths and the amount: a member's width never changes,
  // and nested pairs make the sum costly to take at each look.
  hunits wid;

  static constinit cell_pool pool;
};

#endif
