// Requests that select, copy and change environments, and the table that
// registers every environment request.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "charinfo.h"
#include "cset.h"
#include "dictionary.h"
#include "div.h"
#include "env.h"
#include "env_requests.h"
#include "expr.h"
#include "file_requests.h"
#include "fonttable.h"
#include "kmessages.h"
#include "lib.h"
#include "mainloop.h"
#include "mtsm.h"
#include "nodes.h"
#include "request.h"
#include "tabs.h"
#include "stringclass.h"
#include "token.h"

// Environments to return to, innermost first.
struct env_list {
  environment *env;
  env_list *next;
};

// Holds only the environments that were left; curenv itself is not in the list, so an empty stack
// means that there is nothing to go back to.
static env_list *env_stack = nullptr;

static void push_env(environment *e)
{
  // curenv is saved before it is replaced, and the line state is carried over while curenv still
  // names the old environment.
  env_stack = new env_list{curenv, env_stack};
  e->carry_line_state_from(curenv);
  curenv = e;
}

// Returns to the environment on top of the stack, taking the HTML line
// state flags along (as a switch to a new one does); reports an empty
// stack when `report' is set.
static void pop_env(int report)
{
  if (env_stack == nullptr) {
    if (report)
      error("environment stack underflow");
    return;
  }
  environment *e = env_stack->env;
  e->carry_line_state_from(curenv);
  curenv = e;
  env_list *top = env_stack;
  env_stack = top->next;
  // Only the link is freed. The environment it named lives on, so a later switch finds its
  // settings again.
  delete top;
}

static environment *numbered_environment(int n)
{
  // Environments are made on first use. The index is not tested here: n must lie in 0 to
  // NENVIRONMENTS - 1, which environment_switch checks before the call.
  if (env_table[n] == nullptr)
    env_table[n] = new environment(symbol(i_to_a(n)));
  return env_table[n];
}

static environment *named_environment(symbol nm)
{
  environment *e = static_cast<environment *>(env_dictionary.lookup(nm));
  if (e == nullptr) {
    e = new environment(nm);
    // Lookup with a second argument enters the new environment under its name, so the next switch
    // to that name finds it.
    env_dictionary.lookup(nm, e);
  }
  return e;
}

void env_requests::environment_switch()
{
  if (curenv->is_dummy()) {
    error("can't switch environments when current environment is dummy");
    skip_line();
    return;
  }
  // With no argument this goes back to the environment before, and an empty stack is reported. An
  // argument that cannot be read also goes back, but quietly.
  if (!has_arg())
    pop_env(1);
  else if (!tok.delimiter(0)) {
    int n;
    // A token that is no delimiter may start a number. One outside the table is used as a name: -1
    // selects the environment called `-1'.
    if (!get_integer(&n))
      pop_env(0);
    else if (n >= 0 && n < NENVIRONMENTS)
      push_env(numbered_environment(n));
    else
      push_env(named_environment(symbol(i_to_a(n))));
  }
  else {
    symbol nm = get_long_name(1);
    if (nm.is_null())
      pop_env(0);
    else
      push_env(named_environment(nm));
  }
  skip_line();
}

void env_requests::environment_copy()
{
  tok.skip();
  environment *e = nullptr;
  symbol nm;
  if (!tok.delimiter(0)) {
    int n;
    if (get_integer(&n)) {
      // Copying makes no environment, unlike switching: an unused table entry leaves e null and
      // ends in the error below.
      if (n >= 0 && n < NENVIRONMENTS)
        e = env_table[n];
      else
        nm = symbol(i_to_a(n));
    }
  }
  else
    nm = get_long_name(1);
  if (e == nullptr && !nm.is_null())
    e = static_cast<environment *>(env_dictionary.lookup(nm));
  if (e == nullptr)
    error("No environment to copy from");
  else
    curenv->copy(e);
  skip_line();
}

