/*
 * Tests the symbol-keyed hash table and the dictionary of counted objects built on the same kind
 * of keys. The plain table stores bare pointers, so the tests use addresses of array slots as
 * values and compare only those. The object dictionary is checked through a count of live objects,
 * which shows when the last name holding one goes away.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary.h"

namespace {

// Only the addresses matter; the contents are never read.
int value_slot[64];

void *value(int i)
{
  return &value_slot[i];
}

symbol sym(int i)
{
  return symbol(("dict-test-" + std::to_string(i)).c_str());
}

TEST(Dictionary, GrowsAtHalfLoadAndKeepsEntries)
{
  dictionary d(5);
  d.lookup(sym(0), value(0));
  d.lookup(sym(1), value(1));
  EXPECT_EQ(d.table_size(), 5);
  // The third entry would fill more than half of 5 slots, so the table grows; two entries did not.
  d.lookup(sym(2), value(2));
  EXPECT_EQ(d.table_size(), 59);
  d.lookup(sym(3), value(3));
  for (int i = 0; i < 4; i++)
    EXPECT_EQ(d.lookup(sym(i)), value(i));
  EXPECT_EQ(d.entries(), 4);
}

TEST(Dictionary, RealSizesGrowThroughGoodSizes)
{
  dictionary d(501);
  int i = 0;
  while (d.table_size() == 501)
    d.lookup(sym(i++), value(0));
  EXPECT_EQ(d.table_size(), 751);
  // 250 entries are under half of 501; the 251st goes over it and triggers the growth.
  EXPECT_EQ(i, 251);
}

TEST(Dictionary, StoringReplacesAndReturnsTheOldValue)
{
  dictionary d(11);
  EXPECT_EQ(d.lookup(sym(0), value(0)), nullptr);
  EXPECT_EQ(d.lookup(sym(0), value(1)), value(0));
  EXPECT_EQ(d.lookup(sym(0)), value(1));
  EXPECT_EQ(d.entries(), 1);
  EXPECT_EQ(d.lookup("dict-test-0"), value(1));
  EXPECT_EQ(d.lookup("dict-test-never-interned"), nullptr);
}

// Removing entries one by one, in any order, never loses another entry,
// whatever the probe chains and their wrap-around look like.
TEST(Dictionary, RemovalKeepsEveryOtherEntryReachable)
{
  for (int start = 0; start < 20; start++) {
    dictionary d(97);
    const int n = 40;
    for (int i = 0; i < n; i++)
      d.lookup(sym(i), value(i % 64));
    std::vector<bool> present(n, true);
    for (int k = 0; k < n; k++) {
      // 7 and 40 have no common factor, so k * 7 % 40 takes each index once and every entry is
      // removed exactly once, in scattered order.
      int victim = (start + k * 7) % n;
      EXPECT_EQ(d.remove(sym(victim)), value(victim % 64));
      present[victim] = false;
      for (int i = 0; i < n; i++)
        ASSERT_EQ(d.lookup(sym(i)), present[i] ? value(i % 64) : nullptr)
          << "start " << start << " after removing " << victim;
    }
    EXPECT_EQ(d.entries(), 0);
    EXPECT_EQ(d.remove(sym(0)), nullptr);
  }
}

TEST(Dictionary, IteratorVisitsEachEntryOnce)
{
  dictionary d(17);
  for (int i = 0; i < 6; i++)
    d.lookup(sym(i), value(i));
  dictionary_iterator it(d);
  symbol s;
  void *v;
  int count = 0;
  while (it.get(&s, &v))
    count++;
  EXPECT_EQ(count, 6);
}

// Counts constructions minus destructions, so a leaked or doubly released object shows in live.
struct counted : object {
  static int live;
  counted() { live++; }
  ~counted() override { live--; }
};
int counted::live = 0;

TEST(ObjectDictionary, NamesHoldReferences)
{
  object_dictionary od(17);
  od.define(sym(1), new counted);
  EXPECT_TRUE(od.alias(sym(2), sym(1)));
  EXPECT_FALSE(od.alias(sym(3), sym(9)));
  EXPECT_EQ(od.lookup(sym(1)), od.lookup(sym(2)));
  od.remove(sym(1));
  // The alias still refers to the object, so removing the first name must not delete it.
  EXPECT_EQ(counted::live, 1);
  // Renaming a name to itself must not drop the entry, as removing the old name after storing the
  // new one would.
  od.rename(sym(2), sym(2));
  ASSERT_NE(od.lookup(sym(2)), nullptr);
  od.rename(sym(2), sym(4));
  EXPECT_EQ(od.lookup(sym(2)), nullptr);
  od.define(sym(4), new counted);
  // Redefining the name releases the first object; only the new one remains.
  EXPECT_EQ(counted::live, 1);
  od.remove(sym(4));
  EXPECT_EQ(counted::live, 0);
}

}  // namespace
