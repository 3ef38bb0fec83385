// The formatting state that the HTML device is told about: snapshots
// attached to nodes, and the tracker that writes their changes.
#ifndef KAZEL_MTSM_H
#define KAZEL_MTSM_H

#include <cstddef>
#include <cstdio>
#include <memory>

#include "cell_pool.h"
#include "lib.h"

#include "stringclass.h"
#include "units.h"

enum bool_value_state { MTSM_EOL, MTSM_BR, LAST_BOOL };
enum int_value_state { MTSM_FI, MTSM_RJ, MTSM_CE, MTSM_SP, LAST_INT };
enum units_value_state { MTSM_IN, MTSM_LL, MTSM_PO, MTSM_TI, LAST_UNITS };
enum string_value_state { MTSM_TA, LAST_STRING };

struct int_value {
  int value = 0;
  int is_known = 0;

  void set(int v)
  {
    value = v;
    is_known = 1;
  }
  void unset() { is_known = 0; }
  void set_if_unknown(int v)
  {
    if (!is_known)
      set(v);
  }
  int differs(const int_value &compare) const
  {
    return compare.is_known && (!is_known || value != compare.value);
  }
  void diff(FILE *fp, const char *s, const int_value &compare);
};

struct bool_value : int_value {
  void diff(FILE *fp, const char *s, const bool_value &compare);
};

struct units_value : int_value {
  void set(hunits v) { int_value::set(v.to_units()); }
};

// A text, shared by the states that hold it: a state is made for nearly
// every word on the HTML device, and most hold the text of the one before.
struct string_value {
  std::shared_ptr<const string> value;  // null while unknown
  int is_known = 0;

  void set(std::shared_ptr<const string> v)
  {
    value = std::move(v);
    is_known = 1;
  }
  void unset() { is_known = 0; }
  int differs(const string_value &compare) const
  {
    return compare.is_known
           && (!is_known
               || (value != compare.value && *value != *compare.value));
  }
  void diff(FILE *fp, const char *s, const string_value &compare);
};

// One formatting state.  A state is shared by the nodes that hold the same
// one (the glyphs set while nothing it is made of changed, a node and its
// copies), counted in refs; a shared state is never changed: whoever changes
// the state of a node first takes one of its own (node::own_state).
class statem {
public:
  int issue_no;
  int refs = 1;  // holders: nodes, an environment, the tracker
  bool_value bool_values[LAST_BOOL];
  int_value int_values[LAST_INT];
  units_value units_values[LAST_UNITS];
  string_value string_values[LAST_STRING];

  statem();
  explicit statem(statem *copy);

  // A state is made for nearly every word on the HTML device: states come
  // from a pool of blocks that is never given back.
  static void *operator new(std::size_t n)
  {
    vemta_assert(n == sizeof(statem));
    return pool.get();
  }
  static void operator delete(void *p) { pool.put(p); }

  // One more holder, or one less (the last one deletes it).
  statem *share()
  {
    refs++;
    return this;
  }
  static void release(statem *s)
  {
    if (--s->refs == 0)
      delete s;
  }
  bool is_shared() const { return refs > 1; }
  // The state in `slot', made the slot's own first (a copy in place of a
  // shared one): to change it.
  static statem *own(statem *&slot);

  void add_tag(int_value_state t, int v);
  void add_tag(units_value_state t, hunits v);
  void add_tag(bool_value_state t);
  void add_tag(string_value_state t, string v);
  void add_tag_if_unknown(int_value_state t, int v);
  void add_tag_ta();
  void sub_tag_ce();
  void flush(FILE *fp, statem *compare);
  void display_state();
  void update(statem *older, statem *newer, int_value_state t);
  void update(statem *older, statem *newer, bool_value_state t);
  void update(statem *older, statem *newer, units_value_state t);
  void update(statem *older, statem *newer, string_value_state t);

private:
  static constinit cell_pool pool;
};

// Which values of each kind a diversion has set.
class state_set {
public:
  int boolset = 0;
  int intset = 0;
  int unitsset = 0;
  int stringset = 0;

  void incl(bool_value_state b) { boolset |= 1 << int(b); }
  void incl(int_value_state i) { intset |= 1 << int(i); }
  void incl(units_value_state u) { unitsset |= 1 << int(u); }
  void incl(string_value_state s) { stringset |= 1 << int(s); }
  void excl(bool_value_state b) { boolset &= ~(1 << int(b)); }
  void excl(int_value_state i) { intset &= ~(1 << int(i)); }
  void excl(units_value_state u) { unitsset &= ~(1 << int(u)); }
  void excl(string_value_state s) { stringset &= ~(1 << int(s)); }
  int is_in(bool_value_state b) const { return (boolset >> int(b)) & 1; }
  int is_in(int_value_state i) const { return (intset >> int(i)) & 1; }
  int is_in(units_value_state u) const { return (unitsset >> int(u)) & 1; }
  int is_in(string_value_state s) const { return (stringset >> int(s)) & 1; }
  int is_empty() const
  {
    return !boolset && !intset && !unitsset && !stringset;
  }
};

// The states pushed for diversions, innermost first.
struct stack {
  stack *next;
  statem *state;  // owned

  stack(statem *s, stack *n) : next(n), state(s) {}
  ~stack();
};

class mtsm {
public:
  mtsm();
  ~mtsm();
  mtsm(const mtsm &) = delete;
  mtsm &operator=(const mtsm &) = delete;

  void push_state(statem *n);
  void pop_state();
  int changed(statem *s);
  void flush(FILE *fp, statem *s, string tag_list);
  void add_tag(FILE *fp, string s);

private:
  void inherit(statem *s, int reset_bool);
  // s holds a value that the driver was not told.
  bool differs_from_driver(const statem &s) const;

  void forget_unchanged();

  statem *driver;  // what the driver was last told
  stack *sp = nullptr;
  // The state last found to hold nothing the driver was not told, while
  // neither has changed since (a state is not changed while the tracker
  // holds it): the glyphs of a line mostly share one.  Held; may be null.
  statem *unchanged = nullptr;
};

#endif