static int all_digits(const char *s)
{
  // An empty name has no digit that could fail the loop, so it is turned down first; otherwise it
  // would pass as a font number.
  if (*s == '\0')
    return 0;
  for (; *s; s++)
    if (!csdigit((unsigned char)*s))
      return 0;
  return 1;
}

void env_requests::font_change()
{
  symbol s = get_name();
  // A missing name means the same as `P', the previous font. A name made up of digits only, such
  // as `3', is passed as a number instead of a name.
  if (s.is_null() || s == symbol("P"))
    curenv->set_font(symbol("P"));
  else if (all_digits(s.contents()))
    curenv->set_font(atoi(s.contents()));
  else
    curenv->set_font(s);
  skip_line();
}

void env_requests::family_change()
{
  curenv->set_family(get_name());
  skip_line();
}

void env_requests::point_size()
{
  units n;
  // A signed argument counts from the requested size. Without a usable number set_size gets 0, so
  // a result of 0 or less is raised to 1 to keep the two cases apart.
  if (has_arg() && get_number(&n, 'z', curenv->requested_size.value)) {
    if (n <= 0)
      n = 1;
    curenv->set_size(n);
  }
  else
    curenv->set_size(0);
  skip_line();
}

// A size table read from words such as "5", "7-9" and "0"; the table
// ends at a word with the lower bound 0 or at the last word.
static int *parse_size_list(const char *text, int *nranges)
{
  // Room is counted in ints, two for each range: `5 7-9 0' becomes 5, 5, 7, 9 and a closing 0,
  // with *nranges 2. The caller owns the array; null means a bad word was found.
  int room = 16;
  int *sizes = new int[room];
  int n = 0;
  const char *p = text;
  for (;;) {
    while (*p == ' ' || *p == '\t')
      p++;
    if (*p == '\0' || *p == '\n')
      break;
    const char *start = p;
    while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\n')
      p++;
    string word(start, int(p - start));
    // The string has no terminator of its own, and sscanf and the warning need one.
    word += '\0';
    int lower, upper;
    char extra;
    // The trailing %c catches leftovers. `7-9' matches two items and is a range; `7' matches one
    // in the second call and becomes 7-7; `7-9x' matches three items here and two in the second
    // call, so it ends as -1 and is refused.
    if (sscanf(word.contents(), "%d-%d%c", &lower, &upper, &extra) == 2)
      ;
    else if (sscanf(word.contents(), "%d%c", &lower, &extra) == 1)
      upper = lower;
    else
      lower = upper = -1;
    if (lower < 0 || lower > upper) {
      warning(WARN_RANGE, "bad size range `%1'", word.contents());
      delete[] sizes;
      return nullptr;
    }
    if (lower == 0)
      break;
    // The test leaves space for the closing 0 as well as the pair. With room 16 the eighth range
    // finds n at 14 and doubles the array; without that the pair would fill it and the 0 would
    // land past its end.
    if (n + 2 >= room) {
      int *bigger = new int[room * 2];
      memcpy(bigger, sizes, n * sizeof(int));
      delete[] sizes;
      sizes = bigger;
      room *= 2;
    }
    sizes[n++] = lower;
    sizes[n++] = upper;
  }
  sizes[n] = 0;
  *nranges = n / 2;
  return sizes;
}

void env_requests::override_sizes()
{
  char *text = read_string();
  if (text == nullptr)
    return;
  int nranges = 0;
  int *sizes = parse_size_list(text, &nranges);
  // A list such as `0' alone is well formed but holds no size, so it must not replace the table.
  if (sizes && nranges == 0)
    warning(WARN_RANGE, "no sizes in size list: size table unchanged");
  else if (sizes)
    font_size::init_size_table(sizes);
  delete[] sizes;
  delete[] text;
}

// A space size of "ss"; a negative one cannot scale the font's space
// width and becomes 0.
static int checked_space_size(int n, const char *message)
{
  if (n < 0) {
    warning(WARN_RANGE, message);
    return 0;
  }
  return n;
}

