// The requests nr, af, rr, rnn, aln and pnr.
#include <stdio.h>

#include "expr.h"
#include "kmessages.h"
#include "name_requests.h"
#include "reg.h"
#include "token.h"

namespace {

void define_number_reg()
{
  symbol nm = get_name(1);
  if (nm.is_null()) {
    skip_line();
    return;
  }
  reg *r = static_cast<reg *>(number_reg_dictionary.lookup(nm));
  units prev = 0;
  // A register without a numeric value counts as 0 here, so a signed argument has a base: with 5
  // stored, `+3' gives 8.
  if (r && !r->get_value(&prev))
    prev = 0;
  units v;
  if (get_number(&v, 'u', prev)) {
    // The register is created only once a number has been read, so a bad value leaves no new
    // register behind.
    if (!r)
      r = find_or_create_number_reg(nm);
    r->set_value(v);
    // The value is already stored, so a missing or bad increment leaves it in force with the old
    // increment.
    if (tok.space() && has_arg() && get_number(&v, 'u'))
      r->set_increment(v);
  }
  skip_line();
}

void alter_format()
{
  symbol nm = get_name(1);
  if (nm.is_null()) {
    skip_line();
    return;
  }
  // This creates an unknown register even if the format then proves missing or bad.
  reg *r = find_or_create_number_reg(nm);
  tok.skip();
  unsigned char c = tok.ch();
  if (c >= '0' && c <= '9') {
    // Only the number of digits matters, not their value: both `001' and `999' give a width of 3.
    int n = 0;
    for (; tok.ch() >= '0' && tok.ch() <= '9'; tok.next())
      n++;
    r->alter_format('1', n);
  }
  else if (c == 'i' || c == 'I' || c == 'a' || c == 'A')
    r->alter_format(c);
  else if (tok.newline() || tok.eof())
    warning(WARN_MISSING, "missing number register format");
  else
    error("bad number register format (got %1)", tok.description());
  skip_line();
}

void remove_reg() { remove_names(number_reg_dictionary); }

void rename_reg() { rename_name(number_reg_dictionary); }

void alias_reg()
{
  alias_name(number_reg_dictionary, WARN_REG,
             "number register `%1' not defined");
}

void print_number_regs()
{
  object_dictionary_iterator iter(number_reg_dictionary);
  symbol nm;
  object *obj;
  while (iter.get(&nm, &obj)) {
    errprint("%1\t", nm.contents());
    const char *s = static_cast<reg *>(obj)->get_string();
    // A register without a string form is still listed, with nothing after the tab.
    if (s)
      fputs(s, stderr);
    putc('\n', stderr);
  }
  fflush(stderr);
  skip_line();
}

}  // namespace

void init_reg_requests()
{
  init_request("rr", remove_reg);
  init_request("nr", define_number_reg);
  init_request("af", alter_format);
  init_request("aln", alias_reg);
  init_request("rnn", rename_reg);
  init_request("pnr", print_number_regs);
}
