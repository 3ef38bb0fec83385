// Device controls, drawing commands, non-interpreted text, output
// suppression, and the requests device, devicem, output and pc.
#include "escapes.h"

#include <algorithm>

#include "charinfo.h"
#include "color.h"
#include "composite.h"
#include "div.h"
#include "env.h"
#include "expr.h"
#include "font.h"
#include "input.h"
#include "input_codes.h"
#include "kmessages.h"
#include "macro_input.h"
#include "mainloop.h"
#include "request.h"
#include "special.h"
#include "startup.h"
#include "token.h"
#include "token_node.h"

// Turns device-facing escapes and requests into output: the escape readers return a node, or null
// when there is nothing to add, while the requests add a node to the current environment or write
// straight to the top diversion. Arguments are read either as tokens up to a repeat of the opening
// delimiter, or in copy mode up to the newline. A newline that cuts an escape short is pushed
// back, so the surrounding line still ends. The two counters carry state from one \O escape to the
// next.
int image_no = 0;
// Raised by \O3 and lowered by \O4. While it is not 0, \O0, \O1, \O2 and \O5 give no node.
int begin_level = 0;

namespace {

bool at_line_end() { return tok.newline() || tok.eof(); }

// Adds one token of \X text to mac. A c of 0 means that the token has no plain byte and is judged
// by its type instead: spaces become one space, some zero-width tokens vanish and the rest are
// reported.
void encode_char(macro *mac, unsigned char c)
{
  if (c != 0) {
    // Named characters are written as \[name] below, so a literal backslash is doubled to keep the
    // two apart.
    if (c == '\\' && device_desc.use_charnames_in_special)
      mac->append('\\');
    mac->append(c);
    return;
  }
  // Without use_charnames_in_special a named character falls through to the error at the end.
  if (tok.special() && device_desc.use_charnames_in_special) {
    const char *nm = tok.nm.contents();
    if (*nm != '\0') {
      mac->append_str("\\[");
      mac->append_str(nm);
      mac->append(']');
    }
    return;
  }
  if (tok.stretchable_space() || tok.unstretchable_space())
    mac->append(' ');
  else if (!tok.hyphen_indicator() && !tok.dummy() && !tok.transparent_dummy()
           && !tok.zero_width_break())
    error("%1 is invalid within \\X", tok.description());
}

// Gives a byte to the token types listed; for the others tok.ch() decides, and a 0 from it sends
// encode_char on to its token tests.
unsigned char special_byte()
{
  switch (tok.type) {
  case TOKEN_SPACE:
    return ' ';
  case TOKEN_TAB:
    return TAB_CODE;
  case TOKEN_LEADER:
    return LEADER_CODE;
  case TOKEN_BACKSPACE:
    return BACKSPACE_CODE;
  default:
    return tok.ch();
  }
}

// The rest of a request line in copy mode, leading blanks and one leading
// quote dropped; false when the request stands alone on its line.
bool read_request_text(macro *mac)
{
  // No text is told apart from empty text: `output' alone writes nothing, but with a blank after
  // it an empty line is written.
  if (tok.newline() || tok.eof())
    return false;
  int c = get_copy(nullptr);
  while (c == ' ' || c == '\t')
    c = get_copy(nullptr);
  if (c == '"')
    c = get_copy(nullptr);
  while (c != '\n' && c != EOF) {
    // A 0 from get_copy marks a node, not a byte, so nothing is added for it.
    if (c != 0)
      mac->append(static_cast<unsigned char>(c));
    c = get_copy(nullptr);
  }
  return true;
}

void device_request()
{
  macro mac;
  if (read_request_text(&mac))
    curenv->add_node(new special_node(mac));
  // get_copy has already read the newline while tok still holds the old token, so only the next
  // token is fetched; skip_line would lose the following line.
  tok.next();
}

void device_macro_request()
{
  symbol nm = get_name(1);
  if (!nm.is_null()) {
    macro *m = lookup_request(nm)->to_macro();
    if (m == nullptr)
      error("can't transparently throughput a request");
    else
      curenv->add_node(new special_node(*m));
  }
  skip_line();
}

void output_request()
{
  macro mac;
  if (read_request_text(&mac)) {
    for (int i = 0; i < mac.length(); i++)
      topdiv->transparent_output(mac.get(i));
    topdiv->transparent_output('\n');
  }
  tok.next();
}

void set_page_character()
{
  page_character = get_optional_char();
  skip_line();
}

// The values a drawing letter needs: a wrong count is reported and
// corrected (missing values are 0).
void check_draw_args(char code, hvpair *points, int *npoints, bool no_last_v)
{
  // The count is in pairs, and no_last_v marks a last pair with only its horizontal value. So `l'
  // wants one full pair and `c' one half pair. Raising *npoints to 1 or 2 stays inside the array,
  // which starts with ten pairs.
  switch (code) {
  case 'l':
  case 'e':
    if (*npoints != 1 || no_last_v) {
      error(code == 'l' ? "two arguments needed for line"
                        : "two arguments needed for ellipse");
      *npoints = 1;
    }
    break;
  case 'c':
  case 'f':
    if (*npoints != 1 || !no_last_v) {
      error(code == 'c' ? "one argument needed for circle"
                        : "one argument needed for gray shade");
      *npoints = 1;
      points[0].v = V0;
    }
    break;
  case 'a':
    if (*npoints != 2 || no_last_v) {
      error("four arguments needed for arc");
      *npoints = 2;
    }
    break;
  case '~':
    if (no_last_v)
      error("even number of arguments needed for spline");
    break;
  default:
    break;
  }
}

// \D'F scheme values': a new fill colour.
void read_color_draw_node(token &start)
{
  tok.next();
  if (tok == start) {
    error("missing color scheme");
    return;
  }
  unsigned char scheme = tok.ch();
  tok.next();
  char end = static_cast<char>(start.ch());
  // Stays null for an unknown scheme letter or a failed reader; the fill colour is then unchanged,
  // and the loop below still skips to the delimiter.
  color *col = nullptr;
  switch (scheme) {
  case 'c':
    col = read_cmy(end);
    break;
  case 'd':
    col = &default_color;
    break;
  case 'g':
    col = read_gray(end);
    break;
  case 'k':
    col = read_cmyk(end);
    break;
  case 'r':
    col = read_rgb(end);
    break;
  default:
    break;
  }
  // Only a colour made by a reader goes through lasting_color; default_color is a shared object
  // and is handed on as it is.
  if (col != nullptr && col != &default_color)
    col = lasting_color(col);
  if (col != nullptr)
    curenv->set_fill_color(col);
  while (tok != start) {
    if (tok.newline() || tok.eof()) {
      warning(WARN_DELIM, "missing closing delimiter");
      input_stack::push(make_temp_iterator("\n"));
      break;
    }
    tok.next();
  }
  // This escape gives no node, so the flag is what records that the line had input.
  loop.have_input = 1;
}

// Skips to the closing delimiter; a newline is given back so that the
// line still ends.
void skip_to_delimiter(const token &start)
{
  while (tok != start && !tok.newline() && !tok.eof())
    tok.next();
  if (tok.newline())
    input_stack::push(make_temp_iterator("\n"));
}

// Pairs of a horizontal and a vertical value up to the closing
// delimiter, in *points (new[], grown by doubling); false when a value
// is not a number.
bool read_draw_points(const token &start, char code, hvpair **points,
                      int *npoints, bool *no_last_v)
{
  int size = 10;
  hvpair *p = new hvpair[size];
  int n = 0;
  // A bare horizontal number counts in ems, but in basic units for `f' and `t'.
  unsigned char hscale = code == 'f' || code == 't' ? 'u' : 'm';
  bool ok = true;
  while (tok != start) {
    // The eleventh pair finds n equal to size and moves the first ten into an array of twenty.
    if (n == size) {
      hvpair *bigger = new hvpair[2 * size];
      std::copy(p, p + size, bigger);
      delete[] p;
      p = bigger;
      size *= 2;
    }
    if (!get_hunits(&p[n].h, hscale)) {
      ok = false;
      break;
    }
    // The pair counts as soon as its horizontal value is in, so a lone last value still makes a
    // pair, with V0 as its vertical part.
    p[n].v = V0;
    ++n;
    tok.skip();
    if (tok == start) {
      *no_last_v = true;
      break;
    }
    if (!get_vunits(&p[n - 1].v, 'v')) {
      ok = false;
      break;
    }
    tok.skip();
  }
  *points = p;
  *npoints = n;
  // The array is handed over on failure too, so the caller must delete it in both cases.
  return ok;
}

}  // namespace

