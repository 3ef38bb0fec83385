/*
 * Feeds argument strings to interpret_lf_args and checks its 1 or 0 result together with
 * current_filename and current_lineno, the globals it updates. The fixture gives both a known
 * value before a test, and its saved_location member puts the earlier values back afterwards. A
 * separate test pins the exact marker text that two HTML calls write to stdout.
 */
#include <gtest/gtest.h>

#include <string.h>

#include "error.h"
#include "htmlhint.h"
#include "lf.h"
#include "saved_location.h"

namespace {

class LineFileTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    current_filename = "old.t";
    current_lineno = 5;
  }

private:
  saved_location saved;
};

TEST_F(LineFileTest, ValidArguments)
{
  struct {
    const char* text;
    const char* file;
    int line;
  } cases[] = {
    { " 12 file.c\n", "file.c", 12 },
    { " 12\n", "old.t", 12 },
    { " 12", "old.t", 12 },
    { "   7   b.t   ", "b.t", 7 },
    { " 0 x", "x", 0 },
    { " 2147483647 big", "big", 2147483647 },
  };
  for (const auto& c : cases) {
    // The globals carry over between cases, so they are reset here: without it " 12\n" would still
    // see "file.c" instead of "old.t".
    SetUp();
    EXPECT_EQ(interpret_lf_args(c.text), 1) << c.text;
    EXPECT_STREQ(current_filename, c.file) << c.text;
    EXPECT_EQ(current_lineno, c.line) << c.text;
  }
}

TEST_F(LineFileTest, InvalidArgumentsChangeNothing)
{
  // A tab does not count as a separator, and 2147483648 is one more than an int holds.
  const char* cases[] = {
    "", " ", " x.t", " 12x", " 12 a b", " 12 a\\", " 12 a\\b", "\t12 a",
    " 12\tb", " -3 a", " 2147483648 a", " 99999999999999999999 a",
  };
  for (const char* text : cases) {
    EXPECT_EQ(interpret_lf_args(text), 0) << '"' << text << '"';
    EXPECT_STREQ(current_filename, "old.t") << text;
    EXPECT_EQ(current_lineno, 5) << text;
  }
}

TEST_F(LineFileTest, SameNameKeepsTheCopy)
{
  ASSERT_EQ(interpret_lf_args(" 1 a.t"), 1);
  const char* first = current_filename;
  ASSERT_EQ(interpret_lf_args(" 2 a.t\n"), 1);
  // Pointers are compared, not text: repeating a name must not replace the stored copy.
  EXPECT_EQ(current_filename, first);
  ASSERT_EQ(interpret_lf_args(" 3 b.t"), 1);
  EXPECT_NE(current_filename, first);
  EXPECT_STREQ(first, "a.t");
}

TEST(HtmlMarkers, ExactTexts)
{
  testing::internal::CaptureStdout();
  html_begin_suppress();
  html_end_suppress();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\\O[HTML-IMAGE-INLINE-BEGIN]\\O[HTML-IMAGE-INLINE-END]");
}

}  // namespace
