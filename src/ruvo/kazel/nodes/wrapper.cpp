// Wrapper nodes (italic corrections, break characters) and marker nodes.
#include "wrapper.h"

#include "div.h"
#include "glyphnode.h"
#include "lib.h"
#include "request.h"
#include "space.h"
#include "startup.h"

// Italic corrections.

node *node::add_italic_correction(hunits *widthp)
{
  hunits ic = italic_correction();
  // With no correction the node keeps its place in the list and the caller's width stays
  // unchanged, so a wrapper made here carries a nonzero x.
  if (ic.is_zero())
    return this;
  // The wrapper takes this node's place in the list. The link must be saved and cleared first, or
  // the wrapped node would still point into a list it no longer belongs to.
  node *next1 = next;
  next = nullptr;
  *widthp += ic;
  // With a node 500 wide and a correction of 30, *widthp grows by 30 and the wrapper's width()
  // gives 530, so the caller's sum and the list agree.
  return new italic_corrected_node(this, ic, state, div_nest_level, next1);
}

italic_corrected_node::italic_corrected_node(node *nn, hunits xx, statem *s,
                                             int divlevel, node *p)
  : node(p, s, divlevel), n(nn), x(xx)
{
  // The methods below use n without a test, so a wrapper around nothing must not get past this
  // point.
  vemta_assert(n != nullptr);
}

italic_corrected_node::~italic_corrected_node() { delete n; }

node *italic_corrected_node::copy()
{
  // The copy owns its own copy of n and is linked to no list, as p is left null.
  return new italic_corrected_node(n->copy(), x, state, div_nest_level);
}

hunits italic_corrected_node::width() { return n->width() + x; }

void italic_corrected_node::vertical_extent(vunits *min, vunits *max)
{
  n->vertical_extent(min, max);
}

void italic_corrected_node::ascii_print(ascii_output_file *out)
{
  n->ascii_print(out);
}

int italic_corrected_node::ends_sentence() { return n->ends_sentence(); }

int italic_corrected_node::overlaps_horizontally()
{
  return n->overlaps_horizontally();
}

int italic_corrected_node::overlaps_vertically()
{
  return n->overlaps_vertically();
}

node *italic_corrected_node::last_char_node() { return n->last_char_node(); }
tfont *italic_corrected_node::get_tfont() { return n->get_tfont(); }

hyphenation_type italic_corrected_node::get_hyphenation_type()
{
  return n->get_hyphenation_type();
}

hyphen_list *italic_corrected_node::get_hyphen_list(hyphen_list *tail,
                                                    int *count)
{
  return n->get_hyphen_list(tail, count);
}

int italic_corrected_node::character_type() { return n->character_type(); }
// The correction widens the box on the right, so its centre moves right by x / 2 and the skew,
// taken from the centre, shrinks by as much: a skew of 10 with x = 40 becomes -10.
hunits italic_corrected_node::skew() { return n->skew() - x / 2; }

hunits italic_corrected_node::subscript_correction()
{
  // The width already includes x, so a subscript set after this node has that much further to move
  // back.
  return n->subscript_correction() - x;
}

node *italic_corrected_node::add_self(node *nd, hyphen_list **p)
{
  // The wrapped node adds itself to the list, and the correction is then worked out afresh on the
  // node now at the head. The old x is dropped, since that head need not be n itself.
  nd = n->add_self(nd, p);
  hunits not_interested;
  nd = nd->add_italic_correction(&not_interested);
  // The list or n's own add_self has taken charge of n by now. Without this line the destructor
  // would delete it a second time.
  n = nullptr;
  delete this;
  return nd;
}

void italic_corrected_node::asciify(macro *m)
{
  n->asciify(m);
  // asciify uses up the node it is called on, so the pointer is cleared before the destructor can
  // delete it again.
  n = nullptr;
  delete this;
}

int italic_corrected_node::same(node *nd)
{
  // The cast is unchecked: nd must already be known to be of this class, which kind() can tell.
  italic_corrected_node *i = static_cast<italic_corrected_node *>(nd);
  return x == i->x && same_node(n, i->n);
}

node_kind italic_corrected_node::kind()
{
  return node_kind::italic_corrected_node;
}

// Left italic corrections.

left_italic_corrected_node::left_italic_corrected_node(node *xx)
  : node(xx), n(nullptr)
{}

left_italic_corrected_node::left_italic_corrected_node(statem *s, int divlevel,
                                                       node *xx)
  : node(xx, s, divlevel), n(nullptr)
{}

left_italic_corrected_node::~left_italic_corrected_node() { delete n; }

node *left_italic_corrected_node::copy()
{
  left_italic_corrected_node *nd =
    new left_italic_corrected_node(state, div_nest_level);
  // An empty node copies to an empty node. There is no correction to carry over until a glyph has
  // been merged.
  if (n) {
    nd->n = n->copy();
    nd->x = x;
  }
  return nd;
}

