// One key of a query: a case-insensitive Boyer-Moore-Horspool search.

#include <string.h>

#include "search_items.h"

namespace {

// The cast keeps bytes from 128 up from becoming negative table indexes.
inline unsigned char byte(char c)
{
  return static_cast<unsigned char>(c);
}

}  // namespace

// The fold tables must be filled before this runs. Later positions overwrite earlier ones, so
// delta holds the distance from a byte's last occurrence to the key's end: for "aba", a gives 0, b
// 1 and other bytes 3.
bmpattern::bmpattern(const char* key, int n) : pat(new char[n]), len(n)
{
  for (int i = 0; i < len; i++)
    pat[i] = static_cast<char>(fold_map[byte(key[i])]);
  for (int& d : delta)
    d = len;
  for (int i = 0; i < len; i++)
    for (const unsigned char* inv = fold_inverse[byte(pat[i])]; *inv; inv++)
      delta[*inv] = len - 1 - i;
}

bmpattern::~bmpattern()
{
  delete[] pat;
}

const char* bmpattern::search(const char* buf, const char* end) const
{
  if (end - buf < len)
    return nullptr;
  const char* k = buf + len - 1;
  const char* fast_end = end - buf > 4 * len ? end - 4 * len : buf;
  for (;;) {
    // A jump is at most len, so three from below end - 4 * len still read inside the buffer. A
    // zero delta makes the remaining jumps stand still.
    while (k < fast_end) {
      int d = delta[byte(*k)];
      if (d == 0)
        break;
      k += d;
      k += delta[byte(*k)];
      k += delta[byte(*k)];
    }
    while (k < end && delta[byte(*k)] != 0)
      k++;
    if (k >= end)
      return nullptr;
    const char* s = k - (len - 1);
    int j = len - 2;
    while (j >= 0 && fold_map[byte(s[j])] == byte(pat[j]))
      j--;
    if (j < 0)
      return s;
    k++;
  }
}
