// Requests and registers of the page and of vertical space.
#include "div.h"
#include "env.h"
#include "expr.h"
#include "kmessages.h"
#include "lib.h"
#include "mainloop.h"
#include "mtsm.h"
#include "output.h"
#include "reg.h"
#include "request.h"
#include "token.h"

// The distance an sv could not output at once, held until os. A later sv that does not fit
// replaces it; distances do not add up.
static vunits saved_space;

// Requests whose action can push input read their line up to the
// newline first, act, and then read past the newline.
static void discard_to_newline()
{
  while (!tok.newline() && !tok.eof())
    tok.next();
}

// A missing or unreadable argument gives one line of the current vertical spacing. A bare number
// is scaled in `v'.
static vunits read_distance_or_spacing()
{
  vunits n;
  if (!has_arg() || !get_vunits(&n, 'v'))
    n = curenv->get_vertical_spacing();
  return n;
}

// Within a diversion bp only reads its argument. At the top level the outcome depends on whether
// the first page has begun, whether the request may break, and whether no-space mode holds; a page
// number overrides no-space mode.
static void begin_page()
{
  int got_arg = 0;
  int n = 0;
  if (has_arg() && get_integer(&n, topdiv->get_page_number()))
    got_arg = 1;
  discard_to_newline();
  if (curdiv == topdiv) {
    if (topdiv->before_first_page) {
      // Without a break the first page is only begun, not ejected. The number is set beforehand,
      // so `'bp 5' makes the first page itself page 5.
      if (!loop.break_flag) {
        if (got_arg)
          topdiv->set_next_page_number(n);
        if (got_arg || !topdiv->no_space_mode)
          topdiv->begin_page();
      }
      else if (topdiv->no_space_mode && !got_arg)
        topdiv->begin_page();
      else {
        // With a break the first page is begun and then ejected. The number is set after
        // begin_page, so `.bp 5' applies it to the page that follows.
        push_page_ejector();
        topdiv->begin_page();
        if (got_arg)
          topdiv->set_next_page_number(n);
        topdiv->set_ejecting();
      }
    }
    else {
      // The ejector is pushed before the break, so input that the break pushes lies above it and
      // is read first.
      push_page_ejector();
      if (loop.break_flag)
        curenv->do_break();
      if (got_arg)
        topdiv->set_next_page_number(n);
      if (!(topdiv->no_space_mode && !got_arg))
        topdiv->set_ejecting();
    }
  }
  tok.next();
}

// Works on the top-level page even inside a diversion. A trap whose new position is missing or
// unreadable is removed.
static void change_trap()
{
  symbol s = get_name(1);
  if (!s.is_null()) {
    vunits x;
    if (has_arg() && get_vunits(&x, 'v'))
      topdiv->change_trap(s, x);
    else
      topdiv->remove_trap(s);
  }
  skip_line();
}

static void flush_output()
{
  discard_to_newline();
  if (loop.break_flag)
    curenv->do_break();
  // There is no output object until output has started, and then nothing needs flushing.
  if (the_output)
    the_output->flush();
  tok.next();
}

static void mark()
{
  symbol s = get_name();
  // An unnamed mark is kept in the current diversion, where rt finds it. A named one goes to a
  // register: at the top level it takes the contents of nl, elsewhere the position within the
  // diversion.
  if (s.is_null())
    curdiv->marked_place = curdiv->get_vertical_position();
  else if (curdiv == topdiv)
    set_number_reg(s, nl_reg_contents);
  else
    set_number_reg(s, curdiv->get_vertical_position().to_units());
  skip_line();
}

// The distance is read first, because discard_to_newline would drop it.
static void need_space()
{
  vunits n = read_distance_or_spacing();
  discard_to_newline();
  curdiv->need(n);
  tok.next();
}

// The mode belongs to the current diversion, so it does not carry over to another. While it holds,
// sp and blank lines add their distance to truncated_space instead of moving down.
static void no_space()
{
  curdiv->no_space_mode = 1;
  skip_line();
}