node *do_special()
{
  tok.next();
  token start = tok;
  int level = input_stack::get_level();
  macro mac;
  if (!at_line_end())
    for (tok.next(); !at_line_end(); tok.next()) {
      // The level test lets the delimiter's character appear inside an interpolated string: there
      // it is read at another input level and taken as text.
      if (tok == start && input_stack::get_level() == level)
        return new special_node(mac);
      encode_char(&mac, special_byte());
    }
  // At the end of input the text is dropped; a newline also ends it early, but what was read is
  // kept.
  if (tok.eof()) {
    warning(WARN_DELIM, "missing closing delimiter");
    return nullptr;
  }
  input_stack::push(make_temp_iterator("\n"));
  warning(WARN_DELIM, "missing closing delimiter");
  return new special_node(mac);
}

node *do_suppress(symbol arg)
{
  const char *s = arg.contents();
  if (s == nullptr || *s == '\0') {
    error("expecting an argument to escape \\O");
    return nullptr;
  }
  switch (*s) {
  case '0':
  case '1':
  case '2':
    if (begin_level != 0)
      return nullptr;
    // The first flag is false only for \O0, the second true only for \O2.
    return new suppress_node(*s != '0', *s == '2');
  case '3':
  case '4':
    begin_level += *s == '3' ? 1 : -1;
    loop.have_input = 1;
    return nullptr;
  // For example `5lfig' gives the position `l' and the name `fig'.
  case '5': {
    char pos = s[1];
    if (pos == '\0') {
      error("missing position and filename in \\O");
      return nullptr;
    }
    if (pos != 'l' && pos != 'r' && pos != 'c' && pos != 'i') {
      error("l, r, c, or i position expected (got %1 in \\O)", pos);
      return nullptr;
    }
    if (s[2] == '\0') {
      error("missing image name for \\O");
      return nullptr;
    }
    // Raised before the nesting test, so an image that gives no node still uses up a number.
    image_no++;
    if (begin_level != 0) {
      loop.have_input = 1;
      return nullptr;
    }
    return new suppress_node(symbol(s + 2), pos, image_no);
  }
  default:
    error("`%1' is an invalid argument to \\O", *s);
    return nullptr;
  }
}

