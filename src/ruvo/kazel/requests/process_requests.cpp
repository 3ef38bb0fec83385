// Requests that run commands: pso, sy and pi, allowed only in unsafe mode.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "file_request_handlers.h"
#include "file_requests.h"
#include "input.h"
#include "kmessages.h"
#include "lib.h"
#include "output.h"
#include "startup.h"
#include "symbol.h"
#include "token.h"

const char *pipe_command = nullptr;
int output_failure = 0;

namespace {

// In safer mode: reports the refused request, skips its line, returns 1.
int refused_in_safer_mode(const char *message)
{
  if (settings.unsafe_flag)
    return 0;
  error(message);
  skip_line();
  return 1;
}

}  // namespace

void pipe_source()
{
  if (refused_in_safer_mode(".pso request not allowed in safer mode"))
    return;
  std::string command;
  for (unsigned char c : read_rest_of_line(1, 0))
    command += asciify(c);
  if (command.empty()) {
    error("missing command");
    tok.next();
    return;
  }
  // The name lives on in messages and the .F register: keep it interned.
  const char *name = symbol(command.c_str()).contents();
  errno = 0;
  FILE *fp = popen(name, "r");
  if (fp)
    input_stack::push(new file_iterator(fp, name, 1));
  else
    error("can't open pipe to process `%1': %2", name, strerror(errno));
  tok.next();
}

void system_request()
{
  if (refused_in_safer_mode(".sy request not allowed in safer mode"))
    return;
  std::string command = read_command();
  if (command.empty())
    error("empty command");
  tok.next();
  if (!command.empty())
    system_status = system(command.c_str());
}

void pipe_output()
{
  if (refused_in_safer_mode(".pi request not allowed in safer mode"))
    return;
  if (the_output) {
    error("can't pipe: output already started");
    skip_line();
    return;
  }
  std::string command = read_command();
  if (command.empty())
    error("can't pipe to empty command");
  else {
    if (pipe_command)
      command = pipe_command + ("|" + command);
    delete[] pipe_command;
    pipe_command = strsave(command.c_str());
  }
  tok.next();
}
