// The global size of equations: absolute and relative sizes, and the
// texts that are refused.

#include <gtest/gtest.h>

#include "zud.h"

TEST(GlobalSize, AbsoluteAndRelative)
{
  struct step {
    const char* text;
    int accepted;
    int size_after;
  };
  const step steps[] = {
    {"+2", 1, 12},  // an unset size counts as 10
    {"-2", 1, 10},
    {"14", 1, 14},
    {"-14", 0, 14},  // would reach 0
    {"0", 0, 14},
    {"12x", 0, 14},
    {"+", 0, 14},
    {"3000000000", 0, 14},
    {"+2147483647", 0, 14},
  };
  gsize = 0;
  for (const step& s : steps) {
    EXPECT_EQ(set_gsize(s.text), s.accepted) << s.text;
    EXPECT_EQ(gsize, s.size_after) << s.text;
  }
}

TEST(GlobalSize, ARefusedRelativeSizeStillSetsTheUnsetSizeTo10)
{
  gsize = 0;
  EXPECT_EQ(set_gsize("-10"), 0);
  EXPECT_EQ(gsize, 10);
}
