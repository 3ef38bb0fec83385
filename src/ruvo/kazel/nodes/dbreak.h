// Discretionary breaks: the material of a line with and without a break.
#ifndef KAZEL_DBREAK_H
#define KAZEL_DBREAK_H

#include <cstddef>

#include "cell_pool.h"
#include "lib.h"
#include "node.h"

class dbreak_node : public node {
public:
  node *none;  // printed when the line is not broken here (newest first)
  node *pre;   // ends the line when it is broken here
  node *post;  // begins the next line when it is broken here, or null

  dbreak_node(node *n, node *p, statem *s = nullptr, int divlevel = 0,
              node *x = nullptr);
  ~dbreak_node() override;

  // One at every hyphenation point of a line's last word: they come from
  // a pool of blocks that is never given back.
  static void *operator new(std::size_t n)
  {
    vemta_assert(n == sizeof(dbreak_node));
    return pool.get();
  }
  static void operator delete(void *p) { pool.put(p); }

  node *copy() override;
  hunits width() override;
  node *last_char_node() override;
  hunits italic_correction() override;
  hunits subscript_correction() override;
  int ends_sentence() override;
  node *merge_glyph_node(glyph_node *gn) override;
  node *add_discretionary_hyphen() override;
  breakpoint *get_breakpoints(hunits wd, int ns, breakpoint *rest = nullptr,
                              int is_inner = 0) override;
  int nbreaks() override;
  void split(int where, node **prep, node **postp) override;
  hyphenation_type get_hyphenation_type() override;
  void ascii_print(ascii_output_file *ascii) override;
  void asciify(macro *m) override;
  void tprint(kazel_output_file *out) override;
  int same(node *nd) override;
  node_kind kind() override;

private:
  static constinit cell_pool pool;
};

// The discretionary break for a hyphen after n (the head of a list) in
// the font tf and the colours: n itself when tf lacks the soft hyphen.
node *make_discretionary_hyphen(node *n, tfont *tf, color *gcol, color *fcol);

// A new break candidate in front of rest, naming nd with index 0 or,
// inside another node's list (is_inner), the break node of rest.
breakpoint *new_breakpoint(node *nd, hunits wd, int ns, breakpoint *rest,
                           int is_inner, char hyphenated);

#endif