void env_requests::space_size()
{
  int n;
  // One number sets both sizes: `ss 12' gives 12 and 12, `ss 12 0' gives 12 and 0. If the first
  // cannot be read, neither changes.
  if (get_integer(&n)) {
    curenv->space_size =
      checked_space_size(n, "word space size cannot be negative");
    if (has_arg() && get_integer(&n))
      curenv->sentence_space_size =
        checked_space_size(n, "sentence space size cannot be negative");
    else
      curenv->sentence_space_size = curenv->space_size;
  }
  skip_line();
}

// Requests that break read their line up to the newline, break, change
// their value and only then read past the newline.
static void skip_to_newline()
{
  while (!tok.newline() && !tok.eof())
    tok.next();
}

static void break_if_allowed()
{
  // With break_flag clear the request still changes its value, but the partly filled line is left
  // alone.
  if (loop.break_flag)
    curenv->do_break();
}

// Reading on comes last, so the first token of the next line is fetched with the new value already
// in force.
static void finish_breaking_request() { tok.next(); }

void env_requests::fill()
{
  skip_to_newline();
  break_if_allowed();
  curenv->fill = 1;
  finish_breaking_request();
}

void env_requests::no_fill()
{
  skip_to_newline();
  break_if_allowed();
  curenv->fill = 0;
  curenv->suppress_next_eol = 1;
  finish_breaking_request();
}

int env_requests::read_count_or_one()
{
  int n;
  if (!has_arg() || !get_integer(&n))
    n = 1;
  return n;
}

void env_requests::center_or_right_justify(int center)
{
  int n = read_count_or_one();
  // A count of 0 or less asks for no more lines, which ends centring or right justification that
  // is still running.
  if (n < 0)
    n = 0;
  skip_to_newline();
  break_if_allowed();
  // The two modes exclude each other, so setting one count clears the other. Both are changed
  // after the break, so the line being finished keeps its old placement.
  if (center) {
    curenv->right_justify_lines = 0;
    curenv->center_lines = n;
    curdiv->modified_tag->incl(MTSM_CE);
  }
  else {
    curenv->center_lines = 0;
    curenv->right_justify_lines = n;
    curdiv->modified_tag->incl(MTSM_RJ);
  }
  finish_breaking_request();
}

void env_requests::center() { center_or_right_justify(1); }

void env_requests::right_justify() { center_or_right_justify(0); }

// Reads a length for "ll" and "lt": negative ones warn and become 0.
static hunits read_length(const with_previous<hunits> &length, const char *msg)
{
  hunits temp;
  // A signed argument counts from the current value: at 60m, `+5m' gives 65m. With no argument or
  // a bad one the previous length is returned.
  if (has_arg() && get_hunits(&temp, 'm', length.value)) {
    if (temp < H0) {
      warning(WARN_RANGE, msg, temp.to_units());
      temp = H0;
    }
    return temp;
  }
  return length.previous;
}

void env_requests::line_length()
{
  hunits temp = read_length(curenv->line_length, "bad line length %1u");
  curenv->line_length.set(temp);
  curdiv->modified_tag->incl(MTSM_LL);
  skip_line();
}

void env_requests::title_length()
{
  hunits temp = read_length(curenv->title_length, "bad title length %1u");
  curenv->title_length.set(temp);
  skip_line();
}

void env_requests::vertical_spacing()
{
  vunits temp;
  if (has_arg() && get_vunits(&temp, 'p', curenv->vertical_spacing.value)) {
    // A negative spacing becomes one vertical step, not 0 as in post_vertical_spacing; a 0 that
    // was asked for passes unchanged.
    if (temp < V0) {
      warning(WARN_RANGE, "vertical spacing must not be negative");
      temp = vunits::from_steps(1);
    }
  }
  else
    temp = curenv->vertical_spacing.previous;
  curenv->vertical_spacing.set(temp);
  skip_line();
}