static void output_saved_vertical_space()
{
  discard_to_newline();
  if (saved_space > V0)
    curdiv->space(saved_space, 1);
  // Cleared even if nothing was output, so a second os has no effect until another sv saves a
  // distance.
  saved_space = V0;
  tok.next();
}

static void page_length()
{
  vunits n;
  // The present length is the base for a signed change. The fallback is eleven times the device
  // resolution: with a res of 1000, 11000 units.
  if (has_arg() && get_vunits(&n, 'v', topdiv->get_page_length()))
    topdiv->set_page_length(n);
  else
    topdiv->set_page_length(vunits(device_desc.res * 11));
  skip_line();
}

static void page_number()
{
  int n;
  // While a register named ps4html exists, the request is ignored and its argument is not even
  // evaluated.
  if (number_reg_dictionary.lookup(symbol("ps4html")) == nullptr && has_arg()
      && get_integer(&n, topdiv->get_page_number()))
    topdiv->set_next_page_number(n);
  skip_line();
}

static void page_offset()
{
  hunits n;
  // Without a usable argument the previous offset comes back.
  if (!has_arg() || !get_hunits(&n, 'm', topdiv->get_page_offset()))
    n = topdiv->get_prev_page_offset();
  topdiv->set_page_offset(n);
  topdiv->modified_tag->incl(MTSM_PO);
  skip_line();
}

static void print_traps()
{
  topdiv->print_traps();
  skip_line();
}

static void restore_spacing()
{
  curdiv->no_space_mode = 0;
  skip_line();
}

static void return_request()
{
  // By default the move goes back to the mark: a mark at 100 and a position of 400 give -300.
  vunits dist = curdiv->marked_place - curdiv->get_vertical_position();
  if (has_arg()) {
    vunits d;
    // A leading minus means a distance upward from here, so `-100' gives -100. An unsigned value
    // is a position from the top: 150 at position 400 gives -250. A negative one gives zero, hence
    // no move.
    if (tok.ch() == '-') {
      tok.next();
      if (get_vunits(&d, 'v'))
        dist = -d;
    }
    else if (get_vunits(&d, 'v'))
      dist = d >= V0 ? d - curdiv->get_vertical_position() : V0;
  }
  // Only upward moves are made; a mark or target at or below the current position leaves it alone.
  if (dist < V0)
    curdiv->space(dist);
  skip_line();
}

static void space_request()
{
  // Traps are held back while the break outputs its line, so that none acts before the distance
  // has been read. The matching unpostpone_traps must be reached on every path; if it reports a
  // trap, the space is counted as truncated rather than output.
  postpone_traps();
  if (loop.break_flag)
    curenv->do_break();
  vunits n = read_distance_or_spacing();
  discard_to_newline();
  if (unpostpone_traps() || curdiv->no_space_mode)
    truncated_space += n;
  else
    curdiv->space(n);
  tok.next();
}

static void save_vertical_space()
{
  vunits x = read_distance_or_spacing();
  // The space must end short of the trap: with a trap 50 units away, 49 is output now but 50 is
  // saved.
  if (curdiv->distance_to_next_trap() > x)
    curdiv->space(x, 1);
  else
    saved_space = x;
  skip_line();
}

// Any nonzero value is stored as 1, and so is a missing or unreadable argument: a bare vpt turns
// the traps on.
static void vertical_position_traps()
{
  int n;
  if (has_arg() && get_integer(&n))
    vertical_position_traps_flag = n != 0;
  else
    vertical_position_traps_flag = 1;
  skip_line();
}

// A position without a name removes the trap there. Without a readable position nothing changes.
static void when_request()
{
  vunits n;
  if (get_vunits(&n, 'v')) {
    symbol s = get_name();
    if (s.is_null())
      topdiv->remove_trap_at(n);
    else
      topdiv->add_trap(s, n);
  }
  skip_line();
}

// If the break sprang a trap, the blank line's space is dropped and recorded as truncated, as in
// no-space mode.
void blank_line()
{
  curenv->do_break();
  if (!loop.trap_sprung_flag && !curdiv->no_space_mode)
    curdiv->space(curenv->get_vertical_spacing());
  else
    truncated_space += curenv->get_vertical_spacing();
}

