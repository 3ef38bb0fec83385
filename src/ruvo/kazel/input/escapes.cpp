// Escapes with delimited arguments: composite nodes, tests, delimited
// numbers and names, point sizes, register setting, widths and the
// register and environment-variable interpolations.
#include "escapes.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "charinfo.h"
#include "env.h"
#include "expr.h"
#include "input.h"
#include "kmessages.h"
#include "lib.h"
#include "macro_input.h"
#include "mainloop.h"
#include "motion.h"
#include "node.h"
#include "reg.h"
#include "stringclass.h"
#include "startup.h"
#include "token.h"
#include "wrapper.h"

namespace {

// The opening token of a delimited argument and the input level it was
// read at.
struct delimited {
  token start;
  int level;
  bool any_level;  // compatibility mode accepts a closing token from any level

  explicit delimited(bool level_always)
    : start(tok), level(input_stack::get_level()),
      any_level(settings.compatible_flag && !level_always)
  {}
  bool closes() const
  {
    return tok == start && (any_level || input_stack::get_level() == level);
  }
};

void push_newline() { input_stack::push(make_temp_iterator("\n")); }

// An argument that ends at a newline gives the newline back, so that
// the input line still ends.
void keep_line_end()
{
  if (tok.newline())
    push_newline();
}

int argument_failed()
{
  keep_line_end();
  return 0;
}

// True at a newline or end of input, where an argument ends without its
// closing delimiter: reported, and a newline put back (at end of input
// only when asked) so that the line still ends.
bool ends_unclosed(bool push_at_eof = true)
{
  if (!tok.newline() && !tok.eof())
    return false;
  warning(WARN_DELIM, "missing closing delimiter");
  if (tok.newline() || push_at_eof)
    push_newline();
  return true;
}

// Reads the next token of a delimited argument; false at its end.
bool next_in_argument(const delimited &d, bool push_at_eof = true)
{
  tok.next();
  return !ends_unclosed(push_at_eof) && !d.closes();
}

// The opening delimiter of an argument that must be a valid one; an
// invalid newline stays the end of the line.
bool opening_delimiter()
{
  if (tok.delimiter(1))
    return true;
  keep_line_end();
  return false;
}

node *read_character_nodes(void (*add)(node *, node *), node *holder,
                           bool push_at_eof)
{
  tok.next();
  delimited d(false);
  if (ends_unclosed(push_at_eof))
    return holder;
  while (next_in_argument(d, push_at_eof)) {
    charinfo *ci = tok.get_char(1);
    if (ci == nullptr)
      continue;
    node *n = curenv->make_char_node(ci);
    if (n != nullptr)
      add(holder, n);
  }
  return holder;
}

void add_overstrike(node *holder, node *n)
{
  static_cast<overstrike_node *>(holder)->overstrike(n);
}

void add_bracket(node *holder, node *n)
{
  static_cast<bracket_node *>(holder)->bracket(n);
}

void push_text(const char *s) { input_stack::push(make_temp_iterator(s)); }

int sign_of(unsigned char c) { return c == '+' ? 1 : c == '-' ? -1 : 0; }

}  // namespace

node *do_overstrike()
{
  return read_character_nodes(add_overstrike, new overstrike_node, true);
}

node *do_bracket()
{
  return read_character_nodes(add_bracket, new bracket_node, false);
}

node *do_zero_width()
{
  tok.next();
  delimited d(false);
  node *list = new dummy_node;
  if (ends_unclosed())
    return new zero_width_node(list);
  while (next_in_argument(d)) {
    if (!tok.add_to_node_list(&list))
      error("invalid token in argument to \\Z");
  }
  list = reverse_node_list(list);
  return new zero_width_node(list);
}

int do_name_test()
{
  tok.next();
  delimited d(false);
  int count = 0;
  bool all_chars = true;
  if (ends_unclosed())
    return 0;
  while (next_in_argument(d)) {
    count++;
    if (tok.type != TOKEN_CHAR)
      all_chars = false;
  }
  return count > 0 && all_chars;
}

