// The end of an input line, forced breaks, the interrupt escape and the
// final break.
#include "div.h"
#include "env.h"
#include "mainloop.h"
#include "mtsm.h"
#include "nodes.h"
#include "startup.h"

void environment::newline()
{
  forget_unbreakable();
  int was_centered = 0;
  bool aligned = false;
  if (underline_lines > 0 && --underline_lines == 0) {
    fontno.set(pre_underline_fontno);
    if (underline_spaces) {
      underline_spaces = 0;
      add_node(do_underline_special(0));
    }
  }
  if (current_field)
    wrap_up_field();
  if (current_tab != TAB_NONE)
    wrap_up_tab();
  remove_trailing_discardables();
  node *to_be_output = nullptr;
  hunits to_be_output_width;
  prev_line_interrupted = 0;
  if (dummy)
    space_newline();
  else if (interrupted) {
    interrupted = 0;
    prev_line_interrupted = loop.exit_started ? 2 : 1;
  }
  else if (center_lines > 0 || right_justify_lines > 0) {
    hunits x = target_text_length - width_total;
    if (center_lines > 0) {
      --center_lines;
      if (x > H0)
        saved_indent += x / 2;
      was_centered = 1;
    }
    else {
      --right_justify_lines;
      if (x > H0)
        saved_indent += x;
    }
    aligned = true;
    to_be_output = line;
    to_be_output_width = width_total;
    line = nullptr;
  }
  else if (fill)
    space_newline();
  else {
    to_be_output = line;
    to_be_output_width = width_total;
    line = nullptr;
  }
  input_line_start = line == nullptr ? H0 : width_total;
  tab_stop_reached = hunits(-1);
  if (to_be_output) {
    if (settings.is_html && !fill) {
      curdiv->modified_tag->incl(MTSM_EOL);
      // The first line after .nf begins a block and ends no line before
      // it, unless the page's last line was unfilled too.
      if (!suppress_next_eol || last_page_line_unfilled())
        seen_eol = 1;
      suppress_next_eol = 0;
    }
    output_line(to_be_output, to_be_output_width, was_centered);
    hyphen_line_count = 0;
    // A line centred or right-justified ends at its input line's end: for
    // the HTML device, what follows begins after a break.
    if (settings.is_html && aligned) {
      curdiv->modified_tag->incl(MTSM_BR);
      seen_break = 1;
    }
  }
  if (input_trap_count > 0
      && !(continued_input_trap && prev_line_interrupted)) {
    if (--input_trap_count == 0)
      spring_trap(input_trap);
  }
}

void environment::do_break(int do_spread)
{
  forget_unbreakable();
  int was_centered = 0;
  if (curdiv == topdiv && topdiv->before_first_page) {
    topdiv->begin_page();
    // For the HTML device it is a break all the same: the page trap may
    // have put a title on the page, which the text must not join.
    if (settings.is_html && !loop.global_diverted_space) {
      curdiv->modified_tag->incl(MTSM_BR);
      seen_break = 1;
    }
    return;
  }
  if (current_tab != TAB_NONE)
    wrap_up_tab();
  if (line) {
    if (line->nspaces() == 0) {
      line = new space_node(H0, get_fill_color(), line);
      space_total++;
    }
    possibly_break_line(0, do_spread);
  }
  remove_trailing_discardables();
  discarding = 0;
  input_line_start = H0;
  tab_stop_reached = hunits(-1);
  if (line) {
    if (fill) {
      if (adjust_mode == ADJUST_CENTER) {
        saved_indent += (target_text_length - width_total) / 2;
        was_centered = 1;
      }
      else if (adjust_mode == ADJUST_RIGHT)
        saved_indent += target_text_length - width_total;
    }
    node *tem = line;
    line = nullptr;
    output_line(tem, width_total, was_centered);
    hyphen_line_count = 0;
  }
  prev_line_interrupted = 0;
  if (!loop.global_diverted_space) {
    curdiv->modified_tag->incl(MTSM_BR);
    seen_break = 1;
  }
}

void environment::final_break()
{
  forget_unbreakable();
  int was_interrupted_at_exit = prev_line_interrupted == 2;
  // A break before the first page only begins it.  A partial line left
  // there (collected while a diversion was current) needs a second one,
  // or the end of the run would drop it.
  if (curdiv == topdiv && topdiv->before_first_page && line)
    do_break();
  do_break();
  if (was_interrupted_at_exit)
    add_node(new transparent_dummy_node);
}

void environment::interrupt()
{
  if (!dummy) {
    add_node(new transparent_dummy_node);
    interrupted = 1;
  }
}

int environment::is_empty()
{
  return current_tab == TAB_NONE && line == nullptr && pending_lines == nullptr;
}
