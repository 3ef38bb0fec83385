/*
 * Checks the string hash, the table sizes and two hash tables that own their values, one keyed by
 * strings and one by non-negative integers. Both tables are instantiated for a value type that
 * counts its live objects, so a test can read that shared counter to see whether replacing,
 * clearing or destroying deleted the values. The count has to be back at zero when a test ends,
 * because the next one starts from it.
 */
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "itable.h"
#include "lib.h"
#include "ptable.h"

namespace {

// Counts live values, so that the tables' deletions can be checked.
struct counted {
  static int live;
  int n;
  explicit counted(int v) : n(v) { live++; }
  ~counted() { live--; }
};
int counted::live = 0;

// The value type must be complete by this point: the tables delete their values, and deleting an
// incomplete type would not run the destructor that lowers the count.
declare_ptable(counted);
implement_ptable(counted);
declare_itable(counted);
implement_itable(counted);

std::map<std::string, int> contents(counted_ptable& t)
{
  // The map copies each key, so it does not depend on the table's own key storage. A cleared key,
  // whose value is null, shows as -1.
  std::map<std::string, int> m;
  counted_ptable_iterator it(&t);
  const char* key;
  counted* val;
  while (it.next(&key, &val))
    m[key] = val ? val->n : -1;
  return m;
}

TEST(Hash, StringHash)
{
  // FNV-1a, bytes taken unsigned.
  EXPECT_EQ(hash_string(""), 2166136261ul);
  EXPECT_EQ(hash_string("a"), 0xe40c292cul);
  EXPECT_EQ(hash_string("foobar"), 0xbf9cf968ul);
  // Taken as signed, this byte would be -1 and the xor would flip the upper 24 bits too, giving
  // another hash.
  EXPECT_EQ(hash_string("\xff"), (2166136261u ^ 0xffu) * 16777619u);
}

TEST(Hash, NamesThatDifferInADigitSpreadOverATable)
{
  // Glyph names of the fonts ("u0041", "u0041_0301", ...) and numbered
  // names ("char65"): such names once fell into a few runs of slots.
  const unsigned size = 3001;
  std::vector<bool> taken(size);
  int names = 0, distinct = 0;
  char name[32];
  for (int u = 0x41; u < 0x41 + 400; u++)
    for (const char *form : {"u%04X", "u%04X_0301", "char%d"}) {
      snprintf(name, sizeof name, form, u);
      unsigned slot = unsigned(hash_string(name) % size);
      names++;
      if (!taken[slot]) {
        taken[slot] = true;
        distinct++;
      }
    }
  // 1200 keys thrown at random into 3001 slots fill about 1000 of them.
  EXPECT_GT(distinct, names * 3 / 4);
}

TEST(TableSizes, NextSizeAndPrimes)
{
  EXPECT_EQ(next_ptable_size(17), 101u);
  EXPECT_EQ(next_ptable_size(101), 503u);
  EXPECT_EQ(next_ptable_size(64000031), 128000003u);
  // 0 and 1 count as prime for this function.
  for (unsigned n : { 0u, 1u, 2u, 3u, 5u, 7u, 101u, 2000003u, 4000037u, 128000003u })
    EXPECT_EQ(is_prime(n), 1) << n;
  // Squares such as 961 = 31 * 31 catch a trial division that stops just short of the root;
  // 4294967295, divisible by 3, is the top of the 32-bit range.
  for (unsigned n : { 4u, 9u, 25u, 49u, 961u, 1000001u, 4294967295u })
    EXPECT_EQ(is_prime(n), 0) << n;
}

TEST(TableSizesDeathTest, PastTheLastSizeIsFatal)
{
  EXPECT_EXIT(next_ptable_size(128000003), ::testing::ExitedWithCode(3),
              "fatal error: cannot expand table\n$");
}

TEST(Ptable, DefineLookupReplace)
{
  {
    counted_ptable t;
    EXPECT_EQ(t.lookup("a"), nullptr);
    const char* k1 = t.define("a", new counted(1));
    EXPECT_STREQ(k1, "a");
    const char* k2 = t.define("a", new counted(2));
    // This compares pointers, not text: replacing a value keeps the key string stored by the first
    // definition.
    EXPECT_EQ(k1, k2);
    EXPECT_EQ(counted::live, 1);
    EXPECT_EQ(t.lookup("a")->n, 2);
    // A null value for a key that is not in the table stores nothing, so the size below stays 1.
    EXPECT_EQ(t.define("absent", nullptr), nullptr);
    EXPECT_EQ(contents(t).size(), 1u);
    const char* key = "a";
    EXPECT_EQ(t.lookupassoc(&key)->n, 2);
    // On a hit the caller's pointer is redirected to the table's own copy of the key; on a miss,
    // as with "b" below, it is left alone.
    EXPECT_EQ(key, k1);
    const char* other = "b";
    EXPECT_EQ(t.lookupassoc(&other), nullptr);
    EXPECT_STREQ(other, "b");
  }
  EXPECT_EQ(counted::live, 0);
}

TEST(Ptable, ClearedKeysStayUntilGrowth)
{
  counted_ptable t;
  t.define("gone", new counted(1));
  // Clearing deletes the value and still returns the stored key, which goes on occupying its slot.
  EXPECT_NE(t.define("gone", nullptr), nullptr);
  EXPECT_EQ(counted::live, 0);
  EXPECT_EQ(t.lookup("gone"), nullptr);
  EXPECT_EQ(contents(t), (std::map<std::string, int>{ { "gone", -1 } }));
  // 11 more keys fill the 17 slots to 12 used; the 13th grows the table
  // and drops the cleared key.
  for (int i = 0; i < 11; i++)
    t.define(("k" + std::to_string(i)).c_str(), new counted(i));
  EXPECT_EQ(contents(t).count("gone"), 1u);
  t.define("k11", new counted(11));
  EXPECT_EQ(contents(t).count("gone"), 0u);
  EXPECT_EQ(contents(t).size(), 12u);
  for (int i = 0; i < 12; i++)
    EXPECT_EQ(t.lookup(("k" + std::to_string(i)).c_str())->n, i);
}

TEST(Ptable, ManyKeysAndIterationOrder)
{
  counted_ptable t;
  for (int i = 0; i < 3000; i++)
    t.define(("key" + std::to_string(i)).c_str(), new counted(i));
  EXPECT_EQ(counted::live, 3000);
  auto m = contents(t);
  ASSERT_EQ(m.size(), 3000u);
  for (int i = 0; i < 3000; i++)
    ASSERT_EQ(m["key" + std::to_string(i)], i);
}

TEST(Itable, DefineLookupGrowth)
{
  {
    counted_itable t;
    for (int i = 0; i < 1000; i += 3)
      t.define(i, new counted(i));
    t.define(3, new counted(33));
    t.define(6, nullptr);
    EXPECT_EQ(t.lookup(3)->n, 33);
    EXPECT_EQ(t.lookup(6), nullptr);
    EXPECT_EQ(t.lookup(4), nullptr);
    EXPECT_EQ(t.lookup(999)->n, 999);
    counted_itable_iterator it(&t);
    int key;
    counted* val;
    int n = 0;
    while (it.next(&key, &val))
      n++;
    // The loop stored 334 values (0, 3, ... 999). Key 6 was cleared and may or may not still be
    // visited, so 333 is the least to expect.
    EXPECT_GE(n, 333);
    t.define(2000000000, new counted(7));
    EXPECT_EQ(t.lookup(2000000000)->n, 7);
  }
  EXPECT_EQ(counted::live, 0);
}

TEST(TableDeathTest, BadKeysAreChecked)
{
  counted_ptable p;
  counted_itable i;
  // The failing call runs in a child process, so the tables here stay as they were.
  EXPECT_DEATH(p.define(nullptr, nullptr), "Failed assertion");
  EXPECT_DEATH(i.define(-1, nullptr), "Failed assertion");
  EXPECT_DEATH(i.lookup(-2), "Failed assertion");
}

}  // namespace
