// Reading an input file in blocks.
#include "file_reader.h"

#include <sys/stat.h>

// Picks the reading mode for a stream and loads its block: get() calls refill only once reset has
// found a regular file other than stdin and allocated the block.
void file_reader::reset(FILE *f)
{
  fp = f;
  pos = end = nullptr;
  struct stat st;
  bool regular = f != stdin && fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
  if (!regular)
    block.reset();
  else if (block == nullptr)
    block = std::make_unique<unsigned char[]>(BLOCK_SIZE);
}

int file_reader::refill()
{
  size_t n = fread(block.get(), 1, BLOCK_SIZE, fp);
  if (n == 0) {
    pos = end = block.get();
    return EOF;
  }
  pos = block.get();
  end = pos + n;
  return *pos++;
}
