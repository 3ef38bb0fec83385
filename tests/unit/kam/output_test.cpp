// The output functions and the generated names.

#include <gtest/gtest.h>

#include "output.h"

namespace {

// f is a plain function pointer, so a lambda passed here cannot capture; what it uses must be
// static or global.
std::string written(void (*f)())
{
  testing::internal::CaptureStdout();
  f();
  // Moves text still in stdio's buffer to the captured stream before it is read.
  fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

TEST(Printfs, PlaceholdersArgumentsAndPercent)
{
  // Two arguments are given, so %6 and %9 expand to nothing, while %% gives one percent sign.
  EXPECT_EQ(written([] { printfs("%2-%1 %% %6%9.", "a", "b"); }), "b-a % .");
  EXPECT_EQ(written([] { printfs("%3%4%5", "", "", "x", "y", "z"); }), "xyz");
  EXPECT_EQ(written([] { printfs(nullptr, "a"); }), "");
}

TEST(PrintfsDeathTest, PercentAtTheEndIsAnInternalError)
{
  EXPECT_DEATH(printfs("50%"), "Failed assertion");
  EXPECT_DEATH(printfs("%x"), "Failed assertion");
}

std::string text(const string& s)
{
  // The length is passed explicitly, so the result does not rely on a terminating null.
  return std::string(s.contents(), s.length());
}

TEST(GeneratedNames, CellsSpansRowsAndColumns)
{
  EXPECT_EQ(text(span_width_reg(0, 0)), "3w0");
  // A span of one column is named by that column alone; a wider one gets both ends.
  EXPECT_EQ(text(span_width_reg(1, 3)), "3w1,3");
  EXPECT_EQ(text(block_diversion_name(4, 0)), "3tbd4,0");
  EXPECT_EQ(text(span_alphabetic_width_reg(2, 5)), "3aw2,5");
  EXPECT_EQ(text(span_right_numeric_width_reg(0, 1)), "3rnw0,1");
  EXPECT_EQ(text(row_top_reg(7)), "3rt7");
  EXPECT_EQ(text(column_divide_reg(12)), "3cd12");
  EXPECT_EQ(text(block_width_reg(2147483647, 2147483647)),
            "3tbw2147483647,2147483647");
}

TEST(LineFileDirectives, NameTheFileWhenItChangesOrIsForced)
{
  static const char a[] = "a.kz";
  // Same text at another address: the expected ".lf 4" without a name shows that names are
  // compared by content.
  static char a_copy[] = "a.kz";
  std::string out = written([] {
    location_force_filename = 1;
    set_kazel_location(a, 3);
    set_kazel_location(a_copy, 4);
    set_kazel_location("b.kz", 5);
    location_force_filename = 1;
    set_kazel_location("b.kz", 6);
  });
  EXPECT_EQ(out, ".lf 3 a.kz\n.lf 4\n.lf 5 b.kz\n.lf 6 b.kz\n");
}

}  // namespace
