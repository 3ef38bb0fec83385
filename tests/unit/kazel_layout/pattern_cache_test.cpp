// The cache of what hyphenating a word needs gives what the exceptions and
// the patterns give, through changes of either, for several languages and
// for more words than it keeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dictionary.h"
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

void add_exception(dictionary &ex, const std::string &word,
                   std::vector<int> hyphens)
{
  hyphen_positions p;
  for (int n : hyphens)
    p.add(n);
  store_exception(&ex, word.c_str(), p);
}

// What the look-up should give: the exception's positions, or the odd
// pattern values as bits.
struct answer {
  std::string exception;
  uint64_t odd = 0;
  bool operator==(const answer &) const = default;
};

std::ostream &operator<<(std::ostream &os, const answer &a)
{
  return os << "{" << a.exception.size() << " positions, " << a.odd << "}";
}

answer direct(hyphen_trie &t, dictionary &ex, const std::string &word)
{
  answer a;
  if (auto *pos = static_cast<const unsigned char *>(ex.lookup(word.c_str()))) {
    a.exception = reinterpret_cast<const char *>(pos);
    return a;
  }
  std::string framed = "." + word + ".";
  std::vector<int> v(framed.size() + 1);
  t.hyphenate(framed.data(), int(framed.size()), v.data());
  for (size_t i = 0; i < v.size(); i++)
    a.odd |= uint64_t(v[i] & 1) << i;
  return a;
}

answer cached(pattern_cache &c, hyphen_trie &t, dictionary &ex,
              const std::string &word)
{
  std::string framed = "." + word + ".";
  answer a;
  const unsigned char *pos =
    c.look_up(t, ex, framed.data(), int(framed.size()), &a.odd);
  EXPECT_EQ(framed, "." + word + ".");  // handed back as it came
  if (pos != nullptr) {
    a.exception = reinterpret_cast<const char *>(pos);
    a.odd = 0;
  }
  return a;
}

struct language {
  hyphen_trie patterns;
  dictionary exceptions{101};

  // The dictionary does not own the positions.
  ~language()
  {
    dictionary_iterator it(exceptions);
    symbol word;
    void *pos;
    while (it.get(&word, &pos))
      delete[] static_cast<unsigned char *>(pos);
  }
};

TEST(PatternCache, GivesWhatTheLanguageGivesThroughChanges)
{
  static pattern_cache cache;
  language a, b;
  add_pattern(a.patterns, "1ba");
  add_pattern(a.patterns, "a1b");
  add_pattern(b.patterns, "2r1a");
  add_exception(b.exceptions, "rara", {2});
  const std::vector<std::string> words = {"abracadabra", "barbarian", "ab",
                                          "rara"};
  auto check = [&](language &l) {
    for (const std::string &w : words)
      EXPECT_EQ(cached(cache, l.patterns, l.exceptions, w),
                direct(l.patterns, l.exceptions, w))
        << w;
  };
  // A word of one language is not taken for the same word of another.
  for (language *l : {&a, &b, &a, &a, &b, &b, &a})
    check(*l);
  // A pattern added changes the values of words kept.
  add_pattern(a.patterns, "3ra");
  check(a);
  check(b);
  // So does an exception stored, and one replaced (its old positions are
  // deleted).
  add_exception(b.exceptions, "barbarian", {3, 6});
  check(b);
  add_exception(b.exceptions, "rara", {1});
  check(b);
  a.patterns.clear();
  check(a);
}

TEST(PatternCache, TheLongestWordsAndManyWords)
{
  static pattern_cache cache;
  language l;
  add_pattern(l.patterns, "1ba");
  add_pattern(l.patterns, "a3b");
  add_pattern(l.patterns, "4bb");
  std::string longest(pattern_cache::KEY_MAX - 2, 'a');
  for (size_t i = 1; i < longest.size(); i += 3)
    longest[i] = 'b';
  for (const std::string &w : {longest, longest.substr(1), longest.substr(2)})
    for (int round = 0; round < 2; round++)
      EXPECT_EQ(cached(cache, l.patterns, l.exceptions, w),
                direct(l.patterns, l.exceptions, w))
        << w.size();
  // More words than slots: each is right, kept or looked up again.
  std::vector<std::string> many;
  for (int i = 0; i < 3000; i++) {
    std::string w = "x";
    for (int n = i; n > 0; n /= 3)
      w += "abr"[n % 3];
    many.push_back(w);
  }
  for (int round = 0; round < 2; round++)
    for (const std::string &w : many)
      ASSERT_EQ(cached(cache, l.patterns, l.exceptions, w),
                direct(l.patterns, l.exceptions, w))
        << w;
}

}  // namespace
