// String definition (ds, as and their variants) and the length request.
#include <stdio.h>

#include "definition_handlers.h"
#include "definitions.h"
#include "input_codes.h"
#include "kmessages.h"
#include "node.h"
#include "reg.h"
#include "request.h"
#include "token.h"

namespace {

// Reads up to the first byte of a one-line value after its name: a
// newline gives an empty value, a tab starts it, spaces and one leading
// double quote are dropped.  Returns 0, with the line skipped, when the
// name is followed by anything else.
int start_value(int *cp, node **n)
{
  int c;
  if (tok.newline())
    c = '\n';
  else if (tok.tab())
    c = '\t';
  else if (tok.space())
    c = get_copy(n);
  else {
    error("bad string definition");
    skip_line();
    return 0;
  }
  while (c == ' ')
    c = get_copy(n);
  if (c == '"')
    c = get_copy(n);
  *cp = c;
  return 1;
}

// Reads a required name and the start of its one-line value; the null
// symbol (with the line skipped) when either is missing or bad.
symbol read_name_and_value_start(int *cp, node **n)
{
  symbol nm = get_name(1);
  if (nm.is_null()) {
    skip_line();
    return nm;
  }
  return start_value(cp, n) ? nm : NULL_SYMBOL;
}

}  // namespace

void append_to_end_of_line(macro *m, int c, node *n)
{
  while (c != '\n' && c != EOF) {
    if (c == 0)
      m->append(n);
    else
      m->append((unsigned char)c);
    n = nullptr;
    c = get_copy(&n);
  }
}

void do_define_string(define_mode mode, comp_mode comp)
{
  node *n = nullptr;
  int c;
  symbol nm = read_name_and_value_start(&c, &n);
  if (nm.is_null())
    return;
  macro *mm = bound_macro(nm);
  macro mac;
  if (mm && mode == DEFINE_APPEND)
    mac = *mm;
  if (comp == COMP_DISABLE)
    mac.append(PUSH_VEMTA_MODE);
  else if (comp == COMP_ENABLE)
    mac.append(PUSH_COMP_MODE);
  append_to_end_of_line(&mac, c, n);
  if (comp != COMP_IGNORE)
    mac.append(POP_VEMTACOMP_MODE);
  if (!mm) {
    mm = new macro;
    request_dictionary.define(nm, mm);
  }
  *mm = mac;
  tok.next();
}

void define_string() { do_define_string(DEFINE_NORMAL, default_comp_mode()); }

void define_nocomp_string() { do_define_string(DEFINE_NORMAL, COMP_DISABLE); }

void append_string() { do_define_string(DEFINE_APPEND, default_comp_mode()); }

void append_nocomp_string() { do_define_string(DEFINE_APPEND, COMP_DISABLE); }

void length_request()
{
  node *n = nullptr;
  int c;
  symbol nm = read_name_and_value_start(&c, &n);
  if (nm.is_null())
    return;
  int len = 0;
  while (c != '\n' && c != EOF) {
    ++len;
    delete n;
    n = nullptr;
    c = get_copy(&n);
  }
  reg *r = static_cast<reg *>(number_reg_dictionary.lookup(nm));
  if (r)
    r->set_value(len);
  else
    set_number_reg(nm, len);
  tok.next();
}
