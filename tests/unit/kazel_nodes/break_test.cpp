// Spaces and discretionary breaks: adjusting, break points, splitting.
#include <gtest/gtest.h>

#include "color.h"
#include "formatter_setup.h"
#include "nodes.h"

namespace {

class BreakTest : public ::testing::Test {
protected:
  void SetUp() override { setup_formatter(); }
  glyph_node *glyph(const char *name, node *next = nullptr)
  {
    return new glyph_node(ch(name), font_at(1), &black, &black, nullptr, 0,
                          next);
  }
  // get_breakpoints leaves its result to the caller to delete. The link is read before the entry
  // that holds it is freed.
  static void free_breakpoints(breakpoint *bp)
  {
    while (bp) {
      breakpoint *tem = bp;
      bp = bp->next;
      delete tem;
    }
  }
  color black;
};

TEST_F(BreakTest, ExtraWidthGoesOutOverTheSpacesWithTheRemainderLast)
{
  space_node s1(hunits(10), &black), s2(hunits(10), &black),
    s3(hunits(10), &black), frozen(hunits(10), &black);
  frozen.freeze_space();
  // n counts the spaces still to widen and desired the width still to give out, and each widened
  // space lowers both. The shares are 10/3 = 3, then 7/2 = 3, then 4/1 = 4. The frozen space takes
  // no share, so it must not be counted in n.
  int n = 3;
  hunits desired(10);
  for (space_node *s : {&s1, &frozen, &s2, &s3})
    s->spread_space(&n, &desired);
  EXPECT_EQ(s1.width(), hunits(13));
  EXPECT_EQ(frozen.width(), hunits(10));
  EXPECT_EQ(s2.width(), hunits(13));
  EXPECT_EQ(s3.width(), hunits(14));
  EXPECT_EQ(n, 0);
  EXPECT_EQ(desired, H0);
  EXPECT_EQ(s1.nspaces(), 0);  // widened once only
}

TEST_F(BreakTest, InARunOfSpacesOnlyTheFirstIsABreakPoint)
{
  // A line is linked from its end to its start, so next leads to the node before: first stands
  // right after the a, and second after first.
  node *first = new space_node(hunits(12), &black, glyph("a"));
  node *second = new space_node(hunits(12), &black, first);
  EXPECT_EQ(first->nbreaks(), 1);
  EXPECT_EQ(second->nbreaks(), 0);
  EXPECT_EQ(second->get_breakpoints(hunits(36), 1), nullptr);
  breakpoint *bp = first->get_breakpoints(hunits(12), 0);
  ASSERT_NE(bp, nullptr);
  EXPECT_EQ(bp->nd, first);
  // The space's own 12 is not added: the break is as wide as the width passed in, not 24.
  EXPECT_EQ(bp->width, hunits(12));
  EXPECT_EQ(bp->hyphenated, 0);
  free_breakpoints(bp);
  delete_node_list(second);
}

TEST_F(BreakTest, UnbreakableSpaceNeverBreaksNorMerges)
{
  unbreakable_space_node u(hunits(12), &black);
  EXPECT_EQ(u.get_breakpoints(hunits(0), 0), nullptr);
  EXPECT_EQ(u.nbreaks(), 0);
  EXPECT_EQ(u.merge_space(hunits(12), hunits(12), hunits(12)), 0);
}

TEST_F(BreakTest, HyphenIndicatorAtTheLineStartMakesAnInhibitor)
{
  node *start = new line_start_node;
  // With no letter before it there is nothing to break after, so the indicator switches off
  // hyphenation instead of offering a break.
  node *n = start->add_discretionary_hyphen();
  EXPECT_STREQ(n->type(), "hyphen_inhibitor_node");
  EXPECT_EQ(n->get_hyphenation_type(), HYPHEN_INHIBIT);
  delete_node_list(n);
}

TEST_F(BreakTest, DiscretionaryHyphenAfterALetter)
{
  // The text is h then y, held last glyph first. ch("hy") further down is something else: the
  // single hyphen character.
  node *line = glyph("y", glyph("h", new line_start_node));
  line = line->add_discretionary_hyphen();
  ASSERT_STREQ(line->type(), "dbreak_node");
  // The y has moved from the line into the break node. none is what stands if the break is not
  // taken, pre is what ends the line if it is (the hyphen at the head, the y behind it), and post
  // is what would open the next line.
  dbreak_node *d = static_cast<dbreak_node *>(line);
  EXPECT_EQ(static_cast<glyph_node *>(d->none)->ci, ch("y"));
  ASSERT_NE(d->pre, nullptr);
  EXPECT_EQ(static_cast<glyph_node *>(d->pre)->ci, ch("hy"));
  EXPECT_EQ(static_cast<glyph_node *>(d->pre->next)->ci, ch("y"));
  EXPECT_EQ(d->post, nullptr);
  EXPECT_EQ(d->width(), d->none->width());
  breakpoint *bp = d->get_breakpoints(hunits(12), 0);
  // A break here costs the width so far plus all of pre, that is the y and the hyphen, while
  // d->width() counts the unbroken form.
  EXPECT_EQ(bp->width, hunits(12) + d->pre->width() + d->pre->next->width());
  EXPECT_EQ(bp->hyphenated, 1);
  free_breakpoints(bp);
  // Taking the break: the line ends with the hyphen, nothing follows.
  node *pre = nullptr, *post = nullptr;
  d->split(0, &pre, &post);
  EXPECT_EQ(post, nullptr);
  EXPECT_EQ(static_cast<glyph_node *>(pre)->ci, ch("hy"));
  // pre has been joined to the rest of the line, giving hyphen, y, h, line start; that is why two
  // steps from the head reach the h and one call frees them all.
  EXPECT_EQ(static_cast<glyph_node *>(pre->next->next)->ci, ch("h"));
  delete_node_list(pre);
}

TEST_F(BreakTest, TwoHyphenIndicatorsGiveTwoCandidatesAtOnePlace)
{
  node *line = glyph("y", new line_start_node);
  line = line->add_discretionary_hyphen()->add_discretionary_hyphen();
  ASSERT_STREQ(line->type(), "dbreak_node");
  EXPECT_EQ(line->nbreaks(), 2);
  breakpoint *bp = line->get_breakpoints(H0, 0);
  ASSERT_NE(bp, nullptr);
  ASSERT_NE(bp->next, nullptr);
  EXPECT_EQ(bp->nd, line);
  EXPECT_EQ(bp->next->nd, line);
  // One candidate has index 0 and the other 1; comparing the sum leaves their order in the list
  // open.
  EXPECT_EQ(bp->index + bp->next->index, 1);
  free_breakpoints(bp);
  delete_node_list(line);
}

TEST_F(BreakTest, GlyphAfterABreakMergesIntoBothSides)
{
  node *line = glyph("f", new line_start_node)->add_discretionary_hyphen();
  ASSERT_STREQ(line->type(), "dbreak_node");
  // The i has to fit both outcomes: unbroken it joins the f as a ligature in none, and after a
  // break it opens the next line alone in post.
  node *merged = line->merge_glyph_node(glyph("i"));
  ASSERT_EQ(merged, line);
  dbreak_node *d = static_cast<dbreak_node *>(line);
  EXPECT_EQ(static_cast<glyph_node *>(d->none)->ci, ch("fi"));
  ASSERT_NE(d->post, nullptr);
  EXPECT_EQ(static_cast<glyph_node *>(d->post)->ci, ch("i"));
  delete_node_list(line);
}

}  // namespace
