// Large buffers for the streams that carry a whole document: the
// intermediate output between the formatter and a driver, and a driver's
// output and its spool file.  Fewer, larger writes cost the system less.
#ifndef VEMTA_STREAM_BUFFER_H
#define VEMTA_STREAM_BUFFER_H

#include <cstdio>

// Gives fp a block buffer of its own, large enough that a pipe or file
// takes a few writes for a page, unless fp is a terminal (which keeps its
// line buffering, so that output shows as it comes).  Call it before the
// first read or write on fp.  The buffers are static, four at most a
// program; a stream past those keeps the C library's buffer.
void use_document_buffer(FILE* fp);

#endif
