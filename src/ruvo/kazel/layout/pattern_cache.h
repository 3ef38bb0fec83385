// The pattern values of the words hyphenated lately, kept by word: the
// words of a text recur, and searching the patterns is most of the cost of
// hyphenating one.
#ifndef KAZEL_PATTERN_CACHE_H
#define KAZEL_PATTERN_CACHE_H

#include <cstdint>

class hyphen_trie;

class pattern_cache {
public:
  // The words (framed by dots) this long or shorter are kept.
  enum { KEY_MAX = 62 };

  // values[0..len] receive what t.hyphenate(word, len, values) gives them,
  // reduced to its low bit (hyphenation reads no more of a value): from the
  // cache when the same trie gave the word's values since it last changed.
  void hyphenate(hyphen_trie &t, const char *word, int len, int *values);

private:
  enum { SLOTS = 1024 };
  struct slot {
    const hyphen_trie *trie = nullptr;
    unsigned long changes = 0;  // trie::changes() when it was filled
    uint64_t odd = 0;           // bit i: values[i] is odd
    int len = 0;
    char key[KEY_MAX] = {};
  };
  slot slots[SLOTS];
};

#endif
