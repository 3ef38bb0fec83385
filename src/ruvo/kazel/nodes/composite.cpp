// Characters defined as formatted text, and drawing commands.
#include "composite.h"

#include "charinfo.h"
#include "lib.h"
#include "output.h"
#include "request.h"
#include "tfont.h"

// Composite characters.

composite_node::composite_node(node *p, charinfo *c, tfont *t, statem *s,
                               int divlevel, node *x)
  : charinfo_node(c, s, divlevel, x), n(p), tf(t)
{}

// The node owns the list n, which is why copy() duplicates it while sharing ci and tf.
composite_node::~composite_node() { delete_node_list(n); }

node *composite_node::copy()
{
  return new composite_node(copy_node_list(n), ci, tf, state, div_nest_level);
}

// A constant-space font fixes the width whatever the contents. Otherwise the bold offset and the
// track kerning are added once for the whole, not for each node inside.
hunits composite_node::width()
{
  hunits x;
  if (tf->get_constant_space(&x))
    return x;
  x = H0;
  for (node *tem = n; tem; tem = tem->next)
    x += tem->width();
  hunits offset;
  if (tf->get_bold(&offset))
    x += offset;
  x += tf->get_track_kern();
  return x;
}

vunits composite_node::vertical_width()
{
  vunits v = V0;
  for (node *tem = n; tem; tem = tem->next)
    v += tem->vertical_width();
  return v;
}

void composite_node::vertical_extent(vunits *minimum, vunits *maximum)
{
  // The list is turned round in place for the measurement and has to be turned back, since the
  // other methods share it.
  n = reverse_node_list(n);
  node_list_vertical_extent(n, minimum, maximum);
  n = reverse_node_list(n);
}

node *composite_node::last_char_node() { return this; }
units composite_node::size() { return tf->get_size().to_units(); }
tfont *composite_node::get_tfont() { return tf; }

hyphenation_type composite_node::get_hyphenation_type()
{
  return HYPHEN_MIDDLE;
}

hyphen_list *composite_node::get_hyphen_list(hyphen_list *tail, int *count)
{
  (*count)++;
  return new hyphen_list(ci->get_hyphenation_code(), tail);
}

// The head of the list must be this character's own entry, as made by get_hyphen_list. It is
// popped here, so the next node finds its own entry at the head.
node *composite_node::add_self(node *nn, hyphen_list **p)
{
  vemta_assert(ci->get_hyphenation_code() == (*p)->hyphenation_code);
  next = nn;
  nn = this;
  if ((*p)->hyphen)
    nn = nn->add_discretionary_hyphen();
  pop_hyphen_entry(p);
  return nn;
}

void composite_node::asciify(macro *m) { asciify_char(m); }

void composite_node::ascii_print(ascii_output_file *ascii)
{
  ascii_print_char(ascii);
}

// The cast is unchecked, so nd must already be known to be a composite_node. The fonts are not
// compared.
int composite_node::same(node *nd)
{
  composite_node *c = static_cast<composite_node *>(nd);
  return ci == c->ci && same_node_list(n, c->n);
}

node_kind composite_node::kind() { return node_kind::composite_node; }

// Drawing commands.

static hvpair *copy_points(const hvpair *p, int np)
{
  // At least one element is allocated, even for a count of zero or less.
  hvpair *q = new hvpair[np > 0 ? np : 1];
  for (int i = 0; i < np; i++)
    q[i] = p[i];
  return q;
}

draw_node::draw_node(char c, hvpair *p, int np, font_size s, color *gc,
                     color *fc)
  : npoints(np), sz(s), gcol(gc), fcol(fc), code(c), point(copy_points(p, np))
{}

draw_node::draw_node(char c, hvpair *p, int np, font_size s, color *gc,
                     color *fc, statem *st, int divlevel)
  : node(nullptr, st, divlevel), npoints(np), sz(s), gcol(gc), fcol(fc),
    code(c), point(copy_points(p, np))
{}

// The points are the node's own copy; the caller keeps the array it passed in.
draw_node::~draw_node() { delete[] point; }

node *draw_node::copy()
{
  return new draw_node(code, point, npoints, sz, gcol, fcol, state,
                       div_nest_level);
}

// The points are relative steps, so their sum is the net movement: steps of 3 and 4 give 7.
hunits draw_node::width()
{
  hunits x = H0;
  for (int i = 0; i < npoints; i++)
    x += point[i].h;
  return x;
}

vunits draw_node::vertical_width()
{
  // An ellipse ends at the height where it began, so its point does not count as vertical
  // movement.
  if (code == 'e' || code == 'E')
    return V0;
  vunits x = V0;
  for (int i = 0; i < npoints; i++)
    x += point[i].v;
  return x;
}

int draw_node::same(node *nd)
{
  draw_node *d = static_cast<draw_node *>(nd);
  // Equal counts are established here, before the loop indexes both point arrays with one bound.
  if (code != d->code || npoints != d->npoints || sz != d->sz || gcol != d->gcol
      || fcol != d->fcol)
    return 0;
  for (int i = 0; i < npoints; i++)
    if (point[i].h != d->point[i].h || point[i].v != d->point[i].v)
      return 0;
  return 1;
}

node_kind draw_node::kind() { return node_kind::draw_node; }
