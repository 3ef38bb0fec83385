// The glob list, the string store, tab stops and table columns of the
// HTML driver.

#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "html_page.h"
#include "html_table.h"

namespace {

text_glob *tag(const char *text)
{
  static style s;
  text_glob *g = new text_glob();
  g->text_glob_tag(&s, text, int(strlen(text)), 0, 0, 0, 0);
  return g;
}

// The texts of the list from its head.
std::string walk(list &l)
{
  std::string s;
  if (l.is_empty())
    return s;
  l.start_from_head();
  do {
    s += l.get_data()->text_string;
    s += ' ';
    l.move_right();
  } while (!l.is_equal_to_head());
  return s;
}

TEST(GlobList, OrderIsLineThenLeftEdgeOrBottomEdge)
{
  list l;
  l.add(tag("c"), 1, 0, 0, 10, 5);
  l.add(tag("b"), 0, 0, 50, 10, 60);
  l.add(tag("a"), 0, 10, 10, 20, 20);  // touches b's range: left edge
  l.add(tag("a2"), 0, 10, 10, 20, 20); // equal key: after a
  l.add(tag("top"), 0, -40, 99, -30, 99);  // wholly above: bottom edge
  EXPECT_EQ(walk(l), "top a a2 b c ");
}

TEST(GlobList, InsertingAtTheTailAndRemovingTheHead)
{
  list l;
  l.add(tag("a"), 0, 0, 0, 0, 0);
  l.add(tag("b"), 1, 0, 0, 0, 0);
  l.start_from_tail();
  l.insert(tag("c"));
  EXPECT_FALSE(l.is_equal_to_tail());  // the cursor stays; c is the tail
  l.move_right();
  EXPECT_TRUE(l.is_equal_to_tail());
  EXPECT_STREQ(l.get_data()->text_string, "c");
  l.start_from_head();
  l.insert_before(tag("first"));
  EXPECT_EQ(walk(l), "first a b c ");
  l.start_from_head();
  l.sub_move_right();
  EXPECT_EQ(walk(l), "a b c ");
}

TEST(GlobList, RemovingTheOnlyGlobEmptiesTheList)
{
  list l;
  l.add(tag("a"), 0, 0, 0, 0, 0);
  l.start_from_head();
  l.sub_move_right();
  EXPECT_TRUE(l.is_empty());
}

TEST(TextGlob, TagPredicatesAndArguments)
{
  text_glob *fi = tag("devtag:.fi");
  text_glob *fi1 = tag("devtag:.fi 1");
  text_glob *brx = tag("devtag:.brx");
  text_glob *sp = tag("devtag:.sp 3");
  text_glob *t = tag("devtag:tab L 240");
  EXPECT_EQ(fi->get_arg(), -1);
  EXPECT_FALSE(fi->is_fi() || fi->is_nf());
  EXPECT_TRUE(fi1->is_fi());
  EXPECT_FALSE(brx->is_br());
  EXPECT_TRUE(sp->is_br());
  char align = 0;
  EXPECT_EQ(t->get_tab_args(&align), 240);
  EXPECT_EQ(align, 'L');
  for (text_glob *g : {fi, fi1, brx, sp, t})
    delete g;
}

// Each tag is one kind at most, told by its whole text or its beginning
// as the predicates say; a text glob is none, whatever its text.
TEST(TextGlob, EachTagIsOfOneKind)
{
  using predicate = int (text_glob::*)() const;
  const struct {
    const char *text;
    predicate holds;  // null: no predicate holds
  } cases[] = {
    {"devtag:.eol", &text_glob::is_eol},
    {"devtag:.eol ", nullptr},
    {"devtag:eol.ce", &text_glob::is_eol_ce},
    {"devtag:.tl", &text_glob::is_tl},
    {"devtag:.eo.tl", &text_glob::is_eo_tl},
    {"devtag:.eo.h", &text_glob::is_eo_h},
    {"devtag:.fi 0", &text_glob::is_nf},
    {"devtag:.centered-image", &text_glob::is_ce},
    {"devtag:.in 240", &text_glob::is_in},
    {"devtag:.in", nullptr},
    {"devtag:.po 0", &text_glob::is_po},
    {"devtag:.ti -24", &text_glob::is_ti},
    {"devtag:.ll 1560", &text_glob::is_ll},
    {"devtag:.ta L 120", &text_glob::is_ta},
    {"devtag:.tab-ts", &text_glob::is_tab_ts},
    {"devtag:.tab-te", &text_glob::is_tab_te},
    {"devtag:.col 2", &text_glob::is_col},
    {"devtag:tab0", &text_glob::is_tab0},
    {"devtag:.br", &text_glob::is_br},
    {"assertion:[ce 1 ...", &text_glob::is_state_assertion},
    {"html</p>:<hr>", nullptr},
  };
  const predicate all[] = {
    &text_glob::is_eol,  &text_glob::is_eol_ce, &text_glob::is_tl,
    &text_glob::is_eo_tl, &text_glob::is_eo_h, &text_glob::is_fi,
    &text_glob::is_nf,   &text_glob::is_ce,     &text_glob::is_in,
    &text_glob::is_po,   &text_glob::is_ti,     &text_glob::is_ll,
    &text_glob::is_ta,   &text_glob::is_col,    &text_glob::is_tab,
    &text_glob::is_tab0, &text_glob::is_tab_ts, &text_glob::is_tab_te,
    &text_glob::is_br,   &text_glob::is_state_assertion,
  };
  style s;
  for (const auto &c : cases) {
    text_glob *g = tag(c.text);
    text_glob text;
    text.text_glob_html(&s, c.text, int(strlen(c.text)), 0, 0, 0, 0);
    for (predicate p : all) {
      EXPECT_EQ((g->*p)() != 0, p == c.holds) << c.text;
      EXPECT_FALSE((text.*p)()) << c.text;
    }
    delete g;
  }
}

TEST(CharBuffer, ALongStringGetsABlockOfItsOwn)
{
  char_buffer b;
  std::string longer(300, 'x');
  char *a = b.add_string("ab", 2);
  char *l = b.add_string(longer.c_str(), unsigned(longer.size()));
  char *c = b.add_string("cd", 2);
  EXPECT_STREQ(a, "ab");
  EXPECT_EQ(std::string(l), longer);
  EXPECT_STREQ(c, "cd");
  EXPECT_NE(c, l + 301);
  EXPECT_EQ(b.add_string("", 0), nullptr);
}

TEST(TabStops, CompatibleAsFarAsBothGo)
{
  tabs t;
  t.init("devtag:.ta L 240 L 720");
  EXPECT_TRUE(t.compatible("devtag:.ta L 240"));
  EXPECT_TRUE(t.compatible("devtag:.ta L 240 L 720 R 900"));
  EXPECT_FALSE(t.compatible("devtag:.ta L 240 C 720"));
  EXPECT_EQ(t.find_tab(720), 2);
  EXPECT_EQ(t.get_tab_pos(2), 240);
  EXPECT_EQ(t.get_tab_pos(1), 0);
  EXPECT_EQ(t.get_tab_pos(9), 0);
}

TEST(TabStops, AColumnBeginsAtItsLeftStopOrHalfWayToItsRightOrCentreStop)
{
  tabs t;
  t.init("devtag:.ta L 60 R 960 C 1200 L 1300");
  struct {
    int column, start;
  } cases[] = {
    {1, 0},      // the text before the first stop
    {2, 60},     // a left stop: its position
    {3, 510},    // a right stop: half-way from the stop before
    {4, 1080},   // a centre stop: the same
    {5, 1300},   // a left stop after them
    {6, 0},      // no such stop
  };
  for (const auto &c : cases)
    EXPECT_EQ(t.column_start(c.column), c.start) << "column " << c.column;
  tabs right_first;
  right_first.init("devtag:.ta R 400");
  EXPECT_EQ(right_first.column_start(2), 200);
}

TEST(HtmlTable, ColumnsThatWouldOverlapAreRefused)
{
  html_table t(nullptr, -1);
  EXPECT_TRUE(t.add_column(1, 0, 240, 'L'));
  EXPECT_TRUE(t.add_column(2, 240, 480, 'L'));
  EXPECT_FALSE(t.add_column(1, 0, 300, 'L'));   // widening into column 2
  EXPECT_FALSE(t.add_column(3, 400, 600, 'L')); // starting inside column 2
  EXPECT_TRUE(t.add_column(1, 10, 200, 'L'));
  EXPECT_EQ(t.find_column(250), 2);
  EXPECT_EQ(t.find_column(-5), 0);
}

}  // namespace
