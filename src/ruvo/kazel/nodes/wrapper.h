// Wrapper nodes, which add one property to another node, and marker nodes,
// which carry one piece of information for line building or hyphenation.
#ifndef KAZEL_WRAPPER_H
#define KAZEL_WRAPPER_H

#include "node.h"

class italic_corrected_node : public node {
public:
  node *n;   // owned, never null
  hunits x;  // the correction after it

  italic_corrected_node(node *nn, hunits xx, statem *s = nullptr,
                        int divlevel = 0, node *p = nullptr);
  ~italic_corrected_node() override;

  node *copy() override;
  hunits width() override;
  void vertical_extent(vunits *min, vunits *max) override;
  void ascii_print(ascii_output_file *ascii) override;
  int ends_sentence() override;
  int overlaps_horizontally() override;
  int overlaps_vertically() override;
  node *last_char_node() override;
  tfont *get_tfont() override;
  hyphenation_type get_hyphenation_type() override;
  hyphen_list *get_hyphen_list(hyphen_list *tail, int *count) override;
  int character_type() override;
  hunits skew() override;
  hunits subscript_correction() override;
  node *add_self(node *nd, hyphen_list **p) override;
  void asciify(macro *m) override;
  void tprint(kazel_output_file *out) override;
  int same(node *nd) override;
  node_kind kind() override;
};

class left_italic_corrected_node : public node {
public:
  node *n;   // owned; null until a glyph is merged in
  hunits x;  // the correction before it

  explicit left_italic_corrected_node(node *xx = nullptr);
  left_italic_corrected_node(statem *s, int divlevel, node *xx = nullptr);
  ~left_italic_corrected_node() override;

  node *copy() override;
  node *merge_glyph_node(glyph_node *gn) override;
  hunits width() override;
  void vertical_extent(vunits *min, vunits *max) override;
  hunits skew() override;
  hunits subscript_correction() override;
  hunits italic_correction() override;
  int ends_sentence() override;
  int overlaps_horizontally() override;
  int overlaps_vertically() override;
  int character_type() override;
  node *last_char_node() override;
  tfont *get_tfont() override;
  hyphenation_type get_hyphenation_type() override;
  hyphen_list *get_hyphen_list(hyphen_list *tail, int *count) override;
  node *add_self(node *nd, hyphen_list **p) override;
  void asciify(macro *m) override;
  void ascii_print(ascii_output_file *ascii) override;
  void tprint(kazel_output_file *out) override;
  int same(node *nd) override;
  node_kind kind() override;
};

// A character with break points before or after it.
class break_char_node : public node {
public:
  enum { BREAK_BEFORE = 1, BREAK_AFTER = 2, IGNORE_HCODES = 4 };
  node *ch;         // owned
  char break_code;  // bits above
  color *col;       // fill colour of the spaces it makes; shared

  break_char_node(node *n, int bc, color *c, node *x = nullptr);
  break_char_node(node *n, int bc, color *c, statem *s, int divlevel,
                  node *x = nullptr);
  ~break_char_node() override;

  node *copy() override;
  hunits width() override;
  vunits vertical_width() override;
  node *last_char_node() override;
  int character_type() override;
  int ends_sentence() override;
  int overlaps_vertically() override;
  int overlaps_horizontally() override;
  units size() override;
  tfont *get_tfont() override;
  void ascii_print(ascii_output_file *ascii) override;
  hyphenation_type get_hyphenation_type() override;
  hyphen_list *get_hyphen_list(hyphen_list *tail, int *count) override;
  node *add_self(node *nd, hyphen_list **p) override;
  void asciify(macro *m) override;
  void tprint(kazel_output_file *out) override;
  void zero_width_tprint(kazel_output_file *out) override;
  int same(node *nd) override;
  node_kind kind() override;
};

// Counts the nodes that set the vertical size of their line (the two
// classes below), so that a line is searched for them only while some
// exist.
class vertical_size_count {
public:
  vertical_size_count() { ++live; }
  vertical_size_count(const vertical_size_count &) { ++live; }
  ~vertical_size_count() { --live; }
  static bool any() { return live > 0; }

private:
  static long live;
};

// Extra line spacing: negative before the line, positive after it.
class extra_size_node : public node {
public:
  vunits n;
  vertical_size_count counted;

  explicit extra_size_node(vunits i) : n(i) {}
  extra_size_node(vunits i, statem *s, int divlevel)
    : node(nullptr, s, divlevel), n(i)
  {}

  void set_vertical_size(vertical_size *v) override;
  node *copy() override;
  int same(node *nd) override;
  node_kind kind() override;
};

// The spacing of a stored line: negative before it, positive after it.
class vertical_size_node : public node {
public:
  vunits n;
  vertical_size_count counted;

  explicit vertical_size_node(vunits i) : n(i) {}
  vertical_size_node(vunits i, statem *s, int divlevel)
    : node(nullptr, s, divlevel), n(i)
  {}

  void set_vertical_size(vertical_size *v) override;
  void asciify(macro *m) override;
  node *copy() override;
  int set_unformat_flag() override;
  int same(node *nd) override;
  node_kind kind() override;
};

class hyphen_inhibitor_node : public node {
public:
  explicit hyphen_inhibitor_node(node *nd = nullptr) : node(nd) {}
  node *copy() override;
  hyphenation_type get_hyphenation_type() override;
  int same(node *nd) override;
  node_kind kind() override;
};

class dummy_node : public node {
public:
  explicit dummy_node(node *nd = nullptr) : node(nd) {}
  node *copy() override;
  hyphenation_type get_hyphenation_type() override;
  int same(node *nd) override;
  node_kind kind() override;
};

// A dummy that is also transparent to sentence ends.
class transparent_dummy_node : public node {
public:
  explicit transparent_dummy_node(node *nd = nullptr) : node(nd) {}
  node *copy() override;
  int ends_sentence() override;
  hyphenation_type get_hyphenation_type() override;
  int same(node *nd) override;
  node_kind kind() override;
};

#endif
