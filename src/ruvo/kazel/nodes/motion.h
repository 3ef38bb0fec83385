// Motions, rules, zero-width material, overstrikes and bracket piles.
#ifndef KAZEL_MOTION_H
#define KAZEL_MOTION_H

#include "node.h"

class hmotion_node : public node {
public:
  hunits n;                // the distance; may be negative
  unsigned char was_tab;   // stands for a tab or a field pad
  unsigned char unformat;  // set by unformatting a diversion
  color *col;              // fill colour; shared

  hmotion_node(hunits i, color *c, node *x = nullptr)
    : node(x), n(i), was_tab(0), unformat(0), col(c)
  {}
  hmotion_node(hunits i, int flag1, int flag2, color *c, node *x = nullptr)
    : node(x), n(i), was_tab(flag1), unformat(flag2), col(c)
  {}
  hmotion_node(hunits i, int flag1, int flag2, color *c, statem *s,
               int divlevel, node *x = nullptr)
    : node(x, s, divlevel), n(i), was_tab(flag1), unformat(flag2), col(c)
  {}

  node *copy() override;
  hunits width() override;
  hyphenation_type get_hyphenation_type() override;
  hyphen_list *get_hyphen_list(hyphen_list *tail, int *count) override;
  node *add_self(node *nd, hyphen_list **p) override;
  void ascii_print(ascii_output_file *ascii) override;
  void asciify(macro *m) override;
  int set_unformat_flag() override;
  int reread(int *bolp) override;
  void tprint(kazel_output_file *out) override;
  int same(node *nd) override;
  node_kind kind() override;
};

// The unpaddable space.
class space_char_hmotion_node : public hmotion_node {
public:
  space_char_hmotion_node(hunits i, color *c, node *x = nullptr)
    : hmotion_node(i, c, x)
  {}
  space_char_hmotion_node(hunits i, color *c, statem *s, int divlevel,
                          node *x = nullptr)
    : hmotion_node(i, 0, 0, c, s, divlevel, x)
  {}

  node *copy() override;
  void ascii_print(ascii_output_file *ascii) override;
  void asciify(macro *m) override;
  void tprint(kazel_output_file *out) override;
  int same(node *nd) override;
  node_kind kind() override;
};

class vmotion_node : public node {
public:
  vunits n;    // positive is downwards
  color *col;  // shared

  vmotion_node(vunits i, color *c, node *x = nullptr) : node(x), n(i), col(c) {}
  vmotion_node(vunits i, color *c, statem *s, int divlevel, node *x = nullptr)
    : node(x, s, divlevel), n(i), col(c)
  {}

  node *copy() override;
  vunits vertical_width() override;
  void tprint(kazel_output_file *out) override;
  int same(node *nd) override;
  node_kind kind() override;
};

// A horizontal rule or leader made of copies of a glyph.
class hline_node : public node {
public:
  hunits x;  // the length; negative draws leftwards
  node *n;   // the glyph repeated; owned; may be null

  hline_node(hunits i, node *c, node *nxt = nullptr) : node(nxt), x(i), n(c) {}
  hline_node(hunits i, node *c, statem *s, int divlevel, node *nxt = nullptr)
    : node(nxt, s, divlevel), x(i), n(c)
  {}
  ~hline_node() override;

  node *copy() override;
  hunits width() override;
  void ascii_print(ascii_output_file *ascii) override;
  void tprint(kazel_output_file *out) override;
  int same(node *nd) override;
  node_kind kind() override;
};

class vline_node : public node {
public:
  vunits x;  // the length; negative draws upwards
  node *n;   // owned; may be null

  vline_node(vunits i, node *c, node *nxt = nullptr) : node(nxt), x(i), n(c) {}
  vline_node(vunits i, node *c, statem *s, int divlevel, node *nxt = nullptr)
    : node(nxt, s, divlevel), x(i), n(c)
  {}
  ~vline_node() override;

  node *copy() override;
  hunits width() override;
  vunits vertical_width() override;
  void vertical_extent(vunits *min, vunits *max) override;
  void tprint(kazel_output_file *out) override;
  int same(node *nd) override;
  node_kind kind() override;
};

// Material printed without advancing; the list runs in reading order.
class zero_width_node : public node {
public:
  node *n;  // owned

  explicit zero_width_node(node *gn) : n(gn) {}
  zero_width_node(node *gn, statem *s, int divlevel)
    : node(nullptr, s, divlevel), n(gn)
  {}
  ~zero_width_node() override;

  node *copy() override;
  void vertical_extent(vunits *min, vunits *max) override;
  int character_type() override;
  void tprint(kazel_output_file *out) override;
  int same(node *nd) override;
  node_kind kind() override;
};

// Members printed at one place, the pile as wide as its widest member.
class pile_node : public node {
public:
  node *list = nullptr;  // owned
  hunits max_width;

  pile_node() = default;
  pile_node(statem *s, int divlevel) : node(nullptr, s, divlevel) {}
  ~pile_node() override;

  hunits width() override;
  int same(node *nd) override;

protected:
  // Makes the pile at least as wide as nd (not null).
  void widen(node *nd);
};

class overstrike_node : public pile_node {
public:
  // list: in the order added.
  using pile_node::pile_node;

  void overstrike(node *nd);
  node *copy() override;
  hyphenation_type get_hyphenation_type() override;
  hyphen_list *get_hyphen_list(hyphen_list *tail, int *count) override;
  node *add_self(node *nd, hyphen_list **p) override;
  void tprint(kazel_output_file *out) override;
  node_kind kind() override;
};

class bracket_node : public pile_node {
public:
  // list: newest first.
  using pile_node::pile_node;

  void bracket(node *nd);
  node *copy() override;
  void tprint(kazel_output_file *out) override;
  node_kind kind() override;
};

#endif
