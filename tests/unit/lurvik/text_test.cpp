// The text routines of field values: tokens, case and sort forms, names,
// dates and serial numbers.

#include <gtest/gtest.h>

#include <string>

#include "label.h"
#include "ref.h"
#include "token.h"

namespace {

std::string str(const string& s)
{
  return std::string(s.contents(), size_t(s.length()));
}

std::string tokens(const std::string& text)
{
  std::string out;
  const char* p = text.data();
  const char* end = p + text.size();
  // Each call moves p past one token, so the text from start to p is that token; the loop ends
  // when get_token finds nothing more.
  for (const char* start = p; get_token(&p, end); start = p)
    out += "[" + std::string(start, p) + "]";
  return out;
}

template <class F>
std::string apply(F f, const std::string& text)
{
  // The routines write to an output string passed by reference, which lets one helper serve all
  // those with this signature.
  string result;
  f(text.data(), text.data() + text.size(), result);
  return str(result);
}

std::string sort_form(const std::string& text)
{
  return apply(
      [](const char* s, const char* e, string& r) {
        sortify_words(s, e, nullptr, r);
      },
      text);
}

TEST(Tokens, EscapesAreSingleTokens)
{
  EXPECT_EQ(tokens("a\\fB\\f(CW\\f[I]b"), "[a][\\fB][\\f(CW][\\f[I]][b]");
  EXPECT_EQ(tokens("\\(em\\[hy]\\*(th\\*[ae]\\*q"),
            "[\\(em][\\[hy]][\\*(th][\\*[ae]][\\*q]");
  // Input that ends inside an escape still yields a token, made of the characters that are there.
  EXPECT_EQ(tokens("x\\"), "[x][\\]");
  EXPECT_EQ(tokens("\\(a"), "[\\(a]");
  EXPECT_EQ(tokens("10"), "[1][0]");
}

TEST(Tokens, SortFormsAndCase)
{
  // Font changes and the accent disappear from the sort form, leaving only lower-case letters and
  // the blank between words.
  EXPECT_EQ(sort_form("\\fBBold\\fP \\('Etude"), "bold etude");
  // The literal is split because a hex escape takes in every hex digit that follows, and "e" is
  // one.
  EXPECT_EQ(sort_form("\xe9t\xe9 Stra\xdf" "e"), "ete strasse");
  EXPECT_EQ(sort_form(".,;"), "");
  EXPECT_EQ(sort_form("  a  b  "), "a b");
  EXPECT_EQ(apply(uppercase, "stra\xdf" "e \\('e"), "STRASSE \\('E");
  // Escape names change case too: \(OE becomes \(oe.
  EXPECT_EQ(apply(lowercase, "\\('E\\(OE X"), "\\('e\\(oe x");
  const char* hy = "\\(hy";
  EXPECT_TRUE(lookup_token(hy, hy + 4)->is_hyphen());
  const char* en = "\\[en]";
  EXPECT_TRUE(lookup_token(en, en + 5)->is_range_sep());
}

TEST(Names, AbbreviationReversalAndLastName)
{
  EXPECT_EQ(apply(abbreviate_name, "A. B. C. Dale"), "A.B.C. Dale");
  EXPECT_EQ(apply(abbreviate_name, "Anne Beth Carol Dale"), "A.B.C. Dale");
  // The last name starts at the lower-case "van", so only "Peter" is shortened.
  EXPECT_EQ(apply(abbreviate_name, "Peter van Dorn"), "P. van Dorn");
  // A "Mac" prefix stays with its following capital, and initials are joined without blanks.
  EXPECT_EQ(apply(abbreviate_name, "Angus MacDougal Jones"), "A.MacD. Jones");
  EXPECT_EQ(apply(abbreviate_name, "Jean-Paul Sartre"), "J-P. Sartre");
  EXPECT_EQ(apply(reverse_name, "John Smith, Jr."), "Smith, John, Jr.");
  EXPECT_EQ(apply(reverse_name, "Plato"), "Plato");
  // The name is kept in a variable because last and end point into it.
  std::string name = "John Q. Public, Sr.";
  const char* end;
  const char* last = find_last_name(name.data(), name.data() + name.size(), &end);
  EXPECT_EQ(std::string(last, end), "Public");
}

TEST(Names, SmallCapitals)
{
  EXPECT_EQ(apply(capitalize, "Knuth"), "K\\s-2NUTH\\s+2");
  // Each lower-case run gets its own size change, closed before the blank; capitals pass through
  // unchanged.
  EXPECT_EQ(apply(capitalize, "ab CD e"), "\\s-2AB\\s+2 CD \\s-2E\\s+2");
}

TEST(Dates, YearMonthDay)
{
  auto year = [](const std::string& s) {
    const char* end;
    const char* y = find_year(s.data(), s.data() + s.size(), &end);
    return y ? std::string(y, end) : std::string("-");
  };
  auto day = [](const std::string& s) {
    const char* end;
    const char* d = find_day(s.data(), s.data() + s.size(), &end);
    return d ? std::string(d, end) : std::string("-");
  };
  auto month = [](const std::string& s) {
    return find_month(s.data(), s.data() + s.size());
  };
  EXPECT_EQ(year("3 Jun 87"), "87");
  // 12 and 31 could both be days, so neither is taken as a year, while 87 above is.
  EXPECT_EQ(year("12 31"), "-");
  EXPECT_EQ(year("page 123"), "123");
  EXPECT_EQ(year("in press"), "-");
  // Months count from 0, so June is 5; -1 means none, as for "Ma", which fits both March and May.
  EXPECT_EQ(month("3 Jun 87"), 5);
  EXPECT_EQ(month("Ma 1987"), -1);
  EXPECT_EQ(month("SEPT"), 8);
  EXPECT_EQ(month("Mayday"), -1);
  EXPECT_EQ(day("June 1987"), "-");
  // Numbers outside 1 to 31 are passed over, and the day found keeps its leading zero.
  EXPECT_EQ(day("32 07"), "07");
  EXPECT_EQ(day("0 31"), "31");
}

TEST(Serials, LettersAndRomanNumerals)
{
  const struct {
    char style;
    int n;
    const char* text;
  } cases[] = {
    {'a', 1, "a"},       {'a', 26, "z"},        {'a', 27, "aa"},
    {'a', 52, "az"},     {'a', 53, "ba"},       {'A', 703, "AAA"},
    {'I', 4, "IV"},      {'i', 9, "ix"},        {'i', 1999, "mcmxcix"},
    {'I', 3888, "MMMDCCCLXXXVIII"},             {'i', 14000, "zmw"},
    {'I', 39999, "ZZZMZCMXCIX"},                {'i', 40000, "40000"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(format_serial(c.style, c.n), c.text) << c.style << c.n;
}

}  // namespace
