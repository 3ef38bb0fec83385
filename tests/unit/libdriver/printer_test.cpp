// The printer base: the font position table and glyph look-up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver.h"

namespace {

struct printed_glyph {
  int code;
  int w;
  std::string name;  // empty for no name
};

// Opens the inherited font table and font list to the tests, and keeps what set_char receives, so
// a refused glyph shows as an absent record.
class test_printer : public printer {
public:
  int table_size() const { return nfonts; }
  // Counts fonts in the list, not occupied positions: a font mounted at two positions counts once.
  int fonts_loaded() const
  {
    int n = 0;
    for (font_pointer_list *p = font_list; p != nullptr; p = p->next)
      n++;
    return n;
  }
  void begin_page(int) override {}
  void end_page(int) override {}

  std::vector<printed_glyph> printed;

private:
  void set_char(glyph *g, font *f, const environment *, int w,
                const char *name) override
  {
    printed.push_back({f->get_code(g), w, name != nullptr ? name : ""});
  }
};

class PrinterTest : public ::testing::Test {
protected:
  // The description must be loaded before a test mounts a font; device names the one to read.
  static void SetUpTestSuite()
  {
    device = "tty";
    ASSERT_TRUE(font::load_desc());
  }

  environment env{1, 10, 0, 40, 0, 0, nullptr, nullptr};
  test_printer pr;
};

// Position 3 gets the starting ten slots and 12 doubles them to 20. Doubling again gives 40, too
// few for position 45, so the table becomes just large enough: 46.
TEST_F(PrinterTest, FontTableGrowsByDoublingFromTen)
{
  pr.load_font(3, "R");
  EXPECT_EQ(pr.table_size(), 10);
  pr.load_font(12, "R");
  EXPECT_EQ(pr.table_size(), 20);
  pr.load_font(45, "R");
  EXPECT_EQ(pr.table_size(), 46);
  EXPECT_EQ(pr.fonts_loaded(), 1);
}

TEST_F(PrinterTest, FirstPositionBeyondTenSizesTheTable)
{
  pr.load_font(25, "R");
  EXPECT_EQ(pr.table_size(), 26);
  EXPECT_EQ(pr.get_font_from_index(24), nullptr);
  EXPECT_NE(pr.get_font_from_index(25), nullptr);
  EXPECT_EQ(pr.get_font_from_index(26), nullptr);
  EXPECT_EQ(pr.get_font_from_index(-1), nullptr);
}

// Replacing B by R at position 1 does not unload B, so mounting it at 2 finds the copy already
// used at 5.
TEST_F(PrinterTest, FontMountedTwiceIsLoadedOnce)
{
  pr.load_font(1, "B");
  pr.load_font(5, "B");
  pr.load_font(1, "R");
  pr.load_font(2, "B");
  EXPECT_EQ(pr.fonts_loaded(), 2);
  EXPECT_EQ(pr.get_font_from_index(5), pr.get_font_from_index(2));
  EXPECT_STREQ(pr.get_font_from_index(1)->get_name(), "R");
}

TEST_F(PrinterTest, PositionsOutOfRangeAreRefused)
{
  pr.load_font(-1, "R");
  pr.load_font(printer::MAX_FONT_POSITION + 1, "R");
  // A refused position allocates nothing, so the table still has no slots. The maximum itself is
  // valid.
  EXPECT_EQ(pr.table_size(), 0);
  EXPECT_EQ(pr.fonts_loaded(), 0);
  pr.load_font(printer::MAX_FONT_POSITION, "R");
  EXPECT_EQ(pr.table_size(), printer::MAX_FONT_POSITION + 1);
}

TEST_F(PrinterTest, GlyphsByCharacterNameAndNumber)
{
  pr.load_font(1, "R");
  int w = 0;
  pr.set_ascii_char('a', &env, &w);
  EXPECT_EQ(w, 24);
  pr.set_special_char("hy", &env, &w);
  pr.set_special_char("b", &env);
  pr.set_numbered_char(233, &env, &w);
  ASSERT_EQ(pr.printed.size(), 4u);
  EXPECT_EQ(pr.printed[0].code, 'a');
  EXPECT_EQ(pr.printed[0].name, "");
  EXPECT_EQ(pr.printed[1].code, '-');
  EXPECT_EQ(pr.printed[1].name, "hy");
  EXPECT_EQ(pr.printed[2].name, "b");
  EXPECT_EQ(pr.printed[3].code, 233);
  EXPECT_EQ(pr.printed[3].w, 24);
}

// The 77 must survive four refusals: a character that finds no glyph in R, an empty position 0,
// position 10 just past the ten slots, and a negative position.
TEST_F(PrinterTest, GlyphThatCannotBePrintedLeavesTheWidthAlone)
{
  pr.load_font(1, "R");
  int w = 77;
  pr.set_ascii_char(0xe9, &env, &w);
  env.fontno = 0;
  pr.set_ascii_char('a', &env, &w);
  env.fontno = 10;
  pr.set_numbered_char('a', &env, &w);
  env.fontno = -1;
  pr.set_special_char("hy", &env, &w);
  EXPECT_EQ(w, 77);
  EXPECT_TRUE(pr.printed.empty());
}

}  // namespace
