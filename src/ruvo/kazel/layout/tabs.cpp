// Tab stops, tabs and leaders, and fields.
#include <cstring>

#include "charinfo.h"
#include "div.h"
#include "env.h"
#include "expr.h"
#include "kmessages.h"
#include "lib.h"
#include "mtsm.h"
#include "nodes.h"
#include "startup.h"
#include "token.h"

// Keeps tab stops and turns tabs and fields into motions in the output line. A tab_stops object
// owns two linked lists, stops used once and stops that repeat, and finds the next stop beyond a
// position. handle_tab puts a left tab into the line at once, but leaves a right or centred one
// pending, with its text apart in tab_contents, until wrap_up_tab can work out the motion from the
// text's width. A field runs from start_field through add_padding to wrap_up_field, which shares
// the unused width among the paddings and may also have to settle a pending tab.
charinfo *field_delimiter_char = nullptr;
charinfo *padding_indicator_char = nullptr;

struct tab {
  tab *next;
  hunits pos;
  tab_type type;

  // Records come from a pool that grows by blocks and is never returned.
  static void *operator new(size_t);
  static void operator delete(void *);

private:
  static tab *free_list;
};

tab *tab::free_list = nullptr;

// Takes the head of the free list, first linking a new block of 1024 raw records into a list if
// none is left. A record still holds its free-list link when handed out, so new_tab has to set
// next itself.
void *tab::operator new(size_t n)
{
  vemta_assert(n == sizeof(tab));
  if (!free_list) {
    enum { BLOCK = 1024 };
    tab *block = static_cast<tab *>(::operator new(BLOCK * sizeof(tab)));
    for (int i = 0; i < BLOCK - 1; i++)
      block[i].next = &block[i + 1];
    block[BLOCK - 1].next = nullptr;
    free_list = block;
  }
  tab *p = free_list;
  free_list = p->next;
  return p;
}

void tab::operator delete(void *p)
{
  if (p) {
    tab *t = static_cast<tab *>(p);
    t->next = free_list;
    free_list = t;
  }
}

static tab *new_tab(hunits pos, tab_type type)
{
  tab *t = new tab;
  t->next = nullptr;
  t->pos = pos;
  t->type = type;
  return t;
}

static void delete_tab_list(tab *t)
{
  while (t) {
    // Must be read before the delete, which reuses next to link the record into the free list.
    tab *next = t->next;
    delete t;
    t = next;
  }
}

static tab *copy_tab_list(const tab *t)
{
  tab *head = nullptr;
  // p is the link to be filled next, so the copy keeps the order and the head needs no special
  // case.
  tab **p = &head;
  for (; t; t = t->next) {
    *p = new_tab(t->pos, t->type);
    p = &(*p)->next;
  }
  return head;
}

unsigned long long tab_stops::last_stamp = 0;

tab_stops::tab_stops() = default;

tab_stops::tab_stops(hunits distance, tab_type type)
  : repeated_list(new_tab(distance, type))
{}

tab_stops::tab_stops(const tab_stops &ts)
  : initial_list(copy_tab_list(ts.initial_list)),
    repeated_list(copy_tab_list(ts.repeated_list))
{}

tab_stops &tab_stops::operator=(const tab_stops &ts)
{
  // Assigning an object to itself must not reach clear(), which would free the very lists to be
  // copied.
  if (this != &ts) {
    clear();
    initial_list = copy_tab_list(ts.initial_list);
    repeated_list = copy_tab_list(ts.repeated_list);
  }
  restamp();
  return *this;
}

tab_stops::~tab_stops() { clear(); }

void tab_stops::clear()
{
  delete_tab_list(initial_list);
  delete_tab_list(repeated_list);
  initial_list = repeated_list = nullptr;
  restamp();
}

// Appends at the tail without comparing positions. The search relies on increasing order, so the
// caller has to add stops that way, as set_tabs does.
void tab_stops::add_tab(hunits pos, tab_type type, int repeated)
{
  tab **p = repeated ? &repeated_list : &initial_list;
  while (*p)
    p = &(*p)->next;
  *p = new_tab(pos, type);
  restamp();
}