// Registers.

namespace {

// Assigning to this register renumbers the current page, whereas pn sets the number of the next
// one.
class page_number_reg : public general_reg {
public:
  int get_value(units *v) override
  {
    *v = topdiv->get_page_number();
    return 1;
  }
  void set_value(units n) override { topdiv->set_page_number(n); }
};

class nl_reg : public variable_reg {
public:
  nl_reg() : variable_reg(&nl_reg_contents) {}
  void set_value(units n) override
  {
    variable_reg::set_value(n);
    // A negative value at the very top of the page puts the top level back in its state before the
    // first page; further down it changes only the register.
    if (n < 0 && topdiv->get_vertical_position() == V0)
      topdiv->before_first_page = 2;
  }
};

// The values of the read-only page and diversion registers.

units vertical_position_value()
{
  // Before the first page there is no position yet, which -1 tells apart from the top of a page at
  // 0. A diversion reports its real position even then.
  return curdiv == topdiv && topdiv->before_first_page
           ? -1
           : curdiv->get_vertical_position().to_units();
}

units high_water_mark_value()
{
  return curdiv->get_high_water_mark().to_units();
}

units no_space_mode_value() { return curdiv->no_space_mode != 0; }

units page_offset_value() { return topdiv->get_page_offset().to_units(); }

units page_length_value() { return topdiv->get_page_length().to_units(); }

int page_ejecting_value() { return topdiv->get_ejecting(); }

int next_page_number_value() { return topdiv->get_next_page_number(); }

units distance_to_next_trap_value()
{
  return curdiv->distance_to_next_trap().to_units();
}

int needed_space_value() { return needed_space.to_units(); }

int truncated_space_value() { return truncated_space.to_units(); }

const char *diversion_name_value()
{
  const char *s = curdiv->get_diversion_name();
  // An unnamed diversion reads as an empty string, never as a null pointer.
  return s ? s : "";
}

void define_reg(const char *name, reg *r)
{
  number_reg_dictionary.define(symbol(name), r);
}

}  // namespace

void init_div_requests()
{
  init_diversion_requests();
  init_request("bp", begin_page);
  init_request("ch", change_trap);
  init_request("fl", flush_output);
  init_request("mk", mark);
  init_request("ne", need_space);
  init_request("ns", no_space);
  init_request("os", output_saved_vertical_space);
  init_request("pl", page_length);
  init_request("pn", page_number);
  init_request("po", page_offset);
  init_request("ptr", print_traps);
  init_request("rs", restore_spacing);
  init_request("rt", return_request);
  init_request("sp", space_request);
  init_request("sv", save_vertical_space);
  init_request("vpt", vertical_position_traps);
  init_request("wh", when_request);
  // Registers given an address follow that variable; those given a function work out their value
  // when read.
  define_reg(".a", new constant_int_reg(&last_post_line_extra_space));
  define_reg(".d", new computed_units_reg(vertical_position_value));
  define_reg(".h", new computed_units_reg(high_water_mark_value));
  define_reg(".ne", new computed_reg(needed_space_value));
  define_reg(".ns", new computed_units_reg(no_space_mode_value));
  define_reg(".o", new computed_units_reg(page_offset_value));
  define_reg(".p", new computed_units_reg(page_length_value));
  define_reg(".pe", new computed_reg(page_ejecting_value));
  define_reg(".pn", new computed_reg(next_page_number_value));
  define_reg(".t", new computed_units_reg(distance_to_next_trap_value));
  define_reg(".trunc", new computed_reg(truncated_space_value));
  define_reg(".vpt", new constant_int_reg(&vertical_position_traps_flag));
  define_reg(".z", new computed_reg(diversion_name_value));
  define_reg("dl", new variable_reg(&dl_reg_contents));
  define_reg("dn", new variable_reg(&dn_reg_contents));
  define_reg("nl", new nl_reg);
  define_reg("%", new page_number_reg);
}
