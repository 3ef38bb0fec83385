// The built-in ASCII character classes and case maps.

#include "cset.h"

namespace {

// Builds the character classes and case maps from range tests on ASCII codes, whatever the locale.
// The tests are constexpr and the tables constinit, so the tables are filled at compile time and
// static initialisers elsewhere can use them before main starts.
constexpr bool is_upper(int c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_lower(int c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_alpha(int c) { return is_upper(c) || is_lower(c); }
constexpr bool is_digit(int c) { return c >= '0' && c <= '9'; }
constexpr bool is_alnum(int c) { return is_alpha(c) || is_digit(c); }
constexpr bool is_xdigit(int c)
{
  return is_digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
// The range from \t to \r is codes 9 to 13: tab, newline, vertical tab, form feed and carriage
// return.
constexpr bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool is_print(int c) { return c >= 32 && c <= 126; }
constexpr bool is_graph(int c) { return c >= 33 && c <= 126; }
constexpr bool is_punct(int c) { return is_graph(c) && !is_alnum(c); }
constexpr bool is_cntrl(int c) { return c < 32 || c == 127; }

}  // namespace

constinit const cset csalpha = cset::ascii(is_alpha);
constinit const cset csupper = cset::ascii(is_upper);
constinit const cset cslower = cset::ascii(is_lower);
constinit const cset csdigit = cset::ascii(is_digit);
constinit const cset csxdigit = cset::ascii(is_xdigit);
constinit const cset csspace = cset::ascii(is_space);
constinit const cset cspunct = cset::ascii(is_punct);
constinit const cset csalnum = cset::ascii(is_alnum);
constinit const cset csprint = cset::ascii(is_print);
constinit const cset csgraph = cset::ascii(is_graph);
constinit const cset cscntrl = cset::ascii(is_cntrl);

// The second argument is the distance to the other case: 65 - 97, or -32, here.
constinit const cmap cmupper = cmap::shifted_letters('a', 'A' - 'a');
constinit const cmap cmlower = cmap::shifted_letters('A', 'a' - 'A');
