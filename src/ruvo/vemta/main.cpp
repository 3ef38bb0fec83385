// vemta: builds the pipeline of preprocessors, formatter, output driver and
// spooler from its options and the device description, and runs it.

#include <cstdio>
#include <cstdlib>

#include "assemble.h"
#include "child_env.h"
#include "error.h"
#include "lib.h"
#include "options.h"
#include "stages.h"
#include "usage.h"

#ifndef VEMTA_DEFAULT_COMMAND_PREFIX
#define VEMTA_DEFAULT_COMMAND_PREFIX ""
#endif

int main(int argc, char **argv)
{
  program_name = argv[0];
  static char stderr_buf[1024];
  std::setvbuf(stderr, stderr_buf, _IOFBF, sizeof stderr_buf);
  run_settings st;
  const char *prefix = std::getenv("VEMTA_COMMAND_PREFIX");
  st.prefix = prefix ? prefix : VEMTA_DEFAULT_COMMAND_PREFIX;
  st.encoding = std::getenv("VEMTA_ENCODING");
  turn_on_stage(FORMATTER_INDEX, st.prefix);
  int first_file = parse_options(argc, argv, st);
  assemble_pipeline(st, argc - first_file, argv + first_file, argc, argv);
  set_child_environment(st.Fargs);
  if (st.Vflag) {
    print_commands(st.Vflag > 1 ? stderr : stdout);
    if (st.Vflag == 1)
      exit_after_output();
  }
  std::fflush(stdout);
  std::fflush(stderr);
  return run_commands(st.vflag);
}
