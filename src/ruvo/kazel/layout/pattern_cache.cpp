// The cache of what hyphenating words needed.
#include "pattern_cache.h"

#include <cstring>

#include "dictionary.h"
#include "hyphen_trie.h"
#include "lib.h"

namespace {

// FNV-1a over the bytes, read as unsigned char so that the signedness of char does not change the
// result. The last shift folds high bits into the low ones, which are what the reduction by SLOTS
// keeps.
unsigned hash_word(const char *word, int len)
{
  unsigned h = 2166136261u;
  for (int i = 0; i < len; i++)
    h = (h ^ (unsigned char)word[i]) * 16777619u;
  return h ^ (h >> 15);
}

}  // namespace

const unsigned char *pattern_cache::look_up(hyphen_trie &t, dictionary &ex,
                                            char *framed, int len,
                                            uint64_t *odd)
{
  vemta_assert(len >= 2 && len <= KEY_MAX);
  // A word has just one possible slot, so one that hashes to an occupied slot replaces what was
  // there.
  slot &s = slots[hash_word(framed, len) % SLOTS];
  if (s.trie != &t || s.exceptions != &ex || s.changes != trie::changes()
      || s.len != len || memcmp(s.key, framed, len) != 0) {
    s.trie = &t;
    s.exceptions = &ex;
    s.changes = trie::changes();
    s.len = len;
    memcpy(s.key, framed, len);
    framed[len - 1] = '\0';  // the letters alone for the look-up
    s.exception = static_cast<const unsigned char *>(ex.lookup(framed + 1));
    framed[len - 1] = '.';
    s.odd = 0;
    if (s.exception == nullptr) {
      int values[KEY_MAX + 1];
      t.hyphenate(framed, len, values);
      // Bits 0 to len are used; len is at most 62, so they fit in 64 bits.
      for (int i = 0; i <= len; i++)
        s.odd |= uint64_t(values[i] & 1) << i;
    }
  }
  *odd = s.odd;
  return s.exception;
}