void env_requests::post_vertical_spacing()
{
  vunits temp;
  vunits current = curenv->post_vertical_spacing.value;
  if (has_arg() && get_vunits(&temp, 'p', current)) {
    if (temp < V0) {
      warning(WARN_RANGE,
              "post vertical spacing must be greater than or equal to 0");
      temp = V0;
    }
  }
  else
    temp = curenv->post_vertical_spacing.previous;
  curenv->post_vertical_spacing.set(temp);
  skip_line();
}

void env_requests::line_spacing()
{
  int temp;
  if (has_arg() && get_integer(&temp)) {
    // The smallest spacing is 1, so `ls 0' is taken as `ls 1'.
    if (temp < 1) {
      warning(WARN_RANGE, "value %1 out of range: interpreted as 1", temp);
      temp = 1;
    }
  }
  else
    temp = curenv->line_spacing.previous;
  curenv->line_spacing.set(temp);
  skip_line();
}

void env_requests::indent()
{
  hunits temp;
  // The argument is read now but applied after the break, so the line being finished still gets
  // the old indent. A signed value counts from the present indent.
  if (has_arg() && get_hunits(&temp, 'm', curenv->indent.value)) {
    if (temp < H0) {
      warning(WARN_RANGE, "indent cannot be negative");
      temp = H0;
    }
  }
  else
    temp = curenv->indent.previous;
  skip_to_newline();
  break_if_allowed();
  // A temporary indent still waiting for its line is dropped, or it would hide the new indent
  // there.
  curenv->have_temporary_indent = 0;
  curenv->indent.set(temp);
  curdiv->modified_tag->incl(MTSM_IN);
  finish_breaking_request();
}

void env_requests::temporary_indent()
{
  hunits temp;
  // The value is a total, not an offset: at an indent of 5m, `ti -2m' stores 3m. An unsigned
  // argument is taken from the margin.
  int read = get_hunits(&temp, 'm', curenv->indent.value);
  skip_to_newline();
  break_if_allowed();
  if (temp < H0) {
    warning(WARN_RANGE, "total indent cannot be negative");
    temp = H0;
  }
  // Without a readable argument the break has been made, but no temporary indent is set.
  if (read) {
    curenv->temporary_indent = temp;
    curenv->have_temporary_indent = 1;
    curdiv->modified_tag->incl(MTSM_TI);
  }
  finish_breaking_request();
}

// Builds the device command `x u 1' or `x u 0', which do_underline adds where underlining of
// spaces starts and ends.
node *do_underline_special(int underline_spaces)
{
  macro m;
  m.append_str("x u ");
  m.append(underline_spaces ? '1' : '0');
  return new special_node(m, 1);
}

void env_requests::do_underline(int continuous)
{
  int n = read_count_or_one();
  environment *e = curenv;
  if (n <= 0) {
    // The font is put back only while underlining is running; otherwise pre_underline_fontno is
    // left from an earlier use, or was not set by this request at all.
    if (e->underline_lines > 0) {
      e->fontno.set(e->pre_underline_fontno);
      if (continuous) {
        e->underline_spaces = 0;
        e->add_node(do_underline_special(0));
      }
    }
    e->underline_lines = 0;
  }
  else {
    e->underline_lines = n;
    // The old font is saved first. The new one is then written to value directly, which leaves the
    // previous font as it was, so a later return to `P' is not tied to the underline font.
    e->pre_underline_fontno = e->fontno.value;
    e->fontno.value = get_underline_fontno();
    if (continuous) {
      e->underline_spaces = 1;
      e->add_node(do_underline_special(1));
    }
  }
  skip_line();
}

void env_requests::underline() { do_underline(0); }

void env_requests::continuous_underline() { do_underline(1); }

