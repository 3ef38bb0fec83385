/*
 * Checks that equal texts lead to one stored string, so symbols can be compared by pointer. Null
 * and empty symbols are kept apart, and the optional mode decides whether a text may be entered
 * and whether it is copied. The table is shared by the whole program, so the tests use distinctive
 * "sym-" names that do not collide.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "symbol.h"

namespace {

TEST(Symbol, InterningComparesByPointer)
{
  symbol a("sym-ab");
  char copy[] = "sym-ab";
  symbol b(copy);
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.contents(), b.contents());
  // The symbol must hold its own text, not the caller's local array.
  EXPECT_NE(a.contents(), static_cast<const char*>(copy));
  EXPECT_TRUE(a != symbol("sym-ac"));
  EXPECT_EQ(a.hash(), b.hash());
}

TEST(Symbol, NullAndEmpty)
{
  EXPECT_TRUE(symbol(nullptr).is_null());
  EXPECT_TRUE(symbol() == NULL_SYMBOL);
  EXPECT_FALSE(EMPTY_SYMBOL.is_null());
  EXPECT_TRUE(EMPTY_SYMBOL.is_empty());
  EXPECT_TRUE(symbol("") == EMPTY_SYMBOL);
  EXPECT_TRUE(symbol("", MUST_ALREADY_EXIST) == EMPTY_SYMBOL);
  EXPECT_FALSE(NULL_SYMBOL.is_empty());
  EXPECT_STREQ(default_symbol.contents(), "default");
  EXPECT_TRUE(symbol("default") == default_symbol);
}

TEST(Symbol, HowModes)
{
  EXPECT_TRUE(symbol("sym-never-entered", MUST_ALREADY_EXIST).is_null());
  symbol entered("sym-entered");
  EXPECT_TRUE(symbol("sym-entered", MUST_ALREADY_EXIST) == entered);
  // DONT_STORE keeps the caller's pointer, so the text needs static storage: later look-ups of the
  // same name return it too.
  static const char kept[] = "sym-kept-pointer";
  symbol k(kept, DONT_STORE);
  EXPECT_EQ(k.contents(), kept);
  EXPECT_EQ(symbol("sym-kept-pointer").contents(), kept);
}

TEST(Symbol, GrowthKeepsPointers)
{
  std::vector<std::string> names;
  std::vector<const char*> pointers;
  for (int i = 0; i < 5000; i++) {
    names.push_back("sym-grow-" + std::to_string(i));
    pointers.push_back(symbol(names.back().c_str()).contents());
  }
  // Pointers handed out early must survive the 5000 insertions.
  for (int i = 0; i < 5000; i++) {
    ASSERT_EQ(symbol(names[i].c_str(), MUST_ALREADY_EXIST).contents(), pointers[i]);
    ASSERT_STREQ(pointers[i], names[i].c_str());
  }
}

TEST(Symbol, LongTextAndHighBytes)
{
  std::string long_text(2000, 'q');
  symbol s(long_text.c_str());
  EXPECT_EQ(strlen(s.contents()), 2000u);
  // These bytes are negative where char is signed, so hashing must cope with them.
  symbol t("sym-\xe9\xff\x80");
  EXPECT_TRUE(t == symbol("sym-\xe9\xff\x80"));
  // A short name must still be stored correctly after the 2000-byte one.
  EXPECT_STREQ(symbol("after-long").contents(), "after-long");
}

TEST(Symbol, Concat)
{
  // The joined text is interned as well, so it equals a symbol made directly from "sym-asym-b".
  EXPECT_TRUE(concat(symbol("sym-a"), symbol("sym-b")) == symbol("sym-asym-b"));
  EXPECT_TRUE(concat(EMPTY_SYMBOL, symbol("sym-b")) == symbol("sym-b"));
  EXPECT_TRUE(concat(EMPTY_SYMBOL, EMPTY_SYMBOL) == EMPTY_SYMBOL);
}

TEST(SymbolDeathTest, ConcatOfNullIsChecked)
{
  EXPECT_DEATH(concat(NULL_SYMBOL, symbol("a")), "Failed assertion");
}

}  // namespace
