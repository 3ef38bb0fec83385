// A database searched as text: read into memory once and scanned in place.

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "error.h"
#include "search_items.h"

namespace {

// The text of one database.  The text starts four bytes into buffer, the
// byte before it is an LF and it always ends with an LF.
class file_buffer {
public:
  file_buffer() = default;
  ~file_buffer() { delete[] buffer; }
  file_buffer(const file_buffer&) = delete;
  file_buffer& operator=(const file_buffer&) = delete;
  // Reads the database; closes fd.  False (after a message) on failure.
  bool load(int fd, const char* filename);
  const char* get_start() const { return buffer + 4; }
  const char* get_end() const { return bufend; }

private:
  char* buffer = nullptr;
  char* bufend = nullptr;

  bool read_all(int fd, const char* filename, size_t size);
};

// Fills the text area with exactly size bytes, the size fstat() gave, so a file found to have
// shrunk or grown meanwhile is rejected instead of overrunning the buffer or being searched in
// part.
bool file_buffer::read_all(int fd, const char* filename, size_t size)
{
  size_t got = 0;
  while (got < size) {
    ssize_t n = read(fd, buffer + 4 + got, size - got);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      error("error reading `%1': %2", filename, strerror(errno));
      return false;
    }
    if (n == 0) {
      error("size of `%1' decreased", filename);
      return false;
    }
    got += size_t(n);
  }
  char extra;
  if (read(fd, &extra, 1) > 0) {
    error("size of `%1' increased", filename);
    return false;
  }
  return true;
}

bool file_buffer::load(int fd, const char* filename)
{
  struct stat sb;
  bool ok = false;
  if (fstat(fd, &sb) < 0)
    error("can't fstat `%1': %2", filename, strerror(errno));
  else if (!S_ISREG(sb.st_mode))
    error("`%1' is not a regular file", filename);
  else if (sb.st_size > 0x7fffffff - 5)
    error("`%1' is too big", filename);
  else {
    size_t size = size_t(sb.st_size);
    // Four bytes go before the text and one is kept for a final LF; the size cap above keeps every
    // offset in the text within an int.
    buffer = new char[size + 5];
    if (read_all(fd, filename, size)) {
      char* text = buffer + 4;
      if (memchr(text, '\0', size < 1024 ? size : 1024) != nullptr)
        error("database `%1' is a binary file", filename);
      else {
        // linear_searcher::search() asserts an LF just before its range, and this supplies it for
        // a scan from the first byte.
        buffer[3] = '\n';
        char* out = text;
        // Packs the text in place, out never passing in: the four bytes a CR LF b become the three
        // a LF b, and a lone CR stays. Reference offsets therefore count in the packed text, not
        // in the file.
        for (char* in = text; in < text + size; in++)
          if (!(*in == '\r' && in + 1 < text + size && in[1] == '\n'))
            *out++ = *in;
        // An empty file becomes a single LF, so the loaded text is never empty and ends as the
        // searcher requires.
        if (out == text || out[-1] != '\n')
          *out++ = '\n';
        bufend = out;
        ok = true;
      }
    }
  }
  close(fd);
  return ok;
}

class linear_search_item : public search_item {
public:
  linear_search_item(const char* filename, int fid)
      : search_item(filename, fid)
  {
  }
  bool load(int fd) { return fbuf.load(fd, name); }
  search_item_iterator* make_search_item_iterator(const char*) override;

private:
  file_buffer fbuf;
  friend class linear_search_item_iterator;
};

class linear_search_item_iterator : public search_item_iterator {
public:
  explicit linear_search_item_iterator(const linear_search_item* item)
      : lsi(item)
  {
  }
  int next(const linear_searcher& searcher, const char** start, int* length,
           reference_id* rid) override;

private:
  const linear_search_item* lsi;
  int pos = 0;
};

search_item_iterator* linear_search_item::make_search_item_iterator(
    const char*)
{
  return new linear_search_item_iterator(this);
}

int linear_search_item_iterator::next(const linear_searcher& searcher,
                                      const char** startp, int* lengthp,
                                      reference_id* rid)
{
  const char* text = lsi->fbuf.get_start();
  const char* end = lsi->fbuf.get_end();
  const char* from = text + pos;
  // The searcher asserts a nonempty range, so a position at the end must return before calling it.
  if (from >= end || !searcher.search(from, end, startp, lengthp))
    return 0;
  // Resumes where the reference ended, at a blank line or the end, so the byte before is an LF
  // again: a reference at 10 of length 20 leaves pos at 30.
  pos = int(*startp + *lengthp - text);
  if (rid != nullptr)
    *rid = reference_id(lsi->filename_id, int(*startp - text));
  return 1;
}

}  // namespace

search_item* make_linear_search_item(int fd, const char* filename, int fid)
{
  linear_search_item* item = new linear_search_item(filename, fid);
  // The item's destructor frees whatever buffer load() had allocated; fd is already closed.
  if (!item->load(fd)) {
    delete item;
    return nullptr;
  }
  return item;
}
