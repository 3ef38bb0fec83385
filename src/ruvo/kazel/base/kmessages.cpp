// The formatter's messages: one composer gives every warning, error and
// fatal error its input location, kind prefix and suppression.
#include "kmessages.h"

#include <cstdio>
#include <cstring>

#include "div.h"
#include "input.h"
#include "mainloop.h"

// Filters messages by category and writes them to standard error. The functions that take a
// category test it against warning_mask and then hand over to do_error, which errors and fatal
// errors call directly. inhibit_errors silences whatever ranks below a fatal error. The functions
// given an explicit file and line bypass do_error, so they print no backtrace and do not ask the
// input stack for a position. warning_table maps the names by which categories are switched on and
// off to their bits.
int warning_mask = 0x30007;
int inhibit_errors = 0;
int backtrace_flag = 0;
int debug_state = 0;
// Distances are divided by this, so it must be set to a non-zero value before the first output
// warning; it starts at 0.
double warn_scale;
char warn_scaling_indicator;

// The library's program name, and its message functions that library
// code calls; the formatter's versions below take their place.
extern const char *program_name;
void warning(const char *, const errarg &, const errarg &, const errarg &);
void warning_with_file_and_line(const char *, int, const char *, const errarg &,
                                const errarg &, const errarg &);

namespace {

// FATAL must stay last, because do_error suppresses the types that compare below it.
enum error_type { WARNING, OUTPUT_WARNING, ERROR, FATAL };

struct warning_row {
  const char *name;
  int mask;
};

// Some rows are groups: "all" leaves out di, mac and reg, which "w" includes, and "default" has
// the same bits as the initial warning_mask: char, number, break, space and font.
const warning_row warning_table[] = {
  {"char", WARN_CHAR},
  {"range", WARN_RANGE},
  {"break", WARN_BREAK},
  {"delim", WARN_DELIM},
  {"el", WARN_EL},
  {"scale", WARN_SCALE},
  {"number", WARN_NUMBER},
  {"syntax", WARN_SYNTAX},
  {"tab", WARN_TAB},
  {"right-brace", WARN_RIGHT_BRACE},
  {"missing", WARN_MISSING},
  {"input", WARN_INPUT},
  {"escape", WARN_ESCAPE},
  {"space", WARN_SPACE},
  {"font", WARN_FONT},
  {"di", WARN_DI},
  {"mac", WARN_MAC},
  {"reg", WARN_REG},
  {"ig", WARN_IG},
  {"color", WARN_COLOR},
  {"all", WARN_TOTAL & ~(WARN_DI | WARN_MAC | WARN_REG)},
  {"w", WARN_TOTAL},
  {"default", 0x30007},
};

// Without a file name the program name stands in; if that is null too, nothing is printed.
void print_location_prefix(const char *filename, int lineno)
{
  if (filename != nullptr)
    errprint("%1:%2: ", filename, lineno);
  else if (program_name != nullptr)
    fprintf(stderr, "%s: ", program_name);
}

// With a vertical position of 720 units, a warn_scale of 240 and the indicator i, page 2 gives
// "warning [p 2, 3.0i]: ". Inside a diversion its name and its own position follow those of the
// page.
void print_output_position()
{
  fprintf(stderr, "warning [p %d, %.1f%c", topdiv->get_page_number(),
          topdiv->get_vertical_position().to_units() / warn_scale,
          warn_scaling_indicator);
  if (curdiv != topdiv)
    fprintf(stderr, ", div `%s', %.1f%c", curdiv->get_diversion_name(),
            curdiv->get_vertical_position().to_units() / warn_scale,
            warn_scaling_indicator);
  fputs("]: ", stderr);
}

void print_text(const char *format, const errarg &arg1, const errarg &arg2,
                const errarg &arg3)
{
  errprint(format, arg1, arg2, arg3);
  fputc('\n', stderr);
  fflush(stderr);
}

void do_error(error_type type, const char *format, const errarg &arg1,
              const errarg &arg2, const errarg &arg3)
{
  // This test comes before the backtrace, so that a suppressed message leaves no trace output
  // either.
  if (inhibit_errors && type < FATAL)
    return;
  if (backtrace_flag)
    input_stack::backtrace();
  const char *filename;
  int lineno;
  if (get_file_line(&filename, &lineno))
    print_location_prefix(filename, lineno);
  else
    print_location_prefix(nullptr, 0);
  switch (type) {
  case FATAL:
    fputs("fatal error: ", stderr);
    break;
  case ERROR:
    break;
  case WARNING:
    fputs("warning: ", stderr);
    break;
  case OUTPUT_WARNING:
    print_output_position();
    break;
  }
  print_text(format, arg1, arg2, arg3);
  // The text is already printed and flushed by now, so the message is out before the exit with
  // status 1.
  if (type == FATAL)
    cleanup_and_exit(1);
}

}  // namespace

