// Named output streams: open, opena, close, write, writec and writem.
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "dictionary.h"
#include "file_request_handlers.h"
#include "file_requests.h"
#include "kmessages.h"
#include "macro_input.h"
#include "request.h"
#include "startup.h"
#include "token.h"

namespace {

// Never destroyed: the streams stay reachable until exit.
dictionary &stream_dictionary = *new dictionary(20);

// Reads errno, so callers zero it just before the operation and call this right after the failure.
// The output_failure flag is only ever set here, so a later success does not hide the failure.
void report_stream_failure(const char *what, symbol stream)
{
  error("can't %1 stream `%2': %3", what, stream.contents(), strerror(errno));
  output_failure = 1;
}

// The caller must already have taken fp out of the dictionary, since it is unusable after fclose
// even when that fails.
void close_stream(FILE *fp, symbol stream)
{
  errno = 0;
  if (fclose(fp) != 0)
    report_stream_failure("close", stream);
}

// Flushes a stream after writing; a failure is reported.
void finish_write(FILE *fp, symbol stream)
{
  errno = 0;
  // The ferror test catches a write that failed earlier, even if this flush succeeds.
  if (fflush(fp) != 0 || ferror(fp)) {
    report_stream_failure("write to", stream);
    // Without this the sticky error flag would make every later write report the same failure
    // again.
    clearerr(fp);
  }
}

void do_open(int append)
{
  if (!settings.unsafe_flag) {
    error(append ? ".opena request not allowed in safer mode"
                 : ".open request not allowed in safer mode");
    skip_line();
    return;
  }
  symbol stream = get_name(1);
  // A missing stream name yields a null file name too, so one test covers both arguments.
  symbol filename = stream.is_null() ? NULL_SYMBOL : get_long_name(1);
  if (filename.is_null()) {
    skip_line();
    return;
  }
  errno = 0;
  FILE *fp = fopen(filename.contents(), append ? "a" : "w");
  FILE *old;
  // Storing the new file returns the one it replaces, if any, which is closed below. Reopening a
  // name thus does not leak the old file.
  if (fp)
    old = static_cast<FILE *>(stream_dictionary.lookup(stream, fp));
  else {
    error("can't open `%1' for %2: %3", filename.contents(),
          append ? "appending" : "writing", strerror(errno));
    // A failed open also drops the old stream, so later writes report an unknown stream instead of
    // going to the previous file.
    old = static_cast<FILE *>(stream_dictionary.remove(stream));
  }
  if (old)
    close_stream(old, stream);
  skip_line();
}

// The stream named by the next argument; null (with the line skipped)
// when there is none.
FILE *stream_argument(symbol *stream)
{
  *stream = get_name(1);
  if (stream->is_null()) {
    skip_line();
    return nullptr;
  }
  auto *fp = static_cast<FILE *>(stream_dictionary.lookup(*stream));
  if (!fp) {
    error("no stream named `%1'", stream->contents());
    skip_line();
  }
  return fp;
}

void do_write(int newline)
{
  symbol stream;
  FILE *fp = stream_argument(&stream);
  if (!fp)
    return;
  write_asciified(read_rest_of_line(0, 1), fp);
  if (newline)
    putc('\n', fp);
  // Flushing after each request reports a failure near the line that caused it.
  finish_write(fp, stream);
  tok.next();
}

}  // namespace

void open_request() { do_open(0); }

void opena_request() { do_open(1); }

void close_request()
{
  symbol stream = get_name(1);
  if (!stream.is_null()) {
    // Removed before closing, so the name cannot lead to a closed file.
    auto *fp = static_cast<FILE *>(stream_dictionary.remove(stream));
    if (fp)
      close_stream(fp, stream);
    else
      error("no stream named `%1'", stream.contents());
  }
  skip_line();
}

void write_request() { do_write(1); }

void write_request_continue() { do_write(0); }

void write_macro_request()
{
  symbol stream;
  FILE *fp = stream_argument(&stream);
  if (!fp)
    return;
  symbol nm = get_name(1);
  if (!nm.is_null()) {
    macro *m = lookup_request(nm)->to_macro();
    if (!m)
      error("cannot write request");
    else {
      string_iterator iter(*m);
      for (int c; (c = iter.get(nullptr)) != EOF;)
        if (c != 0)
          fputs(asciify(c), fp);
      finish_write(fp, stream);
    }
  }
  skip_line();
}
