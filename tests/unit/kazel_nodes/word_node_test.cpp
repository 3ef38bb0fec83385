// Word nodes answer as the glyph nodes, kern pairs and ligatures their
// glyphs would have become, and give those very nodes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "color.h"
#include "fonttable.h"
#include "formatter_setup.h"
#include "nodes.h"
#include "mtsm.h"
#include "request.h"
#include "startup.h"

namespace {

class WordNodeTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    setup_formatter();
    global_ligature_mode = 1;
    global_kern_mode = 1;
  }
  // The glyphs added one by one to a line, merged as the look-up merges
  // them; the line start stays at the end of the list.
  node *line_of(const std::vector<const char *> &names)
  {
    return line_of_glyphs(names, &black);
  }
  // The same glyphs as one word after a line start.
  word_node *word_of(const std::vector<const char *> &names)
  {
    tfont *tf = font_at(1);
    charinfo *first = ch(names[0]);
    const glyph_metrics *m = &tf->get_metrics(first);
    word_node *w = new word_node(first, m->width, m, tf, &black, &black,
                                 new line_start_node);
    for (std::size_t i = 1; i < names.size(); i++) {
      charinfo *ci = ch(names[i]);
      m = &tf->get_metrics(ci);
      w->add(ci, m->width, m);
    }
    return w;
  }
  static hunits list_width(node *n)
  {
    hunits w;
    for (; n; n = n->next)
      w += n->width();
    return w;
  }
  static std::string hyphen_codes(node *n)
  {
    hyphen_list *h = nullptr;
    int count = 0;
    for (; n; n = n->next)
      h = n->get_hyphen_list(h, &count);
    std::string s;
    while (h) {
      s += char(h->hyphenation_code ? h->hyphenation_code : '.');
      pop_hyphen_entry(&h);
    }
    return s;
  }
  color black;
};

// Kern pairs, chains of them, ligatures after a kern pair (kerned again
// or keeping the pair's amount), ligatures of ligatures, glyphs alone, and
// a word longer than a node's own room.
const std::vector<std::vector<const char *>> words = {
  {"a"},
  {"a", "b", "c"},
  {"A", "V"},
  {"A", "V", "A", "V", "A"},
  {"V", "f", "i"},
  {"V", "f", "f", "i"},
  {"V", "f", "l", "A", "V"},
  {"f", "f", "l"},
  {"T", "o", "x", "T", "o"},
  {"A", "V", "A", "V", "A", "V", "A", "V", "A", "V", "A", "V", "A", "V",
   "A", "V", "A", "V", "x", "y", "z", "A", "V", "f", "i"},
};

TEST_F(WordNodeTest, AnswersAsItsNodes)
{
  for (const auto &names : words) {
    SCOPED_TRACE(names.size());
    node *line = line_of(names);
    word_node *w = word_of(names);
    EXPECT_EQ(list_width(line), list_width(w));
    vunits min1, max1, min2, max2;
    node_list_vertical_extent(line, &min1, &max1);
    node_list_vertical_extent(w, &min2, &max2);
    EXPECT_EQ(min1, min2);
    EXPECT_EQ(max1, max2);
    EXPECT_EQ(node_list_character_type(line), node_list_character_type(w));
    EXPECT_EQ(node_list_ends_sentence(line), node_list_ends_sentence(w));
    EXPECT_EQ(line->italic_correction(), w->italic_correction());
    EXPECT_EQ(line->subscript_correction(), w->subscript_correction());
    EXPECT_EQ(line->skew(), w->skew());
    EXPECT_EQ(line->get_tfont(), w->get_tfont());
    EXPECT_EQ(line->size(), w->size());
    node *last1 = line->last_char_node();
    node *last2 = w->last_char_node();
    ASSERT_NE(last2, nullptr);
    EXPECT_TRUE(static_cast<glyph_node *>(last1)->ci
                == static_cast<glyph_node *>(last2)->ci);
    EXPECT_EQ(last1->width(), last2->width());
    EXPECT_EQ(hyphen_codes(line), hyphen_codes(w));
    // What hyphenating the word alone reads in place of its hyphen list.
    std::vector<unsigned char> codes;
    int n = w->hyphenation_codes(codes);
    ASSERT_EQ(std::size_t(n), codes.size());
    std::string s;
    for (unsigned char c : codes)
      s += char(c ? c : '.');
    EXPECT_EQ(hyphen_codes(line), s);
    node *copy = w->copy();
    copy->next = w->next->copy();
    EXPECT_TRUE(same_node_list(w, copy));
    node *apart = w->take_apart();
    node *copy_apart = static_cast<word_node *>(copy)->take_apart();
    EXPECT_TRUE(same_node_list(line, apart));
    EXPECT_TRUE(same_node_list(line, copy_apart));
    delete_node_list(line);
    delete_node_list(apart);
    delete_node_list(copy_apart);
  }
}

