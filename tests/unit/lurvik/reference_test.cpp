// References parsed from field text, and their labels.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "label.h"
#include "lurvik.h"
#include "ref.h"

namespace {

std::string str(const string& s)
{
  // The length is passed on because field values can contain NUL bytes.
  return std::string(s.contents(), size_t(s.length()));
}

std::unique_ptr<reference> make(const std::string& text)
{
  return std::make_unique<reference>(text.data(), int(text.size()));
}

std::string field(const reference& r, char c)
{
  const char* end;
  // The cast keeps a field letter above 127 from becoming a negative index. A missing field comes
  // back as null and is shown as "-".
  const char* s = r.get_field(static_cast<unsigned char>(c), &end);
  return s ? std::string(s, end) : std::string("-");
}

TEST(Reference, FieldsFromText)
{
  auto r = make("%A John Smith\n%A Jane Doe\n%T One\n%T A\n  Study\n"
                "%X dropped\n%Q  q  \n");
  // Repeated %A fields are joined with a NUL between them, 10 + 1 + 8 = 19 bytes, whereas a
  // repeated %T replaces the earlier one.
  EXPECT_EQ(field(*r, 'A'), std::string("John Smith\0Jane Doe", 19));
  // The newline before the continuation line becomes a blank and adds to its two leading ones.
  EXPECT_EQ(field(*r, 'T'), "A   Study");
  EXPECT_EQ(field(*r, 'X'), "-");
  // One blank after the field letter is the separator; the second belongs to the value, and
  // trailing blanks are cut.
  EXPECT_EQ(field(*r, 'Q'), " q");
  auto empty = make("%T\n");
  EXPECT_FALSE(empty->contains_field('T'));
}

TEST(Reference, SameFieldsAreTheSameReference)
{
  auto a = make("%A X\n%T Y\n");
  auto b = make("%A X\n%T Y\n");
  auto c = make("%A X\n%T Z\n");
  // The hash codes must be computed before same_reference is asked.
  a->compute_hash_code();
  b->compute_hash_code();
  c->compute_hash_code();
  EXPECT_TRUE(same_reference(*a, *b));
  EXPECT_FALSE(same_reference(*a, *c));
}

TEST(Reference, MergeTakesTheCitationsFields)
{
  auto r = make("%A X\n%A Y\n%T Old\n");
  auto own = make("%A Z\n%D 1990\n");
  r->merge(*own);
  // The citation's authors replace both old ones instead of being appended; fields it lacks, such
  // as %T, survive.
  EXPECT_EQ(field(*r, 'A'), "Z");
  EXPECT_EQ(field(*r, 'T'), "Old");
  EXPECT_EQ(field(*r, 'D'), "1990");
  EXPECT_TRUE(r->is_merged());
}

// The final labels of references labelled in turn, as when they are
// written as they are cited.
std::vector<std::string> labels(const char* spec,
                                const std::vector<std::string>& texts)
{
  EXPECT_TRUE(set_label_spec(spec));
  std::vector<std::unique_ptr<reference>> refs;
  for (const std::string& t : texts) {
    refs.push_back(make(t));
    refs.back()->set_number(int(refs.size()) - 1);
    refs.back()->pre_compute_label();
  }
  std::vector<std::string> out;
  // This is a second loop because a serial letter depends on the labels of the other references,
  // so each one needs its preliminary label first.
  for (auto& r : refs) {
    r->compute_label();
    out.push_back(str(r->get_label(NORMAL_LABEL)));
  }
  clear_labels();
  return out;
}

TEST(Labels, SerialsTellSharedLabelsApart)
{
  using v = std::vector<std::string>;
  v smiths = {"%A J. Smith\n%D 1987\n", "%A K. Smith\n%D 1987\n",
              "%A Jones\n%D 1990\n"};
  EXPECT_EQ(labels("A.n' 'D.y%a", smiths),
            (v{"Smith 1987a", "Smith 1987b", "Jones 1990a"}));
  // With the star, a serial appears only where labels clash, so Jones loses the "a".
  EXPECT_EQ(labels("A.n' 'D.y%a*", smiths),
            (v{"Smith 1987a", "Smith 1987b", "Jones 1990"}));
  EXPECT_EQ(labels("%1", smiths), (v{"1", "2", "3"}));
  EXPECT_EQ(labels("", smiths), (v{"", "", ""}));
  // "+1" keeps the first letter of the name and "-2" the last two digits of the year.
  EXPECT_EQ(labels("A.n+1D.y-2%a", smiths), (v{"S87a", "S87b", "J90a"}));
  // The specification is global, so a plain one is left behind for later tests.
  EXPECT_TRUE(set_label_spec("%1"));
}

TEST(Labels, SyntaxErrorsKeepThePreviousSpecification)
{
  EXPECT_TRUE(set_label_spec("T"));
  EXPECT_FALSE(set_label_spec("(A"));
  EXPECT_FALSE(set_label_spec("A)"));
  auto r = make("%A Author\n%T Title\n");
  r->set_number(0);
  r->pre_compute_label();
  r->compute_label();
  // The title shows that "T" is still in force after both rejected specifications.
  EXPECT_EQ(str(r->get_label(NORMAL_LABEL)), "Title");
  clear_labels();
  EXPECT_TRUE(set_label_spec("%1"));
}

}  // namespace
