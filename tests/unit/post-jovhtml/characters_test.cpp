// The characters an HTML document may hold, and character references read
// back from the driver's HTML text.

#include <gtest/gtest.h>

#include <string.h>

#include "html_entities.h"
#include "html_page.h"

namespace {

TEST(HtmlCharacter, ControlsAndNonCharactersAreRefused)
{
  struct {
    unsigned int code;
    bool allowed;
  } cases[] = {{0, false},     {7, false},      {9, true},       {10, true},
               {13, true},     {31, false},     {32, true},      {126, true},
               {127, false},   {150, false},    {159, false},    {160, true},
               {0xD7FF, true}, {0xD800, false}, {0xDFFF, false}, {0xE000, true},
               {0xFFFD, true}, {0xFFFE, false}, {0xFFFF, false}, {0x10000, true},
               {0x10FFFF, true}, {0x110000, false}};
  // The cases sit on both sides of each range limit, so a bound that is off by one shows up, for
  // instance at 159 and 160 or 0xD7FF and 0xD800.
  for (const auto &c : cases)
    EXPECT_EQ(is_html_character(c.code), c.allowed) << c.code;
}

TEST(CharacterReference, NamedNumericAndMalformed)
{
  struct {
    const char *text;
    unsigned int code;
    int length;
  } cases[] = {{"&amp;x", 38, 5},      {"&quot;", 34, 6},
               {"&eacute;", 233, 8},   {"&#8208;-", 8208, 7},
               {"&#1114111;", 0x10FFFF, 10},
               {"&nosuch;", 0, 0},     {"& x;", 0, 0},
               {"&;", 0, 0},           {"&amp", 0, 0},
               {"&#12a;", 0, 0},       {"&a&amp;", 0, 0},
               {"&#99999999999;", 0, 0}};
  for (const auto &c : cases) {
    int length = 0;
    EXPECT_EQ(read_character_reference(c.text, int(strlen(c.text)), &length),
              c.code)
      << c.text;
    // The length is compared only when a reference was read.
    if (c.code != 0) {
      EXPECT_EQ(length, c.length) << c.text;
    }
  }
}

TEST(LayoutNumber, ClippedToThePageLimit)
{
  EXPECT_EQ(layout_number("240"), 240);
  // Leading blanks and text after the number are ignored.
  EXPECT_EQ(layout_number(" -72 L"), -72);
  EXPECT_EQ(layout_number("x"), 0);
  // The limit is 268435456 either way, and a number too big for an int is clipped to it instead of
  // wrapping.
  EXPECT_EQ(layout_number("99999999999"), 1 << 28);
  EXPECT_EQ(layout_number("-2147483648"), -(1 << 28));
}

}  // namespace
