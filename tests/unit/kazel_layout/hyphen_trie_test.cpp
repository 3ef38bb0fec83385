// The pattern trie gives the same values whatever the order its patterns
// come in: sorted (as pattern files are), shuffled, prefixes before and
// after longer patterns, after a clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "hyphen_trie.h"

namespace {

struct pattern {
  std::string letters;
  std::vector<int> num;  // one value for each gap
};

// Patterns of two to five letters of "abcd.", with values from a fixed
// sequence, one for each distinct string of letters.
std::vector<pattern> make_patterns()
{
  std::map<std::string, std::vector<int>> by_letters;
  unsigned x = 12345;
  auto next = [&x](unsigned n) {
    x = x * 1103515245u + 12345u;
    return (x >> 16) % n;
  };
  for (int i = 0; i < 600; i++) {
    std::string letters;
    for (unsigned n = 2 + next(4); n > 0; n--)
      letters += "abcd."[next(5)];
    std::vector<int> num(letters.size() + 1);
    for (int &v : num)
      v = next(3) == 0 ? int(next(6)) : 0;
    by_letters[letters] = num;
  }
  std::vector<pattern> v;
  for (auto &[letters, num] : by_letters)
    v.push_back({letters, num});
  return v;
}

void insert_all(hyphen_trie &t, const std::vector<pattern> &ps)
{
  for (const pattern &p : ps)
    t.insert_pattern(p.letters.data(), int(p.letters.size()), p.num.data());
}

std::vector<int> values(hyphen_trie &t, const std::string &w)
{
  std::vector<int> v(w.size() + 1);
  t.hyphenate(w.data(), int(w.size()), v.data());
  return v;
}

TEST(HyphenTrie, InsertionOrderDoesNotMatter)
{
  std::vector<pattern> sorted = make_patterns();
  std::vector<pattern> reversed(sorted.rbegin(), sorted.rend());
  std::vector<pattern> shuffled = sorted;
  for (size_t i = 0; i < shuffled.size(); i++)
    std::swap(shuffled[i], shuffled[(i * 7919) % shuffled.size()]);
  hyphen_trie a, b, c;
  insert_all(a, sorted);
  insert_all(b, reversed);
  insert_all(c, {{"zz", {0, 1, 0}}});
  c.clear();
  insert_all(c, shuffled);
  std::vector<std::string> words = {".abacus.", ".dab.", ".cabbad.",
                                    ".a.", ".ddddd.", ".bcadbcadbca."};
  for (const pattern &p : sorted)
    words.push_back("." + p.letters + "a.");
  for (const std::string &w : words) {
    std::vector<int> expected = values(a, w);
    EXPECT_EQ(values(b, w), expected) << w;
    EXPECT_EQ(values(c, w), expected) << w;
  }
}

TEST(HyphenTrie, APatternGivenAgainTakesItsNewValues)
{
  hyphen_trie t;
  insert_all(t, {{"ab", {0, 1, 0}}, {"abc", {0, 0, 3, 0}}, {"ab", {2, 0, 0}}});
  EXPECT_EQ(values(t, "abc"), (std::vector<int>{2, 0, 3, 0}));
}

}  // namespace
