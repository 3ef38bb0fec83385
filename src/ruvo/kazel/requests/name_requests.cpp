/*
 * Takes names from the current line one at a time and applies them to the dictionary passed in, so
 * one body serves macros and number registers alike.
 */
#include "name_requests.h"

#include "token.h"

void remove_names(object_dictionary &d)
{
  for (;;) {
    symbol s = get_name();
    if (s.is_null())
      break;
    d.remove(s);
  }
  skip_line();
}

void rename_name(object_dictionary &d)
{
  // A missing first name ends the request before the second is asked for.
  symbol s1 = get_name(1);
  if (!s1.is_null()) {
    symbol s2 = get_name(1);
    if (!s2.is_null())
      d.rename(s1, s2);
  }
  skip_line();
}

void alias_name(object_dictionary &d, warning_type category,
                const char *undefined)
{
  symbol s1 = get_name(1);
  if (!s1.is_null()) {
    symbol s2 = get_name(1);
    if (!s2.is_null() && !d.alias(s1, s2))
      warning(category, undefined, s2.contents());
  }
  skip_line();
}