// The character argument of "cc" and "c2", or `dflt'.
static unsigned char read_control_char(unsigned char dflt)
{
  unsigned char c = dflt;
  if (has_arg()) {
    // A token without a plain byte, such as a named character, cannot be a control character; it
    // is reported and the default stays.
    if (tok.ch() == 0)
      error("bad control character");
    else
      c = tok.ch();
  }
  skip_line();
  return c;
}

void env_requests::control_char()
{
  curenv->control_char = '.';
  curenv->control_char = read_control_char('.');
}

void env_requests::no_break_control_char()
{
  curenv->no_break_control_char = '\'';
  curenv->no_break_control_char = read_control_char('\'');
}

void env_requests::margin_character()
{
  environment *e = curenv;
  tok.skip();
  charinfo *ci = tok.get_char();
  if (ci) {
    // The new node is made before the old one is deleted, so when none can be made the old margin
    // character stays. A missing distance also keeps its old value.
    node *nd = e->make_char_node(ci);
    tok.next();
    if (nd) {
      delete e->margin_character_node;
      e->margin_character_node = nd;
      e->margin_character_flags = 3;
      hunits d;
      if (has_arg() && get_hunits(&d, 'm'))
        e->margin_character_distance = d;
    }
  }
  else {
    check_missing_character();
    // Clearing the lowest bit turns the margin character off. While the other bit is set the node
    // is kept, and it is deleted here only when no bit is left.
    e->margin_character_flags &= ~1u;
    if (e->margin_character_flags == 0) {
      delete e->margin_character_node;
      e->margin_character_node = nullptr;
    }
  }
  skip_line();
}

// Skips a word that cannot start a number.
static void skip_word()
{
  while (!tok.space() && !tok.newline() && !tok.eof())
    tok.next();
}

void env_requests::number_lines()
{
  environment *e = curenv;
  // Numbering is off from here on. It stays off without an argument, and also when one of the
  // digit nodes cannot be made.
  delete_node_list(e->numbering_nodes);
  e->numbering_nodes = nullptr;
  if (has_arg()) {
    node *nd = nullptr;
    // Each node is put in front of the list, so going from 9 down to 0 leaves them in the order 0
    // to 9, and digit d is d steps from the head.
    for (int i = '9'; i >= '0'; i--) {
      node *tem = make_node(charset_table[i], e);
      if (!tem) {
        skip_line();
        // The digits made so far are not yet owned by the environment and are freed here.
        delete_node_list(nd);
        return;
      }
      tem->next = nd;
      nd = tem;
    }
    e->numbering_nodes = nd;
    e->line_number_digit_width = env_digit_width(e);
    int n;
    // Four fields follow in fixed order: number, multiple, separation and indent. A word that
    // cannot start a number holds its place and keeps the old value: `nm 1 x 2' sets the number to
    // 1, leaves the multiple and sets the separation to 2.
    if (!tok.delimiter(0)) {
      // A signed number counts from the next line number: at 10, `+5' gives 15. A result below 0
      // becomes 0.
      if (get_integer(&n, next_line_number)) {
        next_line_number = n;
        if (next_line_number < 0) {
          warning(WARN_RANGE, "negative line number");
          next_line_number = 0;
        }
      }
    }
    else
      skip_word();
    if (has_arg()) {
      if (!tok.delimiter(0)) {
        if (get_integer(&n)) {
          // A multiple of 0 or less is refused with a warning, and the old one stays in use.
          if (n <= 0)
            warning(WARN_RANGE, "negative or zero line number multiple");
          else
            e->line_number_multiple = n;
        }
      }
      else
        skip_word();
      if (has_arg()) {
        if (!tok.delimiter(0)) {
          if (get_integer(&n))
            e->number_text_separation = n;
        }
        else
          skip_word();
        if (has_arg() && !tok.delimiter(0) && get_integer(&n))
          e->line_number_indent = n;
      }
    }
  }
  skip_line();
}