// Returns this when the glyph has been taken in. A null result means it was not, and the glyph
// stays with the caller.
node *left_italic_corrected_node::merge_glyph_node(glyph_node *gn)
{
  if (n) {
    node *nd = n->merge_glyph_node(gn);
    if (nd == nullptr)
      return nullptr;
    // The merge may give back a different node in place of n, so the correction is read again from
    // the result.
    n = nd;
    x = n->left_italic_correction();
    return this;
  }
  hunits lic = gn->left_italic_correction();
  // A glyph that needs no left correction is refused, and this node stays empty.
  if (lic.is_zero())
    return nullptr;
  x = lic;
  n = gn;
  return this;
}

hunits left_italic_corrected_node::width() { return n ? n->width() + x : H0; }

void left_italic_corrected_node::vertical_extent(vunits *min, vunits *max)
{
  if (n)
    n->vertical_extent(min, max);
  else
    node::vertical_extent(min, max);
}

// Here the extra width lies on the left, so the glyph sits x / 2 right of the centre and the skew
// grows: 10 with x = 40 becomes 30.
hunits left_italic_corrected_node::skew() { return n ? n->skew() + x / 2 : H0; }

hunits left_italic_corrected_node::subscript_correction()
{
  // The space before the glyph leaves its right edge as it was, so x plays no part here.
  return n ? n->subscript_correction() : H0;
}

hunits left_italic_corrected_node::italic_correction()
{
  // Passing this on lets add_italic_correction wrap this node too, giving one glyph a correction
  // on both sides.
  return n ? n->italic_correction() : H0;
}

int left_italic_corrected_node::ends_sentence()
{
  return n ? n->ends_sentence() : 0;
}

int left_italic_corrected_node::overlaps_horizontally()
{
  return n ? n->overlaps_horizontally() : 0;
}

int left_italic_corrected_node::overlaps_vertically()
{
  return n ? n->overlaps_vertically() : 0;
}

int left_italic_corrected_node::character_type()
{
  return n ? n->character_type() : 0;
}

node *left_italic_corrected_node::last_char_node()
{
  return n ? n->last_char_node() : nullptr;
}

tfont *left_italic_corrected_node::get_tfont()
{
  return n ? n->get_tfont() : nullptr;
}

hyphenation_type left_italic_corrected_node::get_hyphenation_type()
{
  return n ? n->get_hyphenation_type() : HYPHEN_MIDDLE;
}

hyphen_list *left_italic_corrected_node::get_hyphen_list(hyphen_list *tail,
                                                         int *count)
{
  return n ? n->get_hyphen_list(tail, count) : tail;
}

node *left_italic_corrected_node::add_self(node *nd, hyphen_list **p)
{
  if (n) {
    // A fresh, empty node goes on the list ahead of n's glyphs. It gets a correction again if a
    // glyph is merged into it, so x is not handed on.
    nd = new left_italic_corrected_node(state, div_nest_level, nd);
    nd = n->add_self(nd, p);
    n = nullptr;
    delete this;
    return nd;
  }
  // An empty node links itself in and leaves *p alone, matching get_hyphen_list, which made no
  // entry for it.
  next = nd;
  return this;
}

void left_italic_corrected_node::asciify(macro *m)
{
  if (n) {
    n->asciify(m);
    n = nullptr;
  }
  delete this;
}

void left_italic_corrected_node::ascii_print(ascii_output_file *out)
{
  if (n)
    n->ascii_print(out);
}

int left_italic_corrected_node::same(node *nd)
{
  left_italic_corrected_node *l = static_cast<left_italic_corrected_node *>(nd);
  return x == l->x && same_node(n, l->n);
}

node_kind left_italic_corrected_node::kind()
{
  return node_kind::left_italic_corrected_node;
}

// Break characters.

break_char_node::break_char_node(node *n, int bc, color *c, node *x)
  : node(x), ch(n), break_code(char(bc)), col(c)
{}

break_char_node::break_char_node(node *n, int bc, color *c, statem *s,
                                 int divlevel, node *x)
  : node(x, s, divlevel), ch(n), break_code(char(bc)), col(c)
{}

break_char_node::~break_char_node() { delete ch; }

node *break_char_node::copy()
{
  return new break_char_node(ch->copy(), break_code, col, state,
                             div_nest_level);
}

hunits break_char_node::width() { return ch->width(); }
vunits break_char_node::vertical_width() { return ch->vertical_width(); }
node *break_char_node::last_char_node() { return ch->last_char_node(); }
int break_char_node::character_type() { return ch->character_type(); }
int break_char_node::ends_sentence() { return ch->ends_sentence(); }

