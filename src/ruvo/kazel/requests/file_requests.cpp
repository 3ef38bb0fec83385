// The request table of the file, stream and pipe requests, and the reader
// of their text arguments.
#include "file_requests.h"

#include <stdio.h>

#include "file_request_handlers.h"
#include "lib.h"
#include "node.h"
#include "request.h"
#include "token.h"

// Text arguments are read in three layers: read_rest_of_line takes codes in copy mode,
// read_command filters out the invalid ones, and read_string also moves tok on and hands out a
// copy the caller owns. The first two leave tok where it was, so their caller must call tok.next()
// itself. init_file_requests ties the request names to their handlers.
std::string read_rest_of_line(int skip_tabs, int drop_quote)
{
  std::string text;
  // When tok already holds the newline, get_copy would take its codes from the following line.
  if (tok.newline() || tok.eof())
    return text;
  node *n = nullptr;
  int c;
  do
    c = get_copy(&n);
  while (c == ' ' || (skip_tabs && c == '\t'));
  // Spaces behind the dropped quote are kept, so an argument can begin with spaces.
  if (drop_quote && c == '"')
    c = get_copy(&n);
  while (c != '\n' && c != EOF) {
    if (c == 0)
      delete n;
    else
      text += char(c);
    // Without this, a later code of 0 could delete the same node twice.
    n = nullptr;
    c = get_copy(&n);
  }
  return text;
}

void write_asciified(const std::string &text, FILE *fp)
{
  for (unsigned char c : text)
    fputs(asciify(c), fp);
}

std::string read_command()
{
  std::string valid;
  for (char c : read_rest_of_line(0, 0))
    if (!invalid_input_char((unsigned char)c))
      valid += c;
  return valid;
}

char *read_string()
{
  std::string text = read_command();
  tok.next();
  return text.empty() ? nullptr : strsave(text.c_str());
}

void init_file_requests()
{
  init_request("ab", abort_request);
  init_request("cf", copy_file);
  init_request("close", close_request);
  init_request("open", open_request);
  init_request("opena", opena_request);
  init_request("pi", pipe_output);
  init_request("psbb", ps_bbox_request);
  init_request("pso", pipe_source);
  init_request("so", source);
  init_request("spreadwarn", spreadwarn_request);
  init_request("sy", system_request);
  init_request("tag", tag);
  init_request("taga", taga);
  init_request("tm", terminal);
  init_request("tm1", terminal1);
  init_request("tmc", terminal_continue);
  init_request("trf", transparent_file);
  init_request("warnscale", warnscale_request);
  init_request("write", write_request);
  init_request("writec", write_request_continue);
  init_request("writem", write_macro_request);
}
