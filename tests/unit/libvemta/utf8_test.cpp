/*
 * Checks the UTF-8 encoder at the first and last code of the sequence lengths, up to six bytes for
 * 31-bit values, and its refusal of larger ones. For example, 0xe9 is 00011 101001 in binary,
 * which gives 0xc3 0xa9.
 */
#include <gtest/gtest.h>

#include <string>

#include "utf8.h"

namespace {

std::string encoded(unsigned long code)
{
  unsigned char out[UTF8_MAX_BYTES];
  int n = utf8_encode(code, out);
  // The returned count sets the length, so no terminating NUL is needed.
  return std::string(reinterpret_cast<const char *>(out), size_t(n));
}

TEST(Utf8, EncodesEachLengthAtItsBounds)
{
  const struct {
    unsigned long code;
    const char *bytes;
  } cases[] = {
    {0x41, "A"},
    {0x7f, "\x7f"},
    {0x80, "\xc2\x80"},
    {0xe9, "\xc3\xa9"},
    {0x7ff, "\xdf\xbf"},
    {0x800, "\xe0\xa0\x80"},
    {0x2010, "\xe2\x80\x90"},
    {0xffff, "\xef\xbf\xbf"},
    {0x10000, "\xf0\x90\x80\x80"},
    {0x1f600, "\xf0\x9f\x98\x80"},
    {0x1fffff, "\xf7\xbf\xbf\xbf"},
    {0x200000, "\xf8\x88\x80\x80\x80"},
    {0x7fffffff, "\xfd\xbf\xbf\xbf\xbf\xbf"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(encoded(c.code), c.bytes) << std::hex << c.code;
}

TEST(Utf8, WritesNothingBeyondThirtyOneBits)
{
  unsigned char out[UTF8_MAX_BYTES];
  EXPECT_EQ(utf8_encode(0x80000000UL, out), 0);
}

}  // namespace
