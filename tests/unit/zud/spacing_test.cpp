// The automatic space between neighbours of a list, by their spacing
// types, in and outside scripts.

#include <gtest/gtest.h>

#include "box.h"

namespace {

int expected_space(char c)
{
  switch (c) {
  case 't':
    return thin_space;
  case 'm':
    return medium_space;
  case 'k':
    return thick_space;
  default:
    return 0;
  }
}

}  // namespace

TEST(Spacing, DisplayTableOfEveryPair)
{
  // Rows: the left type; columns: the right type, both in the order
  // ordinary, operator, binary, relation, opening, closing, punctuation,
  // inner, suppress; 0 none, t thin, m medium, k thick.
  const char* const rows[9][9] = {
    {"0", "t", "m", "k", "0", "0", "0", "t", "0"},
    {"t", "t", "m", "k", "0", "0", "0", "t", "0"},
    {"m", "m", "m", "m", "m", "0", "m", "m", "0"},
    {"k", "k", "m", "0", "k", "0", "k", "k", "0"},
    {"0", "0", "0", "0", "0", "0", "0", "0", "0"},
    {"0", "t", "m", "k", "0", "0", "0", "t", "0"},
    {"t", "t", "t", "t", "t", "t", "t", "t", "0"},
    {"t", "t", "m", "k", "t", "0", "t", "t", "0"},
    {"0", "0", "0", "0", "0", "0", "0", "0", "0"},
  };
  for (int left = 0; left < 9; left++)
    for (int right = 0; right < 9; right++)
      EXPECT_EQ(compute_spacing(0, left, right), expected_space(rows[left][right][0]))
          << "left " << left << " right " << right;
}

TEST(Spacing, InScriptsOnlyTheOperatorsThinSpacesRemain)
{
  for (int left = 0; left < 9; left++)
    for (int right = 0; right < 9; right++) {
      bool thin = (right == OPERATOR_TYPE &&
                   (left == ORDINARY_TYPE || left == OPERATOR_TYPE ||
                    left == CLOSING_TYPE || left == INNER_TYPE)) ||
                  (left == OPERATOR_TYPE && right == ORDINARY_TYPE);
      EXPECT_EQ(compute_spacing(1, left, right), thin ? thin_space : 0)
          << "left " << left << " right " << right;
    }
}

TEST(Spacing, FollowsTheParameters)
{
  int saved = thick_space;
  thick_space = 40;
  EXPECT_EQ(compute_spacing(0, ORDINARY_TYPE, RELATION_TYPE), 40);
  thick_space = saved;
}
