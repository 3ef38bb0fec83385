// Including files: so as input, cf and trf into the output.
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "div.h"
#include "env.h"
#include "file_request_handlers.h"
#include "input.h"
#include "input_codes.h"
#include "kmessages.h"
#include "lib.h"
#include "mainloop.h"
#include "startup.h"
#include "token.h"

symbol file_argument()
{
  symbol nm = get_long_name(1);
  while (!tok.newline() && !tok.eof())
    tok.next();
  return nm;
}

FILE *open_included_file(symbol nm)
{
  errno = 0;
  FILE *fp = include_search_path.open_file_cautious(nm.contents());
  if (!fp)
    error("can't open `%1': %2", nm.contents(), strerror(errno));
  return fp;
}

namespace {

// The start of cf and trf: before the first page they begin it and run
// again afterwards (0, the next token read); otherwise they read the
// file name into *nm and break the line when called with the normal
// control character (1).
int start_output_file_request(unsigned char code, symbol *nm)
{
  if (curdiv == topdiv && topdiv->before_first_page) {
    handle_initial_request(code);
    return 0;
  }
  *nm = file_argument();
  if (loop.break_flag)
    curenv->do_break();
  return 1;
}

void copy_transparently(FILE *fp)
{
  int last = '\n';
  for (int c; (c = getc(fp)) != EOF;) {
    if (invalid_input_char(c)) {
      warning(WARN_INPUT, "invalid input character code %1", c);
      continue;
    }
    curdiv->transparent_output((unsigned char)c);
    last = c;
  }
  if (last != '\n')
    curdiv->transparent_output((unsigned char)'\n');
}

}  // namespace

void source()
{
  symbol nm = file_argument();
  if (!nm.is_null())
    if (FILE *fp = open_included_file(nm))
      input_stack::push(new file_iterator(fp, nm.contents()));
  tok.next();
}

void copy_file()
{
  symbol nm;
  if (!start_output_file_request(COPY_FILE_REQUEST, &nm))
    return;
  if (!nm.is_null())
    curdiv->copy_file(nm.contents());
  tok.next();
}

void transparent_file()
{
  symbol nm;
  if (!start_output_file_request(TRANSPARENT_FILE_REQUEST, &nm))
    return;
  if (!nm.is_null())
    if (FILE *fp = open_included_file(nm)) {
      copy_transparently(fp);
      fclose(fp);
    }
  tok.next();
}
