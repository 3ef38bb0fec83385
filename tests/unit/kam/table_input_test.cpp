// The reader of a table's characters.

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include "error.h"
#include "table_input.h"

namespace {

// Everything the reader delivers from text, and whether it ended at ".TE";
// rest is what the file still holds after it.
struct read_result {
  std::string text;
  int ended;
  std::string rest;
};

read_result read_table(const char* text, int compat = 0)
{
  // The reader depends on these globals, so they are set before it is created; the line count
  // restarts at 1 for the tests that check it.
  compatible_flag = compat;
  current_filename = "t";
  current_lineno = 1;
  FILE* fp = fmemopen(const_cast<char*>(text), strlen(text), "r");
  table_input in(fp);
  read_result r;
  // c is an int so that EOF stays distinct from every character.
  for (int c; (c = in.get()) != EOF;)
    r.text += char(c);
  r.ended = in.ended();
  // Reads on from the same stream, which shows exactly where the reader stopped.
  for (int c; (c = getc(fp)) != EOF;)
    r.rest += char(c);
  fclose(fp);
  // Restored so that compatible mode does not leak into later tests.
  compatible_flag = 0;
  return r;
}

TEST(TableInput, EndsAtATELineAndLeavesItsRest)
{
  read_result r = read_table("a\n.TE x\nb\n");
  EXPECT_EQ(r.text, "a\n");
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.rest, " x\nb\n");
  // Still 2, because the newline of the ".TE" line was left in the file.
  EXPECT_EQ(current_lineno, 2);
}

TEST(TableInput, TEFollowedByALetterIsTextUnlessCompatible)
{
  read_result r = read_table(".TEX\n.T\n.x\n");
  EXPECT_EQ(r.text, ".TEX\n.T\n.x\n");
  EXPECT_FALSE(r.ended);
  r = read_table(".TEX\n", 1);
  EXPECT_EQ(r.text, "");
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.rest, "X\n");
}

TEST(TableInput, EscapedNewlinesJoinLinesButNotAtALineStart)
{
  read_result r = read_table("a\\\nb\n\\\nc\n.TE\n");
  EXPECT_EQ(r.text, "ab\n\\\nc\n");
  EXPECT_EQ(current_lineno, 5);
}

TEST(TableInput, LeaderEscapeBecomesAStringInCompatibleMode)
{
  EXPECT_EQ(read_table("x\\ay\n").text, "x\\ay\n");
  EXPECT_EQ(read_table("x\\ay\n", 1).text, "x\\*(3ay\n");
  // At the start of a line the escape stays as it is, even in compatible mode.
  EXPECT_EQ(read_table("\\a\n", 1).text, "\\a\n");
}

TEST(TableInput, PushedBackCharactersComeFirstAndKeepTheLineCount)
{
  compatible_flag = 0;
  current_lineno = 1;
  const char text[] = "c\n";
  FILE* fp = fmemopen(const_cast<char*>(text), strlen(text), "r");
  table_input in(fp);
  EXPECT_EQ(in.get(), 'c');
  EXPECT_EQ(in.get(), '\n');
  EXPECT_EQ(current_lineno, 2);
  // Pushed back in reverse, since the last character returned is the first delivered. Returning
  // the newline also takes the line count from 2 to 1.
  in.unget('\n');
  in.unget('b');
  EXPECT_EQ(current_lineno, 1);
  EXPECT_EQ(in.get(), 'b');
  EXPECT_EQ(in.get(), '\n');
  EXPECT_EQ(current_lineno, 2);
  EXPECT_EQ(in.get(), EOF);
  EXPECT_FALSE(in.ended());
  fclose(fp);
}

}  // namespace
