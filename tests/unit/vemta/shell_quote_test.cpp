// Quoting of pipeline arguments: the shell must give back every argument
// exactly, and plain or already safe arguments keep their short forms.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "shell_quote.h"

namespace {

// The global string class is copied by pointer and length into a std::string, so the result needs
// no terminating NUL.
std::string quoted(const char *arg)
{
  ::string s;
  append_quoted(arg, s);
  return std::string(s.contents(), s.length());
}

// What /bin/sh makes of `printf '%s\0'` followed by the words in line.
std::string shell_words(const std::string &line)
{
  // The line must start with a blank, or its first word would join the format. printf reuses the
  // format for each word, so " a b" yields a, NUL, b, NUL.
  std::string command = "printf '%s\\0'" + line;
  FILE *fp = popen(command.c_str(), "r");
  EXPECT_NE(fp, nullptr);
  std::string out;
  int c;
  // c is an int so that a 0xff byte is not mistaken for EOF.
  while ((c = std::getc(fp)) != EOF)
    out += char(c);
  // A non-zero status shows that the shell could not parse or run the line.
  EXPECT_EQ(pclose(fp), 0);
  return out;
}

TEST(ShellQuote, KeepsTheShortFormsWhereTheyAreSafe)
{
  const struct { const char *arg, *want; } cases[] = {
    { "-Tps", "-Tps" },
    { "-r.X=1", "-r.X=1" },
    { "dir/file.wedl,v:2+@%", "dir/file.wedl,v:2+@%" },
    { "", "\"\"" },
    { "a b", "'a b'" },
    { "x;y|z&", "'x;y|z&'" },
    { "$HOME \\n", "'$HOME \\n'" },
    { "it's", "\"it's\"" },
    { "it's $HOME \"q\" \\", "\"it's \\$HOME \\\"q\\\" \\\\\"" },
  };
  for (const auto &c : cases)
    EXPECT_EQ(quoted(c.arg), c.want) << c.arg;
}

TEST(ShellQuote, QuotesWhatDoubleQuotesLeaveOpen)
{
  EXPECT_EQ(quoted("`id`"), "'`id`'");
  // An apostrophe cannot stand inside single quotes, so the quote is closed, \' added and the
  // quote reopened.
  EXPECT_EQ(quoted("it's `id`"), "'it'\\''s `id`'");
  EXPECT_EQ(quoted("don't!"), "'don'\\''t!'");
  EXPECT_EQ(quoted("~root"), "'~root'");
  EXPECT_EQ(quoted("*.[ch]"), "'*.[ch]'");
}

TEST(ShellQuote, TheShellGivesBackEveryArgument)
{
  const char *const args[] = {
    "plain", "", "a b", "tab\there", "new\nline", "it's", "''", "'\"'",
    "`touch pwned`", "$(touch pwned)", "it's `touch pwned`", "a\\b\\",
    "\"$x\"", "!!", "#hash", "~", "a=~", "{a,b}", "[ab]*?", "^caret",
    "semi;colon", "<in>out", "(sub)", "pipe|&amp", "%1", "\x01\x7f\xc3\xa9",
  };
  ::string line;
  std::string want;
  for (const char *arg : args) {
    // All arguments share one command line, so a quoting error in one also disturbs the words
    // after it.
    append_arg_to_string(arg, line);
    want += arg;
    want += '\0';
  }
  EXPECT_EQ(shell_words(std::string(line.contents(), line.length())), want);
}

TEST(ShellQuote, AppendArgPutsABlankFirst)
{
  ::string s("lpr");
  append_arg_to_string("-Pmy printer", s);
  EXPECT_EQ(std::string(s.contents(), s.length()), "lpr '-Pmy printer'");
}

} // namespace
