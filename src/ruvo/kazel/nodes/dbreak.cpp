// Discretionary breaks, the discretionary hyphen and the break protocol on
// the lists inside a node.
#include "dbreak.h"

#include "fonttable.h"
#include "glyphnode.h"
#include "lib.h"
#include "startup.h"
#include "tfont.h"
#include "wrapper.h"

// Turns the newest node of a list into a break node that takes its place in that list. The node
// itself becomes the unbroken form, and a copy of it with the soft hyphen becomes the form that
// ends a broken line; post stays null.
node *make_discretionary_hyphen(node *n, tfont *tf, color *gcol, color *fcol)
{
  if (!tf->contains(soft_hyphen_char))
    return n;
  // The break node takes over the link to the older nodes. Were n to keep it, the rest of the line
  // would count as part of none, and its width twice.
  node *next1 = n->next;
  n->next = nullptr;
  node *c = n->copy();
  glyph_node *gn = new glyph_node(soft_hyphen_char, tf, gcol, fcol, n->state,
                                  n->div_nest_level);
  node *pre = c->merge_glyph_node(gn);
  // No ligature or kern pair with the hyphen: it goes in front of the copy, since the newest node
  // heads the list.
  if (pre == nullptr) {
    gn->next = c;
    pre = gn;
  }
  return new dbreak_node(n, pre, n->state, n->div_nest_level, next1);
}

node *node::add_discretionary_hyphen()
{
  tfont *tf = get_tfont();
  // Without a font there is no soft hyphen to look up.
  if (tf == nullptr)
    return new hyphen_inhibitor_node(this);
  return make_discretionary_hyphen(this, tf, get_glyph_color(),
                                   get_fill_color());
}

// constinit has the pool ready before any dynamic initialisation runs, so nodes may be created
// there.
constinit cell_pool dbreak_node::pool(sizeof(dbreak_node),
                                      alignof(dbreak_node));

dbreak_node::dbreak_node(node *n, node *p, statem *s, int divlevel, node *x)
  : node(x, s, divlevel), none(n), pre(p), post(nullptr)
{}

dbreak_node::~dbreak_node()
{
  delete_node_list(none);
  delete_node_list(pre);
  delete_node_list(post);
}

// Copies all three lists but not the link to the next node: the copy stands alone. The constructor
// starts with a null post, so that list is set afterwards.
node *dbreak_node::copy()
{
  dbreak_node *p = new dbreak_node(copy_node_list(none), copy_node_list(pre),
                                   state, div_nest_level);
  p->post = copy_node_list(post);
  return p;
}

static hunits list_width(node *n)
{
  hunits x = H0;
  for (; n; n = n->next)
    x += n->width();
  return x;
}

hunits dbreak_node::width() { return list_width(none); }

// The list is newest first, so the first character found is the last one in reading order.
node *dbreak_node::last_char_node()
{
  for (node *n = none; n; n = n->next)
    if (node *last = n->last_char_node())
      return last;
  return nullptr;
}

hunits dbreak_node::italic_correction()
{
  return none ? none->italic_correction() : H0;
}

hunits dbreak_node::subscript_correction()
{
  return none ? none->subscript_correction() : H0;
}

int dbreak_node::ends_sentence() { return node_list_ends_sentence(none); }

// Text after the break follows it whether or not the line is broken, so gn goes to none and a copy
// to post, while pre stays as it is. If none ends in f and post is null, an i may make a ligature
// in none and stand alone in post.
node *dbreak_node::merge_glyph_node(glyph_node *gn)
{
  // Copied before the merges, because a merge takes gn into a new node.
  glyph_node *gn2 = static_cast<glyph_node *>(gn->copy());
  node *new_none = none ? none->merge_glyph_node(gn) : nullptr;
  node *new_post = post ? post->merge_glyph_node(gn2) : nullptr;
  // Neither list merged: nothing has changed and the caller still owns gn.
  if (new_none == nullptr && new_post == nullptr) {
    delete gn2;
    return nullptr;
  }
  if (new_none)
    none = new_none;
  else {
    gn->next = none;
    none = gn;
  }
  if (new_post)
    post = new_post;
  else {
    gn2->next = post;
    post = gn2;
  }
  return this;
}

// A further break is nested in both continuations. Only the one in none counts now; the one in
// post takes effect once a split has put post on the next line.
node *dbreak_node::add_discretionary_hyphen()
{
  if (post)
    post = post->add_discretionary_hyphen();
  if (none)
    none = none->add_discretionary_hyphen();
  return this;
}