int do_expr_test()
{
  tok.next();
  if (!tok.delimiter(0))
    return 0;
  delimited d(true);
  int saved_mask = warning_mask;
  int saved_inhibit = inhibit_errors;
  warning_mask = 0;
  inhibit_errors = 1;
  tok.next();
  units n;
  int valid = get_number_rigidly(&n, 'u');
  warning_mask = saved_mask;
  inhibit_errors = saved_inhibit;
  if (d.closes())
    return valid;
  if (!ends_unclosed())
    while (next_in_argument(d))
      ;
  return 0;
}

static int finish_delim_number(const token &start, int ok)
{
  if (!ok)
    return argument_failed();
  if (tok != start) {
    warning(WARN_DELIM, "closing delimiter does not match");
    keep_line_end();
  }
  return 1;
}

// Reads the opening delimiter into *start and moves to the token after
// it; false when the delimiter is not a valid one.
static bool open_argument(token *start)
{
  tok.next();
  if (!opening_delimiter())
    return false;
  *start = tok;
  tok.next();
  return true;
}

int get_delim_number(units *n, unsigned char si)
{
  token start;
  if (!open_argument(&start))
    return 0;
  return finish_delim_number(start, get_number(n, si));
}

int get_delim_number(units *n, unsigned char si, units prev)
{
  token start;
  if (!open_argument(&start))
    return 0;
  return finish_delim_number(start, get_number(n, si, prev));
}

int get_line_arg(units *n, unsigned char si, charinfo **cp)
{
  tok.next();
  if (!opening_delimiter())
    return 0;
  delimited d(true);
  tok.next();
  if (!get_number(n, si))
    return argument_failed();
  if (tok.dummy() || tok.transparent_dummy())
    tok.next();
  if (!d.closes() && !tok.newline()) {
    *cp = tok.get_char(1);
    tok.next();
  }
  if (!d.closes()) {
    warning(WARN_DELIM, "closing delimiter does not match");
    keep_line_end();
  }
  return 1;
}

int read_size(int *x)
{
  tok.next();
  int sign = sign_of(tok.ch());
  if (sign != 0)
    tok.next();
  int value;
  unsigned char c = tok.ch();
  if (c == '(') {
    tok.next();
    if (sign == 0 && (sign = sign_of(tok.ch())) != 0)
      tok.next();
    int first = tok.ch();
    if (first < '0' || first > '9') {
      error("bad digit in point size");
      return argument_failed();
    }
    tok.next();
    int second = tok.ch();
    if (second < '0' || second > '9') {
      error("bad digit in point size");
      return argument_failed();
    }
    value = ((first - '0') * 10 + second - '0') * device_desc.sizescale;
  }
  else if (c >= '0' && c <= '9') {
    value = c - '0';
    if (sign == 0 && c >= '1' && c <= '3') {
      tok.next();
      c = tok.ch();
      if (c < '0' || c > '9') {
        error("bad digit in point size");
        return argument_failed();
      }
      value = value * 10 + (c - '0');
    }
    value *= device_desc.sizescale;
  }
  else {
    if (!opening_delimiter())
      return 0;
    token start = tok;
    tok.next();
    if (sign == 0 && (sign = sign_of(tok.ch())) != 0)
      tok.next();
    units u;
    if (!get_number(&u, 'z'))
      return argument_failed();
    bool bracket = start.ch() == '[';
    if (!(bracket ? tok.ch() == ']' : tok == start)) {
      error(bracket ? "missing `]'" : "missing closing delimiter");
      return argument_failed();
    }
    value = u;
  }
  if (sign == 0 && value == 0) {
    *x = 0;
    return 1;
  }
  if (sign != 0) {
    long long sum =
      curenv->get_requested_point_size() + (long long)sign * value;
    value = sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : (int)sum;
  }
  if (value <= 0) {
    warning(WARN_RANGE,
            "\\s escape results in non-positive point size; set to 1");
    value = 1;
  }
  *x = value;
  return 1;
}

