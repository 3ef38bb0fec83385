// The cache of the pattern values of words.
#include "pattern_cache.h"

#include <cstring>

#include "hyphen_trie.h"

namespace {

unsigned hash_word(const char *word, int len)
{
  unsigned h = 2166136261u;
  for (int i = 0; i < len; i++)
    h = (h ^ (unsigned char)word[i]) * 16777619u;
  return h ^ (h >> 15);
}

}  // namespace

void pattern_cache::hyphenate(hyphen_trie &t, const char *word, int len,
                              int *values)
{
  if (len > KEY_MAX) {
    t.hyphenate(word, len, values);
    for (int i = 0; i <= len; i++)
      values[i] &= 1;
    return;
  }
  slot &s = slots[hash_word(word, len) % SLOTS];
  if (s.trie != &t || s.changes != trie::changes() || s.len != len
      || memcmp(s.key, word, len) != 0) {
    t.hyphenate(word, len, values);
    uint64_t odd = 0;
    for (int i = 0; i <= len; i++)
      odd |= uint64_t(values[i] & 1) << i;
    s.trie = &t;
    s.changes = trie::changes();
    s.odd = odd;
    s.len = len;
    memcpy(s.key, word, len);
  }
  for (int i = 0; i <= len; i++)
    values[i] = int((s.odd >> i) & 1);
}
