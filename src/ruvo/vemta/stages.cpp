// The stage table as a whole: printing and running it.

#include "stages.h"

#include "lib.h"
#include "pipeline.h"

// Owns the stage table that option parsing and assembly fill in, and prints or runs the stages
// that have a name, skipping the others.
possible_command commands[NCOMMANDS];

namespace {

// Indexed by stage_index, so the order must match the enum from ENCODING_INDEX to FORMATTER_INDEX.
const char *const STAGE_PROGRAMS[] = {
  "zintrel", "brekun", "lurvik", "grap", "vux", "kam", "hyl", "zud", "kazel",
};

} // namespace

void turn_on_stage(stage_index i, const char *prefix)
{
  do_assert(i <= FORMATTER_INDEX, __LINE__, __FILE__);
  commands[i].set_name(prefix, STAGE_PROGRAMS[i]);
}

void print_commands(FILE *fp)
{
  // Found first, because the last stage ends the line instead of being followed by "|".
  int last = -1;
  for (int i = 0; i < NCOMMANDS; i++)
    if (commands[i].is_on())
      last = i;
  for (int i = 0; i <= last; i++)
    if (commands[i].is_on())
      commands[i].print(i == last, fp);
}

int run_commands(int no_pipe)
{
  char **v[NCOMMANDS];
  int n = 0;
  for (int i = 0; i < NCOMMANDS; i++)
    if (commands[i].is_on())
      v[n++] = commands[i].get_argv();
  return run_pipeline(n, v, no_pipe);
}
