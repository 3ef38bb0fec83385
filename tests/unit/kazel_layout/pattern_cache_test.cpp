// The cache of pattern values gives what the trie gives, through changes of
// the trie, several tries, words too long to keep and words that share a
// slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hyphen_trie.h"
#include "pattern_cache.h"

namespace {

// A pattern like "1ab1": letters with the digit of each gap among them.
void add_pattern(hyphen_trie &t, const std::string &spec)
{
  std::string letters;
  std::vector<int> num(1, 0);
  for (char c : spec) {
    if (c >= '0' && c <= '9')
      num.back() = c - '0';
    else {
      letters += c;
      num.push_back(0);
    }
  }
  t.insert_pattern(letters.data(), int(letters.size()), num.data());
}

std::vector<int> direct(hyphen_trie &t, const std::string &w)
{
  std::vector<int> v(w.size() + 1);
  t.hyphenate(w.data(), int(w.size()), v.data());
  for (int &x : v)
    x &= 1;
  return v;
}

std::vector<int> cached(pattern_cache &c, hyphen_trie &t, const std::string &w)
{
  std::vector<int> v(w.size() + 1, 7);
  c.hyphenate(t, w.data(), int(w.size()), v.data());
  return v;
}

TEST(PatternCache, GivesTheTriesValuesThroughChanges)
{
  static pattern_cache cache;
  hyphen_trie a, b;
  add_pattern(a, "1ba");
  add_pattern(a, "a1b");
  add_pattern(b, "2r1a");
  const std::vector<std::string> words = {".abracadabra.", ".barbarian.",
                                          ".ab.", ".rara."};
  // A word of one trie is not taken for the same word of another.
  for (hyphen_trie *t : {&a, &b, &a, &a, &b, &b})
    for (const std::string &w : words)
      EXPECT_EQ(cached(cache, *t, w), direct(*t, w)) << w;
  // A pattern added, and one replaced, change the values of words kept.
  for (const std::string &w : words)
    cached(cache, a, w);
  add_pattern(a, "3ra");
  for (const std::string &w : words)
    EXPECT_EQ(cached(cache, a, w), direct(a, w)) << w;
  for (const std::string &w : words)
    cached(cache, b, w);
  add_pattern(b, "r2a");
  for (const std::string &w : words)
    EXPECT_EQ(cached(cache, b, w), direct(b, w)) << w;
  a.clear();
  EXPECT_EQ(cached(cache, a, ".abracadabra."),
            std::vector<int>(14, 0));
}

TEST(PatternCache, LongWordsAndManyWords)
{
  static pattern_cache cache;
  hyphen_trie t;
  add_pattern(t, "1ba");
  add_pattern(t, "a3b");
  add_pattern(t, "4bb");
  std::string longest(pattern_cache::KEY_MAX, 'a');
  for (size_t i = 1; i < longest.size(); i += 3)
    longest[i] = 'b';
  for (const std::string &w :
       {longest, longest + "b", longest + "ab", longest.substr(1)})
    for (int round = 0; round < 2; round++)
      EXPECT_EQ(cached(cache, t, w), direct(t, w)) << w.size();
  // More words than slots: each is right, kept or searched again.
  std::vector<std::string> many;
  for (int i = 0; i < 3000; i++) {
    std::string w = ".";
    for (int n = i; n > 0; n /= 3)
      w += "abr"[n % 3];
    many.push_back(w + ".");
  }
  for (int round = 0; round < 2; round++)
    for (const std::string &w : many)
      ASSERT_EQ(cached(cache, t, w), direct(t, w)) << w;
}

}  // namespace
