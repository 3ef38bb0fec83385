// The line reader of description files: lines across its blocks, blank
// and comment lines, bytes that may not appear in input, a last line
// without a newline.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "error.h"
#include "lib.h"
#include "saved_location.h"
#include "scratch_dir.h"
#include "textfile.h"

namespace {

struct line {
  int lineno;
  std::string text;
  bool operator==(const line &o) const
  {
    return lineno == o.lineno && text == o.text;
  }
};

std::ostream &operator<<(std::ostream &os, const line &l)
{
  return os << l.lineno << ":" << l.text;
}

class TextFileTest : public ::testing::Test {
protected:
  // Every line next() gives for a file holding `text', and the messages.
  std::vector<line> read(const std::string &text, int skip_comments = 1)
  {
    std::string p = dir.file("f", text);
    FILE *fp = fopen(p.c_str(), "r");
    text_file t(fp, strsave(p.c_str()));
    t.skip_comments = skip_comments;
    std::vector<line> lines;
    testing::internal::CaptureStderr();
    while (t.next())
      lines.push_back({t.lineno, t.buf});
    messages = testing::internal::GetCapturedStderr();
    return lines;
  }

  scratch_dir dir;
  std::string messages;
  saved_location saved;
};

TEST_F(TextFileTest, SkipsBlankAndCommentLinesAndLeadingBlanks)
{
  EXPECT_EQ(read("a b\n\n  \t\n# note\n  c\n#x\nlast"),
            (std::vector<line>{{1, "a b\n"}, {5, "c\n"}, {7, "last"}}));
  EXPECT_EQ(read("# kept\n", 0), (std::vector<line>{{1, "# kept\n"}}));
  EXPECT_EQ(messages, "");
}

TEST_F(TextFileTest, LinesAcrossBlocksAndLongerThanABlock)
{
  // The reader takes 64 KiB at a time: one line's newline is the last
  // byte of the first block, the next line is longer than two blocks.
  std::string text;
  std::vector<line> expected;
  int n = 0;
  auto add = [&](const std::string &s) {
    text += s + "\n";
    expected.push_back({++n, s + "\n"});
  };
  while (text.size() < 65536 - 40)
    add("w" + std::to_string(n) + " 1,2,3 0 0x41 name");
  add(std::string(65535 - text.size(), 'x'));
  ASSERT_EQ(text.size(), 65536u);
  add(std::string(150000, 'z'));
  add("end");
  std::vector<line> lines = read(text);
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); i++)
    EXPECT_TRUE(lines[i] == expected[i]) << "line " << i + 1;
}

TEST_F(TextFileTest, InvalidBytesAreReportedAndDropped)
{
  program_name = "prog";
  std::string text = "ab\x0e" "c\nd\x0b\n";
  // The third line's invalid byte is the block's last byte.
  std::string qs(65536 - text.size() - 1, 'q');
  text += qs + "\x80" "r\n";
  std::vector<line> lines = read(text);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], (line{1, "abc\n"}));
  EXPECT_EQ(lines[1], (line{2, "d\n"}));
  EXPECT_TRUE(lines[2].text == qs + "r\n");
  // The message gives the number of the line before the one being read.
  std::string f = dir / "f";
  EXPECT_EQ(messages, "prog:" + f + ":0: invalid input character code `14'\n" +
                        "prog:" + f + ":1: invalid input character code `11'\n" +
                        "prog:" + f + ":2: invalid input character code `128'\n");
}

TEST_F(TextFileTest, EveryByteAtEveryPlaceOfALineScannedInStretches)
{
  // The scan looks at sixteen bytes at a time where it can and lets tabs
  // through: each byte value, at places inside and across its stretches,
  // is kept or reported and dropped as the byte-by-byte reading would.
  program_name = "prog";
  std::string f = dir / "f";
  std::string text, expected_messages;
  std::vector<line> expected;
  int n = 0;
  for (int c = 1; c < 256; c++) {  // the fixture writes no NUL
    if (c == '\n')
      continue;
    for (size_t at : {1, 5, 15, 16, 17, 31, 32, 40}) {
      std::string s = "x\tab\tcd\t-12\tefgh\tijklmno\tpqrst\tuvwxyz\t0123";
      std::string kept = s;
      s.insert(at, 1, char(c));
      if (invalid_input_char(c))
        expected_messages += "prog:" + f + ":" + std::to_string(n) +
                             ": invalid input character code `" +
                             std::to_string(c) + "'\n";
      else
        kept.insert(at, 1, char(c));
      text += s + "\n";
      expected.push_back({++n, kept + "\n"});
    }
  }
  std::vector<line> lines = read(text);
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); i++)
    EXPECT_TRUE(lines[i] == expected[i]) << "line " << i + 1;
  EXPECT_EQ(messages, expected_messages);
}

}  // namespace
