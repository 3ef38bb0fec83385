// The output stream, page selection, and the plain-text (-a) and
// suppressed (-z) outputs.
#include "output.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/wait.h>

#include "file_requests.h"
#include "kazelout.h"
#include "kmessages.h"
#include "node.h"
#include "startup.h"
#include "stream_buffer.h"

// Everything printed goes through the_output, which init_output must create before the first page.
// The real_output_file base opens the stream, notes in begin_page whether the page is selected,
// and hands calls on to the really_ hooks that the concrete outputs implement, most of them only
// on selected pages. printing starts at 0, so nothing is printed before the first begin_page.
// Deleting the object flushes and closes the stream, and a failing output command is recorded in
// output_failure.
output_file *the_output = nullptr;

void init_output()
{
  // Suppression wins when both flags are set.
  if (settings.suppress_output_flag)
    the_output = new suppress_output_file;
  else if (settings.ascii_output_flag)
    the_output = new ascii_output_file;
  else
    the_output = new kazel_output_file;
}

// The abstract output.

output_file::~output_file() = default;
void output_file::trailer(vunits) {}
void output_file::put_filename(const char *, int) {}
void output_file::on() {}
void output_file::off() {}

// The stream and page selection.

real_output_file::real_output_file()
{
  if (pipe_command) {
    fp = popen(pipe_command, "w");
    if (fp) {
      piped = 1;
      // A command that ends early makes writes fail ("error writing
      // output file") instead of killing the formatter silently.
      signal(SIGPIPE, SIG_IGN);
      use_document_buffer(fp);
      return;
    }
    error("pipe open failed: %1", strerror(errno));
    // The failure is recorded, then control falls through to stdout, so fp is usable either way.
    output_failure = 1;
  }
  fp = stdout;
  use_document_buffer(fp);
}

void real_output_file::close_pipe()
{
  int result = pclose(fp);
  // Cleared before any fatal call: the destructor returns at once on a null fp, so the stream
  // cannot be closed twice.
  fp = nullptr;
  if (result < 0)
    fatal("pclose failed");
  // pclose gives a wait status, not an exit code, hence the macros. A command that exits with 3 is
  // reported as status 3 and does not stop the run.
  if (!WIFEXITED(result)) {
    error("output process `%1' got fatal signal %2", pipe_command,
          WIFSIGNALED(result) ? WTERMSIG(result) : WSTOPSIG(result));
    output_failure = 1;
  }
  else if (WEXITSTATUS(result) != 0) {
    error("output process `%1' exited with status %2", pipe_command,
          WEXITSTATUS(result));
    output_failure = 1;
  }
}

real_output_file::~real_output_file()
{
  if (!fp)
    return;
  // ferror catches a write that failed earlier, which a final fflush of an empty buffer would not
  // report.
  if (ferror(fp) || fflush(fp) < 0) {
    fp = nullptr;
    fatal("error writing output file");
  }
  if (piped)
    close_pipe();
  else {
    int result = fclose(fp);
    fp = nullptr;
    if (result < 0)
      fatal("error closing output file");
  }
}

void real_output_file::flush()
{
  if (fflush(fp) < 0)
    fatal("error writing output file");
}

int real_output_file::is_printing() { return printing; }

void real_output_file::begin_page(int pageno, vunits page_length)
{
  printing = in_output_page_list(pageno);
  if (printing)
    really_begin_page(pageno, page_length);
}

void real_output_file::copy_file(hunits x, vunits y, const char *filename)
{
  if (printing && output_on)
    really_copy_file(x, y, filename);
  // Stands outside the test, so the file widens the limits even on a page that is not printed.
  check_output_limits(x.to_units(), y.to_units());
}

void real_output_file::transparent_char(unsigned char c)
{
  if (printing && output_on)
    really_transparent_char(c);
}

void real_output_file::print_line(hunits x, vunits y, node *n, vunits before,
                                  vunits after, hunits width)
{
  // output_on is not tested here, unlike in copy_file and transparent_char.
  if (printing)
    really_print_line(x, y, n, before, after, width);
  // This method owns the list and frees it whether or not it was printed, so the caller must not
  // use n afterwards.
  delete_node_list(n);
}

void real_output_file::really_copy_file(hunits, vunits, const char *) {}

void real_output_file::put_filename(const char *filename, int po)
{
  really_put_filename(filename, po);
}

void real_output_file::really_put_filename(const char *, int) {}

void real_output_file::on()
{
  // The hook runs before the flag changes, so is_on() still gives the old state inside it.
  really_on();
  output_on = 1;
}

void real_output_file::off()
{
  really_off();
  output_on = 0;
}

void real_output_file::really_on() {}
void real_output_file::really_off() {}

// Plain text.

void ascii_output_file::outc(unsigned char c) { putc(c, fp); }

void ascii_output_file::outs(const char *s)
{
  // A null s gives an empty pair of brackets.
  putc('<', fp);
  if (s)
    fputs(s, fp);
  putc('>', fp);
}

void ascii_output_file::really_transparent_char(unsigned char c)
{
  putc(c, fp);
}

void ascii_output_file::really_print_line(hunits, vunits, node *n, vunits,
                                          vunits, hunits)
{
  // Positions and widths are ignored; an empty list still gives a newline.
  for (; n; n = n->next)
    n->ascii_print(this);
  putc('\n', fp);
}

void ascii_output_file::really_begin_page(int, vunits)
{
  fputs("<beginning of page>\n", fp);
}

// Nothing.

void suppress_output_file::really_transparent_char(unsigned char) {}

void suppress_output_file::really_print_line(hunits, vunits, node *, vunits,
                                             vunits, hunits)
{}

void suppress_output_file::really_begin_page(int, vunits) {}
