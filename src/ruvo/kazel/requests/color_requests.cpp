// Colour definitions, the colour switch and the colour escapes.
#include <array>
#include <cstring>
#include <map>

#include "charinfo.h"
#include "color.h"
#include "dictionary.h"
#include "env.h"
#include "expr.h"
#include "input.h"
#include "kmessages.h"
#include "lib.h"
#include "macro_input.h"
#include "request.h"
#include "startup.h"
#include "token.h"

// Never destroyed: the colours stay reachable to the end of the run.
static dictionary &color_dictionary = *new dictionary(501);

static symbol default_color_name("default");

// The colours made by drawing commands, by scheme and components
// (lasting_color); they live for the run.
using color_value = std::array<unsigned, 5>;
static std::map<color_value, color *> &lasting_colors =
  *new std::map<color_value, color *>;

color *lookup_color(symbol nm)
{
  vemta_assert(!nm.is_null());
  if (nm == default_color_name)
    return &default_color;
  color *c = static_cast<color *>(color_dictionary.lookup(nm));
  if (!c)
    warning(WARN_COLOR, "color `%1' not defined", nm.contents());
  return c;
}

static void define_color_name(symbol nm, color *c)
{
  color_dictionary.remove(nm);
  color_dictionary.lookup(nm, c);
}

// A colour named `nm' that the environment setter may use: defined ones
// as they are, an undefined one is warned about once and then stands for
// a colour of the default scheme.
static color *color_to_select(symbol nm)
{
  color *c = lookup_color(nm);
  if (!c)
    define_color_name(nm, new color(nm));
  return c;
}

void select_color(symbol nm, color_use use)
{
  if (nm.is_null())
    return;
  color *c;
  if (nm.is_empty())
    c = use == GLYPH_COLOR ? curenv->get_prev_glyph_color()
                           : curenv->get_prev_fill_color();
  else if ((c = color_to_select(nm)) == nullptr)
    return;
  if (use == GLYPH_COLOR)
    curenv->set_glyph_color(c);
  else
    curenv->set_fill_color(c);
}

void color_change_request(color_use use)
{
  symbol s = get_name();
  select_color(s.is_null() ? EMPTY_SYMBOL : s, use);
  skip_line();
}

// `end' is the closing delimiter of a drawing command (0 in a definition):
// a missing value there leaves the delimiter to close the command.
static unsigned get_color_element(const char *scheme, const char *component,
                                  char end)
{
  units val;
  if (!get_number(&val, 'f')) {
    warning(WARN_COLOR, "%1 in %2 definition set to 0", component, scheme);
    if (!end || tok.ch() != static_cast<unsigned char>(end))
      tok.next();
    return 0;
  }
  if (val < 0) {
    warning(WARN_RANGE, "%1 cannot be negative: set to 0", component);
    return 0;
  }
  if (val > color::MAX_COLOR_VAL + 1) {
    warning(WARN_RANGE, "%1 cannot be greater than 1", component);
    return color::MAX_COLOR_VAL;
  }
  return (unsigned)val;
}

// What distinguishes the four schemes while reading a definition.
struct color_scheme_reader {
  const char *missing;    // message for a missing value
  const char *bad_hex;    // message for a bad hexadecimal value
  const char *scheme;     // name in component messages
  const char *separator;  // pushed back after the first value
  int (color::*read_hex)(const char *);
  void (*set)(color *, const unsigned *);
  int ncomponents;
  const char *components[4];
};

static void set_rgb(color *c, const unsigned *v)
{
  c->set_rgb(v[0], v[1], v[2]);
}

static void set_cmy(color *c, const unsigned *v)
{
  c->set_cmy(v[0], v[1], v[2]);
}

static void set_cmyk(color *c, const unsigned *v)
{
  c->set_cmyk(v[0], v[1], v[2], v[3]);
}

static void set_gray(color *c, const unsigned *v) { c->set_gray(v[0]); }

