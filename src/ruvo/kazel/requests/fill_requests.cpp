// Requests of filling and breaking: br, brp, ad, na, hys, hym, it, itc,
// and the three-part title tl.
#include "charinfo.h"
#include "div.h"
#include "env.h"
#include "env_requests.h"
#include "expr.h"
#include "input.h"
#include "input_codes.h"
#include "kmessages.h"
#include "macro_input.h"
#include "mainloop.h"
#include "nodes.h"
#include "reg.h"
#include "startup.h"
#include "token.h"

// The break, adjust, threshold and input trap requests act on curenv directly and consume their
// line. The title request instead swaps in a scratch environment, lets read_title_parts collect up
// to three node lists there, restores the old environment and joins the lists with motions that
// fill the title length. Before the first page has begun it does none of this and hands over to
// handle_initial_request.
void env_requests::do_break_request(int spread)
{
  while (!tok.newline() && !tok.eof())
    tok.next();
  // With break_flag clear the request still consumes its line but breaks nothing.
  if (loop.break_flag)
    curenv->do_break(spread);
  tok.next();
}

void env_requests::break_request() { do_break_request(0); }

void env_requests::break_spread_request() { do_break_request(1); }

void env_requests::adjust()
{
  environment *e = curenv;
  // Bit 0 is what no_adjust clears, so a request without an argument brings back the mode in use
  // before: 5 becomes 4 under no_adjust and 5 again here. A negative number also leaves the mode
  // at this value.
  e->adjust_mode |= 1;
  if (has_arg()) {
    switch (tok.ch()) {
    case 'l':
      e->adjust_mode = ADJUST_LEFT;
      break;
    case 'r':
      e->adjust_mode = ADJUST_RIGHT;
      break;
    case 'c':
      e->adjust_mode = ADJUST_CENTER;
      break;
    case 'b':
    case 'n':
      e->adjust_mode = ADJUST_BOTH;
      break;
    default:
      int n;
      if (get_integer(&n)) {
        if (n < 0)
          warning(WARN_RANGE, "negative adjustment mode");
        else if (n > 5) {
          e->adjust_mode = ADJUST_RIGHT;
          warning(WARN_RANGE, "adjustment mode `%1' out of range", n);
        }
        else
          e->adjust_mode = n;
      }
    }
  }
  skip_line();
}

void env_requests::no_adjust()
{
  curenv->adjust_mode &= ~1;
  skip_line();
}

// A negative value is stored as zero after the warning. A missing or unreadable number leaves the
// field as it was.
static void read_hyphenation_threshold(hunits *field, const char *message)
{
  hunits n;
  if (get_hunits(&n, 'm')) {
    if (n < H0) {
      warning(WARN_RANGE, message);
      n = H0;
    }
    *field = n;
  }
  skip_line();
}

void env_requests::hyphenation_space_request()
{
  read_hyphenation_threshold(&curenv->hyphenation_space,
                             "hyphenation space cannot be negative");
}

void env_requests::hyphenation_margin_request()
{
  read_hyphenation_threshold(&curenv->hyphenation_margin,
                             "hyphenation margin cannot be negative");
}

void env_requests::do_input_trap(int continued)
{
  environment *e = curenv;
  // The count is cleared first, so a request with no argument or a bad one cancels a pending trap.
  // It is set again only once both the number and the name have been read.
  e->input_trap_count = 0;
  e->continued_input_trap = continued;
  int n;
  if (has_arg() && get_integer(&n)) {
    if (n <= 0)
      warning(WARN_RANGE,
              "number of lines for input trap must be greater than zero");
    else {
      symbol s = get_name(1);
      if (!s.is_null() && !s.is_empty()) {
        e->input_trap_count = n;
        e->input_trap = s;
      }
    }
  }
  skip_line();
}

void env_requests::input_trap() { do_input_trap(0); }

void env_requests::input_trap_continued() { do_input_trap(1); }

// Titles.

static void push_page_number_text()
{
  reg *r = lookup_number_reg(symbol("%"));
  if (r)
    input_stack::push(make_temp_iterator(r->get_string()));
}

// The first token is the delimiter. In 'L'C the third part finds the newline at once and takes no
// tokens.
void read_title_parts(node **part, hunits *part_width)
{
  tok.skip();
  if (tok.newline() || tok.eof())
    return;
  token start(tok);
  int start_level = input_stack::get_level();
  tok.next();
  for (int i = 0; i < 3; i++) {
    while (!tok.newline() && !tok.eof()) {
      // Outside compatible mode the delimiter counts only at the input level where it was first
      // read, so the same character coming from an expanded string or the page number doesn't end
      // a part.
      if (tok == start
          && (settings.compatible_flag
              || input_stack::get_level() == start_level)) {
        tok.next();
        break;
      }
      if (page_character != nullptr && tok.get_char() == page_character)
        push_page_number_text();
      else
        tok.process();
      tok.next();
    }
    curenv->wrap_up_tab();
    part_width[i] = curenv->get_input_line_position();
    part[i] = curenv->extract_output_line();
  }
  while (!tok.newline() && !tok.eof())
    tok.next();
}

// `a' followed by `b'; both run in the same direction.
static node *concat_node_lists(node *a, node *b)
{
  if (a == nullptr)
    return b;
  node *last = a;
  while (last->next)
    last = last->next;
  last->next = b;
  return a;
}

void env_requests::title()
{
  if (curdiv == topdiv && topdiv->before_first_page) {
    handle_initial_request(TITLE_REQUEST);
    return;
  }
  node *part[3] = {nullptr, nullptr, nullptr};
  hunits part_width[3];
  environment *env = curenv;
  // The parts are built in a copy, so a partly collected line in env is not mixed with the title.
  // The copy must be curenv meanwhile, because read_title_parts measures and extracts from curenv.
  environment *scratch = new environment(env);
  curenv = scratch;
  read_title_parts(part, part_width);
  curenv = env;
  // Size, font and colour changes made inside the title stay in force after it.
  env->size = scratch->size;
  env->requested_size = scratch->requested_size;
  env->char_height = scratch->char_height;
  env->char_slant = scratch->char_slant;
  env->fontno = scratch->fontno;
  env->glyph_color = scratch->glyph_color;
  env->fill_color = scratch->fill_color;
  hunits length = env->title_length.value;
  // The middle part is centred whatever the widths beside it. With length 100 and widths 20, 30
  // and 10, f is 70 and f2 is 35, so the motions are 15 and 25 and the whole adds up to 100. Wide
  // outer parts make a motion negative.
  hunits f = length - part_width[1];
  hunits f2 = f / 2;
  // The line newest first: part 2, a motion, part 1, a motion, part 0.
  color *fill = env->get_fill_color();
  node *n = part[0];
  n = new hmotion_node(f - f2 - part_width[0], fill, n);
  n = concat_node_lists(part[1], n);
  n = new hmotion_node(f2 - part_width[2], fill, n);
  n = concat_node_lists(part[2], n);
  n = reverse_node_list(n);
  env->output_title(n, !env->fill, env->vertical_spacing.value,
                    env->total_post_vertical_spacing(), length);
  env->hyphen_line_count = 0;
  tok.next();
  delete scratch;
}