TEST_F(WordNodeTest, AGlyphReadAfterTheWordMergesAsWithItsNodes)
{
  for (const auto &names : words) {
    SCOPED_TRACE(names.size());
    std::vector<const char *> longer = names;
    longer.push_back("i");
    longer.push_back("A");
    node *line = line_of(longer);
    node *w = word_of(names);
    for (const char *nm : {"i", "A"}) {
      glyph_node *g = new glyph_node(ch(nm), font_at(1), &black, &black);
      ASSERT_EQ(g->merge_self(w), w);
    }
    node *apart = static_cast<word_node *>(w)->take_apart();
    EXPECT_TRUE(same_node_list(line, apart));
    delete_node_list(line);
    delete_node_list(apart);
  }
}

// The hyphen list of the glyphs names, a hyphen after glyph i where bit i
// of mask is set.
hyphen_list *hyphens_of(const std::vector<const char *> &names, unsigned mask)
{
  hyphen_list *h = nullptr;
  for (std::size_t i = names.size(); i-- > 0;)
    h = new hyphen_list(ch(names[i])->get_hyphenation_code(), h);
  int i = 0;
  for (hyphen_list *e = h; e; e = e->next, i++)
    e->hyphen = (mask >> i) & 1;
  return h;
}

// The list n with its word nodes taken apart.
node *words_apart(node *n)
{
  for (node **p = &n; *p; p = &(*p)->next)
    if ((*p)->kind() == node_kind::word_node)
      *p = static_cast<word_node *>(*p)->take_apart();
  return n;
}

// Words to hyphenate: kern pairs and chains of them, glyphs that kern
// with their neighbours or not, a ligature.
const std::vector<std::vector<const char *>> hyphenated = {
  {"A", "V", "A", "V", "A"}, {"T", "o", "x", "T", "o", "x"},
  {"x", "A", "V", "f", "A", "b"}, {"a", "b", "c", "d"},
  {"V", "f", "i", "A"},
};

// f(names, mask) for each word of the table and each set of hyphens after
// its glyphs but the last (bit i of mask: one after glyph i).
template <class F>
void for_each_hyphenation(F f)
{
  for (const auto &names : hyphenated)
    for (unsigned mask = 0; mask < 1u << (names.size() - 1); mask++) {
      SCOPED_TRACE(std::string(names[0]) + names[1] + " mask "
                   + std::to_string(mask));
      f(names, mask);
    }
}

bool has_ligature(const std::vector<const char *> &names)
{
  for (std::size_t i = 1; i < names.size(); i++)
    if (font_at(1)->get_lig(ch(names[i - 1]), ch(names[i])) != nullptr)
      return true;
  return false;
}

// Hyphenation re-adds a word after the node before it: with discretionary
// hyphens at every set of points, after a node that takes the first glyph
// or not, it gives the nodes its glyphs give re-added one by one.
TEST_F(WordNodeTest, ReAddedWithHyphensAsItsGlyphsOneByOne)
{
  enum { AFTER_START, AFTER_SPACE, AFTER_GLYPH };
  for (int before : {AFTER_START, AFTER_SPACE, AFTER_GLYPH}) {
    SCOPED_TRACE(before);
    auto node_before = [&]() -> node * {
      if (before == AFTER_SPACE)
        return new space_node(H0, &black, new line_start_node);
      if (before == AFTER_GLYPH)
        return line_of({"A"});
      return new line_start_node;
    };
    for_each_hyphenation([&](const std::vector<const char *> &names,
                             unsigned mask) {
      hyphen_list *h1 = hyphens_of(names, mask);
      node *one_by_one = node_before();
      for (const char *nm : names) {
        glyph_node *g = new glyph_node(ch(nm), font_at(1), &black, &black);
        one_by_one = g->add_self(one_by_one, &h1);
      }
      EXPECT_EQ(h1, nullptr);
      word_node *w = word_of(names);
      delete_node_list(w->next);
      w->next = nullptr;
      hyphen_list *h2 = hyphens_of(names, mask);
      node *as_word = words_apart(w->add_self(node_before(), &h2));
      EXPECT_EQ(h2, nullptr);
      EXPECT_TRUE(same_node_list(one_by_one, as_word));
      delete_node_list(one_by_one);
      delete_node_list(as_word);
    });
  }
}