breakpoint *new_breakpoint(node *nd, hunits wd, int ns, breakpoint *rest,
                           int is_inner, char hyphenated)
{
  breakpoint *bp = new breakpoint;
  bp->next = rest;
  bp->width = wd;
  bp->nspaces = ns;
  bp->hyphenated = hyphenated;
  // Inner candidates share the outermost break node and are numbered on from rest, so rest must be
  // a candidate of that same node.
  if (is_inner) {
    vemta_assert(rest != nullptr);
    bp->index = rest->index + 1;
    bp->nd = rest->nd;
  }
  else {
    bp->nd = nd;
    bp->index = 0;
  }
  return bp;
}

// On the HTML device a discretionary hyphen is no break (nor what it
// holds, whose breaks would count from its own): a browser fills the
// lines, and a hyphen added at a line end would split the word wherever
// the driver keeps the line (a diversion read back without filling).
breakpoint *dbreak_node::get_breakpoints(hunits wd, int ns, breakpoint *rest,
                                         int is_inner)
{
  if (settings.is_html)
    return rest;
  // This break comes first; those nested in none then get the following indices. With one nested
  // break, the node itself has index 0 and the nested one index 1, the numbering that split()
  // expects.
  breakpoint *bp =
    new_breakpoint(this, wd + list_width(pre), ns, rest, is_inner, 1);
  return node_list_get_breakpoints(none, &wd, ns, bp);
}

// Recurses to the oldest node first, so that *widthp is the width of all that precedes p when p is
// asked. With older nodes of 10 and 5 units, p sees the starting width plus 15.
breakpoint *node_list_get_breakpoints(node *p, hunits *widthp, int ns,
                                      breakpoint *rest)
{
  if (p == nullptr)
    return rest;
  rest = node_list_get_breakpoints(p->next, widthp, ns, rest);
  rest = p->get_breakpoints(*widthp, ns, rest, 1);
  *widthp += p->width();
  return rest;
}

int dbreak_node::nbreaks()
{
  int i = 1;
  for (node *tem = none; tem; tem = tem->next)
    i += tem->nbreaks();
  return i;
}

// Shares the nodes out between *prep and *postp at break number *wherep, oldest first. Each node
// takes its own breaks off the number, so a negative value means that the break lies behind. For
// A, a break node and B with *wherep 0, A goes to *prep, the break node is split, the number drops
// to -1 and B goes to *postp.
void node_list_split(node *p, int *wherep, node **prep, node **postp)
{
  if (p == nullptr)
    return;
  // Taken before the split below, which may delete p.
  int nb = p->nbreaks();
  node_list_split(p->next, wherep, prep, postp);
  if (*wherep < 0) {
    p->next = *postp;
    *postp = p;
  }
  else if (*wherep < nb) {
    p->next = *prep;
    p->split(*wherep, prep, postp);
  }
  else {
    p->next = *prep;
    *prep = p;
  }
  *wherep -= nb;
}

// Break 0 is this node's own; higher numbers, less one, are looked up in none. The node is deleted
// either way, so a caller must not touch it afterwards.
void dbreak_node::split(int where, node **prep, node **postp)
{
  vemta_assert(where >= 0);
  if (where == 0) {
    *postp = post;
    // Lists handed out are set to null, or the destructor would free them; none is left for it to
    // free.
    post = nullptr;
    if (pre == nullptr)
      *prep = next;
    else {
      node *tem;
      // Finds the oldest node of pre, to which the older part of the line is linked.
      for (tem = pre; tem->next; tem = tem->next)
        ;
      tem->next = next;
      *prep = pre;
    }
    pre = nullptr;
    delete this;
  }
  else {
    *prep = next;
    where -= 1;
    node_list_split(none, &where, prep, postp);
    none = nullptr;
    delete this;
  }
}

hyphenation_type dbreak_node::get_hyphenation_type() { return HYPHEN_INHIBIT; }

void dbreak_node::ascii_print(ascii_output_file *ascii)
{
  ascii_print_reverse_node_list(ascii, none);
}

void dbreak_node::asciify(macro *m)
{
  asciify_reverse_node_list(m, none);
  // The nodes of none have been passed on, so only pre and post are freed with this node.
  none = nullptr;
  delete this;
}

// The cast is unchecked: nd must be a break node.
int dbreak_node::same(node *nd)
{
  dbreak_node *d = static_cast<dbreak_node *>(nd);
  return same_node_list(none, d->none) && same_node_list(pre, d->pre)
         && same_node_list(post, d->post);
}

node_kind dbreak_node::kind() { return node_kind::dbreak_node; }
