/*
 * Tests the macro body, a sequence of bytes and nodes: copying, overwriting in place, emptiness,
 * number text, equality and the length limit. Most checks turn the body back into a string with
 * text() and compare that. The limit tests lower a global for their duration and capture standard
 * error, since a full body reports what it refuses.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "input_codes.h"
#include "macro_input.h"
#include "request.h"
#include "token.h"
#include "token_node.h"

namespace {

std::string text(const macro &m)
{
  std::string s;
  for (int i = 0; i < m.length(); i++)
    s += char(m.get(i));
  return s;
}

TEST(MacroBody, CopiesShareUntilTheyDiverge)
{
  macro a;
  a.append_str("abc");
  macro b(a);
  // Appending to the original and then to the copy checks both directions: neither may see the
  // other's new byte.
  a.append('d');
  EXPECT_EQ(text(a), "abcd");
  EXPECT_EQ(text(b), "abc");
  b.append('x');
  EXPECT_EQ(text(b), "abcx");
  EXPECT_EQ(text(a), "abcd");
}

TEST(MacroBody, SpansBlocksAndSetsBytesInPlace)
{
  macro m;
  std::string expected;
  // 300 bytes make the body long enough for set() to be tried at its first, a middle and its last
  // position.
  for (int i = 0; i < 300; i++) {
    char c = char('a' + i % 26);
    m.append(static_cast<unsigned char>(c));
    expected += c;
  }
  EXPECT_EQ(text(m), expected);
  m.set('Z', 0);
  m.set('Y', 128);
  m.set('X', 299);
  expected[0] = 'Z';
  expected[128] = 'Y';
  expected[299] = 'X';
  EXPECT_EQ(text(m), expected);
}

TEST(MacroBody, ModeCodesAloneLeaveItEmpty)
{
  macro m;
  m.append(PUSH_VEMTA_MODE);
  m.append(POP_VEMTACOMP_MODE);
  EXPECT_TRUE(m.empty());
  macro n;
  n.append(new token_node(token()));
  EXPECT_FALSE(n.empty());
  // A node takes one position, like a byte.
  EXPECT_EQ(n.length(), 1);
}

TEST(MacroBody, NumbersAppendAsDecimalText)
{
  macro m;
  // INT_MIN has no positive counterpart in int, so negating it before printing the digits would
  // overflow.
  m.append_int(INT_MIN);
  m.append(' ');
  m.append_unsigned(0);
  m.append(' ');
  m.append_int(42);
  EXPECT_EQ(text(m), "-2147483648 0 42");
}

TEST(MacroBody, EqualityComparesBytesAndNodes)
{
  macro a, b, c;
  a.append_str("ab");
  b.append_str("ab");
  c.append_str("ac");
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == c);
  token t;
  a.append(new token_node(t));
  b.append(new token_node(t));
  EXPECT_TRUE(a == b);
  // Same letters and length as a, but a different token in the node, so equality must look inside
  // nodes.
  t.type = TOKEN_SPACE;
  macro e;
  e.append_str("ab");
  e.append(new token_node(t));
  EXPECT_FALSE(a == e);
}

// Lowers the limit on a body's length for one test.
class length_limit {
public:
  // saved_ is initialized before the body lowers the limit, so the destructor puts back the
  // earlier value.
  explicit length_limit(int n) : saved_(macro_length_limit)
  {
    macro_length_limit = n;
  }
  ~length_limit() { macro_length_limit = saved_; }

private:
  int saved_;
};

TEST(MacroBody, AFullBodyKeepsItsContentAndRefusesMoreOnce)
{
  length_limit limit(4);
  macro m;
  testing::internal::CaptureStderr();
  m.append_str("abc");
  macro doubled(m);
  // Three of four places are taken, so only the 'a' fits. The node appended next is refused too,
  // yet the message appears once.
  doubled.append_str("abc");  // as `.as a \*a' does
  doubled.append(new token_node(token()));
  std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_EQ(text(m), "abc");
  EXPECT_EQ(doubled.length(), 4);
  EXPECT_EQ(text(doubled), "abca");
  EXPECT_EQ(messages,
            "a macro, string or diversion holds at most 4 characters: "
            "the rest of what was added to it is left out\n");
}

TEST(MacroBody, ANodeRefusedByAFullBodyIsFreed)
{
  length_limit limit(1);
  macro m;
  m.append('x');
  testing::internal::CaptureStderr();
  m.append(new token_node(token()));
  m.append(new token_node(token()));
  testing::internal::GetCapturedStderr();
  // Refused nodes leave no position behind; only the 'x' counts.
  EXPECT_EQ(m.length(), 1);
  EXPECT_EQ(text(m), "x");
}

}  // namespace
