// The bytes of the intermediate output on their way to the stream: the
// writer stores its commands in a block without a library call at every
// byte, and hands the block to the stream before the formatter gets control
// back, so that the stream gets the same bytes at the same points as if
// they had been put one by one.
#ifndef KAZEL_OUT_BUFFER_H
#define KAZEL_OUT_BUFFER_H

#include <cstddef>
#include <cstdio>

#include "decimal.h"

class out_buffer {
public:
  enum { SIZE = 8192, NUMBER_ROOM = 11 };

  explicit out_buffer(FILE *f) : fp(f) {}
  out_buffer(const out_buffer &) = delete;
  out_buffer &operator=(const out_buffer &) = delete;

  // Where to write at most n more bytes (n <= SIZE); commit() the end.
  char *room(std::size_t n)
  {
    if (std::size_t(limit - next) < n)
      drain();
    return next;
  }
  void commit(char *end) { next = end; }

  void put(char c)
  {
    if (next == limit)
      drain();
    *next++ = c;
  }
  void put(const char *s)
  {
    for (; *s != '\0'; s++)
      put(*s);
  }
  void put(int n) { commit(write_decimal(room(NUMBER_ROOM), n)); }

  bool empty() const { return next == block; }
  // Hands what is held to the stream.
  void drain()
  {
    if (next != block)
      fwrite_unlocked(block, 1, std::size_t(next - block), fp);
    next = block;
  }

private:
  FILE *fp;
  char block[SIZE];
  char *next = block;
  char *const limit = block + SIZE;
};

#endif
