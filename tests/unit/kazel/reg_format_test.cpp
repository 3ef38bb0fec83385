/*
 * Pins the text that register values and register formats turn into: zero-padded decimal, roman
 * numerals and letters. One table drives the plain value cases; roman numerals out of range go
 * through messages_of, because that fallback also writes an error.
 */
#include <string>

#include <gtest/gtest.h>

#include "formatter_messages.h"
#include "reg.h"

namespace {

struct FormatCase {
  int value;
  char format;
  int width;
  const char *text;
};

// The width counts digits without the sign, so -5 at width 3 is "-005". Roman text uses w for 5000
// and z for 10000, so 9000 is "mz". Letters have no zero digit: 52 is 1 * 26 + 26, "az".
const FormatCase value_cases[] = {
  {0, '1', 0, "0"},          {-42, '1', 0, "-42"},
  {5, '1', 3, "005"},        {-5, '1', 3, "-005"},
  {12345, '1', 3, "12345"},  {1999, 'i', 0, "mcmxcix"},
  {1999, 'I', 0, "MCMXCIX"}, {0, 'i', 0, "0"},
  {-4, 'i', 0, "-iv"},       {4000, 'i', 0, "mw"},
  {9000, 'i', 0, "mz"},      {39999, 'i', 0, "zzzmzcmxcix"},
  {-39999, 'I', 0, "-ZZZMZCMXCIX"}, {3888, 'i', 0, "mmmdccclxxxviii"},
  {1, 'a', 0, "a"},          {26, 'a', 0, "z"},
  {27, 'a', 0, "aa"},        {52, 'a', 0, "az"},
  {702, 'a', 0, "zz"},       {703, 'A', 0, "AAA"},
  {-28, 'a', 0, "-ab"},      {0, 'A', 0, "0"},
  {-2147483647 - 1, 'a', 0, "-fxshrxx"},
};

TEST(RegisterFormat, ValueText)
{
  for (const FormatCase &c : value_cases)
    EXPECT_STREQ(number_value_to_ascii(c.value, c.format, c.width), c.text)
      << c.value << " " << c.format << c.width;
}

// The limit is on the magnitude: 39999 still converts, while 40000 would need a fourth z.
TEST(RegisterFormat, RomanNumeralsTooLargeFallBackToDecimal)
{
  auto messages = messages_of([] {
    EXPECT_STREQ(number_value_to_ascii(40000, 'i', 0), "40000");
    EXPECT_STREQ(number_value_to_ascii(-40000, 'I', 0), "-40000");
  });
  const std::vector<std::string> expected = {
    "magnitude of `40000' too big for i or I format",
    "magnitude of `-40000' too big for i or I format"};
  EXPECT_EQ(messages, expected);
}

TEST(RegisterFormat, DecimalWidthIsLimited)
{
  // The 127 characters are the sign and 126 digits.
  std::string text = number_value_to_ascii(-7, '1', 1000);
  EXPECT_EQ(text.size(), 127u);
  EXPECT_EQ(text.front(), '-');
  EXPECT_EQ(text.back(), '7');
}

TEST(RegisterFormat, FormatText)
{
  EXPECT_STREQ(number_format_to_ascii('1', 0), "0");
  EXPECT_STREQ(number_format_to_ascii('1', 1), "0");
  EXPECT_STREQ(number_format_to_ascii('1', 3), "000");
  EXPECT_EQ(std::string(number_format_to_ascii('1', 200)), std::string(23, '0'));
  EXPECT_STREQ(number_format_to_ascii('i', 0), "i");
  EXPECT_STREQ(number_format_to_ascii('A', 0), "A");
}

} // namespace
