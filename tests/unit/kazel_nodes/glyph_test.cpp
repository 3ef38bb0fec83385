// Glyph nodes: the pool, ligatures, kern pairs and asciifying.
#include <gtest/gtest.h>

#include <vector>

#include "color.h"
#include "fonttable.h"
#include "formatter_setup.h"
#include "nodes.h"
#include "request.h"

namespace {

class GlyphTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    setup_formatter();
    global_ligature_mode = 1;
    global_kern_mode = 1;
  }
  // Both modes are globals that tests change in their bodies. Resetting them here also covers a
  // test that a failed ASSERT leaves early.
  void TearDown() override
  {
    global_ligature_mode = 1;
    global_kern_mode = 1;
  }
  // gcol changes only the first of the two colours; the second stays black.
  glyph_node *glyph(const char *name, color *gcol = nullptr)
  {
    color *c = gcol ? gcol : &black;
    return new glyph_node(ch(name), font_at(1), c, &black);
  }
  // Adds the glyphs one by one to a line, merging as the look-up does.
  node *line_of(const std::vector<const char *> &names)
  {
    return line_of_glyphs(names, &black);
  }
  color black, red;
};

TEST_F(GlyphTest, FreedNodesAreReusedWithoutANewBlock)
{
  // This first round makes sure that at least 1024 nodes are on the free list once they are
  // deleted, whatever earlier tests left there. The second round can then be served without a new
  // block.
  std::vector<node *> v;
  for (int i = 0; i < 1024; i++)
    v.push_back(glyph("a"));
  for (node *n : v)
    delete n;
  size_t blocks = glyph_node::pool_block_count();
  size_t free_nodes = glyph_node::pool_free_count();
  v.clear();
  for (int i = 0; i < 1024; i++)
    v.push_back(glyph("a"));
  EXPECT_EQ(glyph_node::pool_block_count(), blocks);
  EXPECT_EQ(glyph_node::pool_free_count(), free_nodes - 1024);
  for (node *n : v)
    delete n;
}

TEST_F(GlyphTest, FAndIBecomeTheLigatureWithItsOwnWidth)
{
  node *line = line_of({"f", "i"});
  EXPECT_STREQ(line->type(), "ligature_node");
  EXPECT_EQ(line->width(), font_at(1)->get_width(ch("fi")));
  EXPECT_STREQ(line->next->type(), "line_start_node");
  delete_node_list(line);
}

TEST_F(GlyphTest, DifferentColoursMergeNothing)
{
  glyph_node *f = glyph("f");
  glyph_node *i = glyph("i", &red);
  // A null answer means that neither glyph was taken over, so the test still owns both and deletes
  // them one by one.
  EXPECT_EQ(f->merge_glyph_node(i), nullptr);
  delete f;
  delete i;
}

TEST_F(GlyphTest, ThreeLetterLigatureInTwoStepsUnlessModeTwo)
{
  // The first two letters merge into ff, and that ligature merges with the i into Fi. The result
  // keeps the ff as its n1.
  node *line = line_of({"f", "f", "i"});
  EXPECT_EQ(static_cast<glyph_node *>(line)->ci, ch("Fi"));
  EXPECT_EQ(static_cast<glyph_node *>(static_cast<ligature_node *>(line)->n1)->ci,
            ch("ff"));
  delete_node_list(line);
  // Mode 2 still makes the two-letter ff but does not extend it, so the i stays a glyph of its own
  // at the head of the list. Mode 0, further down, makes no ligature at all.
  global_ligature_mode = 2;
  line = line_of({"f", "f", "i"});
  EXPECT_EQ(static_cast<glyph_node *>(line)->ci, ch("i"));
  EXPECT_EQ(static_cast<glyph_node *>(line->next)->ci, ch("ff"));
  delete_node_list(line);
  global_ligature_mode = 0;
  line = line_of({"f", "i"});
  EXPECT_STREQ(line->type(), "glyph_node");
  delete_node_list(line);
}

TEST_F(GlyphTest, KernPairAroundALigatureTakesTheLigaturesKern)
{
  // The i turns the f into fi after the V has been read, so the pair has to end up with the kern
  // of V and fi.
  node *line = line_of({"V", "f", "i"});
  ASSERT_STREQ(line->type(), "kern_pair_node");
  kern_pair_node *k = static_cast<kern_pair_node *>(line);
  hunits vfi;
  ASSERT_TRUE(font_at(1)->get_kern(ch("V"), ch("fi"), &vfi));
  EXPECT_EQ(k->amount, vfi);
  EXPECT_STREQ(k->n2->type(), "ligature_node");
  EXPECT_EQ(k->width(), k->n1->width() + k->n2->width() + vfi);
  EXPECT_EQ(k->last_char_node(), k->n2);
  delete_node_list(line);
  global_kern_mode = 0;
  line = line_of({"A", "V"});
  EXPECT_STREQ(line->type(), "glyph_node");
  delete_node_list(line);
}

TEST_F(GlyphTest, KernPairWithTransparentSecondMemberAnswersAsTheFirst)
{
  // These charinfos are shared with the other tests, which is why the old flags are saved here and
  // put back at the end.
  charinfo *a = ch("A");
  charinfo *v = ch("V");
  unsigned char old_a = a->get_flags(), old_v = v->get_flags();
  a->set_flags(charinfo::ENDS_SENTENCE);
  v->set_flags(charinfo::TRANSPARENT);
  // The V is looked through because it is transparent, so the pair gives the answer of the A, 1.
  // The pair owns both glyphs, and deleting it frees them.
  node *pair = glyph("A")->merge_glyph_node(glyph("V"));
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->ends_sentence(), 1);
  delete pair;
  a->set_flags(old_a);
  v->set_flags(old_v);
}

TEST_F(GlyphTest, AsciifyingALigatureGivesItsLetters)
{
  node *line = line_of({"f", "i"});
  node *lig = line;
  node *start = line->next;
  // Cut loose from the line start, which is freed separately below; the ligature itself is not
  // touched again after asciify.
  lig->next = nullptr;
  macro m;
  lig->asciify(&m);
  ASSERT_EQ(m.length(), 2);
  EXPECT_EQ(m.get(0), 'f');
  EXPECT_EQ(m.get(1), 'i');
  delete start;
}

}  // namespace
