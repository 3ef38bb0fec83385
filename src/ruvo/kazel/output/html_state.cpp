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
#include "word_node.h"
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

statem *environment::construct_diversion_state()
{
  if (line != nullptr)
    return construct_state(0);
  int space = seen_space;
  seen_space = 0;
  statem *s = construct_state(0);
  seen_space = space;
  return s;
}

static node *first_node_with_state(node *n)
{
  while (n && n->state == nullptr)
    n = n->next;
  return n;
}

// The word n on the HTML device whose glyphs after the first have a state,
// else null.
static word_node *word_with_rest_state(node *n)
{
  if (n->free_kind != node::freed_as::word)
    return nullptr;
  word_node *w = static_cast<word_node *>(n);
  return w->rest_state != nullptr ? w : nullptr;
}

// Whether pending space and end-of-line events go on a state.
static bool line_events_pending(int seen_space, int seen_eol)
{
  return seen_space != 0 || (seen_eol && curdiv == topdiv);
}

// Puts the pending space and end-of-line events on the state in `slot'.
static void put_line_events(statem *&slot, int *seen_space, int *seen_eol)
{
  if (*seen_space != 0)
    statem::own(slot)->add_tag(MTSM_SP, *seen_space);
  if (*seen_eol && curdiv == topdiv)
    statem::own(slot)->add_tag(MTSM_EOL);
  *seen_space = 0;
  *seen_eol = 0;
}

namespace {
// The states of a line after its first lose the centring and learn the
// filling.  The slots that share a state (most of a line's) share the
// changed one: the last state changed and its change are kept.
class rest_of_line {
public:
  explicit rest_of_line(int f) : filling(f) {}
  ~rest_of_line()
  {
    if (before != nullptr)
      statem::release(before);
  }
  rest_of_line(const rest_of_line &) = delete;
  rest_of_line &operator=(const rest_of_line &) = delete;

  void change(statem *&slot)
  {
    statem *s = slot;
    if (s == before) {
      statem::release(s);
      slot = after->share();
      return;
    }
    if (!s->int_values[MTSM_CE].is_known && s->int_values[MTSM_FI].is_known)
      return;  // nothing to change
    if (s->is_shared()) {
      if (before != nullptr)
        statem::release(before);
      before = s->share();
      after = statem::own(slot);
    }
    slot->sub_tag_ce();
    slot->add_tag_if_unknown(MTSM_FI, filling);
  }

private:
  int filling;
  statem *before = nullptr;  // held
  statem *after = nullptr;   // before as changed
};
}  // namespace

// Whether the last line the page got was unfilled (a .nf line).
static bool page_line_unfilled = false;

bool environment::last_page_line_unfilled() { return page_line_unfilled; }

void environment::construct_format_state(node *n, int was_centered, int filling)
{
  if (!settings.is_html)
    return;
  if (curdiv == topdiv)
    page_line_unfilled = !filling;
  n = first_node_with_state(n);
  if (n == nullptr) {
    // Space taken back above a line with no text (a table's rule drawn
    // after moving up) is spent by it: the text after the line comes as
    // far below as ever.
    if (seen_space < 0)
      seen_space = 0;
    return;
  }
  put_line_events(n->state, &seen_space, &seen_eol);
  statem *first = n->own_state();
  if (was_centered)
    first->add_tag(MTSM_CE,
                   center_lines < INT_MAX ? center_lines + 1 : INT_MAX);
  else
    first->add_tag_if_unknown(MTSM_CE, 0);
  first->add_tag_if_unknown(MTSM_FI, filling);
  rest_of_line rest(filling);
  for (; n; n = n->next) {
    if (n->state != nullptr && n->state != first)
      rest.change(n->state);
    if (word_node *w = word_with_rest_state(n))
      rest.change(w->rest_state);
  }
}

// The newest node of the line with a state takes the pending events: of a
// word, its last glyph, which becomes a node of its own.
void environment::construct_new_line_state(node *&newest)
{
  if (!settings.is_html)
    return;
  node **link = &newest;
  while (*link != nullptr && (*link)->state == nullptr)
    link = &(*link)->next;
  if (*link == nullptr)
    return;
  if (line_events_pending(seen_space, seen_eol)) {
    word_node *w = word_with_rest_state(*link);
    if (w != nullptr && w->length() > 1)
      *link = w->split_last();
  }
  put_line_events((*link)->state, &seen_space, &seen_eol);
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
