// The file reader: blocks of a regular file, bytes put back across a
// block's end, a new file, and streams read byte by byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "file_reader.h"

namespace {

std::string read_all(file_reader &in)
{
  std::string s;
  for (int c; (c = in.get()) != EOF;)
    s += char(c);
  return s;
}

// A temporary regular file holding text.
FILE *file_of(const std::string &text)
{
  FILE *f = tmpfile();
  fwrite(text.data(), 1, text.size(), f);
  rewind(f);
  return f;
}

TEST(FileReaderTest, ARegularFileComesWholeThroughItsBlocks)
{
  std::string text;
  for (int i = 0; i < 40000; i++)
    text += char(' ' + i % 95);
  FILE *f = file_of(text);
  file_reader in(f);
  // The first byte read fills the block; what is ahead is in it.
  int c = in.get();
  ASSERT_EQ(c, ' ');
  EXPECT_GT(in.ahead_end() - in.ahead(), 1000);
  in.unget(c);
  EXPECT_EQ(read_all(in), text);
  EXPECT_EQ(in.get(), EOF);  // and again at the end
  fclose(f);
}

TEST(FileReaderTest, ABytePutBackAtTheEndOfABlockComesAgain)
{
  std::string text(16384 + 10, 'a');
  text[16383] = 'x';
  text[16384] = 'y';
  FILE *f = file_of(text);
  file_reader in(f);
  in.take_to(in.ahead());  // nothing read ahead yet
  for (int i = 0; i < 16383; i++)
    in.get();
  EXPECT_EQ(in.get(), 'x');
  int c = in.get();  // the first byte of the next block
  EXPECT_EQ(c, 'y');
  in.unget(c);
  EXPECT_EQ(in.get(), 'y');
  fclose(f);
}

TEST(FileReaderTest, ANewFileAndAPipeAreReadFromTheirStart)
{
  FILE *f = file_of("first");
  file_reader in(f);
  EXPECT_EQ(in.get(), 'f');
  FILE *g = file_of("second");
  in.reset(g);
  EXPECT_EQ(read_all(in), "second");
  fclose(f);
  fclose(g);
  FILE *p = popen("printf 'piped\\n'", "r");
  ASSERT_NE(p, nullptr);
  in.reset(p);
  EXPECT_EQ(in.ahead(), in.ahead_end());  // nothing ahead: byte by byte
  int c = in.get();
  EXPECT_EQ(c, 'p');
  EXPECT_EQ(in.ahead(), in.ahead_end());
  in.unget(c);
  EXPECT_EQ(read_all(in), "piped\n");
  pclose(p);
}

}  // namespace
