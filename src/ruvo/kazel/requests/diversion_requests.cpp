// The diversion requests: di, da, box, boxa and dt.
#include "div.h"
#include "env.h"
#include "expr.h"
#include "kmessages.h"
#include "request.h"
#include "token.h"

// Opening and closing diversions.

static void do_divert(int append, int boxing)
{
  tok.skip();
  symbol nm = get_name();
  if (nm.is_null()) {
    // The outermost diversion has no prev and cannot be closed.
    if (curdiv->prev == nullptr)
      warning(WARN_DI, "diversion stack underflow");
    else {
      diversion *d = curdiv;
      // Closing undoes the opening: the saved line state goes back to the environment before the
      // diversion that holds it is deleted.
      curenv->restore_line_state(d->saved_line_state);
      // Only a box saved a partial line, so only a box puts one back; the result tells whether the
      // box left a line of its own unfinished.
      if (boxing && curenv->restore_partial_line(d->saved_partial_line))
        warning(WARN_DI, "unfinished line in box `%1' discarded",
                d->get_diversion_name());
      curdiv = d->prev;
      delete d;
    }
  }
  else {
    macro_diversion *md = new macro_diversion(nm, append);
    md->prev = curdiv;
    curdiv = md;
    md->saved_line_state = curenv->take_line_state();
    if (boxing)
      md->saved_partial_line = curenv->take_partial_line();
  }
  skip_line();
}

static void divert() { do_divert(0, 0); }

static void divert_append() { do_divert(1, 0); }

static void box() { do_divert(0, 1); }

static void box_append() { do_divert(1, 1); }

static void diversion_trap()
{
  vunits n;
  // A trap needs both a position and a name; when either is missing or bad, the current
  // diversion's trap is cleared instead.
  if (has_arg() && get_vunits(&n, 'v')) {
    symbol s = get_name();
    if (!s.is_null())
      curdiv->set_diversion_trap(s, n);
    else
      curdiv->clear_diversion_trap();
  }
  else
    curdiv->clear_diversion_trap();
  skip_line();
}

void init_diversion_requests()
{
  init_request("box", box);
  init_request("boxa", box_append);
  init_request("da", divert_append);
  init_request("di", divert);
  init_request("dt", diversion_trap);
}
