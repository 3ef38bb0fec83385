// Tab stops of an environment.
#ifndef KAZEL_TABS_H
#define KAZEL_TABS_H

#include "units.h"

enum tab_type { TAB_NONE = 0, TAB_LEFT = 1, TAB_CENTER = 2, TAB_RIGHT = 3 };

struct tab;
class charinfo;

// The field delimiter and padding indicator characters of "fc".
extern charinfo *field_delimiter_char;
extern charinfo *padding_indicator_char;

// Stops in increasing order from the start of the line, then stops that
// repeat from the last of them with the period of the last repeated stop.
class tab_stops {
public:
  tab_stops();
  tab_stops(hunits distance, tab_type type);
  tab_stops(const tab_stops &);
  tab_stops &operator=(const tab_stops &);
  ~tab_stops();
  void clear();
  void add_tab(hunits pos, tab_type type, int repeated);
  tab_type distance_to_next_tab(hunits curpos, hunits *distance) const;
  tab_type distance_to_next_tab(hunits curpos, hunits *distance,
                                hunits *nextpos) const;
  const char *to_string() const;
  // A number that changes with every change of the stops and that no other
  // stops had (with the object's address it names the stops exactly), so
  // that what is worked out from them can be kept while it stays.
  unsigned long long stamp() const { return stamp_; }

private:
  void restamp() { stamp_ = ++last_stamp; }

  tab *initial_list = nullptr;
  tab *repeated_list = nullptr;
  unsigned long long stamp_ = ++last_stamp;
  static unsigned long long last_stamp;  // the latest stamp given
};

// Requests "ta", "fc" and "linetabs".
void set_tabs();
void field_characters();
void line_tabs_request();

#endif
