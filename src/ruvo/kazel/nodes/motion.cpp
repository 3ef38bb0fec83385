// Motions, rules, zero-width material, overstrikes and bracket piles.
#include "motion.h"

#include "env.h"
#include "input_codes.h"
#include "output.h"
#include "request.h"

// Horizontal motions.

node *hmotion_node::copy()
{
  // Both flags go along, so a copied tab can still be reread or turned back into a tab character.
  return new hmotion_node(n, was_tab, unformat, col, state, div_nest_level);
}

hunits hmotion_node::width() { return n; }
hyphenation_type hmotion_node::get_hyphenation_type() { return HYPHEN_MIDDLE; }

// Adds an entry with code 0 to keep the list in step with the nodes, but leaves the count alone
// because it is no letter.
hyphen_list *hmotion_node::get_hyphen_list(hyphen_list *tail, int *)
{
  return new hyphen_list(0, tail);
}

node *hmotion_node::add_self(node *nd, hyphen_list **p)
{
  next = nd;
  // Removes the entry made by get_hyphen_list(); left in place, it would meet the next glyph and
  // fail that glyph's assertion.
  pop_hyphen_entry(p);
  return this;
}

// Motions of two points or more print as one space however long they are; shorter and negative
// ones print nothing.
void hmotion_node::ascii_print(ascii_output_file *ascii)
{
  static const hunits two_points = hunits(points_to_units(2));
  if (n >= two_points)
    ascii->outc(' ');
}

// A tab goes back as a character and its node is deleted. Other motions stay nodes, then held by
// the macro.
void hmotion_node::asciify(macro *m)
{
  if (was_tab) {
    m->append('\t');
    delete this;
  }
  else
    m->append(this);
}

int hmotion_node::set_unformat_flag()
{
  unformat = 1;
  return 1;
}

// Only a tab marked by set_unformat_flag() is handled again, by the current environment, instead
// of keeping its old distance. Returns 1 if that was done and 0 if the node is to be used as it
// stands.
int hmotion_node::reread(int *)
{
  if (unformat && was_tab) {
    curenv->handle_tab(0);
    // Cleared so that the same node is not handled as a tab twice.
    unformat = 0;
    return 1;
  }
  return 0;
}

// The tab flags are not compared: a tab equals a plain motion of the same distance and colour.
int hmotion_node::same(node *nd)
{
  hmotion_node *h = static_cast<hmotion_node *>(nd);
  return n == h->n && col == h->col;
}

node_kind hmotion_node::kind() { return node_kind::hmotion_node; }

// Both constructors set the tab flags to 0, so there are none to pass on.
node *space_char_hmotion_node::copy()
{
  return new space_char_hmotion_node(n, col, state, div_nest_level);
}

// Prints a space at any width, without the two-point limit of other motions.
void space_char_hmotion_node::ascii_print(ascii_output_file *ascii)
{
  ascii->outc(' ');
}

void space_char_hmotion_node::asciify(macro *m)
{
  m->append(ESCAPE_SPACE);
  delete this;
}

int space_char_hmotion_node::same(node *nd) { return hmotion_node::same(nd); }

node_kind space_char_hmotion_node::kind()
{
  return node_kind::space_char_hmotion_node;
}

// Vertical motions.

node *vmotion_node::copy()
{
  return new vmotion_node(n, col, state, div_nest_level);
}

// Keeps its sign, so an upward motion counts as negative.
vunits vmotion_node::vertical_width() { return n; }

int vmotion_node::same(node *nd)
{
  vmotion_node *v = static_cast<vmotion_node *>(nd);
  return n == v->n && col == v->col;
}

node_kind vmotion_node::kind() { return node_kind::vmotion_node; }

// Rules.

hline_node::~hline_node() { delete n; }

node *hline_node::copy()
{
  return new hline_node(x, n ? n->copy() : nullptr, state, div_nest_level);
}

// A rule drawn leftwards takes no room: a length of -300 gives width 0.
hunits hline_node::width() { return x < H0 ? H0 : x; }
void hline_node::ascii_print(ascii_output_file *) {}

int hline_node::same(node *nd)
{
  hline_node *h = static_cast<hline_node *>(nd);
  return x == h->x && same_node(n, h->n);
}

node_kind hline_node::kind() { return node_kind::hline_node; }

vline_node::~vline_node() { delete n; }

node *vline_node::copy()
{
  return new vline_node(x, n ? n->copy() : nullptr, state, div_nest_level);
}

// As wide as the glyph it is made of, whatever its length.
hunits vline_node::width() { return n ? n->width() : H0; }
vunits vline_node::vertical_width() { return x; }

