// Walking ':'-separated lists of directories (internal to the library).
#ifndef VEMTA_PATHLIST_H
#define VEMTA_PATHLIST_H

#include <string.h>

#include "stringclass.h"

// Calls fn(start, length) for each element of `list' in order until it
// returns true; returns whether one did.  An empty list has one empty
// element.
template <class Fn>
bool for_each_element(const char* list, Fn fn)
{
  for (const char* p = list;; p++) {
    const char* end = strchr(p, ':');
    if (end == nullptr)
      end = p + strlen(p);
    if (fn(p, int(end - p)))
      return true;
    if (*end == '\0')
      return false;
    p = end;
  }
}

// The directory element (dir, n), a '/' unless it is empty or ends in one,
// and `name'; NUL-terminated.
string candidate_name(const char* dir, int n, const char* name);

#endif
