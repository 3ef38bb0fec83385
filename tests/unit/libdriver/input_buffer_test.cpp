// The reader's input in blocks: arguments that straddle two blocks, NUL
// bytes in a word, words read in place, and the end of an input without a
// final newline.

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>

#include "../../../src/libs/libdriver/input_args.h"
#include "../../../src/libs/libdriver/input_buffer.h"
#include "error.h"

namespace {

// A comment line that brings the input to length n.
void pad_to(std::string &s, size_t n)
{
  ASSERT_GT(n, s.size() + 1);
  s += '#';
  s.append(n - s.size() - 1, '.');
  s += '\n';
}

std::string word_arg()
{
  size_t n;
  const char *s = get_word_arg(&n);
  return std::string(s, n);
}

class InputBufferTest : public ::testing::Test {
protected:
  void SetUp() override { fp = tmpfile(); }
  void TearDown() override { fclose(fp); }

  void start(const std::string &text)
  {
    fwrite(text.data(), 1, text.size(), fp);
    rewind(fp);
    start_input(fp);
    current_lineno = 1;
  }

  FILE *fp = nullptr;
};

TEST_F(InputBufferTest, ArgumentsAcrossBlocks)
{
  const size_t block = input_buffer::BLOCK;
  std::string text;
  pad_to(text, block - 3);
  text += "h1234567\n";  // "12" ends the first block
  pad_to(text, 2 * block - 2);
  text += "tabcdef\n";  // "ta" ends the second block
  pad_to(text, 3 * block - 1);
  text += "h99999999999 9\n";  // "h" ends the third block
  text += std::string("tq\0r s\n", 7);
  text += "tuv w\n";
  text += "h42";
  start(text);

  EXPECT_EQ(next_command(), 'h');
  EXPECT_EQ(get_integer_arg(), 1234567);
  EXPECT_EQ(next_command(), 't');
  EXPECT_EQ(word_arg(), "abcdef");
  EXPECT_EQ(next_command(), 'h');
  testing::internal::CaptureStderr();
  EXPECT_EQ(get_integer_arg(), 0);  // too large
  EXPECT_EQ(get_integer_arg(), 9);
  EXPECT_EQ(next_command(), 't');
  EXPECT_EQ(word_arg(), "qr");
  EXPECT_STREQ(get_string_arg(), "s");
  std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find("integer argument too large"), std::string::npos);
  EXPECT_NE(messages.find("NUL character ignored"), std::string::npos);
  EXPECT_EQ(next_command(), 't');
  EXPECT_EQ(word_arg(), "uv");
  EXPECT_STREQ(get_string_arg(), "w");
  EXPECT_EQ(next_command(), 'h');
  EXPECT_EQ(get_integer_arg(), 42);
  EXPECT_EQ(next_command(), EOF);
  EXPECT_EQ(current_lineno, 9);
}

TEST_F(InputBufferTest, IntegersWithinOneBlock)
{
  start("h-1 \t-2147483647 999999999 -1000000000 2147483648 007 "
        "000000000012\nh-x\n");
  EXPECT_EQ(next_command(), 'h');
  EXPECT_EQ(get_integer_arg(), -1);
  EXPECT_EQ(get_integer_arg(), -2147483647);
  EXPECT_EQ(get_integer_arg(), 999999999);
  EXPECT_EQ(get_integer_arg(), -1000000000);
  testing::internal::CaptureStderr();
  EXPECT_EQ(get_integer_arg(), 0);
  EXPECT_EQ(get_integer_arg(), 7);
  EXPECT_EQ(get_integer_arg(), 12);
  EXPECT_EQ(next_command(), 'h');
  EXPECT_EQ(get_integer_arg(), 0);
  std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find("integer argument too large"), std::string::npos);
  EXPECT_NE(messages.find("integer argument expected"), std::string::npos);
  EXPECT_EQ(get_char(), 'x');
}

