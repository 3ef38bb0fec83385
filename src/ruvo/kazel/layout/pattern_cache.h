// What hyphenating the words looked at lately needed, kept by word: their
// exception positions or pattern values.  The words of a text recur, and
// looking a word up among the exceptions and searching the patterns are
// most of the cost of hyphenating it.
#ifndef KAZEL_PATTERN_CACHE_H
#define KAZEL_PATTERN_CACHE_H

#include <cstdint>

class dictionary;
class hyphen_trie;

class pattern_cache {
public:
  // The words (framed by dots) this long or shorter are kept.
  enum { KEY_MAX = 62 };

  // The positions that ex (exception words of hyphenation codes -> hyphen
  // positions) holds for the letters of the framed word (len bytes, at
  // most KEY_MAX, a dot at both ends), or null; and then *odd gets bit i
  // set where t.hyphenate(framed, len, values) gives values[i] an odd
  // value.  From the cache when the word was looked up in t and ex since
  // any trie changed or any exception was stored (trie::changes()).
  const unsigned char *look_up(hyphen_trie &t, dictionary &ex, char *framed,
                               int len, uint64_t *odd);

private:
  enum { SLOTS = 1024 };
  struct slot {
    const hyphen_trie *trie = nullptr;
    const dictionary *exceptions = nullptr;
    unsigned long changes = 0;  // trie::changes() when it was filled
    const unsigned char *exception = nullptr;
    uint64_t odd = 0;
    int len = 0;
    char key[KEY_MAX] = {};
  };
  slot slots[SLOTS];
};

#endif
