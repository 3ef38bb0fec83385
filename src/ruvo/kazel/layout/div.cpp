// Diversions: placing lines on the page and storing them in named
// diversions, vertical spacing and the page traps.
#include <cstdio>

#include "div.h"
#include "env.h"
#include "expr.h"
#include "kmessages.h"
#include "lib.h"
#include "mainloop.h"
#include "mtsm.h"
#include "nodes.h"
#include "output.h"
#include "request.h"
#include "token.h"

// Takes finished lines and vertical space and moves vertical_position on by their height,
// springing a trap when one is crossed. A macro_diversion stores nodes in a macro, each line
// followed by nodes holding its size; the top level prints through the_output and begins pages.
// Both sum a vertical_size that the nodes of the line may change. The register variables are
// shared by both kinds, and truncated_space is set before a trap is sprung.
diversion *curdiv = nullptr;
top_level_diversion *topdiv = nullptr;

vunits truncated_space;
vunits needed_space;
int last_post_line_extra_space = 0;
int vertical_position_traps_flag = 1;
int nl_reg_contents = -1;
int dl_reg_contents = 0;
int dn_reg_contents = 0;

// Nodes that set the vertical size of the line holding them.

long vertical_size_count::live = 0;

// The largest extra on each side wins, whatever the order: nodes of -3 and -5 leave pre_extra at
// 5.
void extra_size_node::set_vertical_size(vertical_size *v)
{
  if (n < V0) {
    if (-n > v->pre_extra)
      v->pre_extra = -n;
  }
  else if (n > v->post_extra)
    v->post_extra = n;
}

// Unlike extra sizes, these replace: the last node on each side wins. An n of 0 counts as a post
// size.
void vertical_size_node::set_vertical_size(vertical_size *v)
{
  if (n < V0)
    v->pre = -n;
  else
    v->post = n;
}

// modified_tag is owned and freed in the destructor; the class forbids copying, so no second
// object frees it too.
diversion::diversion(symbol s) : modified_tag(new state_set), nm(s) {}

// A line that a box parked and that was not given back (the box was closed
// by di or da, or ended with the run) goes with it.
diversion::~diversion()
{
  delete_node_list(saved_partial_line.line);
  delete modified_tag;
}

void diversion::need(vunits n)
{
  // With a trap 30 units away, a need of 50 spaces exactly those 30, while a need of 30 or less
  // does nothing. The 1 forces the space through no-space mode at the top level.
  vunits d = distance_to_next_trap();
  if (d < n) {
    truncated_space = -d;
    needed_space = n;
    space(d, 1);
  }
}

// Named diversions.

macro_diversion::macro_diversion(symbol s, int append)
  : diversion(s), mac(new macro(1))
{
  // Appending starts from a copy of the existing macro. An unknown name, or an entry that is no
  // macro, leaves mac empty.
  if (append) {
    request_or_macro *rm =
      static_cast<request_or_macro *>(request_dictionary.lookup(s));
    if (rm) {
      macro *m = rm->to_macro();
      if (m)
        *mac = *m;
    }
  }
}

macro_diversion::~macro_diversion()
{
  // Looked up again, since the name may have been redefined while the diversion was open.
  request_or_macro *rm =
    static_cast<request_or_macro *>(request_dictionary.lookup(nm));
  macro *m = rm ? rm->to_macro() : nullptr;
  // An existing macro object is overwritten in place and mac is freed; otherwise the dictionary
  // receives mac itself, so it must not be deleted here.
  if (m) {
    *m = *mac;
    delete mac;
  }
  else
    request_dictionary.define(nm, mac);
  dl_reg_contents = max_width.to_units();
  dn_reg_contents = vertical_position.to_units();
}

// Counts a trap after the current position up to and including the new one. From 80, a move of 20
// reaches a trap at 100; the next move from 100 doesn't reach it again.
int macro_diversion::trap_reached(vunits n) const
{
  return vertical_position_traps_flag && !diversion_trap.is_null()
         && diversion_trap_pos > vertical_position
         && diversion_trap_pos <= vertical_position + n;
}

void macro_diversion::output(node *nd, int retain_size, vunits vs,
                             vunits post_vs, hunits width)
{
  no_space_mode = 0;
  vertical_size v(vs, post_vs);
  while (nd) {
    nd->set_vertical_size(&v);
    // Saved and unlinked first, because the node is then either deleted or handed to the macro on
    // its own.
    node *next = nd->next;
    nd->next = nullptr;
    if (nd->interpret(mac))
      delete nd;
    else {
      nd->freeze_space();
      mac->append(nd);
    }
    nd = next;
  }
  last_post_line_extra_space = v.post_extra.to_units();
  // Without retain_size the sizes set by nodes are dropped, but the extras they asked for still
  // count.
  if (!retain_size) {
    v.pre = vs;
    v.post = post_vs;
  }
  if (width > max_width)
    max_width = width;
  vunits x = v.pre + v.pre_extra + v.post + v.post_extra;
  if (trap_reached(x)) {
    // Only the space after the line can be cut. From 90 with pre 10, post 5 and a trap at 100, 5
    // is cut and the line ends at 100; with the trap at 95 the excess is 10, still only 5 is cut,
    // and the line ends past the trap.
    vunits trunc = vertical_position + x - diversion_trap_pos;
    if (trunc > v.post)
      trunc = v.post;
    v.post -= trunc;
    x -= trunc;
    truncated_space = trunc;
    spring_trap(diversion_trap);
  }
  mac->append(new vertical_size_node(-v.pre));
  mac->append(new vertical_size_node(v.post));
  mac->append('\n');
  vertical_position += x;
  // The mark leaves out the space after the line.
  if (vertical_position - v.post > high_water_mark)
    high_water_mark = vertical_position - v.post;
}

