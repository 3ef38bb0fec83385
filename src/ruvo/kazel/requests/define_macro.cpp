// Macro definition: de, am, ig and their variants.
#include <stdio.h>

#include "definition_handlers.h"
#include "definitions.h"
#include "input.h"
#include "input_codes.h"
#include "kmessages.h"
#include "macro_input.h"
#include "node.h"
#include "request.h"
#include "startup.h"
#include "token.h"

int ignoring = 0;

namespace {

// Rewrites the rest of an indirect definition's line as the values of
// the strings it names.  Returns 0 when the first name is missing.
int push_indirect_names()
{
  symbol first = get_name(1);
  if (first.is_null()) {
    skip_line();
    return 0;
  }
  symbol second = get_name();
  input_stack::push(make_temp_iterator("\n"));
  if (!second.is_null()) {
    interpolate_string(second);
    input_stack::push(make_temp_iterator(" "));
  }
  interpolate_string(first);
  input_stack::push(make_temp_iterator(" "));
  tok.next();
  return 1;
}

struct definition {
  define_mode mode;
  symbol term;  // the end name
  macro body;
  int keeps() const { return mode != DEFINE_IGNORE; }
  void add(int c, node *n)
  {
    if (!keeps()) {
      if (c == 0)
        delete n;
    }
    else if (c == 0)
      body.append(n);
    else
      body.append((unsigned char)c);
  }
};

// After a dot at the start of a body line: 1 when the line is the end
// line (*last is then the last byte read), else 0 with the dot and the
// matched part of the end name stored and *last the byte that follows.
int at_end_line(definition &def, int *last, node **n)
{
  int c;
  do
    c = get_copy(n);
  while (c == ' ' || c == '\t');
  const char *s = def.term.contents();
  int i = 0;
  while (s[i] != '\0' && c == (unsigned char)s[i]) {
    if (s[++i] != '\0')
      c = get_copy(n);
  }
  if (s[i] == '\0') {
    if (settings.compatible_flag && i == 2) {
      *last = c;
      return 1;
    }
    c = get_copy(n);
    if (c == ' ' || c == '\n') {
      *last = c;
      return 1;
    }
  }
  def.add('.', nullptr);
  for (int j = 0; j < i; j++)
    def.add((unsigned char)s[j], nullptr);
  *last = c;
  return 0;
}

void report_unfinished(const definition &def, symbol nm, int have_start,
                       const char *start_file, int start_line)
{
  const char *fmt = def.keeps() ? "end of file while defining macro `%1'"
                                : "end of file while ignoring input lines";
  errarg arg = def.keeps() ? errarg(nm.contents()) : errarg();
  if (have_start)
    error_with_file_and_line(start_file, start_line, fmt, arg);
  else
    error(fmt, arg);
}

// Reads the body up to the end line into def.body, starting with the
// byte c.  Returns 0 at the end of input; else 1 with *last the last byte
// read.
int read_body(definition &def, int c, node *n, int *last)
{
  int bol = 1;
  for (;;) {
    if (c == '\n')
      def.body.clear_string_flag();
    while (c == ESCAPE_NEWLINE) {
      def.add(c, nullptr);
      c = get_copy(&n, 1);
    }
    if (bol && c == '.' && at_end_line(def, &c, &n)) {
      *last = c;
      return 1;
    }
    if (c == EOF)
      return 0;
    def.add(c, n);
    n = nullptr;
    bol = c == '\n';
    c = get_copy(&n, 1);
  }
}

}  // namespace

void do_define_macro(define_mode mode, calling_mode calling, comp_mode comp)
{
  if (calling == CALLING_INDIRECT && !push_indirect_names())
    return;
  symbol nm;
  if (mode != DEFINE_IGNORE) {
    nm = get_name(1);
    if (nm.is_null()) {
      skip_line();
      return;
    }
  }
  static const symbol dot_symbol(".");
  symbol term = get_name();
  if (term.is_null())
    term = dot_symbol;
  while (!tok.newline() && !tok.eof())
    tok.next();
  const char *start_file = nullptr;
  int start_line = 0;
  int have_start = input_stack::get_location(0, &start_file, &start_line);
  node *n = nullptr;
  int c = get_copy(&n, 1);
  definition def{mode, term, macro()};
  macro *target = nullptr;
  if (mode != DEFINE_IGNORE) {
    target = bound_macro(nm);
    if (target && mode == DEFINE_APPEND)
      def.body = *target;
  }
  if (comp == COMP_DISABLE)
    def.add(PUSH_VEMTA_MODE, nullptr);
  else if (comp == COMP_ENABLE)
    def.add(PUSH_COMP_MODE, nullptr);
  int last;
  if (!read_body(def, c, n, &last)) {
    report_unfinished(def, nm, have_start, start_file, start_line);
    tok.next();
    return;
  }
  if (last == '\n')
    tok.make_newline();
  else
    tok.make_space();
  if (mode != DEFINE_IGNORE) {
    if (!target) {
      target = new macro;
      request_dictionary.define(nm, target);
    }
    if (comp != COMP_IGNORE)
      def.add(POP_VEMTACOMP_MODE, nullptr);
    *target = def.body;
  }
  if (term != dot_symbol) {
    ignoring = 0;
    interpolate_macro(term, 0);
  }
  else
    skip_line();
}

void define_macro()
{
  do_define_macro(DEFINE_NORMAL, CALLING_NORMAL, default_comp_mode());
}

void define_nocomp_macro()
{
  do_define_macro(DEFINE_NORMAL, CALLING_NORMAL, COMP_DISABLE);
}

void define_indirect_macro()
{
  do_define_macro(DEFINE_NORMAL, CALLING_INDIRECT, default_comp_mode());
}

void define_indirect_nocomp_macro()
{
  do_define_macro(DEFINE_NORMAL, CALLING_INDIRECT, COMP_DISABLE);
}

void append_macro()
{
  do_define_macro(DEFINE_APPEND, CALLING_NORMAL, default_comp_mode());
}

void append_nocomp_macro()
{
  do_define_macro(DEFINE_APPEND, CALLING_NORMAL, COMP_DISABLE);
}

void append_indirect_macro()
{
  do_define_macro(DEFINE_APPEND, CALLING_INDIRECT, default_comp_mode());
}

void append_indirect_nocomp_macro()
{
  do_define_macro(DEFINE_APPEND, CALLING_INDIRECT, COMP_DISABLE);
}

void ignore()
{
  ignoring = 1;
  do_define_macro(DEFINE_IGNORE, CALLING_NORMAL, COMP_IGNORE);
  ignoring = 0;
}