static const color_scheme_reader rgb_reader = {
  "missing rgb color values",
  "expecting rgb color definition not `%1'",
  "rgb color",
  " ",
  &color::read_rgb,
  set_rgb,
  3,
  {"red component", "green component", "blue component", nullptr}};
static const color_scheme_reader cmy_reader = {
  "missing cmy color values",
  "expecting cmy color definition not `%1'",
  "cmy color",
  " ",
  &color::read_cmy,
  set_cmy,
  3,
  {"cyan component", "magenta component", "yellow component", nullptr}};
static const color_scheme_reader cmyk_reader = {
  "missing cmyk color values",
  "`expecting a cmyk color definition not `%1'",
  "cmyk color",
  " ",
  &color::read_cmyk,
  set_cmyk,
  4,
  {"cyan component", "magenta component", "yellow component",
   "black component"}};
static const color_scheme_reader gray_reader = {
  "missing gray values",
  "`expecting a gray definition not `%1'",
  "gray",
  "\n",
  &color::read_gray,
  set_gray,
  1,
  {"gray value", nullptr, nullptr, nullptr}};

static color *read_color(const color_scheme_reader &r, char end)
{
  symbol first = do_get_long_name(0, end);
  if (first.is_null()) {
    warning(WARN_COLOR, r.missing);
    return nullptr;
  }
  const char *s = first.contents();
  color *col = new color;
  if (s[0] == '#') {
    if (!(col->*r.read_hex)(s)) {
      warning(WARN_COLOR, r.bad_hex, s);
      delete col;
      return nullptr;
    }
    return col;
  }
  // The separator that ended the first value is given back: the scheme's
  // own in a definition; in a drawing command a blank, unless the value
  // ran up to the closing delimiter and holds it.
  size_t len = strlen(s);
  if (!end)
    input_stack::push(make_temp_iterator(r.separator));
  else if (len == 0 || s[len - 1] != end)
    input_stack::push(make_temp_iterator(" "));
  input_stack::push(make_temp_iterator(s));
  tok.next();
  unsigned v[4] = {0, 0, 0, 0};
  for (int i = 0; i < r.ncomponents; i++)
    v[i] = get_color_element(r.scheme, r.components[i], end);
  r.set(col, v);
  return col;
}

color *read_rgb(char end) { return read_color(rgb_reader, end); }

color *read_cmy(char end) { return read_color(cmy_reader, end); }

color *read_cmyk(char end) { return read_color(cmyk_reader, end); }

color *read_gray(char end) { return read_color(gray_reader, end); }

static void define_color()
{
  symbol name = get_long_name(1);
  if (name.is_null()) {
    skip_line();
    return;
  }
  if (name == default_color_name) {
    warning(WARN_COLOR, "default color can't be redefined");
    skip_line();
    return;
  }
  symbol scheme = get_long_name(1);
  if (scheme.is_null()) {
    skip_line();
    return;
  }
  const char *s = scheme.contents();
  color *col = nullptr;
  if (strcmp(s, "rgb") == 0)
    col = read_rgb();
  else if (strcmp(s, "cmyk") == 0)
    col = read_cmyk();
  else if (strcmp(s, "gray") == 0 || strcmp(s, "grey") == 0)
    col = read_gray();
  else if (strcmp(s, "cmy") == 0)
    col = read_cmy();
  else
    warning(WARN_COLOR, "unknown color space `%1'; use rgb, cmyk, gray or cmy",
            s);
  if (col) {
    col->nm = name;
    define_color_name(name, col);
  }
  skip_line();
}

static void activate_color()
{
  int n;
  if (has_arg() && get_integer(&n))
    settings.color_flag = n != 0;
  else
    settings.color_flag = 1;
  skip_line();
}

void init_color_requests()
{
  init_request("defcolor", define_color);
  init_request("color", activate_color);
}

color *lasting_color(color *c)
{
  color_value key{};
  key[0] = c->get_components(key.data() + 1);
  auto [it, is_new] = lasting_colors.try_emplace(key, c);
  if (!is_new)
    delete c;
  return it->second;
}