tab_type tab_stops::distance_to_next_tab(hunits curpos, hunits *distance) const
{
  hunits nextpos;
  return distance_to_next_tab(curpos, distance, &nextpos);
}

// Finds the first stop strictly beyond curpos, so a position exactly on a stop moves on to the
// following one. With initial stops 10 and 20, a repeated stop 5 and curpos 27, base goes from 20
// to 25 and the stop found is 30, at distance 3. When the result is TAB_NONE, neither output is
// set.
tab_type tab_stops::distance_to_next_tab(hunits curpos, hunits *distance,
                                         hunits *nextpos) const
{
  hunits lastpos;
  tab *tem;
  for (tem = initial_list; tem && tem->pos <= curpos; tem = tem->next)
    lastpos = tem->pos;
  if (tem) {
    *distance = tem->pos - curpos;
    *nextpos = tem->pos;
    return tem->type;
  }
  if (repeated_list == nullptr)
    return TAB_NONE;
  hunits base = lastpos;
  for (;;) {
    for (tem = repeated_list; tem && tem->pos + base <= curpos; tem = tem->next)
      lastpos = tem->pos;
    if (tem)
      break;
    // A repeated set without a positive period has no further stop.
    if (lastpos <= H0)
      return TAB_NONE;
    // All repeated stops were passed, so lastpos is now the offset of the last one, which is the
    // period.
    base += lastpos;
  }
  *distance = tem->pos + base - curpos;
  *nextpos = tem->pos + base;
  return tem->type;
}

static void append_tab_list_text(string &s, const tab *t)
{
  for (; t; t = t->next) {
    s += i_to_a(t->pos.to_units());
    s += 'u';
    if (t->type == TAB_CENTER)
      s += 'C';
    else if (t->type == TAB_RIGHT)
      s += 'R';
  }
}

// The text lives in a static buffer, so the next call, on whatever object, overwrites the result.
const char *tab_stops::to_string() const
{
  static string text;
  text.clear();
  append_tab_list_text(text, initial_list);
  if (repeated_list) {
    text += 'T';
    append_tab_list_text(text, repeated_list);
  }
  text += '\0';
  return text.contents();
}

// The environment's tabs.

static hunits tab_position_origin(environment *e)
{
  return e->get_line_tabs() ? e->get_text_length()
                            : e->get_input_line_position();
}

tab_type environment::distance_to_next_tab(hunits *distance)
{
  return curenv->tabs.distance_to_next_tab(tab_position_origin(this), distance);
}

tab_type environment::distance_to_next_tab(hunits *distance, hunits *leftpos)
{
  return curenv->tabs.distance_to_next_tab(tab_position_origin(this), distance,
                                           leftpos);
}

void environment::handle_tab(int is_leader)
{
  // A pending tab has to be settled first, because its motion changes the position from which the
  // next stop is sought.
  if (current_tab != TAB_NONE)
    wrap_up_tab();
  charinfo *ci = is_leader ? leader_char : tab_char;
  // Still set only if no motion took the last leader over; make_tab_node clears the pointer when
  // it passes the node on.
  delete leader_node;
  leader_node = ci ? make_char_node(ci) : nullptr;
  hunits d, absolute;
  tab_type type = distance_to_next_tab(&d, &absolute);
  if (type != TAB_NONE)
    tab_stop_reached = absolute;
  switch (type) {
  case TAB_NONE:
    tag_overrun_tab();
    return;
  case TAB_LEFT:
    add_node(make_tag("tab L", absolute.to_units()));
    add_node(make_tab_node(d));
    return;
  case TAB_RIGHT:
  case TAB_CENTER:
    add_node(
      make_tag(type == TAB_RIGHT ? "tab R" : "tab C", absolute.to_units()));
    // The motion depends on the width of text still to come, so only the distance to the stop is
    // kept for now.
    tab_width = H0;
    tab_distance = d;
    tab_contents = nullptr;
    current_tab = type;
    tab_field_spaces = 0;
    return;
  }
}