void macro_diversion::transparent_output(unsigned char c) { mac->append(c); }

void macro_diversion::transparent_output(node *n) { mac->append(n); }

// The forced argument has no effect here. From 80 with a trap at 100, a space of 50 is cut to 20
// and truncated_space becomes 30. Upward moves stop at 0.
void macro_diversion::space(vunits n, int)
{
  if (trap_reached(n)) {
    truncated_space = vertical_position + n - diversion_trap_pos;
    n = diversion_trap_pos - vertical_position;
    spring_trap(diversion_trap);
  }
  else if (n + vertical_position < V0)
    n = -vertical_position;
  mac->append(new diverted_space_node(n));
  vertical_position += n;
}

vunits macro_diversion::distance_to_next_trap()
{
  if (!diversion_trap.is_null() && diversion_trap_pos > vertical_position)
    return diversion_trap_pos - vertical_position;
  // Without a trap ahead the distance is huge, so need() does nothing for ordinary amounts.
  return vunits(2147483647 - device_desc.vert);
}

void macro_diversion::set_diversion_trap(symbol s, vunits n)
{
  diversion_trap = s;
  diversion_trap_pos = n;
}

void macro_diversion::clear_diversion_trap() { diversion_trap = NULL_SYMBOL; }

void macro_diversion::copy_file(const char *filename)
{
  mac->append(new diverted_copy_file_node(symbol(filename)));
}

// The page.

top_level_diversion::top_level_diversion()
  : page_length(device_desc.res * 11), prev_page_offset(device_desc.res),
    page_offset(device_desc.res)
{}

void top_level_diversion::begin_first_page_for_output()
{
  // A nonzero result is fatal because the callers already hold output to place; space() has none
  // and can ignore it.
  if (before_first_page && begin_page())
    fatal("sorry, I didn't manage to begin the first page in time: "
          "use an explicit .br request");
}

void top_level_diversion::output(node *nd, int retain_size, vunits vs,
                                 vunits post_vs, hunits width)
{
  no_space_mode = 0;
  vunits next_trap_pos;
  // Must come before the position moves: find_next_trap only returns traps below the current
  // position, so one crossed by this line would be missed afterwards.
  trap *next_trap = find_next_trap(&next_trap_pos);
  begin_first_page_for_output();
  vertical_size v(vs, post_vs);
  if (vertical_size_count::any())
    for (node *tem = nd; tem; tem = tem->next)
      tem->set_vertical_size(&v);
  last_post_line_extra_space = v.post_extra.to_units();
  if (!retain_size) {
    v.pre = vs;
    v.post = post_vs;
  }
  vertical_position += v.pre;
  vertical_position += v.pre_extra;
  the_output->print_line(page_offset, vertical_position, nd,
                         v.pre + v.pre_extra, v.post_extra, width);
  vertical_position += v.post_extra;
  if (vertical_position > high_water_mark)
    high_water_mark = vertical_position;
  if (vertical_position_traps_flag && vertical_position >= page_length)
    begin_page();
  else if (vertical_position_traps_flag && next_trap
           && vertical_position >= next_trap_pos) {
    // The line itself passed the trap, so the position stays where it is and the whole post space
    // is dropped.
    nl_reg_contents = vertical_position.to_units();
    truncated_space = v.post;
    spring_trap(next_trap->nm);
  }
  else if (v.post > V0) {
    vertical_position += v.post;
    if (vertical_position_traps_flag && next_trap
        && vertical_position >= next_trap_pos) {
      // Only the post space crossed the trap: from 95 with post 10 and a trap at 100, the position
      // goes back to 100 and 5 is truncated.
      truncated_space = vertical_position - next_trap_pos;
      vertical_position = next_trap_pos;
      nl_reg_contents = vertical_position.to_units();
      spring_trap(next_trap->nm);
    }
    else if (vertical_position_traps_flag && vertical_position >= page_length)
      begin_page();
    else
      nl_reg_contents = vertical_position.to_units();
  }
  else
    nl_reg_contents = vertical_position.to_units();
}

void top_level_diversion::transparent_output(unsigned char c)
{
  begin_first_page_for_output();
  for (const char *s = asciify(c); *s; s++)
    the_output->transparent_char((unsigned char)*s);
}

