// Opening a file a document names for reading: what cannot end (a
// device such as /dev/zero) or is no file at all (a directory) is refused
// as an open that failed, so that every reader gives its "can't open"
// message with the reason.  Regular files and FIFOs open as with fopen.
#ifndef VEMTA_READABLE_FILE_H
#define VEMTA_READABLE_FILE_H

#include <stdio.h>

// fopen(name, mode) for reading; null with errno EISDIR for a directory
// and EOPNOTSUPP for a character or block device, checked both before the
// open (so that a device is never opened) and on the stream opened.
FILE* fopen_readable(const char* name, const char* mode = "r");

#endif
