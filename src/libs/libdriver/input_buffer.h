// The bytes of the driver's input file, read in large blocks: the reader
// hands them out from memory, and the argument readers scan them there.
#ifndef VEMTA_LIBDRIVER_INPUT_BUFFER_H
#define VEMTA_LIBDRIVER_INPUT_BUFFER_H

#include <stddef.h>
#include <stdio.h>

class input_buffer {
public:
  // Room before a new block for bytes put back after it has been read.
  static constexpr size_t HEADROOM = 16;
  static constexpr size_t BLOCK = 65536;

  input_buffer() = default;
  input_buffer(const input_buffer &) = delete;
  input_buffer &operator=(const input_buffer &) = delete;

  // Reads fp from its start: nothing of an earlier file is kept.
  void start(FILE *fp);
  // The next byte, or EOF at the end of the input.
  int get() { return pos < limit ? *pos++ : get_after_block(); }
  // Puts c back before the unread bytes.
  void unget(int c);
  // At pos == limit: reads the next block behind pos; false at the end
  // of the input (or after a read error), pos and limit unchanged.
  bool refill();
  bool failed() const { return read_error; }

  // The unread bytes are [pos, limit); *limit is a NUL byte, so that a
  // scan for a class of bytes without NUL stops there.  The eight bytes
  // from any point up to the limit can be read at once.
  unsigned char *pos = data + HEADROOM;
  unsigned char *limit = data + HEADROOM;

private:
  FILE *fp = nullptr;
  bool at_end = false;
  bool read_error = false;
  unsigned char data[HEADROOM + BLOCK + 8] = {};

  int get_after_block();
};

// Chooses the buffer of fp and makes it the current input: the standard
// input keeps its own, with what was read ahead of an `x stop' command,
// since "-" may be read again; another file starts from its beginning.
void start_input(FILE *fp);
// The buffer of the file being read.
extern input_buffer *current_input;

#endif
