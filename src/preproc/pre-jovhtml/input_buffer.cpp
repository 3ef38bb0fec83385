// The buffered input and its rewriting for each pass: the equation
// preprocessor's image markers, around inline equations and in the string
// of each display equation, become escapes that name the image and switch
// formatted output on or off around it.

#include <algorithm>

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "error.h"
#include "pre_html.h"

namespace {

// The markers; an image begins with its position, an inline image is
// placed with the text ("i"), a display one centred ("c").
struct marker {
  const char *text;
  char begins;  // the position of the image it begins, 0 for an end
};
const marker MARKERS[] = {
  {"\\O[HTML-IMAGE-INLINE-BEGIN]", 'i'},
  {"\\O[HTML-IMAGE-INLINE-END]", 0},
  {"\\O[HTML-IMAGE-DISPLAY-BEGIN]", 'c'},
  {"\\O[HTML-IMAGE-DISPLAY-END]", 0},
};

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

// The bytes of a pass written in long runs: what passes unchanged is
// written straight from the buffer up to the next replacement, so that
// the pass reads large blocks, not a line at a time.
class pass_writer {
public:
  pass_writer(int f, const char *start) : fd(f), pending(start) {}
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
  int fd;
  const char *pending;  // the first byte not written yet
};

// The text from p to end with its markers rewritten.
bool rewrite_markers(pass_writer &out, const char *p, const char *end,
                     bool is_html)
{
  while (const char *q = static_cast<const char *>(
           memchr(p, '\\', size_t(end - p)))) {
    p = q + 1;
    for (const marker &m : MARKERS) {
      size_t n = strlen(m.text);
      if (size_t(end - q) < n || memcmp(q, m.text, n) != 0)
        continue;
      if (!out.replace(q, n, m.begins ? start_image(is_html, m.begins)
                                      : end_image(is_html)))
        return false;
      p = q + n;
      break;
    }
  }
  return out.flush_to(end);
}

}  // namespace

bool input_buffer::emit_kazel_output(int fd, bool is_html) const
{
  // The image pass starts with output off: only the regions are drawn,
  // so that no text around an image shows in it.  The document's lines
  // keep their numbers.
  if (!is_html && !write_text(fd, "\\O[0]\\c\n.lf 1\n"))
    return false;
  pass_writer out(fd, text.data());
  return rewrite_markers(out, text.data(), text.data() + text.size(), is_html);
}