node *read_draw_node()
{
  tok.next();
  token start = tok;
  if (!start.delimiter(1)) {
    // tok still equals start here; without this step skip_to_delimiter would stop at once.
    if (!at_line_end())
      tok.next();
    skip_to_delimiter(start);
    return nullptr;
  }
  tok.next();
  if (tok == start || at_line_end()) {
    error("missing argument");
    skip_to_delimiter(start);
    return nullptr;
  }
  char code = static_cast<char>(tok.ch());
  if (code == 0) {
    error("drawing command expected (got %1)", tok.description());
    skip_to_delimiter(start);
    return nullptr;
  }
  // Colour values are not pairs of distances, so they have a reader of their own.
  if (code == 'F') {
    read_color_draw_node(start);
    return nullptr;
  }
  tok.next();
  hvpair *points;
  int npoints;
  bool no_last_v = false;
  bool ok = read_draw_points(start, code, &points, &npoints, &no_last_v);
  // After a full read tok is on the delimiter already and this does nothing; after a bad value it
  // skips the rest.
  skip_to_delimiter(start);
  node *n = nullptr;
  if (ok) {
    check_draw_args(code, points, &npoints, no_last_v);
    n = new draw_node(code, points, npoints, curenv->get_font_size(),
                      curenv->get_glyph_color(), curenv->get_fill_color());
  }
  delete[] points;
  return n;
}

node *do_non_interpreted()
{
  macro mac;
  for (;;) {
    node *n = nullptr;
    int c = get_copy(&n);
    if (c == ESCAPE_QUESTION)
      break;
    // Without \? before the end of the line the text collected so far is dropped.
    if (c == '\n' || c == EOF) {
      delete n;
      error("missing \\?");
      if (c == '\n')
        input_stack::push(make_temp_iterator("\n"));
      return nullptr;
    }
    if (c == 0)
      mac.append(n);
    else
      mac.append(static_cast<unsigned char>(c));
  }
  return new non_interpreted_node(mac);
}

void init_escape_requests()
{
  init_request("device", device_request);
  init_request("devicem", device_macro_request);
  init_request("output", output_request);
  init_request("pc", set_page_character);
}
