/*
 * Checks the table that gives each glyph name or number one lasting glyph object, and the lookups
 * between glyph names, Unicode sequences and their composed or decomposed forms. The glyph table
 * is shared by the whole process, so glyphs made in one test are still there in the next. The
 * Unicode lookups work on strings of hexadecimal digits joined by underscores and return null for
 * a key they do not hold.
 */
#include <gtest/gtest.h>

#include <limits.h>

#include "glyph.h"
#include "unicode.h"

namespace {

struct lookup_case {
  const char *key;
  const char *expected;  // null: not in the table
};

// N is deduced from the array, so the case lists need no end mark.
template <size_t N>
void expect_lookups(const char *(*lookup)(const char *),
                    const lookup_case (&cases)[N])
{
  for (const lookup_case &c : cases) {
    if (c.expected)
      EXPECT_STREQ(lookup(c.key), c.expected) << c.key;
    else
      EXPECT_EQ(lookup(c.key), nullptr) << c.key;
  }
}

TEST(GlyphTableTest, ByteNamesAndNumbers)
{
  glyph *a = name_to_glyph("A");
  // A single character and its char name in any accepted spelling are one glyph, named char65. The
  // glyph numbered 65 is a separate one without a name.
  EXPECT_EQ(name_to_glyph("char65"), a);
  EXPECT_EQ(name_to_glyph("char065"), a);
  EXPECT_EQ(name_to_glyph("char+65"), a);
  EXPECT_STREQ(glyph_to_name(a), "char65");
  EXPECT_EQ(glyph_to_number(a), -1);
  glyph *n65 = number_to_glyph(65);
  EXPECT_NE(n65, a);
  EXPECT_EQ(glyph_to_number(n65), 65);
  EXPECT_EQ(glyph_to_name(n65), nullptr);
  // The byte must be taken as unsigned, or E9 would be negative where char is signed.
  EXPECT_STREQ(glyph_to_name(name_to_glyph("\xE9")), "char233");
  EXPECT_STREQ(glyph_to_name(name_to_glyph("char0")), "char0");
  // Outside 0 to 255, or without a clean number, such a name is an ordinary one and is kept as
  // written.
  for (const char *ordinary : {"char256", "char-1", "char", "char6x"}) {
    glyph *gl = name_to_glyph(ordinary);
    EXPECT_STREQ(glyph_to_name(gl), ordinary);
    EXPECT_EQ(name_to_glyph(ordinary), gl);
  }
}

TEST(GlyphTableTest, GlyphsKeepTheirIdentity)
{
  for (int n : {7, 255, 256, 1000, 0, -1, -7, INT_MIN, INT_MAX}) {
    glyph *gl = number_to_glyph(n);
    EXPECT_EQ(number_to_glyph(n), gl) << n;
    EXPECT_EQ(glyph_to_number(gl), n);
  }
  EXPECT_NE(number_to_glyph(-1), number_to_glyph(0));
  EXPECT_EQ(name_to_glyph("hy"), name_to_glyph("hy"));
  EXPECT_NE(name_to_glyph("hy"), name_to_glyph("em"));
}

TEST(GlyphTableTest, IndicesFollowFirstUse)
{
  // An index is given out when a glyph is first asked for. The names and the number used here must
  // therefore be new to the process, or the sums below fail.
  int first = glyph_to_index(name_to_glyph("index-test-1"));
  EXPECT_EQ(glyph_to_index(number_to_glyph(123456)), first + 1);
  EXPECT_EQ(glyph_to_index(name_to_glyph("\x01")), first + 2);
  EXPECT_EQ(glyph_to_index(name_to_glyph("index-test-2")), first + 3);
  EXPECT_EQ(glyph_to_index(name_to_glyph("index-test-1")), first);
}

TEST(UnicodeTablesTest, GlyphNameToUnicode)
{
  const lookup_case cases[] = {
    {"ff", "0066_0066"}, {"mi", "2212"}, {"\\-", "2212"}, {"lt", "256D"},
    {"rb", "256F"},      {"bracelefttp", "23A7"},        {"A", "0041"},
    {"-", "2010"},       {"`", "2018"},  {"'", "2019"},  {"~", "007E"},
    {"`A", "00C0"},      {"'c", "0107"}, {"vs", "0161"}, {",C", "00C7"},
    {"<<", "226A"},      {">>", "226B"}, {"+f", "03C6"}, {"*f", "03D5"},
    {"foo", nullptr},    {"[", nullptr}, {"\\", nullptr}, {" ", nullptr},
    {"MI", nullptr},
  };
  expect_lookups(glyph_name_to_unicode, cases);
}

TEST(UnicodeTablesTest, UnicodeToGlyphName)
{
  // This is not the inverse of the other table: +f gives 03C6, but 03C6 gives *f. Accented letters
  // are keyed by their decomposed form, so 0041_0300 is found and 00C0 is not.
  const lookup_case cases[] = {
    {"0041_0300", "`A"}, {"00C0", nullptr}, {"0022", "dq"},
    {"0041", "A"},       {"002D", nullptr}, {"2010", "hy"},
    {"03C6", "*f"},      {"03D5", "+f"},    {"226A", "<<"},
    {"226B", ">>"},      {"23A7", "lt"},    {"23AD", "rb"},
    {"256D", "lt"},      {"23A1", nullptr}, {"23A2", "bracketleftex"},
    {"2260", nullptr},   {"003D_0338", "!="}, {"2208_0338", "nm"},
    {"2212", "mi"},      {"0066_0069", "fi"}, {"23AA", "bv"},
    {"0073_030C", "vs"}, {"00e9", nullptr},
  };
  expect_lookups(unicode_to_glyph_name, cases);
}

TEST(UnicodeTablesTest, Decompositions)
{
  // The first digit of a result counts the parts that follow: 20041_0300 is two parts, 0041 and
  // 0300. Decomposition goes all the way down, so 01D5 yields three parts.
  const lookup_case cases[] = {
    {"00C0", "20041_0300"}, {"01D5", "30055_0308_0304"},
    {"2FA1D", "12A600"},    {"1E69", "30073_0323_0307"},
    {"2260", "2003D_0338"}, {"0041", nullptr},
    {"AC00", nullptr},      {"D7A3", nullptr},
    {"00c0", nullptr},      {"C0", nullptr},
    {"1F1E6", nullptr},  // newer than Unicode 4.1
  };
  expect_lookups(decompose_unicode, cases);
}

TEST(UnicodeTablesTest, Compositions)
{
  // The whole key has to match. 0065_0301_0302 gives null even though its first two parts compose,
  // so trying shorter sequences is up to the caller.
  const lookup_case cases[] = {
    {"0041_0300", "00C0"},      {"0065_0302_0301", "1EBF"},
    {"0055_0308_0304", "01D5"}, {"0073_0323_0307", "1E69"},
    {"0041_030A", "00C5"},      {"0041_030A_0301", "01FA"},
    {"0049_0307", "0130"},      {"003D_0338", "2260"},
    {"0915_093C", nullptr},  // excluded from composition
    {"0071_0302", nullptr},     {"0041", nullptr},
    {"0065_0301_0302", nullptr}, {"0041_0300_", nullptr},
  };
  expect_lookups(compose_unicode, cases);
}

TEST(UnicodeTablesTest, UnicodeGlyphNameSyntax)
{
  for (const char *valid : {"u00E9", "u0041_0301", "u1D15E", "u10FFFF",
                            "u0000", "uFFFF_10000"}) {
    // Success returns a pointer just past the u, where the digits begin.
    const char *p = check_unicode_name(valid);
    EXPECT_EQ(p, valid + 1) << valid;
  }
  // A part has four to six upper-case digits, no leading zero beyond four, no surrogate and
  // nothing above 10FFFF. The long digit strings must fail too, even where the value is small or
  // would wrap.
  for (const char *invalid :
       {"u00e9", "uE9", "u0E9", "u000E9", "u01D15E", "uD800", "uDFFF",
        "u110000", "u", "u0041_", "u_0041", "u0041__0301", "e9", "U00E9",
        "u00E9x", "u00000000000000000041", "uFFFFFFFFFFFFFFFF"})
    EXPECT_EQ(check_unicode_name(invalid), nullptr) << invalid;
}

} // namespace
