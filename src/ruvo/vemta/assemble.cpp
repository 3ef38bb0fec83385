// Pipeline assembly, in a fixed order once all options are read.

#include "assemble.h"

#include <cstring>

#include "desc_commands.h"
#include "error.h"
#include "font.h"
#include "shell_quote.h"
#include "stages.h"

namespace {

const char PREVIEWER[] = "jovview";

possible_command &formatter = commands[FORMATTER_INDEX];
possible_command &driver = commands[DRIVER_INDEX];

void use_default_encoding(const run_settings &st)
{
  if (!st.encoding)
    return;
  turn_on_stage(ENCODING_INDEX, st.prefix);
  if (!st.Kflag && *st.encoding)
    commands[ENCODING_INDEX].append_arg("-e", st.encoding);
}

// The device name becomes a directory name: it may not hold a "/".
void read_device_description()
{
  if (std::strchr(device, '/'))
    fatal("invalid device `%1'", device);
  font::set_unknown_desc_command_handler(handle_unknown_desc_command);
  if (!font::load_desc())
    fatal("invalid device `%1'", device);
  if (!postdriver)
    fatal("no `postpro' command in DESC file for device `%1'", device);
}

// The replacement runs the formatter itself: it gets the formatter's name
// and arguments after its own.
void use_formatter_replacement(const run_settings &st)
{
  formatter.insert_arg(formatter.get_name());
  formatter.set_name(predriver);
  formatter.insert_args(st.Pargs);
  if (st.eflag && st.is_xhtml)
    formatter.insert_arg("-e");
  if (st.vflag)
    formatter.insert_arg("-v");
}

// "|" and the whole command again with -Z, for the previewer to reload.
string reload_command(int argc, char **argv)
{
  string command("|");
  append_arg_to_string(argv[0], command);
  append_arg_to_string("-Z", command);
  for (int i = 1; i < argc; i++)
    append_arg_to_string(argv[i], command);
  return command;
}

void append_string_arg(possible_command &stage, string s)
{
  s += '\0';
  stage.append_arg(s.contents());
}

void add_previewer_args(const run_settings &st, const char *real_driver,
			int nfiles, char **files, int argc, char **argv)
{
  if (nfiles == 1) {
    driver.append_arg("-title");
    driver.append_arg(files[0]);
    driver.append_arg("-xrm");
    driver.append_arg("*iconName:", files[0]);
    driver.append_arg("-filename");
    append_string_arg(driver, reload_command(argc, argv));
  }
  if (st.Xflag) {
    string print_command;
    append_quoted(real_driver, print_command);
    if (spooler) {
      print_command += " | ";
      print_command += spooler;
      print_command += st.Largs;
    }
    driver.append_arg("-printCommand");
    append_string_arg(driver, print_command);
  }
}

void set_up_output_driver(const run_settings &st, int nfiles, char **files,
			  int argc, char **argv)
{
  const char *real_driver = postdriver;
  const char *program = postdriver;
  if (st.Xflag) {
    program = PREVIEWER;
    formatter.append_arg("-r.X=", "1");
  }
  driver.set_name(program);
  // The PostScript driver embeds files that documents name; unsafe mode
  // lets it open any of them, as it lets the formatter.
  if (!st.safer_flag && std::strcmp(xbasename(program), "jovps") == 0)
    driver.append_arg("-U");
  bool previewer = std::strcmp(xbasename(program), PREVIEWER) == 0;
  if (previewer)
    add_previewer_args(st, real_driver, nfiles, files, argc, argv);
  driver.append_args(st.Pargs);
  if (previewer)
    driver.append_arg("-");
}

void set_up_spooler(const run_settings &st)
{
  if (!st.lflag || st.vflag || st.Xflag || !spooler)
    return;
  possible_command &stage = commands[SPOOLER_INDEX];
  stage.set_name("/bin/sh");
  stage.append_arg("-c");
  string command(spooler);
  command += st.Largs;
  append_string_arg(stage, command);
}

void add_device_options(const run_settings &st)
{
  formatter.append_arg("-T", device);
  possible_command &equations = commands[EQUATIONS_INDEX];
  if (std::strcmp(device, "html") == 0) {
    if (st.is_xhtml) {
      if (st.oflag)
	fatal("`-o' option is invalid with device `xhtml'");
      if (st.zflag)
	equations.append_arg("-Tmathml:xhtml");
      else if (st.eflag)
	equations.clear_name();	// the replacement got -e
    }
    else {
      if (st.oflag)
	fatal("`-o' option is invalid with device `html'");
      equations.append_arg("-Tps:html");
    }
  }
  else
    equations.append_arg("-T", device);
  commands[GREMLIN_INDEX].append_arg("-T", device);
}

bool looks_like_option(const char *file)
{
  return file[0] == '-' && file[1] != '\0';
}

// The files go to the first stage that is on; "--" keeps a stage from
// reading any of them as an option.
void add_input_files(const run_settings &st, int nfiles, char **files)
{
  if (nfiles == 0)
    return;
  int first = FORMATTER_INDEX;
  for (int i = ENCODING_INDEX; i < FORMATTER_INDEX; i++)
    if (commands[i].is_on()) {
      first = i;
      break;
    }
  possible_command &stage = commands[first];
  for (int i = 0; i < nfiles; i++)
    if (looks_like_option(files[i])) {
      stage.append_arg("--");
      break;
    }
  for (int i = 0; i < nfiles; i++)
    stage.append_arg(files[i]);
  if (st.iflag)
    stage.append_arg("-");
}

} // namespace

void assemble_pipeline(run_settings &st, int nfiles, char **files,
		       int argc, char **argv)
{
  use_default_encoding(st);
  if (!st.safer_flag) {
    formatter.insert_arg("-U");
    commands[PICTURES_INDEX].append_arg("-U");
  }
  read_device_description();
  if (predriver && !st.zflag)
    use_formatter_replacement(st);
  set_up_output_driver(st, nfiles, files, argc, argv);
  set_up_spooler(st);
  if (st.zflag) {
    driver.clear_name();
    commands[SPOOLER_INDEX].clear_name();
  }
  add_device_options(st);
  add_input_files(st, nfiles, files);
}
