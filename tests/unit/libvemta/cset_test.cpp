/*
 * Compares the built-in character sets and case maps with expected results for all 256 byte
 * values, then checks user-built sets and the test for invalid input bytes. The sets and maps must
 * treat bytes above 127 the same way in any locale.
 */
#include <gtest/gtest.h>

#include <ctype.h>

#include "cset.h"
#include "lib.h"

namespace {

TEST(Cset, BuiltinsMatchTheCLocaleForAscii)
{
  struct {
    const cset& cs;
    int (*c_test)(int);
  } cases[] = {
    { csalpha, isalpha }, { csupper, isupper }, { cslower, islower },
    { csdigit, isdigit }, { csxdigit, isxdigit }, { csspace, isspace },
    { cspunct, ispunct }, { csalnum, isalnum }, { csprint, isprint },
    { csgraph, isgraph }, { cscntrl, iscntrl },
  };
  for (const auto& c : cases)
    for (int b = 0; b < 256; b++) {
      // The C function is asked only about ASCII bytes; from 128 up no built-in set may have a
      // member.
      bool expected = b < 128 && c.c_test(b);
      ASSERT_EQ(c.cs(static_cast<unsigned char>(b)) != 0, expected) << b;
    }
}

TEST(Cset, MapsAndHighBytes)
{
  for (int b = 0; b < 256; b++) {
    int up = b >= 'a' && b <= 'z' ? b - 32 : b;
    int low = b >= 'A' && b <= 'Z' ? b + 32 : b;
    ASSERT_EQ(cmupper(static_cast<unsigned char>(b)), up) << b;
    ASSERT_EQ(cmlower(static_cast<unsigned char>(b)), low) << b;
  }
  EXPECT_EQ(cmap()(233), 233);
}

TEST(Cset, UserClasses)
{
  // Bytes above 127 must be indexed as unsigned even where char is signed, and the terminating NUL
  // does not join the set.
  cset cs("ab\xe9");
  EXPECT_TRUE(cs('a') && cs('b') && cs(0xe9));
  EXPECT_FALSE(cs('c') || cs(0));
  cset other(reinterpret_cast<const unsigned char*>("c"));
  cs |= other;
  EXPECT_TRUE(cs('c'));
  cs.clear();
  EXPECT_FALSE(cs('a'));
  EXPECT_FALSE(cset()('a'));
}

TEST(InvalidInput, Bytes)
{
  for (int c : { 0, 11, 13, 31, 128, 159 })
    EXPECT_TRUE(invalid_input_char(c)) << c;
  for (int c : { -1, 1, 8, 9, 10, 12, 32, 127, 160, 255 })
    EXPECT_FALSE(invalid_input_char(c)) << c;
}

}  // namespace