symbol get_delim_name()
{
  tok.next();
  if (tok.eof()) {
    error("end of input at start of delimited name");
    return NULL_SYMBOL;
  }
  if (tok.newline()) {
    error("can't delimit name with a newline");
    push_newline();
    return NULL_SYMBOL;
  }
  delimited d(false);
  string name;
  for (;;) {
    tok.next();
    if (d.closes())
      break;
    if (tok.ch() == 0) {
      error("missing delimiter (got %1)", tok.description());
      keep_line_end();
      return NULL_SYMBOL;
    }
    name += static_cast<char>(tok.ch());
  }
  if (name.length() == 0) {
    error("empty delimited name");
    return NULL_SYMBOL;
  }
  name += '\0';
  return symbol(name.contents());
}

void do_register()
{
  token start;
  if (!open_argument(&start))
    return;
  symbol nm = get_long_name(1);
  if (nm.is_null())
    return;
  tok.skip();
  reg *r = static_cast<reg *>(number_reg_dictionary.lookup(nm));
  units prev = 0;
  if (r == nullptr || !r->get_value(&prev))
    prev = 0;
  units v;
  if (!get_number(&v, 'u', prev)) {
    keep_line_end();
    return;
  }
  if (tok != start) {
    warning(WARN_DELIM, "closing delimiter does not match");
    keep_line_end();
  }
  if (r != nullptr)
    r->set_value(v);
  else
    set_number_reg(nm, v);
}

void do_width()
{
  tok.next();
  delimited d(false);
  environment env(curenv);
  environment *saved = curenv;
  curenv = &env;
  if (!ends_unclosed(false))
    while (next_in_argument(d, false))
      tok.process();
  env.wrap_up_tab();
  units w = env.get_input_line_position().to_units();
  env.width_registers();
  curenv = saved;
  loop.have_input = 0;
  push_text(i_to_a(w));
}

// The value of an environment variable, without bytes that would read
// as internal codes.
void interpolate_environment_variable(symbol nm)
{
  const char *s = getenv(nm.contents());
  if (s == nullptr || *s == '\0')
    return;
  string clean;
  for (; *s != '\0'; s++)
    if (!invalid_input_char(static_cast<unsigned char>(*s)))
      clean += *s;
  clean += '\0';
  push_text(clean.contents());
}

void interpolate_number_reg(symbol nm, int inc)
{
  reg *r = lookup_number_reg(nm);
  if (inc < 0)
    r->decrement();
  else if (inc > 0)
    r->increment();
  push_text(r->get_string());
}

void interpolate_number_format(symbol nm)
{
  reg *r = static_cast<reg *>(number_reg_dictionary.lookup(nm));
  if (r != nullptr)
    push_text(r->get_format());
}

// Formats a character's definition into a node list (newest first) in a
// scratch copy of env; the definition is detached meanwhile so that it
// cannot call itself.
node *charinfo_to_node_list(charinfo *ci, const environment *env)
{
  int saved_compatible_flag = settings.compatible_flag;
  int saved_escape_char = escape_char;
  settings.compatible_flag = 0;
  escape_char = '\\';
  macro *mac = ci->set_macro(nullptr);
  vemta_assert(mac != nullptr);
  environment scratch(env);
  environment *saved_env = curenv;
  curenv = &scratch;
  scratch.set_composite();
  token saved_tok = tok;
  input_stack::add_boundary();
  input_stack::push(new string_iterator(*mac, "composite character"));
  for (tok.next(); !tok.eof(); tok.next()) {
    if (tok.newline()) {
      error("composite character mustn't contain newline");
      while (!tok.eof())
        tok.next();
      break;
    }
    tok.process();
  }
  node *n = scratch.extract_output_line();
  input_stack::remove_boundary();
  ci->set_macro(mac);
  tok = saved_tok;
  curenv = saved_env;
  settings.compatible_flag = saved_compatible_flag;
  escape_char = saved_escape_char;
  loop.have_input = 0;
  return n;
}
