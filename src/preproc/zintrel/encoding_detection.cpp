// Finding a file's encoding: its byte order mark or a coding tag in its
// first comment lines.

#include <string.h>
#include <strings.h>

#include "zintrel.h"

namespace {

struct byte_order_mark {
  int length;
  const char* bytes;
  const char* encoding;
};

const byte_order_mark BOM_table[] = {
  {4, "\x00\x00\xFE\xFF", "UTF-32"},
  {4, "\xFF\xFE\x00\x00", "UTF-32"},
  {3, "\xEF\xBB\xBF", "UTF-8"},
  {2, "\xFE\xFF", "UTF-16"},
  {2, "\xFF\xFE", "UTF-16"},
};

// The number of line ends in s: CR, LF, or CR LF counting once.
int count_line_ends(const string& s)
{
  int n = 0;
  for (int i = 0; i < s.length(); i++) {
    if (s[i] == '\r') {
      n++;
      if (i + 1 < s.length() && s[i + 1] == '\n')
        i++;
    } else if (s[i] == '\n')
      n++;
  }
  return n;
}

// After a CR, the LF that makes one line end with it is taken as well.
void take_lf_after_cr(FILE* fp, string& data)
{
  int next = getc(fp);
  if (next == '\n')
    data += '\n';
  else if (next != EOF)
    ungetc(next, fp);
}

// Reads on from fp, appending to data, until it holds two line ends.
void get_tag_lines(FILE* fp, string& data)
{
  int line_ends = count_line_ends(data);
  if (line_ends > 1)
    return;
  // A CR at the end of the bytes read ahead may be the first half of a
  // CR LF pair.
  if (data.length() > 0 && data[data.length() - 1] == '\r')
    take_lf_after_cr(fp, data);
  bool noted_null = false;
  int c;
  while (line_ends < 2 && (c = getc(fp)) != EOF) {
    if (c == '\0' && debug_flag && !noted_null) {
      fputs("  null byte(s) found in input stream --\n"
            "  search for coding tag might return false result\n",
            stderr);
      noted_null = true;
    }
    data += char(c);
    if (c == '\n')
      line_ends++;
    else if (c == '\r') {
      line_ends++;
      take_lf_after_cr(fp, data);
    }
  }
}

bool is_blank(char c)
{
  return c == ' ' || c == '\t';
}

bool is_comment_line(const char* p, const char* end)
{
  if (p < end && (*p == '.' || *p == '\'')) {
    p++;
    while (p < end && is_blank(*p))
      p++;
    return end - p >= 2 && p[0] == '\\' && (p[1] == '"' || p[1] == '#');
  }
  return end - p >= 2 && p[0] == '\\' && p[1] == '#';
}

// Copies up to MAX_ENCODING_LENGTH bytes of [p, end) into out.
void copy_word(const char* p, const char* end, string& out)
{
  out.clear();
  if (end - p > MAX_ENCODING_LENGTH)
    end = p + MAX_ENCODING_LENGTH;
  out.append(p, int(end - p));
}

// Reads one "name: value" pair at *pp (up to `end') and leaves *pp after
// its ";".
void get_variable_value_pair(const char** pp, const char* end, string& name,
                             string& value)
{
  const char* p = *pp;
  while (p < end && is_blank(*p))
    p++;
  const char* start = p;
  while (p < end && *p != ';' && *p != ':' && !is_blank(*p))
    p++;
  copy_word(start, p, name);
  while (p < end && *p != ':' && *p != ';')
    p++;
  value.clear();
  if (p < end && *p == ':') {
    p++;
    while (p < end && is_blank(*p))
      p++;
    start = p;
    while (p < end && *p != ';' && !is_blank(*p))
      p++;
    copy_word(start, p, value);
    while (p < end && *p != ';')
      p++;
  }
  if (p < end)
    p++;
  *pp = p;
}

const char* find(const char* p, const char* end, const char* what)
{
  size_t n = strlen(what);
  for (; p + n <= end; p++)
    if (memcmp(p, what, n) == 0)
      return p;
  return nullptr;
}

// The coding value in the line [p, end); false when it has none.
bool coding_in_line(const char* p, const char* end, string& coding)
{
  const char* open = find(p, end, "-*-");
  if (open == nullptr)
    return false;
  p = open + 3;
  const char* close = find(p, end, "-*-");
  if (close == nullptr)
    return false;
  string name, value;
  while (p < close) {
    get_variable_value_pair(&p, close, name, value);
    if (name.length() == 6 && strncasecmp(name.contents(), "coding", 6) == 0) {
      coding = value;
      return true;
    }
  }
  return false;
}

}  // namespace

const char* get_BOM(FILE* fp, lookahead& ahead)
{
  unsigned char buf[4];
  int n = 0;
  int c;
  while (n < 4 && (c = getc(fp)) != EOF)
    buf[n++] = (unsigned char)c;
  for (const byte_order_mark& bom : BOM_table)
    if (bom.length <= n && memcmp(buf, bom.bytes, bom.length) == 0) {
      ahead.bom.append((const char*)buf, bom.length);
      ahead.data.append((const char*)buf + bom.length, n - bom.length);
      return bom.encoding;
    }
  ahead.data.append((const char*)buf, n);
  return nullptr;
}

bool check_coding_tag(FILE* fp, lookahead& ahead, string& coding)
{
  get_tag_lines(fp, ahead.data);
  const char* p = ahead.data.contents();
  const char* end = p + ahead.data.length();
  while (p < end) {
    const char* line_end = static_cast<const char*>(
        memchr(p, '\n', size_t(end - p)));
    if (line_end == nullptr || !is_comment_line(p, line_end))
      return false;
    if (coding_in_line(p, line_end, coding))
      return true;
    p = line_end + 1;
  }
  return false;
}
