// Comparing, copying and measuring node lists.
#include <gtest/gtest.h>

#include "color.h"
#include "formatter_setup.h"
#include "mtsm.h"
#include "nodes.h"

namespace {

class NodeListTest : public ::testing::Test {
protected:
  void SetUp() override { setup_formatter(); }
  color red, blue;
};

TEST_F(NodeListTest, SameNodeWithNullsAndClasses)
{
  dummy_node d;
  EXPECT_TRUE(same_node(nullptr, nullptr));
  EXPECT_FALSE(same_node(&d, nullptr));
  EXPECT_FALSE(same_node(nullptr, &d));
  space_node sp(hunits(12), &red);
  word_space_node wsp(hunits(12), &red, new width_list(hunits(12), hunits(12)));
  EXPECT_FALSE(same_node(&sp, &wsp));  // equal width and colour, other class
  hmotion_node tab(hunits(30), 1, 0, &red);
  hmotion_node motion(hunits(30), &red);
  EXPECT_TRUE(same_node(&tab, &motion));  // was_tab is not compared
}

TEST_F(NodeListTest, GlyphsDifferingInFillColourAreNotTheSame)
{
  glyph_node a(ch("a"), font_at(1), &red, &red);
  glyph_node b(ch("a"), font_at(1), &red, &blue);
  glyph_node c(ch("a"), font_at(1), &red, &red);
  EXPECT_FALSE(same_node(&a, &b));
  EXPECT_TRUE(same_node(&a, &c));
}

TEST_F(NodeListTest, ListsOfDifferentLengthDiffer)
{
  node *l1 = new dummy_node(new dummy_node);
  node *l2 = new dummy_node(new dummy_node(new dummy_node));
  // Asked both ways round, so that either list may be the one that runs out first.
  EXPECT_FALSE(same_node_list(l1, l2));
  EXPECT_FALSE(same_node_list(l2, l1));
  EXPECT_TRUE(same_node_list(l1, l1));
  delete_node_list(l1);
  delete_node_list(l2);
}

TEST_F(NodeListTest, CopyKeepsOrderAndSharesStateButNotPushState)
{
  statem s;
  s.add_tag(MTSM_FI, 1);
  statem *pushed = new statem;
  node *g = new glyph_node(ch("b"), font_at(1), &red, &red, &s, 2);
  // g now owns pushed and frees it when it is deleted.
  g->push_state = pushed;
  node *list = new hmotion_node(hunits(5), &red, g);
  list = new dummy_node(list);
  node *copy = copy_node_list(list);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->type(), "dummy_node");
  EXPECT_STREQ(copy->next->type(), "hmotion_node");
  node *gc = copy->next->next;
  ASSERT_NE(gc, nullptr);
  EXPECT_STREQ(gc->type(), "glyph_node");
  EXPECT_EQ(gc->next, nullptr);
  // The copy shares the state until it changes it.
  ASSERT_NE(gc->state, nullptr);
  EXPECT_EQ(gc->state, g->state);
  // The state is shared at this point, so own_state gives the copy a state of its own with the
  // same issue_no. The changes that follow are made there, and g still reads 1 for MTSM_FI after
  // the copy's was set to 0.
  statem *own = gc->own_state();
  EXPECT_NE(own, g->state);
  EXPECT_EQ(own->issue_no, s.issue_no);
  own->sub_tag_ce();
  own->add_tag(MTSM_FI, 0);
  EXPECT_EQ(g->state->int_values[MTSM_FI].value, 1);
  EXPECT_EQ(gc->own_state(), own);  // its own already
  // Had the pointer been copied too, deleting both lists would free the pushed state twice.
  EXPECT_EQ(gc->push_state, nullptr);
  EXPECT_EQ(gc->div_nest_level, 2);
  EXPECT_TRUE(same_node_list(list, copy));
  delete_node_list(copy);
  delete_node_list(list);  // g frees the state it was to push
}

TEST_F(NodeListTest, DefaultExtentAndSize)
{
  // Negative is upwards. A move up by 5 spans -5 to 0 and a move down by 7 spans 0 to 7, so the
  // starting point is part of the extent both times.
  vmotion_node up(vunits(-5), &red), down(vunits(7), &red);
  vunits lo, hi;
  up.vertical_extent(&lo, &hi);
  EXPECT_EQ(lo, vunits(-5));
  EXPECT_EQ(hi, V0);
  down.vertical_extent(&lo, &hi);
  EXPECT_EQ(lo, V0);
  EXPECT_EQ(hi, vunits(7));
  dummy_node d;
  // A dummy node has no size of its own and answers with 10 points.
  EXPECT_EQ(d.size(), points_to_units(10));
}

TEST_F(NodeListTest, EndsSentenceLooksThroughTransparentNodes)
{
  charinfo *period = ch(".");
  charinfo *paren = ch(")");
  unsigned char old_flags = paren->get_flags();
  paren->set_flags(charinfo::TRANSPARENT);
  // The parenthesis is the last character and the period stands before it. Being transparent, the
  // parenthesis is passed over and the period decides.
  node *line = new glyph_node(paren, font_at(1), &red, &red, nullptr, 0,
                              new glyph_node(period, font_at(1), &red, &red));
  EXPECT_EQ(node_list_ends_sentence(line), 1);
  node *dummy = new dummy_node(line);
  // The answer is 0 and not 1 because a dummy node is not transparent: it ends the search before
  // the period is reached.
  EXPECT_EQ(node_list_ends_sentence(dummy), 0);
  // An empty list gives the third answer, 2, which is neither yes nor no.
  EXPECT_EQ(node_list_ends_sentence(nullptr), 2);
  // line hangs behind dummy, so this frees the glyphs as well.
  delete_node_list(dummy);
  paren->set_flags(old_flags);
}

TEST_F(NodeListTest, ReverseNodeList)
{
  dummy_node *a = new dummy_node;
  node *list = new hyphen_inhibitor_node(a);
  // The reversal relinks the same nodes and makes no new ones: a, once last, becomes the head and
  // list the end. Only r may be deleted afterwards, as it leads to both.
  node *r = reverse_node_list(list);
  EXPECT_EQ(r, a);
  EXPECT_EQ(r->next, list);
  EXPECT_EQ(list->next, nullptr);
  EXPECT_EQ(reverse_node_list(nullptr), nullptr);
  delete_node_list(r);
}

}  // namespace
