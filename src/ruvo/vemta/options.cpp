// Option processing: each option either sets a flag or hands a glued
// argument (option letter and value as one word) to the stages it concerns.

#include "options.h"

#include <cstdlib>
#include <cstring>
#include <getopt.h>
#include <initializer_list>

#include "error.h"
#include "font.h"
#include "shell_quote.h"
#include "stages.h"
#include "usage.h"

namespace {

// Walks the command line with getopt_long and tries an option first as a preprocessor switch, then
// as a formatter option, then in the switch of handle_option. Results go to run_settings, to the
// global device name and to the argument lists in the commands table; the later assembly builds on
// all three. st.prefix must be set beforehand, because stages are named as soon as their option is
// met. Arguments may also go to a stage that is still off: they are kept and count only if
// something turns it on.
const char OPTIONS[] = "abcCd:D:eEf:F:gGhiI:lkK:L:m:M:n:No:pP:r:RsStT:UvVw:W:XzZ";

const struct option LONG_OPTIONS[] = {
  { "help", no_argument, nullptr, 'h' },
  { "version", no_argument, nullptr, 'v' },
  { nullptr, 0, nullptr, 0 }
};

void turn_on(run_settings &st, stage_index i)
{
  turn_on_stage(i, st.prefix);
}

// Stages 1 to 8: inclusion through the formatter.
void append_to_preprocessors_and_formatter(const char *arg)
{
  for (int i = INCLUSION_INDEX; i <= FORMATTER_INDEX; i++)
    commands[i].append_arg(arg);
}

void append_nul_terminated(string &list, const char *arg)
{
  // The NUL marks the end of one argument, the form that append_args and insert_args expect: "-x"
  // and then "x" are stored as two words, not as "-xx".
  list += arg;
  list += '\0';
}

void select_device(run_settings &st, const char *name)
{
  if (std::strcmp(name, "xhtml") == 0) {
    turn_on(st, INCLUSION_INDEX);
    append_nul_terminated(st.Pargs, "-x");
    append_nul_terminated(st.Pargs, "x");
    st.is_xhtml = 1;
    device = "html";
  }
  else if (std::strcmp(name, "html") == 0) {
    turn_on(st, INCLUSION_INDEX);
    device = "html";
  }
  else if (std::strcmp(name, "Xps") == 0) {
    warning("-TXps option is obsolete: use -X -Tps instead");
    device = "ps";
    st.Xflag++;
  }
  else
    device = name;
}

void add_font_dir(run_settings &st, const char *dir)
{
  // The directory is needed twice: by the font code in this process, which loads the device
  // description later, and in Fargs, from which the stages' font path is made. -Fa -Fb leaves
  // "a:b" there.
  font::command_line_font_dir(dir);
  if (!st.Fargs.empty())
    st.Fargs += ':';
  st.Fargs += dir;
}

// Options that only turn a preprocessor on.
bool turn_on_preprocessor(run_settings &st, int opt)
{
  static const struct { char letter; stage_index stage; } table[] = {
    { 'k', ENCODING_INDEX }, { 's', INCLUSION_INDEX },
    { 'R', REFERENCES_INDEX }, { 'G', GRAPHS_INDEX },
    { 'p', PICTURES_INDEX }, { 't', TABLES_INDEX },
    { 'g', GREMLIN_INDEX },
  };
  for (const auto &entry : table)
    if (entry.letter == opt) {
      turn_on(st, entry.stage);
      return true;
    }
  return false;
}

// Options that go to the formatter (and -C, to the preprocessors as well).
bool handle_formatter_option(run_settings &st, int opt, const char *arg)
{
  // Option and value travel as one word: opt 'f' with arg "H" gives "-fH".
  const char glued[3] = { '-', char(opt), '\0' };
  possible_command &formatter = commands[FORMATTER_INDEX];
  switch (opt) {
  case 'z':
  case 'a':
    // -z and -a reach the formatter and also count in zflag, which makes the assembly drop driver
    // and spooler; -Z does only the second.
    formatter.append_arg(glued);
    [[fallthrough]];
  case 'Z':
    st.zflag++;
    break;
  case 'b':
  case 'c':
  case 'E':
    formatter.append_arg(glued);
    break;
  case 'C':
    append_to_preprocessors_and_formatter("-C");
    break;
  case 'o':
    st.oflag = 1;
    [[fallthrough]];
  case 'd': case 'f': case 'm': case 'n': case 'r': case 'w': case 'W':
    formatter.append_arg(glued, arg);
    break;
  default:
    return false;
  }
  return true;
}

void handle_option(run_settings &st, int opt, const char *arg)
{
  if (turn_on_preprocessor(st, opt) || handle_formatter_option(st, opt, arg))
    return;
  switch (opt) {
  case 'D':
    turn_on(st, ENCODING_INDEX);
    commands[ENCODING_INDEX].append_arg("-D", arg);
    break;
  case 'K':
    turn_on(st, ENCODING_INDEX);
    commands[ENCODING_INDEX].append_arg("-e", arg);
    // Keeps use_default_encoding from adding a second -e taken from the environment.
    st.Kflag = 1;
    break;
  case 'e':
    // Naming a stage leaves its arguments alone, so -N works both before and after -e.
    turn_on(st, EQUATIONS_INDEX);
    st.eflag = 1;
    break;
  case 'F':
    add_font_dir(st, arg);
    break;
  case 'h':
    help();
    exit_after_output();
  case 'i':
    st.iflag = 1;
    break;
  case 'I':
    turn_on(st, INCLUSION_INDEX);
    commands[INCLUSION_INDEX].append_arg("-I", arg);
    commands[FORMATTER_INDEX].append_arg("-I", arg);
    // No NUL after "-I", so that it and the directory form a single argument.
    st.Pargs += "-I";
    append_nul_terminated(st.Pargs, arg);
    break;
  case 'l':
    st.lflag++;
    break;
  case 'L':
    // Largs is later pasted behind the spooler command and read by /bin/sh, hence the quoting.
    append_arg_to_string(arg, st.Largs);
    break;
  case 'M':
    for (stage_index i : { EQUATIONS_INDEX, GRAPHS_INDEX, GREMLIN_INDEX, FORMATTER_INDEX })
      commands[i].append_arg("-M", arg);
    break;
  case 'N':
    commands[EQUATIONS_INDEX].append_arg("-N");
    break;
  case 'P':
    append_nul_terminated(st.Pargs, arg);
    break;
  case 'S':
    st.safer_flag = 1;
    break;
  case 'U':
    st.safer_flag = 0;
    break;
  case 'T':
    select_device(st, arg);
    break;
  case 'v':
    print_version();
    // Besides marking the version request, this makes the stages run without pipes and keeps the
    // spooler off.
    st.vflag = 1;
    append_to_preprocessors_and_formatter("-v");
    commands[DRIVER_INDEX].append_arg("-v");
    break;
  case 'V':
    // The count matters: one -V prints the pipeline and exits, two or more print it on stderr and
    // still run it.
    st.Vflag++;
    break;
  case 'X':
    st.Xflag++;
    break;
  default:
    usage(stderr);
    std::exit(1);
  }
}

} // namespace

int parse_options(int argc, char **argv, run_settings &st)
{
  int opt;
  while ((opt = getopt_long(argc, argv, OPTIONS, LONG_OPTIONS, nullptr)) != EOF)
    handle_option(st, opt, optarg);
  return optind;
}
