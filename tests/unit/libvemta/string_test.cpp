/*
 * Exercises the library's own string class, the number-to-text functions and strsave. Strings
 * carry an explicit length and may hold NUL bytes, so the text helper converts them to std::string
 * by length before comparing. Several tests look at the contents pointer as well, because they pin
 * when a buffer is kept, released or never allocated. Range violations end the process through an
 * assertion and are checked as death tests.
 */
#include <gtest/gtest.h>

#include <limits.h>
#include <string.h>
#include <stdio.h>

#include "decimal.h"
#include "lib.h"
#include "stringclass.h"

namespace {

// An empty string may have null contents, which std::string must not be given, so "" stands in for
// it.
std::string text(const string& s)
{
  return std::string(s.contents() ? s.contents() : "", s.length());
}

TEST(String, HoldsNulBytes)
{
  string s("a\0b", 3);
  EXPECT_EQ(s.length(), 3);
  EXPECT_EQ(s.search('\0'), 1);
  EXPECT_EQ(s.search('c'), -1);
  // extract drops NUL bytes, so the three bytes become "ab". The result is a new array that the
  // caller frees.
  char* e = s.extract();
  EXPECT_STREQ(e, "ab");
  delete[] e;
  EXPECT_EQ(string().search('a'), -1);
}

TEST(String, ConstructionAndAssignment)
{
  EXPECT_TRUE(string(static_cast<const char*>(nullptr)).empty());
  EXPECT_EQ(text(string('x')), "x");
  EXPECT_EQ(text(string("ab", 2, "cd", 2)), "abcd");
  // Joining two empty pieces allocates nothing.
  EXPECT_EQ(string("", 0, "", 0).contents(), nullptr);
  string s("hello");
  string t(s);
  EXPECT_TRUE(s == t);
  s = "bye";
  EXPECT_EQ(text(s), "bye");
  s = 'z';
  EXPECT_EQ(text(s), "z");
  s = t;
  EXPECT_EQ(text(s), "hello");
  const string &same = s;
  // Assigning a string to itself must not lose the text it is about to copy.
  s = same;  // assignment to itself
  EXPECT_EQ(text(s), "hello");
  s = static_cast<const char*>(nullptr);
  EXPECT_TRUE(s.empty());
  EXPECT_EQ(s.contents(), nullptr);
  // Appending has to work from the null buffer that the null assignment left.
  s += "again";
  EXPECT_EQ(text(s), "again");
}

TEST(String, AppendingGrowsAndSelfAppendDoubles)
{
  string s;
  for (int i = 0; i < 100; i++)
    s += char('a' + i % 26);
  EXPECT_EQ(s.length(), 100);
  // 99 % 26 is 21, and 'a' + 21 is 'v'.
  EXPECT_EQ(s[99], 'v');
  string empty;
  empty += string("ab");
  empty += string();
  EXPECT_EQ(text(empty), "ab");
  string t("ab");
  // Source and destination are the same buffer, which may be replaced while growing. The text
  // doubles twice, from "ab" to "abab" to "abababab".
  t += t;
  t += t;
  EXPECT_EQ(text(t), "abababab");
  // The length limits what is taken, so "xyz" with 2 adds "xy". Zero and negative lengths add
  // nothing.
  t.append("xyz", 2);
  t.append("q", 0);
  t.append("q", -1);
  t += static_cast<const char*>(nullptr);
  EXPECT_EQ(text(t), "ababababxy");
}

TEST(String, Concatenation)
{
  string a("ab");
  EXPECT_EQ(text(a + string("c")), "abc");
  EXPECT_EQ(text(a + "c"), "abc");
  EXPECT_EQ(text("c" + a), "cab");
  EXPECT_EQ(text(a + 'c'), "abc");
  EXPECT_EQ(text('c' + a), "cab");
  EXPECT_EQ(text(a + static_cast<const char*>(nullptr)), "ab");
}

TEST(String, Ordering)
{
  // A prefix sorts before the longer text. The last pair needs bytes compared as unsigned: 0xe9 as
  // a signed char would be negative and come before 'z'.
  struct {
    const char* a;
    const char* b;
  } less[] = { { "ab", "abc" }, { "abc", "abd" }, { "", "a" }, { "z", "\xe9" } };
  for (const auto& c : less) {
    string a(c.a), b(c.b);
    EXPECT_TRUE(a < b) << c.a << " " << c.b;
    EXPECT_TRUE(a <= b);
    EXPECT_TRUE(b > a);
    EXPECT_TRUE(b >= a);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(a != b);
  }
  string s("abc");
  EXPECT_FALSE(s < s);
  EXPECT_TRUE(s <= s);
  EXPECT_TRUE(s == string("abc"));
}

TEST(String, RemoveSpaces)
{
  // Only spaces at the two ends go; inner spaces and tabs stay.
  struct {
    const char* in;
    const char* out;
  } cases[] = {
    { "  ab  ", "ab" }, { "ab", "ab" }, { " a b ", "a b" }, { "a  ", "a" },
    { "  a", "a" }, { "\tab\t", "\tab\t" }, { "", "" },
  };
  for (const auto& c : cases) {
    string s(c.in);
    s.remove_spaces();
    EXPECT_EQ(text(s), c.out) << '"' << c.in << '"';
  }
  string unchanged("ab");
  const char* buffer = unchanged.contents();
  unchanged.remove_spaces();
  // With nothing to trim, the buffer is not replaced.
  EXPECT_EQ(unchanged.contents(), buffer);
  string spaces("   ");
  spaces.remove_spaces();
  EXPECT_TRUE(spaces.empty());
  // A string of spaces gives up its buffer altogether, and the append below must cope with that.
  EXPECT_EQ(spaces.contents(), nullptr);
  spaces += 'x';
  EXPECT_EQ(text(spaces), "x");
}

TEST(String, LengthSubstringMoveClear)
{
  string s("hello");
  s.set_length(2);
  EXPECT_EQ(text(s), "he");
  EXPECT_EQ(text(string("hello").substring(1, 3)), "ell");
  // A start equal to the length is allowed when nothing is taken.
  EXPECT_EQ(text(string("hello").substring(5, 0)), "");
  string t;
  t.move(s);
  EXPECT_EQ(text(t), "he");
  EXPECT_TRUE(s.empty());
  EXPECT_EQ(s.contents(), nullptr);
  const char* buffer = t.contents();
  t.clear();
  EXPECT_TRUE(t.empty());
  t += 'q';
  // clear keeps the buffer for reuse, whereas move leaves its source with null contents.
  EXPECT_EQ(t.contents(), buffer);
  t.set_length(40);
  EXPECT_EQ(t.length(), 40);
  // Growing keeps the old text. The 39 added bytes are not checked.
  EXPECT_EQ(t[0], 'q');
}

TEST(StringDeathTest, IndexChecks)
{
  string s("ab");
  // The length itself is already out of range as an index. For the substring, 1 + 2 goes past the
  // length of 2.
  EXPECT_DEATH(s[2], "Failed assertion");
  EXPECT_DEATH(s[-1], "Failed assertion");
  EXPECT_DEATH(s.substring(1, 2), "Failed assertion");
  EXPECT_DEATH(s.set_length(-1), "Failed assertion");
  EXPECT_DEATH(string("a", -1), "Failed assertion");
}

TEST(String, PutStringAndAsString)
{
  char buf[8] = {};
  FILE* fp = fmemopen(buf, sizeof buf, "w");
  put_string(string("a\0b", 3), fp);
  // Closing flushes the stream, so buf can only be read after this.
  fclose(fp);
  EXPECT_EQ(std::string(buf, 3), std::string("a\0b", 3));
  EXPECT_EQ(text(as_string(-12)), "-12");
  EXPECT_EQ(text(as_string(INT_MIN)), "-2147483648");
}

TEST(NumberText, Integers)
{
  EXPECT_STREQ(i_to_a(0), "0");
  EXPECT_STREQ(i_to_a(-7), "-7");
  EXPECT_STREQ(i_to_a(INT_MAX), "2147483647");
  // INT_MIN has no positive counterpart in an int, so simply negating it would overflow.
  EXPECT_STREQ(i_to_a(INT_MIN), "-2147483648");
  EXPECT_STREQ(ui_to_a(0), "0");
  EXPECT_STREQ(ui_to_a(UINT_MAX), "4294967295");
}

TEST(NumberText, WrittenInPlace)
{
  // The values sit on both sides of the points where the number of digits changes.
  const int cases[] = { 0, 7, 9, 10, 99, 100, 999, 1000, 88580, 99999, 100000,
                        612000, 999999999, 1000000000, INT_MAX, -1, -10, -72000,
                        INT_MIN };
  for (int n : cases) {
    char buf[16];
    // The filler shows how far the writing went: *end must still be 'x', so no terminating NUL is
    // added. The longest result, for INT_MIN, takes 11 bytes.
    memset(buf, 'x', sizeof buf);
    char* end = write_decimal(buf, n);
    EXPECT_EQ(std::string(buf, end), i_to_a(n)) << n;
    EXPECT_EQ(*end, 'x') << n;
  }
}

TEST(NumberText, FixedPoint)
{
  // The value is n divided by 10 to the power of decimals, without trailing zeros or a zero before
  // the point: 1500 with 3 gives "1.5", and 5 gives ".005". With 19 decimals the ten digits of
  // INT_MAX are padded with nine zeros.
  struct {
    int n;
    int decimals;
    const char* text;
  } cases[] = {
    { 1500, 3, "1.5" }, { 5, 3, ".005" }, { 1000, 3, "1" }, { 0, 3, "0" },
    { -5, 3, "-.005" }, { 12, 0, "12" }, { 72000, 3, "72" }, { 500, 3, ".5" },
    { -1250, 3, "-1.25" }, { INT_MIN, 3, "-2147483.648" }, { 10, 0, "10" },
    { INT_MAX, 19, ".0000000002147483647" },
  };
  for (const auto& c : cases)
    EXPECT_STREQ(if_to_a(c.n, c.decimals), c.text) << c.n << "/" << c.decimals;
}

TEST(Strsave, CopiesAndNull)
{
  EXPECT_EQ(strsave(nullptr), nullptr);
  const char* src = "abc";
  char* p = strsave(src);
  EXPECT_STREQ(p, "abc");
  // The copy has its own storage, to be freed with delete[].
  EXPECT_NE(p, src);
  delete[] p;
}

}  // namespace
