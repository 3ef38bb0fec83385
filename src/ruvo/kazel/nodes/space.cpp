// Space nodes: adjustable and fixed horizontal spaces, and the vertical
// spaces and file copies that a diversion stores.
#include "space.h"

#include "cell_pool.h"
#include "dbreak.h"
#include "div.h"
#include "env.h"
#include "input_codes.h"
#include "lib.h"
#include "mainloop.h"
#include "output.h"
#include "request.h"

// Spaces.

node *space_node::copy()
{
  // The colour pointer is shared and `next` stays null until the caller links the copy.
  return new space_node(n, set, was_escape_colon, col, state, div_nest_level);
}

hunits space_node::width() { return n; }
int space_node::nspaces() { return set ? 0 : 1; }

// Always accepts the extra width. The other two widths are dropped, as a plain space keeps no
// record of input spaces.
int space_node::merge_space(hunits h, hunits, hunits)
{
  n += h;
  return 1;
}

void space_node::freeze_space() { set = 1; }
void space_node::is_escape_colon() { was_escape_colon = 1; }
int space_node::discardable() { return set ? 0 : 1; }

hyphenation_type space_node::get_hyphenation_type()
{
  return was_escape_colon ? HYPHEN_MIDDLE : HYPHEN_BOUNDARY;
}

breakpoint *space_node::get_breakpoints(hunits wd, int ns, breakpoint *rest,
                                        int is_inner)
{
  // `next` is the older neighbour, so in a run of discardable spaces only the first in the text
  // offers a break. nbreaks makes the same test and must stay in step with it.
  if (next && next->discardable())
    return rest;
  return new_breakpoint(this, wd, ns, rest, is_inner, 0);
}

int space_node::nbreaks() { return next && next->discardable() ? 0 : 1; }

void space_node::split(int where, node **prep, node **postp)
{
  // The space vanishes at the break: what came before it is the first part, and nothing follows.
  // The node frees itself, so the caller must drop its pointer.
  vemta_assert(where == 0);
  *prep = next;
  *postp = nullptr;
  delete this;
}

void space_node::ascii_print(ascii_output_file *ascii)
{
  if (!n.is_zero())
    ascii->outc(' ');
}

void space_node::asciify(macro *m)
{
  // Only the escape is turned back into its input code and freed here; any other space goes into
  // the macro as a node.
  if (was_escape_colon) {
    m->append(ESCAPE_COLON);
    delete this;
  }
  else
    m->append(this);
}

// The cast relies on the caller having compared kinds. Colours are compared by pointer.
int space_node::same(node *nd)
{
  space_node *s = static_cast<space_node *>(nd);
  return n == s->n && set == s->set && col == s->col;
}

node_kind space_node::kind() { return node_kind::space_node; }

// Word spaces.

constinit cell_pool width_list::pool(sizeof(width_list), alignof(width_list));
constinit cell_pool word_space_node::pool(sizeof(word_space_node),
                                          alignof(word_space_node));

node *word_space_node::copy()
{
  width_list *head = nullptr;
  // Appending through a pointer to the last link keeps the widths in input order. The constructor
  // then takes the list over, moving its first entry into the node and freeing that cell.
  width_list **tail = &head;
  for (width_list *w = &orig_width; w; w = w->next) {
    *tail = new width_list(w);
    tail = &(*tail)->next;
  }
  return new word_space_node(n, set, col, head, unformat, state,
                             div_nest_level);
}

// Keeps one entry per input space, which asciify and reread count on: merging two more spaces into
// a fresh one leaves three entries, hence three blanks.
int word_space_node::merge_space(hunits h, hunits sw, hunits ssw)
{
  n += h;
  width_list *w = &orig_width;
  while (w->next)
    w = w->next;
  w->next = new width_list(sw, ssw);
  return 1;
}

int word_space_node::set_unformat_flag()
{
  unformat = 1;
  return 1;
}

void word_space_node::asciify(macro *m)
{
  for (width_list *w = &orig_width; w; w = w->next)
    m->append(' ');
  delete this;
}

// Feeds the original input spaces to the current environment again, so a width changed by
// adjusting is forgotten. This happens only after set_unformat_flag, and clearing the flag makes a
// second call return 0.
int word_space_node::reread(int *)
{
  if (!unformat)
    return 0;
  for (width_list *w = &orig_width; w; w = w->next)
    curenv->space(w->width, w->sentence_width);
  unformat = 0;
  return 1;
}

int word_space_node::same(node *nd) { return space_node::same(nd); }
node_kind word_space_node::kind() { return node_kind::word_space_node; }

// Unbreakable spaces.

node *unbreakable_space_node::copy()
{
  return new unbreakable_space_node(n, set, col, state, div_nest_level);
}

// Refusing the merge keeps this space a node of its own, so a neighbouring space cannot widen it.
int unbreakable_space_node::merge_space(hunits, hunits, hunits) { return 0; }

breakpoint *unbreakable_space_node::get_breakpoints(hunits, int,
                                                    breakpoint *rest, int)
{
  return rest;
}

int unbreakable_space_node::nbreaks() { return 0; }

void unbreakable_space_node::split(int, node **, node **) { vemta_assert(0); }

hyphenation_type unbreakable_space_node::get_hyphenation_type()
{
  return HYPHEN_MIDDLE;
}

// Code 0 marks a non-letter. The entry stands for this node in the word's list, and add_self
// removes it when the word is put together again.
hyphen_list *unbreakable_space_node::get_hyphen_list(hyphen_list *tail, int *)
{
  return new hyphen_list(0, tail);
}

// Must be called with this node's own entry at the front of *p, or the entries of the nodes that
// follow would be out of step.
node *unbreakable_space_node::add_self(node *nd, hyphen_list **p)
{
  next = nd;
  pop_hyphen_entry(p);
  return this;
}

void unbreakable_space_node::asciify(macro *m)
{
  m->append(ESCAPE_TILDE);
  delete this;
}

// Overrides the word space's version, so this space is never broken up into input spaces again,
// even with unformat set.
int unbreakable_space_node::reread(int *) { return 0; }
int unbreakable_space_node::same(node *nd) { return space_node::same(nd); }

node_kind unbreakable_space_node::kind()
{
  return node_kind::unbreakable_space_node;
}

// What a diversion stores.

node *diverted_space_node::copy()
{
  return new diverted_space_node(n, state, div_nest_level);
}

int diverted_space_node::reread(int *bolp)
{
  // Raised only while the stored space is output again, and lowered before returning. When
  // filling, the space counts as a blank line and n is not used; otherwise n goes to the current
  // diversion.
  loop.global_diverted_space = 1;
  if (curenv->get_fill())
    trapping_blank_line();
  else
    curdiv->space(n);
  loop.global_diverted_space = 0;
  *bolp = 1;
  return 1;
}

int diverted_space_node::same(node *nd)
{
  return n == static_cast<diverted_space_node *>(nd)->n;
}

node_kind diverted_space_node::kind() { return node_kind::diverted_space_node; }

node *diverted_copy_file_node::copy()
{
  return new diverted_copy_file_node(filename, state, div_nest_level);
}

int diverted_copy_file_node::reread(int *bolp)
{
  // The node holds just the name; the file is handed to whichever diversion is current at
  // rereading.
  curdiv->copy_file(filename.contents());
  *bolp = 1;
  return 1;
}

int diverted_copy_file_node::same(node *nd)
{
  return filename == static_cast<diverted_copy_file_node *>(nd)->filename;
}

node_kind diverted_copy_file_node::kind()
{
  return node_kind::diverted_copy_file_node;
}
