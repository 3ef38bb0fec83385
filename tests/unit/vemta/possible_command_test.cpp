// Stages: argument order, argv and the printed form.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "possible_command.h"

namespace {

// Each argument is closed with "|", so an empty one still shows: "kam", "" and "b" give "kam||b|".
// The loop relies on a null pointer ending argv.
std::string argv_text(possible_command &pc)
{
  std::string s;
  for (char **p = pc.get_argv(); *p; p++)
    s += std::string(*p) + "|";
  return s;
}

std::string printed(possible_command &pc, int is_last)
{
  char buf[512] = "";
  // One byte less than the zeroed buffer is offered to the stream, so the text stays
  // NUL-terminated even when the output fills it.
  FILE *fp = fmemopen(buf, sizeof buf - 1, "w");
  pc.print(is_last, fp);
  // Closing flushes the stream; until then buf may lack the printed text.
  std::fclose(fp);
  return buf;
}

TEST(PossibleCommand, ArgumentsKeepTheirOrder)
{
  possible_command pc;
  pc.set_name("pre", "kazel");
  pc.append_arg("-T", "ps");
  pc.append_arg("doc");
  pc.insert_arg("-U");
  string front("-x", 3);	// "-x" and "x", each ended by NUL
  front += "x";
  front += '\0';
  // Insertion goes ahead of all earlier arguments, so this pair lands before -U, which itself went
  // before -Tps.
  pc.insert_args(front);
  EXPECT_EQ(argv_text(pc), "prekazel|-x|x|-U|-Tps|doc|");
}

TEST(PossibleCommand, EmptyArgumentsSurvive)
{
  possible_command pc;
  pc.set_name("kam");
  pc.append_arg("");
  pc.append_arg("b");
  EXPECT_EQ(argv_text(pc), "kam||b|");
  EXPECT_EQ(printed(pc, 1), "kam \"\" b\n");
}

TEST(PossibleCommand, ClearingTheNameTurnsTheStageOff)
{
  possible_command pc;
  EXPECT_FALSE(pc.is_on());
  pc.set_name("zud");
  EXPECT_TRUE(pc.is_on());
  pc.clear_name();
  EXPECT_FALSE(pc.is_on());
  EXPECT_EQ(pc.get_name(), nullptr);
}

TEST(PossibleCommand, PrintsQuotedArgumentsAndTheSpoolerAlone)
{
  possible_command pc;
  pc.set_name("jovps");
  pc.append_arg("-P", "a b");
  EXPECT_EQ(printed(pc, 0), "jovps '-Pa b' | ");
  possible_command sh;
  sh.set_name("/bin/sh");
  sh.append_arg("-c");
  sh.append_arg("lpr -Pfoo 'x y'");
  // For /bin/sh with -c, only the command string is printed, without further quoting.
  EXPECT_EQ(printed(sh, 1), "lpr -Pfoo 'x y'\n");
}

TEST(PossibleCommand, Basename)
{
  EXPECT_STREQ(xbasename("/usr/bin/jovview"), "jovview");
  EXPECT_STREQ(xbasename("jovview"), "jovview");
  // A trailing slash leaves an empty name, not "dir".
  EXPECT_STREQ(xbasename("dir/"), "");
  EXPECT_EQ(xbasename(nullptr), nullptr);
}

} // namespace
