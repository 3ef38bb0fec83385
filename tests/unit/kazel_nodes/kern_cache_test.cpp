// The kern cache of fonts at a size: stored pairs, growth, the bound, large
// amounts, and the amounts a new zoom changes.
#include <gtest/gtest.h>

#include "fonttable.h"
#include "formatter_setup.h"
#include "kern_cache.h"

namespace {

TEST(KernCacheTest, FindsWhatWasStoredThroughGrowthUntilCleared)
{
  // The first glyphs' pairs (in a square of their own) and others (in the
  // table, which grows several times).
  for (int base : {0, 120, 1000}) {
    kern_cache kc;
    int amount = 7;
    EXPECT_FALSE(kc.find(base + 1, base + 2, &amount));
    // Amounts of 0 (a pair without a kern) are stored too, and (i, j) is
    // not (j, i).
    for (int i = base; i < base + 40; i++)
      for (int j = base; j < base + 40; j++)
        kc.insert(i, j, i > j ? i - j : 0);
    kc.insert(base + 3, base + 1, -5);  // stored again
    for (int i = base; i < base + 40; i++)
      for (int j = base; j < base + 40; j++) {
        ASSERT_TRUE(kc.find(i, j, &amount)) << i << " " << j;
        EXPECT_EQ(amount, i == base + 3 && j == base + 1 ? -5
                          : i > j                        ? i - j
                                                         : 0);
      }
    EXPECT_FALSE(kc.find(base + 40, base, &amount));
    EXPECT_FALSE(kc.find(base, base + 40, &amount));
    kc.clear();
    EXPECT_FALSE(kc.find(base + 3, base + 1, &amount));
    kc.insert(base + 3, base + 1, 2);
    ASSERT_TRUE(kc.find(base + 3, base + 1, &amount));
    EXPECT_EQ(amount, 2);
  }
}

TEST(KernCacheTest, AmountsOfAnySizeComeBackWhole)
{
  kern_cache kc;
  const int amounts[] = {32767, -32767, 32768, -32768, -32769, 1 << 20,
                         -(1 << 20)};
  int i = 0;
  for (int a : amounts) {
    kc.insert(i, i + 1, a);
    i++;
  }
  i = 0;
  for (int a : amounts) {
    int amount = 0;
    ASSERT_TRUE(kc.find(i, i + 1, &amount));
    EXPECT_EQ(amount, a);
    i++;
  }
}

TEST(KernCacheTest, StopsStoringPastItsBound)
{
  kern_cache kc;
  const int n = 300;  // 90000 pairs, past the bound
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++)
      kc.insert(i, j, 1);
  int amount = 0;
  EXPECT_TRUE(kc.find(0, 0, &amount));
  EXPECT_FALSE(kc.find(n - 1, n - 1, &amount));
}

TEST(KernCacheTest, AFontsNewZoomScalesTheKernsAskedForBefore)
{
  setup_formatter();
  tfont *r = font_at(1);
  hunits before, after;
  ASSERT_TRUE(r->get_kern(ch("A"), ch("V"), &before));
  ASSERT_TRUE(r->get_kern(ch("A"), ch("V"), &after));  // from the cache
  EXPECT_EQ(after, before);
  EXPECT_FALSE(r->get_kern(ch("A"), ch("b"), &after));
  EXPECT_FALSE(r->get_kern(ch("A"), ch("b"), &after));
  font_table[1]->set_zoom(2000);
  ASSERT_TRUE(r->get_kern(ch("A"), ch("V"), &after));
  font_table[1]->set_zoom(0);
  EXPECT_EQ(after.to_units(), 2 * before.to_units());
  ASSERT_TRUE(r->get_kern(ch("A"), ch("V"), &after));
  EXPECT_EQ(after, before);
}

}  // namespace
