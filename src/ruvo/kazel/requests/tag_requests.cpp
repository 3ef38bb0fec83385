// Device tags (tag, taga) and the settings of the spread warning
// (warnscale, spreadwarn).
#include "env.h"
#include "expr.h"
#include "file_request_handlers.h"
#include "kmessages.h"
#include "special.h"
#include "stringclass.h"
#include "token.h"

namespace {

// The rest of the line goes behind "x X " and a newline closes the command. It enters the current
// environment as a node, so it keeps its place among the text around it.
void do_tag(int delayed)
{
  string s("x X ");
  for (char c : read_rest_of_line(1, 1))
    s += c;
  s += '\n';
  curenv->add_node(new tag_node(s, delayed));
  tok.next();
}

}  // namespace

void tag() { do_tag(0); }

void taga() { do_tag(1); }

void warnscale_request()
{
  if (has_arg()) {
    // The factor is units per chosen measure: at a resolution of 7200, `p' gives 100 and `P' gives
    // 1200.
    char c = tok.ch();
    switch (c) {
    case 'u':
      warn_scale = 1.0;
      break;
    case 'i':
      warn_scale = double(device_desc.res);
      break;
    case 'c':
      warn_scale = device_desc.res / 2.54;
      break;
    case 'p':
      warn_scale = device_desc.res / 72.0;
      break;
    case 'P':
      warn_scale = device_desc.res / 6.0;
      break;
    default:
      if (c)
        warning(WARN_SCALE, "invalid scaling indicator `%1', using `i' instead",
                c);
      else
        warning(WARN_SCALE, "invalid scaling indicator %1, using `i' instead",
                tok.description());
      c = 'i';
      warn_scale = double(device_desc.res);
    }
    warn_scaling_indicator = c;
  }
  skip_line();
}

// Without a valid argument the limit flips between x and -x-1: 3 becomes -4, then 3 again. Plain
// negation could not switch a limit of 0, which here becomes -1.
void spreadwarn_request()
{
  hunits n;
  if (has_arg() && get_hunits(&n, 'm')) {
    if (n < H0)
      n = H0;
    units em = hunits(curenv->get_size()).to_units();
    spread_limit = double(n.to_units()) / (em == 0 ? device_desc.hor : em);
  }
  else
    spread_limit = -spread_limit - 1;
  skip_line();
}
