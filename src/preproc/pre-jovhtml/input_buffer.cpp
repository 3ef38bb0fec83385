// The buffered input and its rewriting for each pass: the equation
// preprocessor's inline image markers, and the text of each display
// equation, become escapes that name the image and switch formatted
// output on or off around it.

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "error.h"
#include "pre_html.h"

namespace {

const char BEGIN_MARKER[] = "\\O[HTML-IMAGE-INLINE-BEGIN]";
const char END_MARKER[] = "\\O[HTML-IMAGE-INLINE-END]";
// The line that the equation preprocessor writes for a display equation's
// text, between the ".EQ" and ".EN" lines.
const char DISPLAY_TEXT[] = "\\*(10";

// Writes all n bytes; false when the reader has gone.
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
  char buf[8192];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, fp)) > 0)
    text.append(buf, n);
  current_filename = nullptr;
  if (!is_stdin)
    fclose(fp);
  return true;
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
      if (!write_text(fd, start_image(is_html, 'c'))
          || !write_all(fd, p, display_length)
          || !write_text(fd, end_image(is_html))
          || !write_all(fd, p + display_length,
                        size_t(line_end - p) - display_length))
        return false;
    }
    else if (!emit_line(fd, p, line_end, is_html))
      return false;
    p = line_end;
  }
  return true;
}

// One line with its inline markers rewritten (a marker holds no newline).
bool input_buffer::emit_line(int fd, const char *p, const char *end,
                             bool is_html) const
{
  const size_t begin_length = strlen(BEGIN_MARKER);
  const size_t end_length = strlen(END_MARKER);
  const char *written = p;  // bytes before it are out
  while (const char *q = static_cast<const char *>(
           memchr(p, '\\', size_t(end - p)))) {
    size_t rest = size_t(end - q);
    std::string r;
    size_t length = 0;
    if (rest >= begin_length && memcmp(q, BEGIN_MARKER, begin_length) == 0) {
      r = start_image(is_html, 'i');
      length = begin_length;
    }
    else if (rest >= end_length && memcmp(q, END_MARKER, end_length) == 0) {
      r = end_image(is_html);
      length = end_length;
    }
    if (length > 0) {
      if (!write_all(fd, written, size_t(q - written)) || !write_text(fd, r))
        return false;
      p = written = q + length;
    }
    else
      p = q + 1;
  }
  return write_all(fd, written, size_t(end - written));
}