// The mask is tested before anything is composed: with 0x30007 in force WARN_BREAK (4) gets
// through, while WARN_MAC (512) returns 0.
int warning(warning_type t, const char *format, const errarg &arg1,
            const errarg &arg2, const errarg &arg3)
{
  if ((t & warning_mask) == 0)
    return 0;
  do_error(WARNING, format, arg1, arg2, arg3);
  return 1;
}

int output_warning(warning_type t, const char *format, const errarg &arg1,
                   const errarg &arg2, const errarg &arg3)
{
  if ((t & warning_mask) == 0)
    return 0;
  do_error(OUTPUT_WARNING, format, arg1, arg2, arg3);
  return 1;
}

void error(const char *format, const errarg &arg1, const errarg &arg2,
           const errarg &arg3)
{
  do_error(ERROR, format, arg1, arg2, arg3);
}

void fatal(const char *format, const errarg &arg1, const errarg &arg2,
           const errarg &arg3)
{
  do_error(FATAL, format, arg1, arg2, arg3);
  cleanup_and_exit(1);  // not reached
}

// Library code linked into the formatter reports through the formatter's
// composer; its warnings have no category and are always given.
void warning(const char *format, const errarg &arg1, const errarg &arg2,
             const errarg &arg3)
{
  do_error(WARNING, format, arg1, arg2, arg3);
}

namespace {

// A message at an explicit place, "file:line: kind: text".
void print_at_place(const char *kind, const char *filename, int lineno,
                    const char *format, const errarg &arg1, const errarg &arg2,
                    const errarg &arg3)
{
  fprintf(stderr, "%s:%d: %s: ", filename, lineno, kind);
  print_text(format, arg1, arg2, arg3);
}

}  // namespace

// Like the other messages, an error at an explicit place is suppressed by -E.
void error_with_file_and_line(const char *filename, int lineno,
                              const char *format, const errarg &arg1,
                              const errarg &arg2, const errarg &arg3)
{
  if (!inhibit_errors)
    print_at_place("error", filename, lineno, format, arg1, arg2, arg3);
}

void warning_with_file_and_line(const char *filename, int lineno,
                                const char *format, const errarg &arg1,
                                const errarg &arg2, const errarg &arg3)
{
  if (!inhibit_errors)
    print_at_place("warning", filename, lineno, format, arg1, arg2, arg3);
}

// inhibit_errors is not consulted, as the program is about to end and the reason has to be seen.
void fatal_with_file_and_line(const char *filename, int lineno,
                              const char *format, const errarg &arg1,
                              const errarg &arg2, const errarg &arg3)
{
  print_at_place("fatal error", filename, lineno, format, arg1, arg2, arg3);
  cleanup_and_exit(1);
}

// While input is being ignored the error is downgraded to a WARN_IG warning, which the initial
// mask leaves disabled.
void copy_mode_error(const char *format, const errarg &arg1, const errarg &arg2,
                     const errarg &arg3)
{
  if (!ignoring) {
    error(format, arg1, arg2, arg3);
    return;
  }
  static const char prefix[] = "(in ignored input) ";
  size_t len = strlen(format);
  // sizeof prefix already counts the terminating null, so a format of 10 characters needs 20 + 10
  // bytes and gets 50. The prefix holds no % and leaves the argument numbers in format valid.
  char *s = new char[sizeof prefix + len + 20];
  strcpy(s, prefix);
  strcat(s, format);
  warning(WARN_IG, s, arg1, arg2, arg3);
  delete[] s;
}

// No row has an empty mask, so 0 can stand for an unknown name. The match is exact, including
// case.
int lookup_warning(const char *name)
{
  for (const warning_row &row : warning_table)
    if (strcmp(row.name, name) == 0)
      return row.mask;
  return 0;
}

// After the complaint an unknown name yields 0, which leaves warning_mask unchanged in both
// callers.
static int warning_mask_or_complain(const char *name)
{
  int mask = lookup_warning(name);
  if (mask == 0)
    error("unknown warning `%1'", name);
  return mask;
}

void enable_warning(const char *name)
{
  warning_mask |= warning_mask_or_complain(name);
}

// Disabling "break" turns 0x30007 into 0x30003; a group name clears all its bits at once.
void disable_warning(const char *name)
{
  warning_mask &= ~warning_mask_or_complain(name);
}
