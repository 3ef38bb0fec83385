// The HTML formatting-state tracker.
#include "mtsm.h"

#include "env.h"
#include "kmessages.h"
#include "startup.h"
#include "tabs.h"

// Value records.

void int_value::diff(FILE *fp, const char *s, const int_value &compare)
{
  // differs() is true only when the compared value is known and this one is unknown or different,
  // so an unknown value in the new state writes nothing and leaves the old value standing.
  if (!differs(compare))
    return;
  fprintf(fp, "x X %s %d\n", s, compare.value);
  value = compare.value;
  is_known = 1;
}

void bool_value::diff(FILE *fp, const char *s, const bool_value &compare)
{
  if (!differs(compare))
    return;
  // Only the name is written, not the value. The value is still stored, so the same one is not
  // written again.
  fprintf(fp, "x X %s\n", s);
  value = compare.value;
  is_known = 1;
}

void string_value::diff(FILE *fp, const char *s, const string_value &compare)
{
  if (!differs(compare))
    return;
  fprintf(fp, "x X %s ", s);
  const string &text = *compare.value;
  const char *p = text.contents();
  // The text may carry its own '\0' at the end, as the tab text does; printing stops there so that
  // the byte does not reach the output.
  for (int i = 0; i < text.length() && p[i] != '\0'; i++)
    putc(p[i], fp);
  putc('\n', fp);
  // This shares the text object rather than copying it, so the next comparison with a state
  // holding the same object ends at the pointer test.
  value = compare.value;
  is_known = 1;
}

// States.

static int issue_counter = 0;

// Constant initialization makes the pool ready before constructors of static objects run, so a
// state may be created that early.
constinit cell_pool statem::pool(sizeof(statem), alignof(statem));

statem::statem() : issue_no(issue_counter++) {}

// The copy keeps the issue number of its original, so debug messages can show one number for
// several objects. Its refs start at 1, whatever the original's count.
statem::statem(statem *copy) : issue_no(copy->issue_no)
{
  for (int i = 0; i < LAST_BOOL; i++)
    bool_values[i] = copy->bool_values[i];
  for (int i = 0; i < LAST_INT; i++)
    int_values[i] = copy->int_values[i];
  for (int i = 0; i < LAST_UNITS; i++)
    units_values[i] = copy->units_values[i];
  for (int i = 0; i < LAST_STRING; i++)
    string_values[i] = copy->string_values[i];
}

// With refs at 3, the slot gets a copy with refs 1 and the old state drops to 2. The release
// cannot delete the old state, since another holder remains. An unshared state is returned as it
// is.
statem *statem::own(statem *&slot)
{
  if (slot->is_shared()) {
    statem *copy = new statem(slot);
    release(slot);
    slot = copy;
  }
  return slot;
}

void statem::add_tag(int_value_state t, int v) { int_values[t].set(v); }
void statem::add_tag(units_value_state t, hunits v) { units_values[t].set(v); }
void statem::add_tag(bool_value_state t) { bool_values[t].set(1); }

void statem::add_tag(string_value_state t, string v)
{
  string_values[t].set(std::make_shared<const string>(v));
}

void statem::add_tag_if_unknown(int_value_state t, int v)
{
  int_values[t].set_if_unknown(v);
}

// Unknown is not the same as 0: a state without this value has no say on it, so a flush writes no
// line for it.
void statem::sub_tag_ce() { int_values[MTSM_CE].unset(); }

