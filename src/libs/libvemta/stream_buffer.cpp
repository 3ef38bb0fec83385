// Large block buffers for the document streams.
#include "stream_buffer.h"

#include <unistd.h>

namespace {

// The size of a document stream's buffer: a pipe's whole capacity on
// Linux, so that one write fills the pipe.
constexpr std::size_t document_buffer_size = 65536;

// The buffers handed out: a program has at most a few document streams
// (its output, a spool file), and a stream keeps its buffer until exit.
// Pages of a buffer never handed out are never touched.
constexpr int max_document_buffers = 4;
char document_buffers[max_document_buffers][document_buffer_size];
int document_buffers_used = 0;

}  // namespace

void use_document_buffer(FILE* fp)
{
  if (document_buffers_used == max_document_buffers || isatty(fileno(fp)))
    return;
  // The C library ignores the size for a buffer of its own: give ours.
  if (setvbuf(fp, document_buffers[document_buffers_used], _IOFBF,
              document_buffer_size) == 0)
    document_buffers_used++;
}