// A tab after text that overran every stop moves nowhere; on html it still
// ends the column, with the tag of the stop after the one the line's last
// tab went to, so that the browser's table keeps the text after it in a
// column of its own (a browser's letters are narrower than the grid's).
void environment::tag_overrun_tab()
{
  if (!settings.is_html || tab_stop_reached < H0)
    return;
  hunits d, next;
  tab_type type = tabs.distance_to_next_tab(tab_stop_reached, &d, &next);
  if (type == TAB_NONE)
    return;
  tab_stop_reached = next;
  add_node(make_tag(type == TAB_LEFT    ? "tab L"
                    : type == TAB_RIGHT ? "tab R"
                                        : "tab C",
                    next.to_units()));
}

// Appends the newest-first list `n' at the right end of the line.
static node *append_to_line(node *n, node *line)
{
  if (!n)
    return line;
  // The oldest node of n is its last one; it gets linked to the newest node of the line, and the
  // head of n becomes the head of the whole.
  node *last = n;
  while (last->next)
    last = last->next;
  last->next = line;
  return n;
}

void environment::wrap_up_tab()
{
  forget_unbreakable();
  if (current_tab == TAB_NONE)
    return;
  if (line == nullptr)
    start_line();
  vemta_assert(current_tab != TAB_LEFT);
  // For a stop 50 away and text 20 wide, a right tab moves 30, so the text ends at the stop; a
  // centred one moves 40, so the text spans 40 to 60. Text too wide for the distance gives a
  // negative motion.
  hunits motion = current_tab == TAB_RIGHT ? tab_distance - tab_width
                                           : tab_distance - tab_width / 2;
  line = make_tab_node(motion, line);
  width_total += motion + tab_width;
  if (current_field) {
    // The motion of a tab that was already pending when the field began lies ahead of the field,
    // so it counts as width before it.
    if (tab_precedes_field) {
      pre_field_width += motion;
      tab_precedes_field = 0;
    }
    field_distance -= motion;
    // Paddings inside the tab's text are about to join the line, so they now count with the
    // field's others.
    field_spaces += tab_field_spaces;
  }
  line = append_to_line(tab_contents, line);
  tab_field_spaces = 0;
  tab_contents = nullptr;
  tab_width = H0;
  tab_distance = H0;
  current_tab = TAB_NONE;
}

// Passes leader_node to the new hline_node and forgets it, so a leader serves one motion. With a
// negative distance the leader is dropped after an error, and a plain motion is made instead.
node *environment::make_tab_node(hunits d, node *next)
{
  if (leader_node && d < H0) {
    error("motion generated by leader cannot be negative");
    delete leader_node;
    leader_node = nullptr;
  }
  if (leader_node) {
    node *n = new hline_node(d, leader_node, next);
    leader_node = nullptr;
    return n;
  }
  return new hmotion_node(d, 1, 0, get_fill_color(), next);
}

// Fields.

void environment::start_field()
{
  forget_unbreakable();
  vemta_assert(!current_field);
  hunits d;
  // Without a stop ahead, current_field stays 0 and no field is opened.
  if (distance_to_next_tab(&d) == TAB_NONE) {
    error("zero field width");
    return;
  }
  pre_field_width = get_text_length();
  field_distance = d;
  current_field = 1;
  field_spaces = 0;
  tab_field_spaces = 0;
  // Spaces already in the line are frozen and leave the count of stretchable ones, so that the
  // field's width is spread over its own paddings.
  for (node *p = line; p; p = p->next)
    if (p->nspaces()) {
      p->freeze_space();
      space_total--;
    }
  tab_precedes_field = current_tab != TAB_NONE;
}