// The tab stops of the current environment up to its line length, as the
// tab tag gives them.
static string tab_tag_text()
{
  string s;
  hunits l;
  hunits line_length = curenv->get_line_length();
  tab_type t;
  // An absurd line length must not make the list endless.
  const int max_stops = 1000;
  int nstops = 0;
  do {
    hunits d;
    t = curenv->get_tab_stops().distance_to_next_tab(l, &d);
    if (d <= H0)
      break;  // no stop lies beyond l
    l += d;
    switch (t) {
    case TAB_LEFT:
      s += " L ";
      break;
    case TAB_CENTER:
      s += " C ";
      break;
    case TAB_RIGHT:
      s += " R ";
      break;
    case TAB_NONE:
      break;
    }
    // Positions are running totals, not distances: a left stop 500 units on and then a right stop
    // 300 further give " L 500 R 800". A stop at or past the line length is still recorded before
    // the loop ends.
    if (t != TAB_NONE)
      s += as_string(l.to_units());
  } while (t != TAB_NONE && l < line_length && ++nstops < max_stops);
  s += '\0';
  return s;
}

// The tab tag last worked out and what it was worked out from: the
// current environment's tab stops (by address and stamp) and line length.
// Most states take it as it is.
static struct {
  // The address is only compared, never followed. It is not enough by itself, since stops changed
  // in place keep their address; the stamp tells those apart.
  const tab_stops *stops = nullptr;
  unsigned long long stamp = 0;
  hunits line_length;
  std::shared_ptr<const string> text;
} tab_tag;

void statem::add_tag_ta()
{
  if (!settings.is_html)
    return;
  const tab_stops &stops = curenv->get_tab_stops();
  hunits line_length = curenv->get_line_length();
  if (tab_tag.text == nullptr || tab_tag.stops != &stops
      || tab_tag.stamp != stops.stamp() || tab_tag.line_length != line_length) {
    // The key is renewed even when the text turns out the same, so that the next call with these
    // stops finds a match.
    tab_tag.stops = &stops;
    tab_tag.stamp = stops.stamp();
    tab_tag.line_length = line_length;
    // The same text (as after a header in another environment) keeps its
    // object, which the states before it share: they compare at once.
    string text = tab_tag_text();
    if (tab_tag.text == nullptr || *tab_tag.text != text)
      tab_tag.text = std::make_shared<const string>(std::move(text));
  }
  string_values[MTSM_TA].set(tab_tag.text);
}

// This object is the record of what was last told and compare is the new state. Each diff() that
// writes a line also stores the new value here.
void statem::flush(FILE *fp, statem *compare)
{
  int_values[MTSM_FI].diff(fp, "devtag:.fi", compare->int_values[MTSM_FI]);
  int_values[MTSM_RJ].diff(fp, "devtag:.rj", compare->int_values[MTSM_RJ]);
  int_values[MTSM_SP].diff(fp, "devtag:.sp", compare->int_values[MTSM_SP]);
  units_values[MTSM_IN].diff(fp, "devtag:.in", compare->units_values[MTSM_IN]);
  units_values[MTSM_LL].diff(fp, "devtag:.ll", compare->units_values[MTSM_LL]);
  units_values[MTSM_PO].diff(fp, "devtag:.po", compare->units_values[MTSM_PO]);
  string_values[MTSM_TA].diff(fp, "devtag:.ta",
                              compare->string_values[MTSM_TA]);
  units_values[MTSM_TI].diff(fp, "devtag:.ti", compare->units_values[MTSM_TI]);
  int_values[MTSM_CE].diff(fp, "devtag:.ce", compare->int_values[MTSM_CE]);
  bool_values[MTSM_EOL].diff(fp, "devtag:.eol", compare->bool_values[MTSM_EOL]);
  bool_values[MTSM_BR].diff(fp, "devtag:.br", compare->bool_values[MTSM_BR]);
  if (debug_state)
    fprintf(stderr, "compared state %d\n", compare->issue_no);
}

void statem::display_state()
{
  fprintf(stderr, " <state ");
  if (bool_values[MTSM_BR].is_known)
    fputs(bool_values[MTSM_BR].value ? "[br]" : "[!br]", stderr);
  if (bool_values[MTSM_EOL].is_known)
    fputs(bool_values[MTSM_EOL].value ? "[eol]" : "[!eol]", stderr);
  if (int_values[MTSM_SP].is_known) {
    if (int_values[MTSM_SP].value)
      fprintf(stderr, "[sp %d]", int_values[MTSM_SP].value);
    else
      fputs("[!sp]", stderr);
  }
  fputs(">", stderr);
}