// A word after a space keeps the hyphens found for it deferred (unless it
// holds a ligature or none was found) and makes, when asked, the very
// nodes add_self makes with them at once; no break inside it is narrower
// than the one it names.  After a glyph it keeps none.
TEST_F(WordNodeTest, DeferredHyphensMakeTheNodesAddSelfMakes)
{
  auto after_space = [&](const std::vector<const char *> &names) {
    word_node *w = word_of(names);
    delete_node_list(w->next);
    w->next = new space_node(H0, &black);
    return w;
  };
  for_each_hyphenation([&](const std::vector<const char *> &names,
                           unsigned mask) {
    unsigned char hyphen[8] = {};
    for (std::size_t i = 0; i < names.size(); i++)
      hyphen[i] = (mask >> i) & 1;
    word_node *at_once = after_space(names);
    node *made = words_apart(at_once->add_self(at_once->next, hyphen));
    word_node *w = after_space(names);
    bool kept = w->defer_hyphens(hyphen);
    EXPECT_EQ(kept, mask != 0 && !has_ligature(names));
    if (!kept) {
      delete_node_list(made);
      delete_node_list(w);
      return;
    }
    hunits narrowest = w->narrowest_break();
    node *deferred = w->add_deferred_hyphens();
    // The breaks inside the word, measured as the line's breaking does.
    hunits x = list_width(deferred);
    hunits least;
    bool any = false;
    for (node *n = deferred; n; n = n->next) {
      x -= n->width();
      for (breakpoint *bp = n->get_breakpoints(x, 0); bp;) {
        if (bp->hyphenated) {
          EXPECT_GE(bp->width, narrowest);
          if (!any || bp->width < least)
            least = bp->width;
          any = true;
        }
        breakpoint *rest = bp->next;
        delete bp;
        bp = rest;
      }
    }
    if (std::string(names[0]) == "a") {  // no kern pairs: each hyphen breaks
      EXPECT_EQ(least, narrowest);
    }
    deferred = words_apart(deferred);
    EXPECT_TRUE(same_node_list(made, deferred));
    delete_node_list(made);
    delete_node_list(deferred);
  });
  unsigned char first[4] = {1};
  word_node *after_glyph = word_of({"a", "b", "c", "d"});
  delete_node_list(after_glyph->next);
  after_glyph->next = line_of({"A"});
  EXPECT_FALSE(after_glyph->defer_hyphens(first));
  delete_node_list(after_glyph);
}

TEST_F(WordNodeTest, AGlyphOfAnotherFontJoinsNoWord)
{
  node *w = word_of({"A", "V"});
  glyph_node *g = new glyph_node(ch("A"), font_at(2), &black, &black);
  EXPECT_EQ(g->merge_self(w), nullptr);
  g->next = w;
  delete_node_list(g);
}

// On html a word stands for glyph nodes with states: the first glyph's is
// the word's, the others' rest_state.  What it gives back carries them, a
// copy shares them, and it takes no glyph read after it.
TEST_F(WordNodeTest, OnHtmlItsGlyphsGiveBackTheirStates)
{
  settings.is_html = 1;
  statem *first = new statem;
  first->add_tag(MTSM_BR);
  statem *rest = new statem;
  auto states_of = [](node *n) {
    std::vector<statem *> v;
    for (; n != nullptr && n->kind() == node_kind::glyph_node; n = n->next)
      v.push_back(n->state);
    return v;
  };
  auto stated_word = [&]() {
    word_node *w = word_of({"a", "b", "c"});
    w->state = node::copy_state(first);
    w->rest_state = node::copy_state(rest);
    return w;
  };
  const std::vector<statem *> in_order = {rest, rest, first};  // last first
  node *apart = stated_word()->take_apart();
  EXPECT_EQ(states_of(apart), in_order);
  delete_node_list(apart);
  word_node *w = stated_word();
  word_node *c = static_cast<word_node *>(w->copy());
  EXPECT_EQ(c->state, first);
  EXPECT_EQ(c->rest_state, rest);
  node *last = c->split_last();
  EXPECT_EQ(last->state, rest);
  EXPECT_EQ(c->length(), 2);
  delete_node_list(w->next);
  w->next = nullptr;
  hyphen_list *h = hyphens_of({"a", "b", "c"}, 1);
  node *hyphenated = w->add_self(nullptr, &h);  // c, b, a with a hyphen
  EXPECT_EQ(states_of(hyphenated), std::vector<statem *>(2, rest));
  EXPECT_EQ(hyphenated->next->next->state, first);
  delete_node_list(hyphenated);
  glyph_node *g = new glyph_node(ch("d"), font_at(1), &black, &black);
  EXPECT_EQ(c->merge_glyph_node(g), nullptr);
  delete g;
  delete_node_list(last);
  statem::release(first);
  statem::release(rest);
  settings.is_html = 0;
}

}  // namespace
