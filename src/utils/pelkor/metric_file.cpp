// The metric file in memory and its little-endian reads.

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "error.h"
#include "pelkor.h"

// Loads the whole file into one heap buffer up front, so that every later read is a bounds-checked
// move of ptr_ between buf_ and end_. The get functions build on get_byte and advance the
// position. seek sets the position from the start of the buffer, skip from where it stands.
File::File(const char* path)
{
  int fd = open(path, O_RDONLY);
  if (fd < 0)
    fatal("cannot open `%1': %2", path, strerror(errno));
  struct stat sb;
  if (fstat(fd, &sb) < 0)
    fatal("cannot stat: %1", strerror(errno));
  if (!S_ISREG(sb.st_mode))
    fatal("not a regular file");
  size_t size = size_t(sb.st_size);
  buf_ = new unsigned char[size == 0 ? 1 : size];
  ssize_t nread = read(fd, buf_, size);
  if (nread < 0)
    fatal("read error: %1", strerror(errno));
  if (size_t(nread) != size)
    fatal("read unexpected number of bytes");
  close(fd);
  ptr_ = buf_;
  end_ = buf_ + size;
}

File::~File()
{
  delete[] buf_;
}

unsigned char File::get_byte()
{
  if (ptr_ >= end_)
    fatal("unexpected end of file");
  return *ptr_++;
}

uint16_t File::get_uint16()
{
  // The low byte is read in its own statement because the operands of | have no fixed order: bytes
  // 34 12 (hexadecimal) must give 0x1234.
  unsigned lo = get_byte();
  return uint16_t(lo | unsigned(get_byte()) << 8);
}

uint32_t File::get_uint32()
{
  uint32_t n = get_uint16();
  return n | uint32_t(get_uint16()) << 16;
}

uint32_t File::get_uint32(unsigned char raw[4])
{
  for (int i = 0; i < 4; i++)
    raw[i] = get_byte();
  return uint32_t(raw[0]) | uint32_t(raw[1]) << 8 | uint32_t(raw[2]) << 16 |
         uint32_t(raw[3]) << 24;
}

void File::skip(uint32_t n)
{
  if (uint64_t(end_ - ptr_) < n)
    fatal("unexpected end of file");
  ptr_ += n;
}

void File::seek(uint32_t offset)
{
  // An offset equal to the size passes; the next read then fails.
  if (uint64_t(end_ - buf_) < offset)
    fatal("unexpected end of file");
  ptr_ = buf_ + offset;
}
