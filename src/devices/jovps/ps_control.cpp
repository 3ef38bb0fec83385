// The "ps:" device controls: raw code, definitions for the setup,
// embedded files and pictures, invisible regions.

#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ps.h"

namespace {

// Definitions beyond this many in one document are refused: the setup
// makes a dictionary of their number, and a dictionary holds at most
// 65535 entries.
constexpr int MAX_DEFS = 65535 - 51;

// Newlines count as blanks because a control's argument may run over several lines. Stops at the
// terminating NUL, so an empty string comes back unchanged.
char *skip_blanks_and_newlines(char *p)
{
  while (*p == ' ' || *p == '\n')
    p++;
  return p;
}

// Takes tabs, carriage returns and form feeds as well, for arguments that are PostScript text
// rather than words of the control.
char *skip_white(char *p)
{
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f')
    p++;
  return p;
}

// False when a line of p is longer than 255 characters.
bool check_line_lengths(const char *p)
{
  // Each pass measures one line without its newline: 255 characters pass, 256 do not. The last
  // line counts even when no newline ends it. Callers only warn on false and still use the text.
  for (;;) {
    const char *q = strchr(p, '\n');
    size_t len = q != nullptr ? size_t(q - p) : strlen(p);
    if (len > 255)
      return false;
    if (q == nullptr)
      return true;
    p = q + 1;
  }
}

// Lets tags and control names be abbreviated. The n bytes at s need no terminator of their own;
// the length test refuses a word longer than w, and n of 0 matches whatever w is.
bool is_prefix_of(const char *s, size_t n, const char *w)
{
  return n <= strlen(w) && strncmp(s, w, n) == 0;
}

// The word at p, up to a blank, newline or the end, as a new string.
string word_at(const char *p)
{
  return string(p, int(strcspn(p, " \n")));
}

}  // namespace

// Splits "ps: exec 1 2" into the tag "ps", the word "exec" and the rest " 1 2", then calls the
// member function for the word. Handlers get the rest with its leading blanks and skip them
// themselves. Other types than 'p' are ignored without a message.
void ps_printer::special(char *arg, const environment *env, char type)
{
  if (type != 'p')
    return;
  typedef void (ps_printer::*control)(char *, const environment *);
  // The order settles abbreviations, since the first name that fits wins: "e" is exec and "i" is
  // import, while "en" reaches endinvis and "in" reaches invis.
  static const struct {
    const char *name;
    control proc;
  } proc_table[] = {
    {"exec", &ps_printer::do_exec},     {"def", &ps_printer::do_def},
    {"mdef", &ps_printer::do_mdef},     {"import", &ps_printer::do_import},
    {"file", &ps_printer::do_file},     {"invis", &ps_printer::do_invis},
    {"endinvis", &ps_printer::do_endinvis},
  };
  char *tag = skip_blanks_and_newlines(arg);
  char *p = tag + strcspn(tag, ": \n");
  if (*p == '\0' || !is_prefix_of(tag, size_t(p - tag), "ps")) {
    error("X command without `ps:' tag ignored");
    return;
  }
  char *word = skip_blanks_and_newlines(p + 1);
  p = word + strcspn(word, " \n");
  // An empty word must be caught here, as it would count as a prefix of the first table entry and
  // run exec.
  if (p == word) {
    error("empty X command ignored");
    return;
  }
  for (const auto &c : proc_table)
    if (is_prefix_of(word, size_t(p - word), c.name)) {
      (this->*c.proc)(p, env);
      return;
    }
  error("X command `%1' not recognised", word);
}

// Inserted code may have changed anything the driver knows of.
void ps_printer::forget_after_fragment()
{
  // The next text or drawing then writes its font, position and line thickness afresh instead of
  // relying on what was set before the fragment.
  forget_output_state();
  // A count of at least 1 makes write_defs_dict add its spare entries, which leaves room for names
  // the fragment itself may define.
  if (ndefs == 0)
    ndefs = 1;
}

void ps_printer::do_exec(char *arg, const environment *env)
{
  // The pending text run precedes the fragment in the document, so it has to be written before the
  // code is.
  flush_sbuf();
  arg = skip_white(arg);
  if (*arg == '\0') {
    error("missing argument to X exec command");
    return;
  }
  if (!check_line_lengths(arg))
    warning("lines in X exec command should not be more than 255 "
            "characters long");
  // The current position goes out as two operands in front of EBEGIN, and the text is passed on as
  // it stands up to EEND.
  out.put_fix_number(env->hpos).put_fix_number(env->vpos)
     .put_symbol("EBEGIN").special(arg).put_symbol("EEND");
  forget_after_fragment();
}

void ps_printer::do_file(char *arg, const environment *env)
{
  flush_sbuf();
  arg = skip_white(arg);
  if (*arg == '\0') {
    error("missing argument to X file command");
    return;
  }
  string name = word_at(arg);
  // The string class keeps a length, not a terminator; import_file takes a C string, so the NUL is
  // added by hand.
  name += '\0';
  out.put_fix_number(env->hpos).put_fix_number(env->vpos)
     .put_symbol("EBEGIN");
  rm.import_file(name.contents(), out);
  out.put_symbol("EEND");
  forget_after_fragment();
}

