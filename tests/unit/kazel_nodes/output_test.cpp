// Image names, the state tracker and the pile nodes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "color.h"
#include "formatter_setup.h"
#include "mtsm.h"
#include "nodes.h"
#include "startup.h"

namespace {

TEST(ImageNameTest, OnlyTheFirstNumberIsSubstituted)
{
  char buf[64];
  format_image_name(buf, sizeof buf, "img-%d.png", 3);
  EXPECT_STREQ(buf, "img-3.png");
  // Only the first %d becomes 12. The %s, %x and %n before it, and the %d and %% after it, come
  // out as plain text, so a name from a document cannot make the function read arguments that were
  // never passed.
  format_image_name(buf, sizeof buf, "%s%x%n%d%d%%", 12);
  EXPECT_STREQ(buf, "%s%x%n12%d%%");
  format_image_name(buf, sizeof buf, "plain", 5);
  EXPECT_STREQ(buf, "plain");
}

TEST(ImageNameTest, TheNameIsBounded)
{
  char buf[8];
  format_image_name(buf, sizeof buf, "abcdef%d-tail", 12345);
  // Eight bytes hold seven characters and the terminator, so the cut can fall inside the number:
  // six letters and the 1 of 12345.
  EXPECT_STREQ(buf, "abcdef1");
  std::string long_name(20000, 'x');
  char big[8192];
  format_image_name(big, sizeof big, long_name.c_str(), 1);
  EXPECT_EQ(std::string(big).size(), 8191u);
}

// What the tracker writes for a state, as text.
static std::string flush_text(mtsm &tracker, statem *s)
{
  FILE *fp = tmpfile();
  tracker.flush(fp, s, string());
  std::string text;
  rewind(fp);
  for (int c; (c = getc(fp)) != EOF;)
    text += char(c);
  fclose(fp);
  return text;
}

class TrackerTest : public ::testing::Test {
protected:
  // is_html is a global setting, so TearDown puts it back to 0 for the tests that follow, even
  // after a failed assertion.
  void SetUp() override { settings.is_html = 1; }
  void TearDown() override { settings.is_html = 0; }
};

TEST_F(TrackerTest, WritesKnownValuesInItsOrderAndBreaksAgain)
{
  mtsm tracker;
  statem s;
  s.add_tag(MTSM_BR);
  s.add_tag(MTSM_IN, hunits(72));
  s.add_tag(MTSM_FI, 1);
  s.add_tag(MTSM_CE, 2);
  EXPECT_TRUE(tracker.changed(&s));
  // The order is the tracker's own: the tags were added as br, in, fi, ce but are written as fi,
  // in, ce, br.
  EXPECT_EQ(flush_text(tracker, &s),
            "x X devtag:.fi 1\nx X devtag:.in 72\nx X devtag:.ce 2\n"
            "x X devtag:.br\n");
  statem same(&s);
  // A value that is not set counts as no change, so with ce and br unset, and fi and in as last
  // written, nothing is left to write.
  same.int_values[MTSM_CE].unset();
  same.bool_values[MTSM_BR].unset();
  EXPECT_FALSE(tracker.changed(&same));
  EXPECT_EQ(flush_text(tracker, &same), "");
  statem again(&s);  // a break after a break is written again
  // fi and in still match what was written and stay out. The ce, which the state flushed in
  // between did not have, is written again along with the break.
  EXPECT_EQ(flush_text(tracker, &again),
            "x X devtag:.ce 2\nx X devtag:.br\n");
}

TEST_F(TrackerTest, AStateFoundUnchangedIsComparedAgainAfterAFlush)
{
  mtsm tracker;
  statem *s = new statem;
  s->add_tag(MTSM_IN, hunits(72));
  EXPECT_TRUE(tracker.changed(s));
  flush_text(tracker, s);
  EXPECT_FALSE(tracker.changed(s));
  EXPECT_FALSE(tracker.changed(s));  // as the tracker keeps it
  statem *other = new statem;
  other->add_tag(MTSM_IN, hunits(24));
  EXPECT_EQ(flush_text(tracker, other), "x X devtag:.in 24\n");
  // The flush of other has moved the tracker's indent from 72 to 24. An answer remembered for s
  // from before that flush would now be wrong, so s has to be compared afresh.
  EXPECT_TRUE(tracker.changed(s));
  statem::release(other);
  statem::release(s);
}

TEST_F(TrackerTest, TemporaryIndentAloneIsNoChange)
{
  mtsm tracker;
  statem s;
  s.add_tag(MTSM_TI, hunits(24));
  EXPECT_FALSE(tracker.changed(&s));
}

TEST_F(TrackerTest, PushedIndentAddsToTheNodesIndent)
{
  mtsm tracker;
  statem *pushed = new statem;
  pushed->add_tag(MTSM_IN, hunits(100));
  pushed->add_tag(MTSM_LL, hunits(500));
  tracker.push_state(pushed);
  statem s;
  s.add_tag(MTSM_IN, hunits(20));
  // The indents add up, 100 pushed and 20 from the node making 120. The line length comes from the
  // pushed state alone, as s sets none.
  EXPECT_EQ(flush_text(tracker, &s),
            "x X devtag:.in 120\nx X devtag:.ll 500\n");
  tracker.pop_state();
}

class PileTest : public ::testing::Test {
protected:
  void SetUp() override { setup_formatter(); }
  glyph_node *glyph(const char *name)
  {
    return new glyph_node(ch(name), font_at(1), &black, &black);
  }
  color black;
};

TEST_F(PileTest, CopiesKeepTheOrderAndTheWidth)
{
  bracket_node b;
  b.bracket(glyph("a"));
  b.bracket(glyph("m"));
  b.bracket(nullptr);
  node *c = b.copy();
  EXPECT_TRUE(same_node(&b, c));
  // The pile is as wide as its widest member, the m, not as the sum. The overstrike below gets its
  // glyphs in the opposite order and gives the same width.
  EXPECT_EQ(c->width(), font_at(1)->get_width(ch("m")));
  delete c;
  overstrike_node o;
  EXPECT_EQ(o.width(), H0);
  o.overstrike(glyph("m"));
  o.overstrike(glyph("a"));
  node *oc = o.copy();
  EXPECT_TRUE(same_node(&o, oc));
  EXPECT_EQ(oc->width(), font_at(1)->get_width(ch("m")));
  delete oc;
}

TEST_F(PileTest, VerticalRuleExtents)
{
  vunits lo, hi;
  // A negative length draws upwards, so the rule spans -50 to 0.
  vline_node up(vunits(-50), nullptr);
  up.vertical_extent(&lo, &hi);
  EXPECT_EQ(lo, vunits(-50));
  EXPECT_EQ(hi, V0);
  vline_node short_rule(vunits(5), glyph("a"));  // shorter than one glyph
  short_rule.vertical_extent(&lo, &hi);
  EXPECT_EQ(lo, V0);
  EXPECT_EQ(hi, vunits(5));
  vline_node down_rule(vunits(100), glyph("a"));
  down_rule.vertical_extent(&lo, &hi);
  vunits cmin, cmax;
  down_rule.n->vertical_extent(&cmin, &cmax);
  vunits h(down_rule.n->size());
  // The topmost glyph sits one glyph height h below the start, so its top is at cmin + h, and that
  // counts only if it is above 0. With h = 10, a cmin of -12 gives -2, while a cmin of -7 gives 3
  // and so 0. The lowest glyph sits at 100 and reaches cmax further.
  EXPECT_EQ(lo, cmin + h < V0 ? cmin + h : V0);
  EXPECT_EQ(hi, vunits(100) + cmax);
}

TEST_F(PileTest, ZeroWidthMaterialHasExtentButNoWidth)
{
  // Walked from its head, the list goes up 30 and comes back down 30, so it spans -30 to 0 and
  // ends at the height where it began.
  node *list = new vmotion_node(vunits(-30), &black);
  list->next = new vmotion_node(vunits(30), &black);
  zero_width_node z(list);
  vunits lo, hi;
  z.vertical_extent(&lo, &hi);
  EXPECT_EQ(lo, vunits(-30));
  EXPECT_EQ(hi, V0);
  EXPECT_EQ(z.width(), H0);
  EXPECT_EQ(z.vertical_width(), V0);
}

}  // namespace
