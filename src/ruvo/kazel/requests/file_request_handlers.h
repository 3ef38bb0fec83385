// Handlers of the file, stream and pipe requests, bound by
// init_file_requests, and the reader of their text arguments.
#ifndef KAZEL_FILE_REQUEST_HANDLERS_H
#define KAZEL_FILE_REQUEST_HANDLERS_H

#include <stdio.h>

#include <string>

#include "file_requests.h"
#include "symbol.h"

// The raw rest of the request line in copy mode, up to the newline, which
// is consumed; nodes are dropped.  Leading spaces (and tabs with
// `skip_tabs') are skipped, then one double quote with `drop_quote'.
// Reads nothing when the request stands alone on its line.  The caller
// reads the next token.
std::string read_rest_of_line(int skip_tabs, int drop_quote);

// The rest of the line as read_string reads it, but without reading the
// next token, so that messages about it name the request's line.
std::string read_command();

// Writes each code of `text' in its printable form (asciify).
void write_asciified(const std::string &text, FILE *fp);

// Reads a file name argument (a long name) and the rest of the line up
// to the newline, not past it.
symbol file_argument();
// Opens a file along the include search path; null after the error.
FILE *open_included_file(symbol nm);

void source();

void pipe_source();
void system_request();
void pipe_output();

void ps_bbox_request();

void terminal();
void terminal1();
void terminal_continue();
void abort_request();

void open_request();
void opena_request();
void close_request();
void write_request();
void write_request_continue();
void write_macro_request();

void tag();
void taga();
void warnscale_request();
void spreadwarn_request();

#endif
