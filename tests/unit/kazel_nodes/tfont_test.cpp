// Fonts at a size: sharing, track kerning, constant spacing, emboldening.
#include <gtest/gtest.h>

#include <climits>

#include "fonttable.h"
#include "formatter_setup.h"

namespace {

class TfontTest : public ::testing::Test {
protected:
  void SetUp() override { setup_formatter(); }
  font_size ten() { return font_size(10 * device_desc.sizescale); }
};

TEST_F(TfontTest, EqualDescriptionsShareOneFont)
{
  tfont *a = font_table[1]->get_tfont(ten(), 0, 0, 1);
  font_table[1]->flush();
  // The same object comes back even after the flush, so an equal description leads to the existing
  // font instead of a second one.
  EXPECT_EQ(font_table[1]->get_tfont(ten(), 0, 0, 1), a);
  // A height equal to the size is no height.
  int sp = device_desc.sizescale;
  EXPECT_EQ(font_table[1]->get_tfont(ten(), 10 * sp, 0, 1), a);
  EXPECT_NE(font_table[1]->get_tfont(ten(), 12 * sp, 0, 1), a);
  EXPECT_NE(font_table[1]->get_tfont(ten(), 0, 15, 1), a);
  ASSERT_TRUE(mount_font(7, symbol("R")));
  EXPECT_NE(font_table[7]->get_tfont(ten(), 0, 0, 7), a);  // other position
  // A font without emboldening, track kerning or constant spacing is its own plain font.
  EXPECT_EQ(a->get_plain(), a);
}

TEST_F(TfontTest, TrackKerningInterpolatesBetweenItsSizes)
{
  // Up to size 8 the amount is -10 and from 12 on it is -20. Size 10 lies halfway, which gives
  // -15.
  track_kerning_function tk(8, hunits(-10), 12, hunits(-20));
  EXPECT_EQ(tk.compute(6), hunits(-10));
  EXPECT_EQ(tk.compute(10), hunits(-15));
  EXPECT_EQ(tk.compute(14), hunits(-20));
  // Here the first size is the larger one. 20 is above both, yet the amount is that of the first
  // size, -10.
  track_kerning_function wrong(12, hunits(-10), 8, hunits(-20));
  EXPECT_EQ(wrong.compute(20), hunits(-10));
  EXPECT_EQ(track_kerning_function().compute(10), H0);
  EXPECT_TRUE(track_kerning_function() == track_kerning_function());
  EXPECT_TRUE(tk != wrong);
  // The distance between these sizes, INT_MAX + 2, does not fit in an int, so the interpolation
  // must not compute it as one. INT_MAX / 2 is the middle of the range, hence -15.
  track_kerning_function wide(-2, hunits(-10), INT_MAX, hunits(-20));
  EXPECT_EQ(wide.compute(INT_MAX / 2), hunits(-15));
}

TEST_F(TfontTest, ConstantSpacingIgnoresBoldAndTrackKerning)
{
  // font_table is shared by the tests, so each setting made on this entry has to be undone before
  // the end.
  font_info *fi = font_table[2];
  fi->set_bold(hunits(3));
  track_kerning_function tk(1, hunits(5), 2, hunits(5));
  fi->set_track_kern(tk);
  fi->set_constant_space(CONSTANT_SPACE_ABSOLUTE, 40);
  tfont *t = fi->get_tfont(ten(), 0, 0, 2);
  EXPECT_EQ(t->get_width(ch("a")), hunits(40));
  EXPECT_EQ(t->get_width(ch("m")), hunits(40));
  fi->set_constant_space(CONSTANT_SPACE_NONE, 0);
  // A tfont stands for the settings in force when it was asked for, so it is fetched again after
  // the change.
  t = fi->get_tfont(ten(), 0, 0, 2);
  tfont *plain = t->get_plain();
  // The 8 is 3 for the emboldening plus 5 for the track kerning, which is 5 at either of its sizes
  // and so at 10 points too.
  EXPECT_EQ(t->get_width(ch("a")), plain->get_width(ch("a")) + hunits(8));
  track_kerning_function off;
  fi->set_track_kern(off);
  fi->unbold();
  // With everything switched off again, the request leads back to the very same plain font.
  EXPECT_EQ(fi->get_tfont(ten(), 0, 0, 2), plain);
}

TEST_F(TfontTest, ConditionalBoldOfASpecialFontWinsOverTheFontsOwn)
{
  font_info *r = font_table[1];
  r->set_bold(hunits(1));
  // The conditional offset belongs to position 3, so it applies when the last argument of
  // get_tfont is 3. With 1 there, the font's own offset of 1 is found.
  r->set_conditional_bold(3, hunits(4));
  hunits offset;
  ASSERT_TRUE(r->get_tfont(ten(), 0, 0, 3)->get_bold(&offset));
  EXPECT_EQ(offset, hunits(4));
  ASSERT_TRUE(r->get_tfont(ten(), 0, 0, 1)->get_bold(&offset));
  EXPECT_EQ(offset, hunits(1));
  r->conditional_unbold(3);
  r->unbold();
  // Both settings have to be gone for this to be false; if only the conditional one were removed,
  // the font's own offset would still answer.
  EXPECT_FALSE(r->get_tfont(ten(), 0, 0, 3)->get_bold(&offset));
}

TEST_F(TfontTest, NarrowSpaceWithoutItsGlyphIsASixthOfTheSize)
{
  // S has neither "|" nor "^".
  EXPECT_EQ(font_table[3]->get_narrow_space_width(ten()),
            hunits(ten().to_units() / 6));
  EXPECT_EQ(font_table[3]->get_half_narrow_space_width(ten()),
            hunits(ten().to_units() / 12));
  // R has the glyph, so its width is used in place of the sixth of the size.
  EXPECT_EQ(font_table[1]->get_narrow_space_width(ten()),
            font_at(1)->get_width(ch("|")));
}

TEST_F(TfontTest, FontPositionsAndTheTable)
{
  EXPECT_EQ(symbol_fontno(symbol("B")), 2);
  EXPECT_EQ(symbol_fontno(symbol("nonesuch")), -1);
  EXPECT_TRUE(is_good_fontno(1));
  EXPECT_FALSE(is_good_fontno(-1));
  // Valid positions run from 0, so the table size itself is already one too far.
  EXPECT_FALSE(is_good_fontno(font_table_size));
  int size = font_table_size;
  mount_style(size + 1001, symbol("Z"));  // refused
  EXPECT_EQ(font_table_size, size);
  // A position may lie up to 1000 past the current size, and the table then grows to that position
  // plus 10. The refused call above left the size alone, so both are measured from the same value.
  mount_style(size + 1000, symbol("Z"));
  EXPECT_EQ(font_table_size, size + 1010);
  EXPECT_TRUE(check_style(symbol("Z")));
  // R is mounted as a font, not as a style, so it does not count here.
  EXPECT_FALSE(check_style(symbol("R")));
}

}  // namespace
