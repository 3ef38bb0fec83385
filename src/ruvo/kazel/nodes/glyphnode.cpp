// Glyph nodes, their pool, and the ligatures and kern pairs that adjacent
// glyphs merge into.
#include "glyphnode.h"

#include <cstdio>

#include "charinfo.h"
#include "dbreak.h"
#include "lib.h"
#include "mtsm.h"
#include "output.h"
#include "request.h"
#include "tfont.h"

// Character nodes.

int character_ends_sentence(charinfo *c)
{
  // Tested first, so a character with both properties gives 1 and not 2.
  if (c->ends_sentence())
    return 1;
  if (c->transparent())
    return 2;
  return 0;
}

// Code 0 stands for no code, so the symbol's name is printed instead.
void ascii_print_character(ascii_output_file *ascii, charinfo *c)
{
  unsigned char code = c->get_ascii_code();
  if (code)
    ascii->outc(code);
  else
    ascii->outs(c->get_symbol().contents());
}

int charinfo_node::ends_sentence() { return character_ends_sentence(ci); }

int charinfo_node::overlaps_horizontally()
{
  return ci->overlaps_horizontally();
}

int charinfo_node::overlaps_vertically() { return ci->overlaps_vertically(); }

void charinfo_node::ascii_print_char(ascii_output_file *ascii)
{
  ascii_print_character(ascii, ci);
}

// The asciify code wins over the ASCII code. The node is either deleted or handed to the macro, so
// the caller must drop its pointer in both cases.
void charinfo_node::asciify_char(macro *m)
{
  unsigned char c = ci->get_asciify_code();
  if (c == 0)
    c = ci->get_ascii_code();
  if (c) {
    m->append(c);
    delete this;
  }
  else
    m->append(this);
}

// The pool.

constinit cell_pool glyph_node::pool(sizeof(glyph_node), alignof(glyph_node));

std::size_t glyph_node::pool_free_count() { return pool.free_count(); }
std::size_t glyph_node::pool_block_count() { return pool.block_count(); }

// Glyph nodes.

node *glyph_node::copy()
{
  // Passes the stored width on, which spares a font lookup. The copy is linked to no other node.
  return new glyph_node(ci, tf, gcol, fcol, wid, state, div_nest_level);
}

// Upwards is negative: a height of 700 and a depth of 200 give -700 and 200.
void glyph_node::vertical_extent(vunits *min, vunits *max)
{
  *min = -tf->get_char_height(ci);
  *max = tf->get_char_depth(ci);
}

hunits glyph_node::skew() { return tf->get_char_skew(ci); }

hunits glyph_node::subscript_correction()
{
  return tf->get_subscript_correction(ci);
}

hunits glyph_node::italic_correction() { return tf->get_italic_correction(ci); }

hunits glyph_node::left_italic_correction()
{
  return tf->get_left_italic_correction(ci);
}

int glyph_node::character_type() { return tf->get_character_type(ci); }
units glyph_node::size() { return tf->get_size().to_units(); }
node *glyph_node::last_char_node() { return this; }
tfont *glyph_node::get_tfont() { return tf; }
color *glyph_node::get_glyph_color() { return gcol; }
color *glyph_node::get_fill_color() { return fcol; }
hyphenation_type glyph_node::get_hyphenation_type() { return HYPHEN_MIDDLE; }

// Puts this glyph's entry in front of tail, so asking the nodes from newest to oldest gives a list
// in reading order. Only glyphs raise the count; motions and overstrikes add an entry without it.
hyphen_list *glyph_node::get_hyphen_list(hyphen_list *tail, int *count)
{
  (*count)++;
  return new hyphen_list(ci->get_hyphenation_code(), tail);
}

// Removes the first entry of *p; re-adds the discretionary hyphen it asks
// for after nd.
static node *consume_hyphen_entry(node *nd, hyphen_list **p)
{
  // The flag is read before the entry that holds it is removed.
  if ((*p)->hyphen)
    nd = nd->add_discretionary_hyphen();
  pop_hyphen_entry(p);
  return nd;
}

// Puts the glyph back at the head of n while the hyphen list is consumed in step, one entry a
// glyph. Ligatures and kerns form anew here, and a hyphen asked for goes after the merged node,
// not inside it.
node *glyph_node::add_self(node *n, hyphen_list **p)
{
  // Fails when the list and the nodes have got out of step.
  vemta_assert(ci->get_hyphenation_code() == (*p)->hyphenation_code);
  next = nullptr;
  node *nn = n ? n->merge_glyph_node(this) : nullptr;
  if (nn == nullptr) {
    next = n;
    nn = this;
  }
  return consume_hyphen_entry(nn, p);
}

// Joins gn to this glyph if font and colours agree, a ligature being preferred to a kern. The new
// node owns both glyphs and takes this one's place in the list; on null nothing has changed and gn
// stays with the caller. A ligature inherits this method, so ff can go on to take an i if the font
// has that ligature.
node *glyph_node::merge_glyph_node(glyph_node *gn)
{
  if (tf != gn->tf || gcol != gn->gcol || fcol != gn->fcol)
    return nullptr;
  if (charinfo *lig = tf->get_lig(ci, gn->ci)) {
    node *next1 = next;
    next = nullptr;
    return new ligature_node(lig, tf, gcol, fcol, this, gn, state,
                             gn->div_nest_level, next1);
  }
  hunits kern;
  if (tf->get_kern(ci, gn->ci, &kern)) {
    // The pair takes the link over, since a member must not lead into the rest of the line.
    node *next1 = next;
    next = nullptr;
    // Widths of 500 and 450 with a kern of -30 make a pair 920 wide.
    return new kern_pair_node(kern, wid + gn->wid + kern, this, gn, state,
                              gn->div_nest_level, next1);
  }
  return nullptr;
}

