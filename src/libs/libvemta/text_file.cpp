// Line reader of font and device description files.
#include <limits.h>
#include <string.h>

#include <bit>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "cset.h"
#include "error.h"
#include "lib.h"
#include "textfile.h"

namespace {

// Bytes read at a time.
const int BLOCK_SIZE = 64 * 1024;

// The bytes at which the scan of a line stops: its newline, and the bytes
// that may not appear in input (each is reported and dropped).
struct stop_table {
  bool v[256];
  stop_table()
  {
    for (int c = 0; c < 256; c++)
      v[c] = c == '\n' || invalid_input_char(c);
  }
};

// Made before main: the reader looks at it at every line.
const stop_table stops;

inline bool stops_scan(char c)
{
  return stops.v[static_cast<unsigned char>(c)];
}

#ifdef __SSE2__
// The bytes of [p, p + 16) that may stop the scan, one bit each: the
// control bytes but tab, and 128..159 (below -96 as signed bytes).  Tabs
// part the words of most lines, so they are let through here; the table
// decides on each byte found.
inline unsigned maybe_stops16(const char *p)
{
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
  __m128i control = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(-1)),
                                  _mm_cmplt_epi8(v, _mm_set1_epi8(' ')));
  __m128i high = _mm_cmplt_epi8(v, _mm_set1_epi8(-96));
  __m128i tab = _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'));
  return unsigned(_mm_movemask_epi8(
      _mm_andnot_si128(tab, _mm_or_si128(control, high))));
}
#endif

// The first byte from p on that stops the scan of a line: a newline or a
// byte not allowed in input.  [p, limit) may be read sixteen bytes at a
// time; the scan ends at a stop at or after limit (the block's newline).
const char *find_stop(const char *p, const char *limit)
{
#ifdef __SSE2__
  for (; limit - p >= 16; p += 16)
    for (unsigned found = maybe_stops16(p); found != 0; found &= found - 1) {
      const char *q = p + std::countr_zero(found);
      if (stops_scan(*q))
        return q;
    }
#else
  (void)limit;
#endif
  while (!stops_scan(*p))
    p++;
  return p;
}

}  // namespace

text_file::text_file(FILE *f, char *p)
  : fp(f), path(p), lineno(0), skip_comments(1), silent(0), buf(nullptr)
{
}

text_file::~text_file()
{
  delete[] copy;
  delete[] data;
  delete[] path;
  if (fp)
    fclose(fp);
}

// Reads the next block (the last one is used up); false at the end of
// the file (or on an error reading it).
bool text_file::fill()
{
  if (data == nullptr)
    data = new char[BLOCK_SIZE + 1];
  pos = 0;
  end = int(fread(data, 1, BLOCK_SIZE, fp));
  data[end] = '\n';
  return end > 0;
}

// Appends n bytes to the copied line of *len bytes, with room for one
// more and a NUL.
void text_file::append(const char *from, int n, int *len)
{
  if (*len + n + 2 > copy_size) {
    int bigger = copy_size == 0 ? 128 : copy_size;
    while (*len + n + 2 > bigger) {
      vemta_assert(bigger <= INT_MAX / 2);
      bigger *= 2;
    }
    char *b = new char[bigger];
    if (*len > 0)
      memcpy(b, copy, size_t(*len));
    delete[] copy;
    copy = b;
    copy_size = bigger;
  }
  memcpy(copy + *len, from, size_t(n));
  *len += n;
}

// Reads a line, its newline included, into buf; 0 at the end of the file.
int text_file::read_line()
{
  if (held_pos >= 0) {
    data[held_pos] = held_byte;
    held_pos = -1;
  }
  if (pos < end) {
    char *start = data + pos;
    const char *p = find_stop(start, data + end);
    if (p < data + end && *p == '\n') {
      int n = int(p - start) + 1;
      pos += n;
      held_pos = pos;
      held_byte = data[pos];
      data[pos] = '\0';
      buf = start;
      return n;
    }
  }
  return copy_line();
}

// The same for a line that goes on in the next block or holds invalid
// bytes (each is reported and dropped): the line is copied.
int text_file::copy_line()
{
  int len = 0;
  for (;;) {
    if (pos == end && !fill())
      break;
    const char *start = data + pos;
    const char *p = find_stop(start, data + end);
    int n = int(p - start);
    pos += n;
    if (pos == end) {
      append(start, n, &len);
      continue;
    }
    pos++;
    if (*p == '\n') {
      append(start, n + 1, &len);
      break;
    }
    append(start, n, &len);
    error("invalid input character code `%1'",
          int(static_cast<unsigned char>(*p)));
  }
  if (len > 0) {
    copy[len] = '\0';
    buf = copy;
  }
  return len;
}

int text_file::next()
{
  if (!fp)
    return 0;
  for (;;) {
    if (read_line() == 0)
      return 0;
    if (lineno < INT_MAX)
      lineno++;
    while (csspace(static_cast<unsigned char>(*buf)))
      buf++;
    if (*buf != '\0' && !(skip_comments && *buf == '#'))
      return 1;
  }
}

void text_file::error(const char *format, const errarg &arg1,
                      const errarg &arg2, const errarg &arg3)
{
  if (!silent)
    error_with_file_and_line(path, lineno, format, arg1, arg2, arg3);
}

char *trim_arg(char *s)
{
  if (!s)
    return nullptr;
  while (csspace(static_cast<unsigned char>(*s)))
    s++;
  char *end = s + strlen(s);
  while (end > s && csspace(static_cast<unsigned char>(end[-1])))
    end--;
  *end = '\0';
  return s;
}
