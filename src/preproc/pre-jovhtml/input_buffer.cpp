// The buffered input and its rewriting for each pass: the equation
// preprocessor's inline image markers, and the text of each display
// equation, become escapes that name the image and switch formatted
// output on or off around it.

#include <algorithm>

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "error.h"
#include "pre_html.h"

namespace {

const char BEGIN_MARKER[] = "\\O[HTML-IMAGE-INLINE-BEGIN]";
const char END_MARKER[] = "\\O[HTML-IMAGE-INLINE-END]";
// The line that the equation preprocessor writes for a display equation's
// text, between the ".EQ" and ".EN" lines.
const char DISPLAY_TEXT[] = "\\*(10";

}  // namespace

bool write_all(int fd, const char *p, size_t n)
{
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR)
        continue;
      if (errno == EPIPE)
        return false;
      fatal("write: %1", strerror(errno));
    }
    p += w;
    n -= size_t(w);
  }
  return true;
}

namespace {

bool write_text(int fd, const std::string &s)
{
  return write_all(fd, s.data(), s.size());
}

// The image pass draws the region and nothing else; the HTML pass draws
// everything else and refers to the image in the region's place.
// An inline image is placed with the text ("i"), a display one centred
// ("c").
std::string start_image(bool is_html, char position)
{
  return std::string("\\O[5") + position + image_template + ".png]"
         + (is_html ? "\\O[0]\\O[3]" : "\\O[1]\\O[3]");
}

std::string end_image(bool is_html)
{
  return std::string("\\O[4]\\O[2]") + (is_html ? "\\O[1]" : "\\O[0]");
}

}  // namespace

bool input_buffer::read_file(const char *name)
{
  bool is_stdin = strcmp(name, "-") == 0;
  FILE *fp = is_stdin ? stdin : fopen(name, "rb");
  if (fp == nullptr) {
    error("can't open `%1': %2", name, strerror(errno));
    return false;
  }
  current_filename = name;
  // Read straight into the buffer, a regular file in one piece.
  struct stat st;
  if (fstat(fileno(fp), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    text.reserve(text.size() + size_t(st.st_size) + 1);
  for (;;) {
    size_t old_size = text.size();
    size_t room = std::max<size_t>(text.capacity() - old_size, 65536);
    text.resize(old_size + room);
    size_t n = fread(&text[old_size], 1, room, fp);
    text.resize(old_size + n);
    if (n == 0)
      break;
  }
  current_filename = nullptr;
  if (!is_stdin)
    fclose(fp);
  return true;
}

bool input_buffer::mentions(const char *word) const
{
  return memmem(text.data(), text.size(), word, strlen(word)) != nullptr;
}

namespace {

// A line that begins with the request name (".EQ" or ".EN").
bool is_request(const char *line, const char *end, const char *name)
{
  size_t n = strlen(name);
  return size_t(end - line) >= n && memcmp(line, name, n) == 0
         && (size_t(end - line) == n || line[n] == ' ' || line[n] == '\t'
             || line[n] == '\n');
}

// The bytes of a pass written in long runs: what passes unchanged is
// written straight from the buffer once a run is long or a replacement
// breaks it, so that the pass reads large blocks, not a line at a time.
class pass_writer {
public:
  pass_writer(int f, const char *start) : fd(f), pending(start) {}
  // The bytes up to p are unchanged; written once the run is long.
  bool pass_to(const char *p)
  {
    return size_t(p - pending) < RUN || flush_to(p);
  }
  // The bytes up to at pass unchanged, the skip bytes there are replaced
  // by r.
  bool replace(const char *at, size_t skip, const std::string &r)
  {
    if (!flush_to(at) || !write_text(fd, r))
      return false;
    pending = at + skip;
    return true;
  }
  bool flush_to(const char *p)
  {
    bool ok = write_all(fd, pending, size_t(p - pending));
    pending = p;
    return ok;
  }

private:
  static constexpr size_t RUN = 65536;
  int fd;
  const char *pending;  // the first byte not written yet
};

// One line with its inline markers rewritten (a marker holds no newline).
bool rewrite_markers(pass_writer &out, const char *p, const char *end,
                     bool is_html)
{
  const size_t begin_length = strlen(BEGIN_MARKER);
  const size_t end_length = strlen(END_MARKER);
  while (const char *q = static_cast<const char *>(
           memchr(p, '\\', size_t(end - p)))) {
    size_t rest = size_t(end - q);
    bool ok = true;
    if (rest >= begin_length && memcmp(q, BEGIN_MARKER, begin_length) == 0) {
      ok = out.replace(q, begin_length, start_image(is_html, 'i'));
      p = q + begin_length;
    }
    else if (rest >= end_length && memcmp(q, END_MARKER, end_length) == 0) {
      ok = out.replace(q, end_length, end_image(is_html));
      p = q + end_length;
    }
    else
      p = q + 1;
    if (!ok)
      return false;
  }
  return out.pass_to(end);
}

}  // namespace

bool input_buffer::emit_kazel_output(int fd, bool is_html) const
{
  const char *p = text.data();
  const char *end = p + text.size();
  // The image pass starts with output off: only the regions are drawn,
  // so that no text around an image shows in it.  The document's lines
  // keep their numbers.
  if (!is_html && !write_text(fd, "\\O[0]\\c\n.lf 1\n"))
    return false;
  pass_writer out(fd, p);
  bool in_display = false;
  while (p < end) {
    const char *nl = static_cast<const char *>(memchr(p, '\n', size_t(end - p)));
    const char *line_end = nl != nullptr ? nl + 1 : end;
    if (is_request(p, line_end, ".EQ"))
      in_display = true;
    else if (is_request(p, line_end, ".EN"))
      in_display = false;
    const size_t display_length = strlen(DISPLAY_TEXT);
    if (in_display && size_t(line_end - p) >= display_length
        && memcmp(p, DISPLAY_TEXT, display_length) == 0
        && (p + display_length == line_end || p[display_length] == '\n')) {
      if (!out.replace(p, 0, start_image(is_html, 'c'))
          || !out.replace(p + display_length, 0, end_image(is_html)))
        return false;
    }
    else if (!rewrite_markers(out, p, line_end, is_html))
      return false;
    p = line_end;
  }
  return out.flush_to(end);
}