// Finds how far the rule reaches from the starting point, upwards being negative. A rule shorter
// than the glyph's size covers just its own length; a longer one also allows for the glyph's
// overhang at the ends.
void vline_node::vertical_extent(vunits *min, vunits *max)
{
  if (n == nullptr) {
    node::vertical_extent(min, max);
    return;
  }
  vunits cmin, cmax;
  n->vertical_extent(&cmin, &cmax);
  vunits h = vunits(n->size());
  // How far the glyph rises above its own size, or 0 if it does not. With size 1000, a top at -700
  // gives 0 and a top at -1100 gives -100.
  vunits low = cmin + h < V0 ? cmin + h : V0;
  if (x < V0) {
    // With size 1000, low 0 and a glyph depth of 200, a length of -500 covers -500 to 0, and -3000
    // covers -3000 to 200.
    if (-x < h) {
      *min = x;
      *max = V0;
    }
    else {
      *max = cmax;
      *min = low + x;
    }
  }
  else {
    // With the same glyph, a length of 500 covers 0 to 500, and 3000 covers 0 to 3200.
    if (x < h) {
      *max = x;
      *min = V0;
    }
    else {
      *min = low;
      *max = x + cmax;
    }
  }
}

int vline_node::same(node *nd)
{
  vline_node *v = static_cast<vline_node *>(nd);
  return x == v->x && same_node(n, v->n);
}

node_kind vline_node::kind() { return node_kind::vline_node; }

// Zero-width material.

zero_width_node::~zero_width_node() { delete_node_list(n); }

node *zero_width_node::copy()
{
  return new zero_width_node(copy_node_list(n), state, div_nest_level);
}

// The material does not advance the line, but its height and depth still count.
void zero_width_node::vertical_extent(vunits *min, vunits *max)
{
  node_list_vertical_extent(n, min, max);
}

int zero_width_node::character_type() { return node_list_character_type(n); }

int zero_width_node::same(node *nd)
{
  return same_node_list(n, static_cast<zero_width_node *>(nd)->n);
}

node_kind zero_width_node::kind() { return node_kind::zero_width_node; }

// Piles: overstrikes and bracket piles.

pile_node::~pile_node() { delete_node_list(list); }

hunits pile_node::width() { return max_width; }

int pile_node::same(node *nd)
{
  return same_node_list(list, static_cast<pile_node *>(nd)->list);
}

// The width only grows, so the order in which members are added does not matter to it.
void pile_node::widen(node *nd)
{
  hunits w = nd->width();
  if (w > max_width)
    max_width = w;
}

// Overstrikes.

void overstrike_node::overstrike(node *nd)
{
  // Null is ignored; any other node belongs to the pile from here on.
  if (nd == nullptr)
    return;
  widen(nd);
  node **p;
  // Walks to the end of the list, which keeps the members in the order added.
  for (p = &list; *p; p = &(*p)->next)
    ;
  nd->next = nullptr;
  *p = nd;
}

// Adds the copies through overstrike(), which builds up order and width anew.
node *overstrike_node::copy()
{
  overstrike_node *on = new overstrike_node(state, div_nest_level);
  for (node *tem = list; tem; tem = tem->next)
    on->overstrike(tem->copy());
  return on;
}

hyphenation_type overstrike_node::get_hyphenation_type()
{
  return HYPHEN_MIDDLE;
}

// One entry with code 0, not counted, which add_self() removes again.
hyphen_list *overstrike_node::get_hyphen_list(hyphen_list *tail, int *)
{
  return new hyphen_list(0, tail);
}

node *overstrike_node::add_self(node *nd, hyphen_list **p)
{
  next = nd;
  pop_hyphen_entry(p);
  return this;
}

node_kind overstrike_node::kind() { return node_kind::overstrike_node; }

// Bracket piles.

void bracket_node::bracket(node *nd)
{
  if (nd == nullptr)
    return;
  widen(nd);
  // Goes in front, so the list runs opposite to the order of the calls.
  nd->next = list;
  list = nd;
}

// Brackets copies of the members of `list' from the last to the first.
static void bracket_copies(bracket_node *bn, node *list)
{
  if (list == nullptr)
    return;
  // The recursion reaches the oldest member first. For a list C, B, A the copies are added as A,
  // B, C, and the new list again reads C, B, A; adding from the head would reverse it.
  bracket_copies(bn, list->next);
  bn->bracket(list->copy());
}

node *bracket_node::copy()
{
  bracket_node *on = new bracket_node(state, div_nest_level);
  bracket_copies(on, list);
  return on;
}

node_kind bracket_node::kind() { return node_kind::bracket_node; }
