// The bytes of an input file.  A regular file is read in blocks of the
// reader's own, so that the file source can take a line from the block
// without a call per byte; other streams (the standard input, which the rd
// request reads as well, pipes and terminals) go byte by byte through the
// stream's own buffer.
#ifndef KAZEL_FILE_READER_H
#define KAZEL_FILE_READER_H

#include <cstdio>
#include <memory>

class file_reader {
public:
  explicit file_reader(FILE *f) { reset(f); }
  file_reader(const file_reader &) = delete;
  file_reader &operator=(const file_reader &) = delete;

  // Reads f from now on.
  void reset(FILE *f);
  // The next byte, or EOF (at the end or on an error: see ferror).
  int get()
  {
    if (block == nullptr)
      return getc_unlocked(fp);  // the formatter is single-threaded
    return pos < end ? *pos++ : refill();
  }
  // Puts back c, the byte get() gave last.
  void unget(int c)
  {
    if (block == nullptr)
      ungetc(c, fp);
    else
      --pos;
  }
  // The bytes read ahead and not yet taken: [ahead(), ahead_end()), empty
  // for a stream read byte by byte.  take_to(p) takes those before p.
  const unsigned char *ahead() const { return pos; }
  const unsigned char *ahead_end() const { return end; }
  void take_to(const unsigned char *p) { pos = p; }

private:
  enum { BLOCK_SIZE = 16384 };
  int refill();

  FILE *fp = nullptr;
  std::unique_ptr<unsigned char[]> block;  // null: byte by byte
  const unsigned char *pos = nullptr;
  const unsigned char *end = nullptr;
};

#endif
