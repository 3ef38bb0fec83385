// Registers that show the state of the input stack.
#include <string>

#include "input.h"
#include "lib.h"
#include "reg.h"

int current_file_line()
{
  const char *file;
  int line;
  return input_stack::get_location(0, &file, &line) ? line : 0;
}

int writable_lineno_reg::get_value(units *v)
{
  const char *file;
  int line;
  if (!input_stack::get_location(0, &file, &line))
    return 0;
  *v = line;
  return 1;
}

void writable_lineno_reg::set_value(units n)
{
  input_stack::set_location(nullptr, n);
}

// File names come from outside (the command line, `so', `lf'): bytes
// that stand for internal codes are dropped, so that interpolating the
// name cannot forge them.
const char *current_file_name()
{
  const char *file;
  int line;
  if (!input_stack::get_location(0, &file, &line))
    return nullptr;
  static std::string text;
  text.clear();
  for (const char *p = file; *p; p++)
    if (!invalid_input_char((unsigned char)*p))
      text += *p;
  return text.c_str();
}