void env_requests::no_number()
{
  int n;
  // `nn' alone leaves one line unnumbered; a negative count becomes 0 and so ends a count still
  // running.
  if (has_arg() && get_integer(&n))
    curenv->no_number_count = n > 0 ? n : 0;
  else
    curenv->no_number_count = 1;
  skip_line();
}

void env_requests::no_hyphenate()
{
  curenv->hyphenation_flags = 0;
  skip_line();
}

void env_requests::hyphenate_request()
{
  int n;
  // The number is stored as a set of flag bits without a range check; a bare `hy' sets only the
  // lowest bit, and `nh' clears them all.
  if (has_arg() && get_integer(&n))
    curenv->hyphenation_flags = (unsigned)n;
  else
    curenv->hyphenation_flags = 1;
  skip_line();
}

void env_requests::hyphen_char()
{
  curenv->hyphen_indicator_char = get_optional_char();
  skip_line();
}

void env_requests::hyphen_line_max_request()
{
  int n;
  // A bare `hlm' stores -1, which stands for no limit on hyphenated lines in a row.
  if (has_arg() && get_integer(&n))
    curenv->hyphen_line_max = n;
  else
    curenv->hyphen_line_max = -1;
  skip_line();
}

void env_requests::tab_character()
{
  curenv->tab_char = get_optional_char();
  skip_line();
}

void env_requests::leader_character()
{
  curenv->leader_char = get_optional_char();
  skip_line();
}

void init_env_requests()
{
  init_request("ad", env_requests::adjust);
  init_request("br", env_requests::break_request);
  init_request("brp", env_requests::break_spread_request);
  init_request("c2", env_requests::no_break_control_char);
  init_request("cc", env_requests::control_char);
  init_request("ce", env_requests::center);
  init_request("cu", env_requests::continuous_underline);
  init_request("ev", env_requests::environment_switch);
  init_request("evc", env_requests::environment_copy);
  init_request("fam", env_requests::family_change);
  init_request("fc", field_characters);
  init_request("fi", env_requests::fill);
  // A handler takes no arguments, so the two colour requests use small functions that pass the
  // kind of colour to one shared routine.
  init_request("fcolor", [] { color_change_request(FILL_COLOR); });
  init_request("ft", env_requests::font_change);
  init_request("gcolor", [] { color_change_request(GLYPH_COLOR); });
  init_request("hc", env_requests::hyphen_char);
  init_request("hlm", env_requests::hyphen_line_max_request);
  init_request("hy", env_requests::hyphenate_request);
  init_request("hym", env_requests::hyphenation_margin_request);
  init_request("hys", env_requests::hyphenation_space_request);
  init_request("in", env_requests::indent);
  init_request("it", env_requests::input_trap);
  init_request("itc", env_requests::input_trap_continued);
  init_request("lc", env_requests::leader_character);
  init_request("linetabs", line_tabs_request);
  init_request("ll", env_requests::line_length);
  init_request("ls", env_requests::line_spacing);
  init_request("lt", env_requests::title_length);
  init_request("mc", env_requests::margin_character);
  init_request("na", env_requests::no_adjust);
  init_request("nf", env_requests::no_fill);
  init_request("nh", env_requests::no_hyphenate);
  init_request("nm", env_requests::number_lines);
  init_request("nn", env_requests::no_number);
  init_request("pev", env_requests::print_env);
  init_request("ps", env_requests::point_size);
  init_request("pvs", env_requests::post_vertical_spacing);
  init_request("rj", env_requests::right_justify);
  init_request("sizes", env_requests::override_sizes);
  init_request("ss", env_requests::space_size);
  init_request("ta", set_tabs);
  init_request("ti", env_requests::temporary_indent);
  init_request("tc", env_requests::tab_character);
  init_request("tl", env_requests::title);
  init_request("ul", env_requests::underline);
  init_request("vs", env_requests::vertical_spacing);
  init_env_registers();
}
