// Page beginning and ejection, the end of the run.
#include <climits>
#include <cstdlib>

#include "div.h"
#include "env.h"
#include "file_requests.h"
#include "kmessages.h"
#include "mainloop.h"
#include "output.h"
#include "startup.h"

// Starts the pages of the top-level diversion, resumes an interrupted page ejection and ends the
// run. begin_page decides whether the run is over before it counts or numbers a page; then it
// creates the output if needed, resets the vertical state and springs a trap that sits at position
// 0. The flag below notes that a page began after the exit had started but before the end macro
// was done, and a later begin_page reads it. Every end made here goes through cleanup_and_exit,
// which closes the output.
int began_page_in_end_macro = 0;

int top_level_diversion::begin_page(vunits n)
{
  if (loop.exit_started) {
    // While page_count still equals last_page_count, an empty environment is enough to end the
    // run; text left over gets another page. On a later page the end macro must be done as well.
    if (page_count == last_page_count
          ? curenv->is_empty()
          : (loop.done_end_macro
             && (loop.seen_last_page_ejector || began_page_in_end_macro)))
      cleanup_and_exit(0);
    if (!loop.done_end_macro)
      began_page_in_end_macro = 1;
  }
  if (last_page_number > 0 && page_number == last_page_number)
    cleanup_and_exit(0);
  if (!the_output)
    init_output();
  ++page_count;
  if (have_next_page_number) {
    page_number = next_page_number;
    have_next_page_number = 0;
  }
  else if (before_first_page == 1)
    page_number = 1;
  else if (page_number < INT_MAX)
    page_number++;
  // A trap at the top of the page is found only from just above it.
  vertical_position = -vunits::from_steps(1);
  vunits next_trap_pos;
  trap *next_trap = find_next_trap(&next_trap_pos);
  vertical_position = V0;
  high_water_mark = V0;
  ejecting_page = 0;
  if (before_first_page != 2)
    the_output->begin_page(page_number, page_length);
  before_first_page = 0;
  nl_reg_contents = 0;
  if (vertical_position_traps_flag && next_trap && next_trap_pos == V0) {
    truncated_space = n;
    spring_trap(next_trap->nm);
    return 1;
  }
  return 0;
}

void top_level_diversion::set_next_page_number(int n)
{
  next_page_number = n;
  have_next_page_number = 1;
}

int top_level_diversion::get_next_page_number() const
{
  if (have_next_page_number)
    return next_page_number;
  // Stops at INT_MAX, as begin_page does, so the number cannot overflow.
  return page_number < INT_MAX ? page_number + 1 : page_number;
}

void top_level_diversion::set_page_offset(hunits n)
{
  prev_page_offset = page_offset;
  page_offset = n;
}

void continue_page_eject()
{
  if (!topdiv->get_ejecting())
    return;
  if (curdiv != topdiv)
    error("can't continue page ejection because of current diversion");
  else if (!vertical_position_traps_flag)
    error("can't continue page ejection because vertical position traps "
          "disabled");
  else {
    push_page_ejector();
    topdiv->space(topdiv->get_page_length(), 1);
  }
}

void end_diversions()
{
  while (curdiv != topdiv) {
    error("automatically ending diversion `%1' on exit",
          curdiv->get_diversion_name());
    diversion *d = curdiv;
    // curdiv moves to the enclosing diversion before d is destroyed, so it is not left pointing at
    // freed memory.
    curdiv = d->prev;
    delete d;
  }
}

void cleanup_and_exit(int exit_code)
{
  static int finishing = 0;
  if (the_output && !finishing) {
    // Set before the trailer is written, so a nested call from there goes straight to exit and
    // does not finish the output twice.
    finishing = 1;
    the_output->trailer(topdiv ? topdiv->get_page_length() : V0);
    output_file *out = the_output;
    the_output = nullptr;
    delete out;
  }
  // A failed write or output command makes a normal end fail; closing
  // the output above can report one.
  exit(exit_code == 0 && output_failure ? 1 : exit_code);
}