void glyph_node::ascii_print(ascii_output_file *ascii)
{
  ascii_print_char(ascii);
}

// The node may be gone after this call.
void glyph_node::asciify(macro *m) { asciify_char(m); }

void glyph_node::debug_node()
{
  unsigned char c = ci->get_ascii_code();
  fprintf(stderr, "{ %s [", type());
  if (c)
    fprintf(stderr, "%c", c);
  else
    fputs(ci->get_symbol().contents(), stderr);
  if (push_state)
    fprintf(stderr, " <push_state>");
  if (state)
    state->display_state();
  fprintf(stderr, " nest level %d", div_nest_level);
  fprintf(stderr, "]}\n");
  fflush(stderr);
}

int glyph_node::same(node *nd)
{
  glyph_node *g = static_cast<glyph_node *>(nd);
  return ci == g->ci && tf == g->tf && gcol == g->gcol && fcol == g->fcol;
}

node_kind glyph_node::kind() { return node_kind::glyph_node; }

// Ligatures.

ligature_node::ligature_node(charinfo *c, tfont *t, color *gc, color *fc,
                             node *gn1, node *gn2, statem *s, int divlevel,
                             node *x)
  : merged_pair(gn1, gn2, c, t, gc, fc, s, divlevel, x)
{}

// Takes a known width, as copy() has one, instead of asking the font.
ligature_node::ligature_node(charinfo *c, tfont *t, color *gc, color *fc,
                             hunits w, node *gn1, node *gn2, statem *s,
                             int divlevel, node *x)
  : merged_pair(gn1, gn2, c, t, gc, fc, w, s, divlevel, x)
{}

// The members are copied too, because each ligature deletes its own.
node *ligature_node::copy()
{
  return new ligature_node(ci, tf, gcol, fcol, wid, n1->copy(), n2->copy(),
                           state, div_nest_level);
}

int ligature_node::same(node *nd)
{
  ligature_node *l = static_cast<ligature_node *>(nd);
  return same_node(n1, l->n1) && same_node(n2, l->n2) && glyph_node::same(nd);
}

node_kind ligature_node::kind() { return node_kind::ligature_node; }

// Kern pairs.

constinit cell_pool kern_pair_node::pool(sizeof(kern_pair_node),
                                         alignof(kern_pair_node));

kern_pair_node::kern_pair_node(hunits n, hunits w, node *first, node *second,
                               statem *s, int divlevel, node *x)
  : merged_pair(first, second, x, s, divlevel), amount(n), wid(w)
{}

node *kern_pair_node::copy()
{
  return new kern_pair_node(amount, wid, n1->copy(), n2->copy(), state,
                            div_nest_level);
}

// The union of both extents: -700 to 0 and -450 to 200 give -700 to 200.
void kern_pair_node::vertical_extent(vunits *min, vunits *max)
{
  n1->vertical_extent(min, max);
  vunits min2, max2;
  n2->vertical_extent(&min2, &max2);
  if (min2 < *min)
    *min = min2;
  if (max2 > *max)
    *max = max2;
}

// The second member forms the right edge of the pair, so corrections come from it.
hunits kern_pair_node::italic_correction() { return n2->italic_correction(); }

hunits kern_pair_node::subscript_correction()
{
  return n2->subscript_correction();
}

node *kern_pair_node::last_char_node()
{
  node *nd = n2->last_char_node();
  return nd ? nd : n1->last_char_node();
}

// A transparent second member passes the question on to the first. A full stop kerned with a
// transparent closing quote thus ends the sentence if the stop alone does.
int kern_pair_node::ends_sentence()
{
  switch (n2->ends_sentence()) {
  case 0:
    return 0;
  case 1:
    return 1;
  case 2:
    return n1->ends_sentence();
  default:
    vemta_assert(0);
    return 0;
  }
}

// Only the second member touches gn. If they merge, the result may in turn merge with n1, for
// which the present kern no longer holds.
node *kern_pair_node::merge_glyph_node(glyph_node *gn)
{
  node *nd = n2->merge_glyph_node(gn);
  if (nd == nullptr)
    return nullptr;
  n2 = nd;
  // The stored width must follow the new member: 600 and 550 with an amount of -40 make 1110.
  wid = n1->width() + n2->width() + amount;
  nd = n2->merge_self(n1);
  if (nd) {
    // The new node holds both members, so it inherits the link and the pair goes without deleting
    // them.
    nd->next = next;
    release();
    return nd;
  }
  return this;
}

// The pair keeps no font or colours of its own, so the second member's are used, and the whole
// pair becomes the unbroken form. Without a font the pair is returned as it is.
node *kern_pair_node::add_discretionary_hyphen()
{
  tfont *tf = n2->get_tfont();
  if (tf == nullptr)
    return this;
  return make_discretionary_hyphen(this, tf, n2->get_glyph_color(),
                                   n2->get_fill_color());
}

hyphenation_type kern_pair_node::get_hyphenation_type()
{
  return HYPHEN_MIDDLE;
}

// The stored width is not compared, being the sum of the members' widths and the amount.
int kern_pair_node::same(node *nd)
{
  kern_pair_node *k = static_cast<kern_pair_node *>(nd);
  return amount == k->amount && same_node(n1, k->n1) && same_node(n2, k->n2);
}

node_kind kern_pair_node::kind() { return node_kind::kern_pair_node; }