void top_level_diversion::transparent_output(node *n)
{
  error("can't transparently output node at top level");
  // The node was handed over to this method, so it is freed even though it can't be used.
  delete n;
}

void top_level_diversion::copy_file(const char *filename)
{
  begin_first_page_for_output();
  the_output->copy_file(page_offset, vertical_position, filename);
}

// Moves down to the next trap at most, or else to the page end, where the excess goes to
// begin_page: from 95 on a page of 100, a space of 10 passes on 5. A negative n doesn't begin a
// page, and the position never goes below 0.
void top_level_diversion::space(vunits n, int forced)
{
  if (no_space_mode) {
    if (!forced)
      return;
    no_space_mode = 0;
  }
  if (before_first_page) {
    begin_page(n);
    return;
  }
  vunits next_trap_pos;
  trap *next_trap = find_next_trap(&next_trap_pos);
  vunits y = vertical_position + n;
  units vs = curenv->get_vertical_spacing().to_units();
  // Guards the division; a space of 36 at a vertical spacing of 12 adds 3.
  if (vs != 0)
    curenv->add_seen_space(n.to_units() / vs);
  if (vertical_position_traps_flag && next_trap && y >= next_trap_pos) {
    vertical_position = next_trap_pos;
    nl_reg_contents = vertical_position.to_units();
    truncated_space = y - vertical_position;
    spring_trap(next_trap->nm);
  }
  else if (y < V0) {
    vertical_position = V0;
    nl_reg_contents = vertical_position.to_units();
  }
  else if (vertical_position_traps_flag && y >= page_length && n >= V0)
    begin_page(y - page_length);
  else {
    vertical_position = y;
    nl_reg_contents = vertical_position.to_units();
  }
}

vunits top_level_diversion::distance_to_next_trap()
{
  vunits d;
  if (find_next_trap(&d))
    return d - vertical_position;
  // Without a trap the page end counts as the next one.
  return page_length - vertical_position;
}

void top_level_diversion::set_diversion_trap(symbol, vunits)
{
  error("can't set diversion trap when no current diversion");
}

void top_level_diversion::clear_diversion_trap()
{
  error("can't set diversion trap when no current diversion");
}

// The trap list.

trap *top_level_diversion::find_next_trap(vunits *next_trap_pos)
{
  // The caller's position is written only when a trap is found, so it must test the result first.
  trap *next_trap = nullptr;
  for (trap *pt = page_trap_list; pt; pt = pt->next) {
    if (pt->nm.is_null())
      continue;
    vunits pos = pt->position;
    if (pos >= V0) {
      if (!(pos > vertical_position && pos < page_length))
        continue;
    }
    else {
      // Negative positions count from the page end: -100 on a page of 1000 is 900. One that lands
      // at or above the top of a short page is skipped.
      pos += page_length;
      if (!(pos > V0 && pos > vertical_position))
        continue;
    }
    // When two traps fall on the same place, the earlier entry in the list wins.
    if (next_trap == nullptr || pos < *next_trap_pos) {
      next_trap = pt;
      *next_trap_pos = pos;
    }
  }
  return next_trap;
}

void top_level_diversion::add_trap(symbol nam, vunits pos)
{
  // A free entry is reused only after the whole list was searched, since a live trap at pos may
  // follow it. Positions compare as given, so 900 and -100 remain separate entries.
  trap *first_free = nullptr;
  trap **p;
  for (p = &page_trap_list; *p; p = &(*p)->next) {
    if ((*p)->nm.is_null()) {
      if (first_free == nullptr)
        first_free = *p;
    }
    else if ((*p)->position == pos) {
      (*p)->nm = nam;
      return;
    }
  }
  if (first_free) {
    first_free->nm = nam;
    first_free->position = pos;
  }
  else
    *p = new trap(nam, pos, nullptr);
}

void top_level_diversion::remove_trap(symbol nam)
{
  for (trap *p = page_trap_list; p; p = p->next)
    if (p->nm == nam) {
      // The entry stays linked as a free one for add_trap to reuse. Only the first trap of that
      // name goes.
      p->nm = NULL_SYMBOL;
      return;
    }
}

void top_level_diversion::remove_trap_at(vunits pos)
{
  for (trap *p = page_trap_list; p; p = p->next)
    if (p->position == pos) {
      p->nm = NULL_SYMBOL;
      return;
    }
}

void top_level_diversion::change_trap(symbol nam, vunits pos)
{
  // Only the first trap of that name moves, and it keeps its place in the list, which decides ties
  // in find_next_trap.
  for (trap *p = page_trap_list; p; p = p->next)
    if (p->nm == nam) {
      p->position = pos;
      return;
    }
}

void top_level_diversion::print_traps()
{
  for (trap *p = page_trap_list; p; p = p->next)
    if (p->nm.is_null())
      fprintf(stderr, "  empty\n");
    else
      fprintf(stderr, "%s\t%d\n", p->nm.contents(), p->position.to_units());
  fflush(stderr);
}
