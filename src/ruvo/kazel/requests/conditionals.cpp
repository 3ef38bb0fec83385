// Conditions and the requests that steer control flow: if, ie, el, while,
// break, continue, do, nop, return, ex, em, blm, lf, dasim and kazel.
#include <climits>
#include <cstdio>

#include "charinfo.h"
#include "div.h"
#include "env.h"
#include "expr.h"
#include "fonttable.h"
#include "input.h"
#include "input_codes.h"
#include "kmessages.h"
#include "macro_input.h"
#include "mainloop.h"
#include "node.h"
#include "reg.h"
#include "request.h"
#include "startup.h"
#include "token.h"
#include "token_node.h"


namespace {

// Chooses between the conditions t (true at 0) and n (true at 1); the requests dasim and kazel set
// it.
int dasim_mode = 0;
// Results of ie requests that still wait for their el, the innermost on top.
int_stack if_else_stack;
// The number of while loops now running; break and continue are refused at 0.
int while_depth = 0;
// Set by break and cleared by the loop that it ends, so an enclosing loop goes on.
int while_break_flag = 0;

// Skips a conditional body on raw input codes, braces nesting.
void skip_alternative()
{
  // The brace already read into tok will not come again from the raw input, so it is counted here.
  // With nested braces the level goes 1, 2, 1, 0, and the next newline ends the body.
  int level = tok.left_brace() ? 1 : 0;
  for (;;) {
    int c = input_stack::get(nullptr);
    if (c == EOF)
      break;
    if (c == ESCAPE_LEFT_BRACE)
      ++level;
    else if (c == ESCAPE_RIGHT_BRACE)
      --level;
    else if (c == escape_char && escape_char > 0) {
      // Braces arrive either as single codes or, in text not yet converted, as the escape
      // character and a brace; both forms count.
      c = input_stack::get(nullptr);
      if (c == '{')
        ++level;
      else if (c == '}')
        --level;
      else if (c == '"') {
        // Braces inside a comment must not count. The newline that ends the comment stays in c for
        // the test below.
        while (c != '\n' && c != EOF)
          c = input_stack::get(nullptr);
      }
      else if (c == '\n' || c == EOF) {
        if (c == EOF)
          break;
        // An escaped newline joins two lines, so it does not end the body.
        continue;
      }
    }
    if (c == '\n' && level <= 0)
      break;
  }
  tok.next();
}

void begin_alternative()
{
  while (tok.space() || tok.left_brace())
    tok.next();
}

// Reads the two delimited strings of a comparison, each formatted in its
// own copy of the environment; -1 when a closing delimiter is missing.
int compare_strings()
{
  // tok is overwritten while the strings are read, so the delimiter is kept as a copy. Its input
  // level is kept too: outside compatible mode, the same character coming from an interpolation
  // inside the string does not close it.
  token delim = tok;
  int delim_level = input_stack::get_level();
  // Both copies are taken before curenv is redirected, so the second string does not start with
  // changes made by the first.
  environment env1(curenv), env2(curenv);
  environment *saved = curenv;
  curenv = &env1;
  loop.suppress_push = 1;
  for (int i = 0; i < 2; i++) {
    for (;;) {
      tok.next();
      if (tok.newline() || tok.eof()) {
        warning(WARN_DELIM, "missing closing delimiter");
        tok.next();
        // Each way out must restore curenv, since env1 and env2 die with this function.
        curenv = saved;
        loop.suppress_push = 0;
        return -1;
      }
      if (tok == delim
          && (settings.compatible_flag
              || input_stack::get_level() == delim_level))
        break;
      tok.process();
    }
    curenv = &env2;
  }
  node *n1 = env1.extract_output_line();
  node *n2 = env2.extract_output_line();
  // The formatted nodes are compared, not the characters typed. Both lists were taken out of their
  // environments and are deleted here.
  int result = same_node_list(n1, n2);
  delete_node_list(n1);
  delete_node_list(n2);
  curenv = saved;
  loop.have_input = 0;
  loop.suppress_push = 0;
  tok.next();
  return result;
}

// The outcome of reading a condition: its value, or a failure that skips
// the body with the result 0.
enum { COND_FALSE = 0, COND_TRUE = 1, COND_FAILED = -1, COND_DONE = -2 };

// Steps over the condition letter, reads a name and applies test to it. A missing name is a
// failure, not a false condition, so a leading ! cannot make it true.
int name_condition(bool long_name, int (*test)(symbol))
{
  tok.next();
  symbol nm = long_name ? get_long_name(1) : get_name(1);
  if (nm.is_null())
    return COND_FAILED;
  return test(nm) ? COND_TRUE : COND_FALSE;
}

int is_defined_request(symbol nm)
{
  return request_dictionary.lookup(nm) != nullptr;
}

int is_register(symbol nm)
{
  return number_reg_dictionary.lookup(nm) != nullptr;
}

int is_colour(symbol nm)
{
  // The default name is accepted before the lookup, which warns about an undefined colour besides
  // giving null.
  return nm == default_symbol || lookup_color(nm) != nullptr;
}

int is_font(symbol nm) { return check_font(curenv->get_family()->nm, nm); }

int is_style(symbol nm) { return check_style(nm); }

int read_condition()
{
  // The letters are tried first, so none of them can serve as a string delimiter or start a
  // number.
  switch (tok.ch()) {
  case 't':
    tok.next();
    return dasim_mode == 0;
  case 'n':
    tok.next();
    return dasim_mode == 1;
  case 'v':
    tok.next();
    return COND_FALSE;
  case 'o': {
    int odd = topdiv->get_page_number() & 1;
    tok.next();
    return odd;
  }
  case 'e': {
    int even = !(topdiv->get_page_number() & 1);
    tok.next();
    return even;
  }
  case 'd':
    return name_condition(false, is_defined_request);
  case 'r':
    return name_condition(false, is_register);
  case 'm':
    return name_condition(true, is_colour);
  case 'F':
    return name_condition(true, is_font);
  case 'S':
    return name_condition(true, is_style);
  case 'c': {
    tok.next();
    tok.skip();
    charinfo *ci = tok.get_char(1);
    if (ci == nullptr)
      return COND_FAILED;
    int exists = character_exists(ci, curenv);
    tok.next();
    return exists != 0;
  }
  default:
    break;
  }
  // A space where the condition should be counts as false, and so as true after a !.
  if (tok.space())
    return COND_FALSE;
  if (tok.delimiter(0)) {
    int r = compare_strings();
    // After a missing delimiter the line has been read to its end. COND_DONE keeps do_if_request
    // from calling skip_alternative, which would swallow the following line.
    return r < 0 ? COND_DONE : r;
  }
  units n;
  if (!get_number(&n, 'u'))
    return COND_FAILED;
  // Zero and negative values are false: 1 holds, 0 and -1 do not.
  return n > 0;
}

void while_loop_body(macro &body)
{
  while_depth++;
  // The boundary makes input_stack::get return EOF at the end of the body, instead of reading on
  // into the text after the loop.
  input_stack::add_boundary();
  for (;;) {
    // The body begins with the condition, so pushing it afresh for each pass evaluates the
    // condition again.
    input_stack::push(new string_iterator(body, "while loop"));
    tok.next();
    if (!do_if_request()) {
      // A false condition skips only its own line or braces; what is left of the body is drained
      // before the boundary goes.
      while (input_stack::get(nullptr) != EOF)
        ;
      break;
    }
    process_input_stack();
    if (while_break_flag || input_stack::is_return_boundary()) {
      while_break_flag = 0;
      break;
    }
  }
  input_stack::remove_boundary();
  while_depth--;
  // Read after the boundary is removed, so that this token comes from the text after the loop.
  tok.next();
}

// Collects the rest of the line, braces balanced, as the loop body.
bool read_while_body(macro &body)
{
  // The first token of the condition has already been read, so it goes back to the front of the
  // body as a node.
  body.append(new token_node(tok));
  int level = 0;
  bool escaped = false;
  for (;;) {
    node *n = nullptr;
    int c = input_stack::get(&n);
    if (c == EOF)
      break;
    // A code of 0 announces a node, which is stored whole and cannot be a brace or a line end.
    if (c == 0) {
      body.append(n);
      escaped = false;
      continue;
    }
    body.append(static_cast<unsigned char>(c));
    // The character after an escape character can change the level but not end the body, so an
    // escaped newline continues the line.
    if (escaped) {
      if (c == '{')
        ++level;
      else if (c == '}')
        --level;
      escaped = false;
      continue;
    }
    if (c == ESCAPE_LEFT_BRACE)
      ++level;
    else if (c == ESCAPE_RIGHT_BRACE)
      --level;
    else if (c == escape_char && escape_char > 0)
      escaped = true;
    else if (c == '\n' && level <= 0)
      break;
  }
  // The level is above 0 when input ended inside braces and below 0 when there were too many
  // closing ones.
  return level == 0;
}

void while_request()
{
  macro body;
  if (!read_while_body(body)) {
    error("unbalanced \\{ \\}");
    tok.next();
    return;
  }
  while_loop_body(body);
}

// Discards all input up to the innermost loop's boundary.
void leave_iteration(bool end_loop)
{
  if (while_depth == 0) {
    error("no while loop");
    skip_line();
    return;
  }
  if (end_loop)
    while_break_flag = 1;
  // Emptying the input up to the boundary ends this pass. With the flag set the loop stops;
  // without it the body is pushed again and its condition tested.
  while (input_stack::get(nullptr) != EOF)
    ;
  tok.next();
}

void while_break_request() { leave_iteration(true); }

void while_continue_request() { leave_iteration(false); }

// The result is dropped, not pushed, so an el cannot pair with a plain if.
void if_request() { do_if_request(); }

// A failed condition pushes 0 like a false one, so the el part is then run.
void if_else_request() { if_else_stack.push(do_if_request()); }

void else_request()
{
  // With no ie to answer, the body is skipped, not run.
  if (if_else_stack.is_empty()) {
    warning(WARN_EL, "unbalanced .el request");
    skip_alternative();
  }
  else if (if_else_stack.pop())
    skip_alternative();
  else
    begin_alternative();
}

void nop_request()
{
  // Leaves tok on the first token after the spaces, so the rest of the line is processed as if it
  // stood alone.
  while (tok.space())
    tok.next();
}

void do_request()
{
  int saved_compatible_flag = settings.compatible_flag;
  settings.compatible_flag = 0;
  symbol nm = get_name();
  if (nm.is_null()) {
    skip_line();
    settings.compatible_flag = saved_compatible_flag;
    return;
  }
  interpolate_macro(nm, 1);
  // Restored before the first token of a macro is read below.
  settings.compatible_flag = saved_compatible_flag;
  auto *p = static_cast<request_or_macro *>(request_dictionary.lookup(nm));
  if (p != nullptr && p->to_macro() != nullptr)
    tok.next();
}

void return_macro_request()
{
  // With an argument two macro levels are popped, so the caller of the current macro returns as
  // well.
  if (has_arg() && tok.ch() != 0)
    input_stack::pop_macro();
  input_stack::pop_macro();
  tok.next();
}

void exit_request()
{
  input_stack::clear();
  // Once the exit has started, ex only drops the remaining input and does not start it again.
  if (loop.exit_started)
    tok.next();
  else
    exit_kazel();
}

void set_optional_name(symbol *p)
{
  *p = get_name();
  skip_line();
}

void end_macro() { set_optional_name(&end_macro_name); }

void blank_line_macro() { set_optional_name(&blank_line_macro_name); }

void line_file()
{
  int n;
  // Without a valid number the location stays as it was.
  if (has_arg() && get_integer(&n)) {
    const char *filename = nullptr;
    if (has_arg()) {
      symbol s = get_long_name();
      filename = s.contents();
    }
    // The next line read is line n; the count cannot go below the start.
    input_stack::set_location(filename, n > INT_MIN ? n - 1 : n);
  }
  skip_line();
}

void dasim_request()
{
  dasim_mode = 1;
  skip_line();
}

void kazel_request()
{
  dasim_mode = 0;
  skip_line();
}

}  // namespace

