// The test that a reference holds every key of a query: the first key
// drives the scan, the others are looked for inside its reference only.

#include <string.h>

#include "cset.h"
#include "lib.h"
#include "search_items.h"

namespace {

inline bool alnum(char c)
{
  return csalnum(static_cast<unsigned char>(c));
}

// The byte at p begins a line (the byte before buf is an LF).
inline bool begins_line(const char* buf, const char* p)
{
  return p == buf || p[-1] == '\n';
}

// p points at a line holding only spaces and tabs.
bool blank_line(const char* p, const char* end)
{
  for (; p < end && *p != '\n'; p++)
    if (*p != ' ' && *p != '\t')
      return false;
  return true;
}

const char* line_start(const char* buf, const char* p)
{
  while (p > buf && p[-1] != '\n')
    p--;
  return p;
}

const char* next_line(const char* p, const char* end)
{
  const char* nl = static_cast<const char*>(memchr(p, '\n', end - p));
  return nl ? nl + 1 : end;
}

// The start of the line before the one at p (p begins a line, p > buf).
const char* previous_line(const char* buf, const char* p)
{
  return line_start(buf, p - 1);
}

// The start of the first blank line after the one holding p, or end.
const char* find_end(const char* end, const char* p)
{
  for (p = next_line(p, end); p < end; p = next_line(p, end))
    if (blank_line(p, end))
      return p;
  return end;
}

// Where the search resumes after a match in an ignored field: the next
// line that opens a field, the next blank line, or the end.
const char* skip_field(const char* end, const char* p)
{
  for (p = next_line(p, end); p < end; p = next_line(p, end))
    if (*p == '%' || blank_line(p, end))
      return p;
  return end;
}

// The byte at p is a field letter: it follows a "%" or "%%" that begins
// a line.
bool is_field_letter(const char* buf, const char* p)
{
  if (p[-1] != '%')
    return false;
  if (begins_line(buf, p - 1))
    return true;
  return p - 1 > buf && p[-2] == '%' && begins_line(buf, p - 2);
}

}  // namespace

linear_searcher::linear_searcher(const char* query, int query_len,
                                 const char* ignore, int trunc)
    : ignore_fields(strsave(ignore)), truncate_len(trunc), keys(nullptr),
      nkeys(0)
{
  const char* end = query + query_len;
  int n = 0;
  for (const char* p = query; p < end;) {
    while (p < end && !alnum(*p))
      p++;
    if (p == end)
      break;
    n++;
    while (p < end && alnum(*p))
      p++;
  }
  if (n == 0)
    return;
  keys = new bmpattern*[n];
  for (const char* p = query; p < end;) {
    while (p < end && !alnum(*p))
      p++;
    if (p == end)
      break;
    const char* word = p;
    while (p < end && alnum(*p))
      p++;
    keys[nkeys++] = new bmpattern(word, int(p - word));
  }
}

linear_searcher::~linear_searcher()
{
  for (int i = 0; i < nkeys; i++)
    delete keys[i];
  delete[] keys;
  delete[] ignore_fields;
}

int linear_searcher::check_match(const char* buf, const char* bufend,
                                 const char* match, int len,
                                 const char** cont, const char** start) const
{
  *cont = match + 1;
  if (!(truncate_len > 0 && len >= truncate_len) && alnum(match[len]))
    return 0;
  if (alnum(match[-1]) && !is_field_letter(buf, match - 1))
    return 0;
  if (is_field_letter(buf, match))
    return 0;
  // The match's field: the nearest line above that opens one, within the
  // reference.
  const char* line = line_start(buf, match);
  for (;;) {
    if (*line == '%') {
      char letter = line[1];
      if (letter != '\0' && ignore_fields != nullptr
          && strchr(ignore_fields, letter) != nullptr) {
        *cont = skip_field(bufend, match);
        return 0;
      }
      break;
    }
    if (line == buf)
      break;
    const char* prev = previous_line(buf, line);
    if (blank_line(prev, bufend))
      break;
    line = prev;
  }
  if (start != nullptr) {
    line = line_start(buf, match);
    while (line > buf) {
      const char* prev = previous_line(buf, line);
      if (blank_line(prev, bufend))
        break;
      line = prev;
    }
    *start = line;
  }
  return 1;
}

const char* linear_searcher::search_and_check(const bmpattern* key,
                                              const char* buf,
                                              const char* bufend,
                                              const char** start) const
{
  const char* p = buf;
  for (;;) {
    const char* match = key->search(p, bufend);
    if (match == nullptr)
      return nullptr;
    if (check_match(buf, bufend, match, key->length(), &p, start))
      return match;
  }
}

int linear_searcher::search(const char* buffer, const char* bufend,
                            const char** startp, int* lengthp) const
{
  vemta_assert(bufend > buffer && buffer[-1] == '\n' && bufend[-1] == '\n');
  if (nkeys == 0)
    return 0;
  const char* buf = buffer;
  for (;;) {
    const char* ref_start;
    const char* match = search_and_check(keys[0], buf, bufend, &ref_start);
    if (match == nullptr)
      return 0;
    const char* ref_end = find_end(bufend, match + keys[0]->length());
    int i = 1;
    while (i < nkeys && search_and_check(keys[i], ref_start, ref_end))
      i++;
    if (i == nkeys) {
      *startp = ref_start;
      *lengthp = int(ref_end - ref_start);
      return 1;
    }
    buf = ref_end;
    if (buf >= bufend)
      return 0;
  }
}