// Each command's line: after a newline, blank and comment lines, and the
// continuation lines of an extended argument.
TEST_F(InputBufferTest, CommandLines)
{
  start("h1\nh2\n\n#c\n \th3\nx X a\n+b\nh4\n\th5\n");
  const int expected[][2] = {{'h', 1}, {'h', 2}, {'h', 5}, {'x', 6}};
  for (const auto &e : expected) {
    EXPECT_EQ(next_command(), e[0]);
    EXPECT_EQ(current_lineno, e[1]);
    if (e[0] == 'h')
      get_integer_arg();
  }
  EXPECT_STREQ(get_string_arg(), "X");
  EXPECT_STREQ(get_extended_arg(), "a\nb");
  EXPECT_EQ(current_lineno, 7);
  EXPECT_EQ(next_command(), 'h');
  EXPECT_EQ(current_lineno, 8);
  EXPECT_EQ(get_integer_arg(), 4);
  EXPECT_EQ(next_command(), 'h');
  EXPECT_EQ(current_lineno, 9);
  EXPECT_EQ(get_integer_arg(), 5);
  EXPECT_EQ(next_command(), EOF);
}

// Character arguments: at once, after blanks, missing at the line end
// (which is put back, so the next command is on the next line), and a
// control byte, which is an argument like any other.
TEST_F(InputBufferTest, CharacterArguments)
{
  start("cx\nc \ty\nc\n12\001\n");
  EXPECT_EQ(next_command(), 'c');
  EXPECT_EQ(get_char_arg(), 'x');
  EXPECT_EQ(next_command(), 'c');
  EXPECT_EQ(get_char_arg(), 'y');
  EXPECT_EQ(next_command(), 'c');
  testing::internal::CaptureStderr();
  EXPECT_EQ(get_char_arg(), '\n');
  EXPECT_NE(testing::internal::GetCapturedStderr().find("missing argument"),
            std::string::npos);
  EXPECT_EQ(next_command(), '1');
  EXPECT_EQ(current_lineno, 4);
  EXPECT_EQ(get_char_arg(), '2');
  EXPECT_EQ(get_char_arg(), '\001');
  EXPECT_EQ(next_command(), EOF);
}

// The digits of eight bytes taken at once, against a byte-by-byte count:
// every terminator byte after every length, with what follows it varied.
TEST(ScanShortDecimalTest, AgreesWithTheDigitsByteByByte)
{
  unsigned seed = 12345;
  auto next_random = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (int len = 0; len <= 8; len++)
    for (int end = 0; end < 256; end++) {
      if (end >= '0' && end <= '9')
        continue;
      for (int round = 0; round < 4; round++) {
        unsigned char bytes[16];
        for (unsigned char &b : bytes)
          b = static_cast<unsigned char>(next_random());
        unsigned expected = 0;
        for (int i = 0; i < len; i++) {
          bytes[i] = static_cast<unsigned char>('0' + next_random() % 10);
          expected = expected * 10 + unsigned(bytes[i] - '0');
        }
        if (len < 8)
          bytes[len] = static_cast<unsigned char>(end);
        unsigned value = 4242;
        int n = scan_short_decimal(bytes, &value);
        ASSERT_EQ(n, len) << "end " << end;
        if (len > 0 && len < 8)
          ASSERT_EQ(value, expected) << "end " << end;
        else
          ASSERT_EQ(value, 4242u);
      }
    }
}

TEST_F(InputBufferTest, BytesPutBackAfterANewBlock)
{
  std::string text;
  pad_to(text, input_buffer::BLOCK);
  text += "xy";
  start(text);
  EXPECT_EQ(next_command(), 'x');
  unget_char('x');
  unget_char('w');
  EXPECT_EQ(get_char(), 'w');
  EXPECT_EQ(get_char(), 'x');
  EXPECT_EQ(get_char(), 'y');
  EXPECT_EQ(get_char(), EOF);
  EXPECT_EQ(get_char(), EOF);
}

}  // namespace