// An unset value of newer takes older's known value.
template <class V>
static void inherit_value(const V &older, V &newer)
{
  // Both tests together mean that older is known and newer is not. With older 5, an unknown newer
  // becomes 5, while a newer known as 3 stays 3.
  if (newer.differs(older) && !newer.is_known)
    newer = older;
}

void statem::update(statem *older, statem *newer, int_value_state t)
{
  inherit_value(older->int_values[t], newer->int_values[t]);
}

void statem::update(statem *older, statem *newer, bool_value_state t)
{
  inherit_value(older->bool_values[t], newer->bool_values[t]);
}

void statem::update(statem *older, statem *newer, units_value_state t)
{
  inherit_value(older->units_values[t], newer->units_values[t]);
}

void statem::update(statem *older, statem *newer, string_value_state t)
{
  inherit_value(older->string_values[t], newer->string_values[t]);
}

// The stack of pushed states.

stack::~stack()
{
  // The entry gives up its hold on the state, then deletes the rest of the chain through next.
  statem::release(state);
  delete next;
}

// The tracker.

mtsm::mtsm() : driver(new statem()) {}

mtsm::~mtsm()
{
  forget_unchanged();
  delete driver;
  delete sp;
}

void mtsm::forget_unchanged()
{
  if (unchanged != nullptr)
    statem::release(unchanged);
  unchanged = nullptr;
}

// The caller's hold on n passes to the tracker, which releases it when the entry is popped; off
// the HTML device n is deleted at once.
void mtsm::push_state(statem *n)
{
  if (!settings.is_html) {
    delete n;
    return;
  }
  if (debug_state)
    fprintf(stderr, "--> state %d pushed\n", n->issue_no);
  sp = new stack(n, sp);
}

void mtsm::pop_state()
{
  if (!settings.is_html)
    return;
  if (debug_state)
    fprintf(stderr, "--> state popped\n");
  if (sp == nullptr)
    fatal("empty state machine stack");
  stack *tem = sp;
  sp = sp->next;
  // The entry must be cut off first, as its destructor deletes next and would take the remaining
  // stack with it.
  tem->next = nullptr;
  delete tem;
}

void mtsm::inherit(statem *s, int reset_bool)
{
  if (sp == nullptr)
    return;
  statem *top = sp->state;
  units_value &in = s->units_values[MTSM_IN];
  // Indents add up rather than replace each other: 240 inside a pushed 720 gives 960. If s has no
  // known indent, the pushed one is not taken over.
  if (in.is_known && top->units_values[MTSM_IN].is_known)
    in.value = wrapping_add(in.value, top->units_values[MTSM_IN].value);
  s->update(top, s, MTSM_FI);
  s->update(top, s, MTSM_LL);
  s->update(top, s, MTSM_PO);
  s->update(top, s, MTSM_RJ);
  s->update(top, s, MTSM_TA);
  s->update(top, s, MTSM_TI);
  s->update(top, s, MTSM_CE);
  bool_value &top_br = top->bool_values[MTSM_BR];
  // A pending break in the pushed state is handed to s, and with reset_bool it is used up, so just
  // one flush gets it. Without one, s loses its own break unless its MTSM_CE is known.
  if (top_br.is_known && top_br.value == 1) {
    if (reset_bool)
      top_br.set(0);
    s->bool_values[MTSM_BR].set(1);
    if (debug_state)
      fprintf(stderr, "inherited br from pushed state %d\n", top->issue_no);
  }
  else if (s->bool_values[MTSM_BR].is_known && s->bool_values[MTSM_BR].value
           && !s->int_values[MTSM_CE].is_known)
    s->bool_values[MTSM_BR].unset();
  bool_value &top_eol = top->bool_values[MTSM_EOL];
  if (top_eol.is_known && top_eol.value == 1) {
    if (reset_bool)
      top_eol.set(0);
    s->bool_values[MTSM_EOL].set(1);
  }
}