// Returns nonzero with tok at the start of the body to run, or 0 once the body is skipped. ie
// keeps this value for el, and while uses it to decide on another pass.
int do_if_request()
{
  tok.skip();
  bool negated = false;
  while (tok.ch() == '!') {
    // Each ! flips the sense, so two cancel out.
    negated = !negated;
    tok.next();
  }
  int result = read_condition();
  if (result == COND_DONE)
    return 0;
  // Handled before the negation, since !COND_FAILED would be 0 only by accident of its value and
  // the body must be skipped in either case.
  if (result == COND_FAILED) {
    skip_alternative();
    return 0;
  }
  if (negated)
    result = !result;
  if (result)
    begin_alternative();
  else
    skip_alternative();
  return result;
}

void init_control_requests()
{
  init_request("blm", blank_line_macro);
  init_request("break", while_break_request);
  init_request("continue", while_continue_request);
  init_request("do", do_request);
  init_request("el", else_request);
  init_request("em", end_macro);
  init_request("ex", exit_request);
  init_request("ie", if_else_request);
  init_request("if", if_request);
  init_request("lf", line_file);
  init_request("nop", nop_request);
  init_request("dasim", dasim_request);
  init_request("return", return_macro_request);
  init_request("kazel", kazel_request);
  init_request("while", while_request);
}