int break_char_node::overlaps_vertically() { return ch->overlaps_vertically(); }

int break_char_node::overlaps_horizontally()
{
  return ch->overlaps_horizontally();
}

units break_char_node::size() { return ch->size(); }
tfont *break_char_node::get_tfont() { return ch->get_tfont(); }

void break_char_node::ascii_print(ascii_output_file *ascii)
{
  ch->ascii_print(ascii);
}

hyphenation_type break_char_node::get_hyphenation_type()
{
  return HYPHEN_MIDDLE;
}

hyphen_list *break_char_node::get_hyphen_list(hyphen_list *tail, int *)
{
  // Exactly one entry with code 0 is made, whatever ch holds. add_self checks for that code and
  // removes the entry, so the two must stay in step.
  return new hyphen_list(0, tail);
}

// On the HTML device the character gives no break inside a word: the
// browser fills the lines, and the driver could not tell a word broken
// after a hyphen from a hyphen before a word space.
node *break_char_node::add_self(node *nd, hyphen_list **p)
{
  vemta_assert((*p)->hyphenation_code == 0);
  // A break code of 2 depends on the entry being breakable, while 6 (2 + 4) allows the break even
  // when it is not.
  int allowed = ((*p)->breakable || (break_code & IGNORE_HCODES))
                && !settings.is_html;
  if ((break_code & BREAK_BEFORE) && allowed) {
    // The list runs from newest to oldest, so a space linked before this node is the break point
    // ahead of the character. It has no width and leaves the line's length alone.
    nd = new space_node(H0, col, nd);
    nd->freeze_space();
  }
  next = nd;
  nd = this;
  // With a break code of 3 and breaks allowed, the list from its head reads space, this node,
  // space, then the old nd.
  if ((break_code & BREAK_AFTER) && allowed) {
    nd = new space_node(H0, col, nd);
    nd->freeze_space();
  }
  // The entry is dropped last because the tests above read it, and the next node to be added must
  // find its own entry at the front.
  pop_hyphen_entry(p);
  return nd;
}

void break_char_node::asciify(macro *m)
{
  ch->asciify(m);
  ch = nullptr;
  delete this;
}

int break_char_node::same(node *nd)
{
  break_char_node *b = static_cast<break_char_node *>(nd);
  // Colours are compared by pointer, which fits their being shared and not copied.
  return break_code == b->break_code && col == b->col && same_node(ch, b->ch);
}

node_kind break_char_node::kind() { return node_kind::break_char_node; }

// Markers.

// set_vertical_size of the two spacing markers lives with the diversions.

node *extra_size_node::copy()
{
  // The constructor makes a new counted member, so the copy raises the live count and its deletion
  // lowers it.
  return new extra_size_node(n, state, div_nest_level);
}

int extra_size_node::same(node *nd)
{
  return n == static_cast<extra_size_node *>(nd)->n;
}

node_kind extra_size_node::kind() { return node_kind::extra_size_node; }

// There is no text to give back to the macro, so the node just goes, which also lowers the live
// count.
void vertical_size_node::asciify(macro *) { delete this; }

node *vertical_size_node::copy()
{
  return new vertical_size_node(n, state, div_nest_level);
}

int vertical_size_node::set_unformat_flag() { return 0; }

int vertical_size_node::same(node *nd)
{
  return n == static_cast<vertical_size_node *>(nd)->n;
}

node_kind vertical_size_node::kind() { return node_kind::vertical_size_node; }

node *hyphen_inhibitor_node::copy() { return new hyphen_inhibitor_node; }

hyphenation_type hyphen_inhibitor_node::get_hyphenation_type()
{
  return HYPHEN_INHIBIT;
}

// There are no fields to compare, so two nodes of this class are equal.
int hyphen_inhibitor_node::same(node *) { return 1; }
node_kind hyphen_inhibitor_node::kind()
{
  return node_kind::hyphen_inhibitor_node;
}

node *dummy_node::copy() { return new dummy_node; }
hyphenation_type dummy_node::get_hyphenation_type() { return HYPHEN_MIDDLE; }
int dummy_node::same(node *) { return 1; }
node_kind dummy_node::kind() { return node_kind::dummy_node; }

node *transparent_dummy_node::copy() { return new transparent_dummy_node; }
// The value 2 marks the node as transparent to sentence ends, unlike the 0 an empty
// left_italic_corrected_node gives.
int transparent_dummy_node::ends_sentence() { return 2; }

hyphenation_type transparent_dummy_node::get_hyphenation_type()
{
  return HYPHEN_MIDDLE;
}

int transparent_dummy_node::same(node *) { return 1; }

node_kind transparent_dummy_node::kind()
{
  return node_kind::transparent_dummy_node;
}