int mtsm::changed(statem *s)
{
  if (!settings.is_html || s == nullptr)
    return 0;
  // Outside diversions s inherits nothing: it is compared as it is.
  if (sp == nullptr) {
    // Comparing addresses is enough: the tracker's hold keeps this state from being freed and its
    // address reused, and own() gives anyone changing it a copy.
    if (s == unchanged)
      return 0;
    if (differs_from_driver(*s))
      return 1;
    forget_unchanged();
    unchanged = s->share();
    return 0;
  }
  // The result here also depends on the pushed state, so it is not remembered in unchanged.
  // Passing 0 to inherit() keeps this question from using up a pending break.
  statem copy(s);
  inherit(&copy, 0);
  return differs_from_driver(copy);
}

bool mtsm::differs_from_driver(const statem &s) const
{
  // MTSM_TI is not compared, so a new value of it alone does not count as a change; flush() writes
  // it along with the rest.
  return driver->bool_values[MTSM_EOL].differs(s.bool_values[MTSM_EOL])
         || driver->bool_values[MTSM_BR].differs(s.bool_values[MTSM_BR])
         || driver->int_values[MTSM_FI].differs(s.int_values[MTSM_FI])
         || driver->units_values[MTSM_IN].differs(s.units_values[MTSM_IN])
         || driver->units_values[MTSM_LL].differs(s.units_values[MTSM_LL])
         || driver->units_values[MTSM_PO].differs(s.units_values[MTSM_PO])
         || driver->int_values[MTSM_RJ].differs(s.int_values[MTSM_RJ])
         || driver->int_values[MTSM_SP].differs(s.int_values[MTSM_SP])
         || driver->string_values[MTSM_TA].differs(s.string_values[MTSM_TA])
         || driver->int_values[MTSM_CE].differs(s.int_values[MTSM_CE]);
}

// The caller must have its own hold on s, because the tracker's is given up before s is read.
void mtsm::flush(FILE *fp, statem *s, string tag_list)
{
  if (!settings.is_html || s == nullptr)
    return;
  forget_unchanged();  // the driver changes
  // What s inherits from a pushed state is worked out on a copy: s may be
  // shared.
  statem inherited(s);
  inherit(&inherited, 1);
  driver->flush(fp, &inherited);
  // After a line end or break, the values that last only until then are forgotten, so an equal
  // value in a later state is written again. A known 0 in MTSM_RJ or MTSM_CE is kept and not
  // repeated. This test must come before the flags are cleared below.
  if ((driver->bool_values[MTSM_EOL].is_known
       && driver->bool_values[MTSM_EOL].value)
      || (driver->bool_values[MTSM_BR].is_known
          && driver->bool_values[MTSM_BR].value)) {
    driver->units_values[MTSM_TI].unset();
    int_value &rj = driver->int_values[MTSM_RJ];
    if (rj.is_known && rj.value > 0)
      rj.unset();
    int_value &ce = driver->int_values[MTSM_CE];
    if (ce.is_known && ce.value > 0)
      ce.unset();
  }
  // These are one-time events, so they go back to a known 0: two flushes in a row with MTSM_SP at
  // 1 each write their line, while a state with 0 writes none.
  driver->bool_values[MTSM_BR].set(0);
  driver->bool_values[MTSM_EOL].set(0);
  driver->int_values[MTSM_SP].set(0);
  if (tag_list.length() > 0) {
    // fputs() needs a terminator, which the string's contents are given here.
    tag_list += '\0';
    fputs(tag_list.contents(), fp);
  }
}

void mtsm::add_tag(FILE *fp, string s)
{
  // This text bypasses the record of what the driver was told, so later comparisons take no
  // account of it.
  put_string(s, fp);
}
