// Characters defined as formatted text, and drawing commands.
#ifndef KAZEL_COMPOSITE_H
#define KAZEL_COMPOSITE_H

#include "env.h"
#include "glyphnode.h"

// One point of a drawing command, relative to the previous end point.
struct hvpair {
  hunits h;
  vunits v;
};

class composite_node : public charinfo_node {
public:
  node *n;    // the formatted definition, newest first; owned
  tfont *tf;  // the font in use where the character was placed

  composite_node(node *p, charinfo *c, tfont *t, statem *s = nullptr,
                 int divlevel = 0, node *x = nullptr);
  ~composite_node() override;

  node *copy() override;
  hunits width() override;
  vunits vertical_width() override;
  void vertical_extent(vunits *min, vunits *max) override;
  node *last_char_node() override;
  units size() override;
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

class draw_node : public node {
public:
  int npoints;
  font_size sz;
  color *gcol;
  color *fcol;
  char code;
  hvpair *point;  // owned, npoints entries

  draw_node(char c, hvpair *p, int np, font_size s, color *gc, color *fc);
  draw_node(char c, hvpair *p, int np, font_size s, color *gc, color *fc,
            statem *st, int divlevel);
  ~draw_node() override;

  node *copy() override;
  hunits width() override;
  vunits vertical_width() override;
  void tprint(kazel_output_file *out) override;
  int same(node *nd) override;
  node_kind kind() override;
};

#endif
