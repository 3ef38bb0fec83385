// Reading "print", "prepro" and "postpro" from the device description.

#include "desc_commands.h"

#include <cstring>

#include "error.h"
#include "lib.h"

// Gathers the program names and the spooler command that pipeline assembly reads once the
// description is loaded. The font code hands over keywords it does not know; the handler checks
// the argument and keeps a copy in one of three globals, which stay null until a valid line sets
// them. Other keywords pass without a message.
const char *spooler = nullptr;
const char *predriver = nullptr;
const char *postdriver = nullptr;

namespace {

bool has_argument(const char *command, const char *arg, const char *filename,
		  int lineno)
{
  if (arg && *arg)
    return true;
  error_with_file_and_line(filename, lineno, "`%1' command requires an argument",
			   command);
  return false;
}

void replace(const char *&slot, const char *value)
{
  // The slot is null or holds an earlier strsave copy, so a repeated keyword frees the old text
  // and the last one wins.
  delete[] slot;
  slot = strsave(value);
}

// A program name is one word; anything else leaves the keyword unset.
void set_program(const char *&slot, const char *command, const char *arg,
		 const char *filename, int lineno)
{
  if (!has_argument(command, arg, filename, lineno))
    return;
  if (std::strpbrk(arg, " \t\n\r\f\v")) {
    error_with_file_and_line(filename, lineno,
			     "invalid `%1' argument `%2': program name required",
			     command, arg);
    return;
  }
  replace(slot, arg);
}

} // namespace

void handle_unknown_desc_command(const char *command, const char *arg,
				 const char *filename, int lineno)
{
  // The spooler is a shell command, so it skips the one-word check: "lpr -h" is accepted here but
  // would be refused for prepro or postpro.
  if (std::strcmp(command, "print") == 0) {
    if (has_argument(command, arg, filename, lineno))
      replace(spooler, arg);
  }
  else if (std::strcmp(command, "prepro") == 0)
    set_program(predriver, command, arg, filename, lineno);
  else if (std::strcmp(command, "postpro") == 0)
    set_program(postdriver, command, arg, filename, lineno);
}
