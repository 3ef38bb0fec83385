// The driver's input read in large blocks.

#include "input_buffer.h"

#include <errno.h>
#include <string.h>
#include <unistd.h>

#include "error.h"

input_buffer *current_input = nullptr;

namespace {

input_buffer stdin_buffer;
bool stdin_started = false;
input_buffer file_buffer;

}  // namespace

void input_buffer::start(FILE *f)
{
  fp = f;
  at_end = false;
  read_error = false;
  pos = limit = data + HEADROOM;
  *limit = 0;
}

// The block is read with read(2), which returns what a pipe holds without
// waiting for a whole block: a driver at the end of a pipeline prints as
// its input comes.
bool input_buffer::refill()
{
  if (at_end)
    return false;
  ssize_t n;
  do
    n = read(fileno(fp), data + HEADROOM, BLOCK);
  while (n < 0 && errno == EINTR);
  if (n <= 0) {
    at_end = true;
    read_error = n < 0;
    return false;
  }
  pos = data + HEADROOM;
  limit = pos + n;
  *limit = 0;
  return true;
}

int input_buffer::get_after_block()
{
  if (!refill())
    return EOF;
  return *pos++;
}

void input_buffer::unget(int c)
{
  if (pos == data)
    fatal("could not unget character");
  *--pos = static_cast<unsigned char>(c);
}

void start_input(FILE *fp)
{
  if (fp != stdin) {
    file_buffer.start(fp);
    current_input = &file_buffer;
    return;
  }
  if (!stdin_started) {
    stdin_buffer.start(fp);
    stdin_started = true;
  }
  current_input = &stdin_buffer;
}