// Collects text for the setup, which write_defs_dict writes once the pages are done. The caller
// vouches for n, the number of names the code defines; nothing here counts them. A refused call
// leaves both the text and the count untouched.
void ps_printer::add_defs(const char *code, int n)
{
  // Subtracting from the limit rather than adding to ndefs keeps the test within int.
  if (n > MAX_DEFS - ndefs) {
    error("too many definitions in X def and mdef commands: at most %1 in "
          "a document",
          MAX_DEFS);
    return;
  }
  defs += code;
  // Ends the text with a newline so that the next definitions start on their own line. The test
  // for empty code comes first, because index -1 would otherwise lie before the string.
  if (*code == '\0' || strchr(code, '\0')[-1] != '\n')
    defs += '\n';
  ndefs += n;
}

void ps_printer::do_def(char *arg, const environment *)
{
  flush_sbuf();
  arg = skip_white(arg);
  if (!check_line_lengths(arg))
    warning("lines in X def command should not be more than 255 "
            "characters long");
  add_defs(arg, 1);
}

void ps_printer::do_mdef(char *arg, const environment *)
{
  flush_sbuf();
  char *end;
  long n = strtol(arg, &end, 10);
  if (end == arg) {
    error("first argument to X mdef must be an integer");
    return;
  }
  // The range is checked while n is still a long, so the later conversion to int loses nothing.
  // Zero is allowed: the text is kept and the count stays as it was.
  if (n < 0 || n > MAX_DEFS) {
    // Three characters for each byte of n, plus two for the sign and the NUL, hold any long: 26
    // for a long of 8 bytes, which needs 21 at most.
    char number[3 * sizeof n + 2];
    snprintf(number, sizeof number, "%ld", n);
    error("out of range argument `%1' to X mdef command", number);
    return;
  }
  arg = skip_white(end);
  if (!check_line_lengths(arg))
    warning("lines in X mdef command should not be more than 255 "
            "characters long");
  add_defs(arg, int(n));
}

void ps_printer::do_import(char *arg, const environment *env)
{
  flush_sbuf();
  char *p = skip_blanks_and_newlines(arg);
  char *name = p;
  p += strcspn(p, " \n");
  if (p == name) {
    error("too few arguments for X import command");
    return;
  }
  string filename(name, int(p - name));
  filename += '\0';
  int parms[6];
  int nparms = 0;
  // Reads up to six integers: the picture's llx, lly, urx and ury, its width and an optional
  // height. The loop ends with p just behind the last number read, which the tests below depend
  // on.
  while (nparms < 6) {
    char *end;
    long n = strtol(p, &end, 10);
    if (end == p)
      break;
    parms[nparms++] = clip(n);
    p = end;
  }
  // Catches a single letter directly after a number, as in "100p". It has to come before blanks
  // are skipped, or a separate word of one letter would be taken for a scaling indicator.
  if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z'))
    if (p[1] == '\0' || p[1] == ' ' || p[1] == '\n') {
      error("scaling indicators not allowed in arguments for X import "
            "command");
      return;
    }
  p = skip_blanks_and_newlines(p);
  if (nparms < 5) {
    if (*p == '\0')
      error("too few arguments for X import command");
    else
      error("invalid argument `%1' for X import command", p);
    return;
  }
  if (*p != '\0') {
    error("superfluous argument `%1' for X import command", p);
    return;
  }
  int llx = parms[0], lly = parms[1], urx = parms[2], ury = parms[3];
  int width = parms[4];
  int height = nparms == 6 ? parms[5] : 0;
  if (width <= 0) {
    error("bad width argument `%1' for X import command: must be > 0",
          width);
    return;
  }
  if (nparms == 6 && height <= 0) {
    error("bad height argument `%1' for X import command: must be > 0",
          height);
    return;
  }
  if (llx == urx) {
    error("llx and urx arguments for X import command must not be equal");
    return;
  }
  if (lly == ury) {
    error("lly and ury arguments for X import command must not be equal");
    return;
  }
  // Without a height, the picture keeps its proportions: a box 200 wide and 100 high at width
  // 72000 gives a ratio of 0.5 and a height of 36000. Doubles keep the differences from
  // overflowing, and the check that llx and urx differ rules out a division by zero.
  if (nparms == 5) {
    double ratio = fabs(double(ury) - lly) / fabs(double(urx) - llx);
    double h = width * ratio + .5;
    height = h > INT_MAX ? INT_MAX : int(h);
  }
  // Vertical positions grow down the page and the picture stands on the current one, so a height
  // above vpos passes the top edge. It is still imported.
  if (double(env->vpos) - height < 0)
    warning("top of imported graphic is above the top of the page");
  out.put_number(llx).put_number(lly).put_fix_number(width)
     .put_number(int(static_cast<long long>(urx) - llx))
     .put_fix_number(-height)
     .put_number(int(static_cast<long long>(ury) - lly))
     .put_fix_number(env->hpos).put_fix_number(env->vpos)
     .put_symbol("PBEGIN");
  rm.import_file(filename.contents(), out);
  out.put_symbol("end").put_symbol("PEND");
}

void ps_printer::do_invis(char *, const environment *)
{
  // A count rather than a flag, so regions can nest. end_page reports one left open and resets the
  // count.
  invis_count++;
}

void ps_printer::do_endinvis(char *, const environment *)
{
  if (invis_count == 0)
    error("unbalanced `endinvis' command");
  else
    invis_count--;
}
