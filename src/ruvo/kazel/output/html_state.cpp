// Formatting-state records and device tags for the HTML device.
#include <climits>
#include <cstdio>

#include "cset.h"
#include "lib.h"
#include "div.h"
#include "env.h"
#include "kmessages.h"
#include "mtsm.h"
#include "nodes.h"
#include "request.h"
#include "startup.h"

environment::state_inputs environment::current_state_inputs() const
{
  const tab_stops &stops = curenv->get_tab_stops();
  return {indent.value,
          line_length.value,
          topdiv->get_page_offset(),
          temporary_indent,
          have_temporary_indent,
          right_justify_lines,
          &stops,
          stops.stamp(),
          curenv->get_line_length()};
}

statem *environment::construct_state(int only_eol)
{
  if (!settings.is_html)
    return nullptr;
  // With nothing to record but the environment's settings, most states
  // are made while none of those changed: one is shared.  (The trace of
  // the states numbers each one made.)
  bool plain = !only_eol && !seen_break && !seen_space && !seen_eol
               && !debug_state;
  state_inputs inputs;
  if (plain) {
    inputs = current_state_inputs();
    if (last_state != nullptr && inputs == last_state_inputs)
      return last_state->share();
  }
  statem *s = new statem();
  if (!only_eol) {
    s->add_tag(MTSM_IN, indent.value);
    s->add_tag(MTSM_LL, line_length.value);
    s->add_tag(MTSM_PO, hunits(topdiv->get_page_offset().to_units()));
    s->add_tag(MTSM_RJ, right_justify_lines);
    if (have_temporary_indent)
      s->add_tag(MTSM_TI, temporary_indent);
    s->add_tag_ta();
    if (seen_break)
      s->add_tag(MTSM_BR);
    if (seen_space != 0)
      s->add_tag(MTSM_SP, seen_space);
    seen_break = 0;
    seen_space = 0;
  }
  if (seen_eol) {
    s->add_tag(MTSM_EOL);
    s->add_tag(MTSM_CE, center_lines);
  }
  seen_eol = 0;
  if (plain) {
    if (last_state != nullptr)
      statem::release(last_state);
    last_state = s->share();
    last_state_inputs = inputs;
  }
  return s;
}

static node *first_node_with_state(node *n)
{
  while (n && n->state == nullptr)
    n = n->next;
  return n;
}

// Puts the pending space and end-of-line events on the first node of `n'
// that carries a state record; returns that node.
static node *add_line_events(node *n, int *seen_space, int *seen_eol)
{
  n = first_node_with_state(n);
  if (n == nullptr)
    return nullptr;
  if (*seen_space != 0)
    n->own_state()->add_tag(MTSM_SP, *seen_space);
  if (*seen_eol && curdiv == topdiv)
    n->own_state()->add_tag(MTSM_EOL);
  *seen_space = 0;
  *seen_eol = 0;
  return n;
}

void environment::construct_format_state(node *n, int was_centered, int filling)
{
  if (!settings.is_html)
    return;
  n = add_line_events(n, &seen_space, &seen_eol);
  if (n == nullptr)
    return;
  statem *first = n->own_state();
  if (was_centered)
    first->add_tag(MTSM_CE,
                   center_lines < INT_MAX ? center_lines + 1 : INT_MAX);
  else
    first->add_tag_if_unknown(MTSM_CE, 0);
  first->add_tag_if_unknown(MTSM_FI, filling);
  // The rest of the line lose the centring and learn the filling.  The
  // nodes that share a state (most of a line's) share the changed one: the
  // last state changed here and its change are kept.
  statem *before = nullptr;  // held
  statem *after = nullptr;
  for (n = n->next; n; n = n->next) {
    statem *s = n->state;
    if (s == nullptr)
      continue;
    if (s == before) {
      node::free_state(s);
      n->state = node::copy_state(after);
      continue;
    }
    if (!s->int_values[MTSM_CE].is_known && s->int_values[MTSM_FI].is_known)
      continue;  // nothing to change
    if (s->is_shared()) {
      if (before != nullptr)
        statem::release(before);
      before = s->share();
      after = n->own_state();
    }
    n->state->sub_tag_ce();
    n->state->add_tag_if_unknown(MTSM_FI, filling);
  }
  if (before != nullptr)
    statem::release(before);
}

void environment::construct_new_line_state(node *n)
{
  if (settings.is_html)
    add_line_events(n, &seen_space, &seen_eol);
}

node *environment::make_tag(const char *nm, int i)
{
  if (!settings.is_html)
    return nullptr;
  if (curdiv == topdiv && topdiv->before_first_page)
    topdiv->begin_page();
  macro m;
  for (const char *p = "devtag:"; *p; p++)
    m.append((unsigned char)*p);
  for (const char *p = nm; *p; p++)
    if (!invalid_input_char((unsigned char)*p))
      m.append((unsigned char)*p);
  m.append(' ');
  m.append_int(i);
  return new special_node(m);
}

void dump_kazel_state()
{
  const char *indent = "                                            ";
  fprintf(stderr, "%sregister `in' = %d\n", indent,
          curenv->get_indent().to_units());
  if (curenv->have_temporary_indent_set())
    fprintf(stderr, "%sregister `ti' = %d\n", indent,
            curenv->get_temporary_indent().to_units());
  fprintf(stderr, "%scentered lines `ce' = %d\n", indent,
          curenv->get_center_lines());
  fprintf(stderr, "%sregister `ll' = %d\n", indent,
          curenv->get_line_length().to_units());
  fprintf(stderr, "%sfill `fi=1/nf=0' = %d\n", indent, curenv->get_fill());
  fprintf(stderr, "%spage offset `po' = %d\n", indent,
          topdiv->get_page_offset().to_units());
  fprintf(stderr, "%sseen_break = %d\n", indent, curenv->get_seen_break());
  fprintf(stderr, "%sseen_space = %d\n", indent, curenv->get_seen_space());
  fflush(stderr);
}