// A padding is a space of zero width that wrap_up_field widens later. It is counted where it is
// put, in the pending tab's text or in the line, because the two lists are stretched separately.
void environment::add_padding()
{
  forget_unbreakable();
  if (current_tab != TAB_NONE) {
    tab_contents = new space_node(H0, get_fill_color(), tab_contents);
    tab_field_spaces++;
  }
  else {
    if (line == nullptr)
      start_line();
    line = new space_node(H0, get_fill_color(), line);
    field_spaces++;
  }
}

void environment::wrap_up_field()
{
  forget_unbreakable();
  // A field without paddings gets one at its end, which leaves its text at the left.
  if (current_tab == TAB_NONE && field_spaces == 0)
    add_padding();
  hunits padding = field_distance - (get_text_length() - pre_field_width);
  if (current_tab != TAB_NONE && tab_field_spaces != 0) {
    // The tab's text takes a share by its number of paddings: with 30 to spread, 1 padding in the
    // tab and 2 in the line, it gets 10 and the line keeps 20.
    hunits tab_padding =
      scale(padding, tab_field_spaces, field_spaces + tab_field_spaces);
    padding -= tab_padding;
    distribute_space(tab_contents, tab_field_spaces, tab_padding, 1);
    tab_field_spaces = 0;
    tab_width += tab_padding;
  }
  if (field_spaces != 0) {
    distribute_space(line, field_spaces, padding, 1);
    width_total += padding;
    if (current_tab != TAB_NONE) {
      // Widening the line pushes the pending text towards its stop. If the stop is reached or
      // passed, another is sought from where that text begins, and its type may differ.
      tab_distance -= padding;
      if (tab_distance <= H0) {
        current_tab = tabs.distance_to_next_tab(
          get_input_line_position() - tab_width, &tab_distance);
        // Text cannot stay pending without a stop or at a left one, so it joins the line now,
        // after the motion to the left stop if there is one.
        if (current_tab == TAB_NONE || current_tab == TAB_LEFT) {
          width_total += tab_width;
          if (current_tab == TAB_LEFT) {
            line = make_tab_node(tab_distance, line);
            width_total += tab_distance;
            current_tab = TAB_NONE;
          }
          line = append_to_line(tab_contents, line);
          tab_contents = nullptr;
          tab_width = H0;
          tab_distance = H0;
        }
      }
    }
  }
  current_field = 0;
}

// Requests.

void set_tabs()
{
  hunits prev_pos;
  int first = 1;
  int repeated = 0;
  // Stops are collected apart and assigned at the end, so a request without arguments clears the
  // environment's stops, and a bad number keeps those read before it.
  tab_stops tabs;
  while (has_arg()) {
    if (tok.ch() == 'T') {
      tok.next();
      repeated = 1;
      // Repeated positions are offsets from the last initial stop, so they count from 0 again.
      prev_pos = H0;
    }
    hunits pos;
    if (!get_hunits(&pos, 'm', prev_pos))
      break;
    tab_type type = TAB_LEFT;
    if (tok.ch() == 'C') {
      tok.next();
      type = TAB_CENTER;
    }
    else if (tok.ch() == 'R') {
      tok.next();
      type = TAB_RIGHT;
    }
    else if (tok.ch() == 'L')
      tok.next();
    // A repeated stop must lie beyond the last initial stop (or 0), else
    // the stops would have no positive period.
    if (pos <= prev_pos && (!first || repeated))
      warning(WARN_RANGE, "positions of tab stops must be strictly increasing");
    else {
      tabs.add_tab(pos, type, repeated);
      prev_pos = pos;
      first = 0;
    }
  }
  curenv->get_tab_stops() = tabs;
  curdiv->modified_tag->incl(MTSM_TA);
  skip_line();
}

void field_characters()
{
  field_delimiter_char = get_optional_char();
  if (field_delimiter_char)
    padding_indicator_char = get_optional_char();
  else
    padding_indicator_char = nullptr;
  skip_line();
}

void line_tabs_request()
{
  int n;
  // No argument, or one that is not a number, turns line tabs on; n is read only after get_integer
  // has set it.
  curenv->set_line_tabs(!has_arg() || !get_integer(&n) || n != 0);
  skip_line();
}
