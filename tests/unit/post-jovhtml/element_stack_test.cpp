// The line writer and the element stack of the HTML driver.

#include <gtest/gtest.h>

#include <stdio.h>

#include <string>

#include "html_output.h"

namespace {

// A writer into a memory stream and what it has written.
class writer {
public:
  writer() : buf(nullptr), size(0), fp(open_memstream(&buf, &size)),
             out(fp, 60) {}
  ~writer()
  {
    fclose(fp);
    free(buf);
  }
  // What was written; the last run is written with end_line, whose
  // separating blank stands even at the start of a line.
  std::string text()
  {
    out.end_line();
    fflush(fp);
    return std::string(buf, size);
  }

  char *buf;
  size_t size;
  FILE *fp;
  simple_output out;
};

TEST(SimpleOutput, RunsLongerThanTheLineStandAlone)
{
  writer w;
  w.out.enable_newlines(1);
  std::string word(70, 'x');
  w.out.put_string("a").space_or_newline();
  w.out.put_string(word.c_str()).space_or_newline();
  w.out.put_string("b");
  // A run that does not fit after the long one starts a line of its own.
  EXPECT_EQ(w.text(), "a\n" + word + "\nb\n");
}

TEST(SimpleOutput, WithoutLineBreakingLinesGrowWithoutLimit)
{
  writer w;
  std::string word(50, 'y');
  w.out.put_string(word.c_str()).space_or_newline();
  w.out.put_string(word.c_str()).space_or_newline();
  EXPECT_EQ(w.text(), word + " " + word + "\n");
}

TEST(ElementStack, EndingItalicsClosesTheBoldInsideAndReopensIt)
{
  writer w;
  html_text t(&w.out, html4);
  t.do_para("", 0);
  t.do_italic();
  t.do_bold();
  t.do_emittext("a", 1);
  t.done_italic();
  t.do_emittext("b", 1);
  t.flush_text();
  EXPECT_EQ(w.text(), "\n \n<p><i><b>a</b></i><b>b</b></p>\n");
}

TEST(ElementStack, ABreakIsWrittenOnlyBeforeTextOnALineWithText)
{
  writer w;
  html_text t(&w.out, xhtml);
  t.do_para("", 0);
  t.do_break();
  t.do_break();
  t.do_emittext("a", 1);
  t.do_break();
  t.do_break();
  t.do_emittext("b", 1);
  t.flush_text();
  EXPECT_EQ(w.text(), "\n\n<p>a<br/>\n b</p>\n");
}

TEST(ElementStack, SmallerCancelsBiggerAndAClosedEmptyParagraphWritesNothing)
{
  writer w;
  html_text t(&w.out, html4);
  t.do_para("", 1);
  t.do_big();
  t.do_small();
  EXPECT_FALSE(t.is_present(BIG_TAG));
  EXPECT_FALSE(t.is_present(SMALL_TAG));
  t.done_para();
  t.do_para("", 0);
  t.done_para();
  EXPECT_EQ(w.text(), "");
}

TEST(ElementStack, AnUnusedTopMarginCarriesOver)
{
  writer w;
  html_text t(&w.out, html4);
  t.do_para("", 1);
  EXPECT_EQ(t.retrieve_para_space(), 1);
  EXPECT_EQ(t.retrieve_para_space(), 0);
}

TEST(ElementStack, IndentsAreAPercentageOfTheLineLength)
{
  writer w;
  html_text t(&w.out, html4);
  t.do_para(&w.out, "", 720, 4680, 0);
  t.do_emittext("x", 1);
  t.flush_text();
  EXPECT_EQ(w.text(), "\n \n<p style=\"margin-left:15%;\">x</p>\n");
}

TEST(ElementStack, AnUnsetLineLengthGivesNoPercentage)
{
  writer w;
  html_text t(&w.out, html4);
  t.do_para(&w.out, "", 720, -1, 1);
  t.do_emittext("x", 1);
  t.flush_text();
  EXPECT_EQ(w.text(), "\n \n<p style=\"margin-top: 1em\">x</p>\n");
}

TEST(ElementStack, ColoursInsideAPreformattedBlockWriteNoTags)
{
  writer w;
  html_text t(&w.out, html4);
  color c;
  c.set_gray(0);
  t.do_pre();
  t.do_color(&c);
  t.do_emittext("x", 1);
  t.emit_space();
  t.do_emittext("y", 1);
  t.flush_text();
  EXPECT_EQ(w.text(), "\n <pre>x y</pre>\n");
}

}  // namespace
