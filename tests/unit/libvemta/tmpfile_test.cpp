/*
 * Checks how temporary files are named, created and removed when the program ends. Most cases set
 * the environment first and then run a statement in a child process, whose exit status and stderr
 * are matched; the child reads the environment afresh, so the variables must be set before the
 * statement starts. What is left in the scratch directory afterwards shows which files the child
 * removed. The remaining tests run in this process and use the prefix it started with.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <string>

#include "error.h"
#include "lib.h"
#include "scratch_dir.h"
#include "tmpfile.h"

namespace {

// The temporary-file prefix is fixed by static initialisation, so each case
// runs in a freshly executed copy of this program with its own environment.
class TmpfileDeathTest : public ::testing::Test {
protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  // The environment belongs to the whole process, so a variable left set would reach the children
  // of later tests.
  void TearDown() override
  {
    unsetenv("VEMTA_TMPDIR");
    unsetenv("TMPDIR");
  }
};

[[noreturn]] void print_template_and_exit(const char* postfix_long, const char* postfix_short)
{
  // The caller owns the returned array. The brackets in the output make stray characters at either
  // end of the name visible to the pattern.
  char* t = xtmptemplate(postfix_long, postfix_short);
  fprintf(stderr, "[%s]", t);
  delete[] t;
  exit(0);
}

TEST_F(TmpfileDeathTest, DirectoryFromTheEnvironment)
{
  unsetenv("VEMTA_TMPDIR");
  setenv("TMPDIR", "/tmp", 1);
  EXPECT_EXIT(print_template_and_exit(nullptr, nullptr), ::testing::ExitedWithCode(0),
              "^\\[/tmp/vemtaXXXXXX\\]$");
  EXPECT_EXIT(print_template_and_exit("-ps-", "ps"), ::testing::ExitedWithCode(0),
              "^\\[/tmp/vemta-ps-XXXXXX\\]$");
  // VEMTA_TMPDIR wins over TMPDIR, and its trailing slash is not doubled in the result.
  setenv("VEMTA_TMPDIR", "/tmp/", 1);
  setenv("TMPDIR", "/elsewhere", 1);
  EXPECT_EXIT(print_template_and_exit("", nullptr), ::testing::ExitedWithCode(0),
              "^\\[/tmp/vemtaXXXXXX\\]$");
  unsetenv("VEMTA_TMPDIR");
  unsetenv("TMPDIR");
  EXPECT_EXIT(print_template_and_exit(nullptr, nullptr), ::testing::ExitedWithCode(0),
              "^\\[/var/tmp/vemtaXXXXXX\\]$");
}

TEST_F(TmpfileDeathTest, FilesAreRemovedAtExitEvenAfterFatal)
{
  scratch_dir d;
  // The child runs this test body again up to the statement, but its prefix was already fixed from
  // the environment inherited here, so its files land in this process's directory.
  setenv("VEMTA_TMPDIR", d.path().c_str(), 1);
  EXPECT_EXIT(
      {
        FILE* fp = xtmpfile(nullptr, "-keep-", "k", 0);
        fputs("data", fp);
        fflush(fp);
        xtmpfile(nullptr, "-gone-", "g");
        xtmpfile();
        fatal("stop");
      },
      ::testing::ExitedWithCode(3), "fatal error: stop\n$");
  // The last argument 0 exempts a file from removal, so only the "-keep-" file is left, with the
  // four bytes of "data".
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(d.path())) {
    EXPECT_EQ(entry.path().filename().string().substr(0, 11), "vemta-keep-");
    EXPECT_EQ(entry.file_size(), 4u);
    n++;
  }
  EXPECT_EQ(n, 1);
}

TEST_F(TmpfileDeathTest, UnlinkFailureIsReportedAndTheRestRemoved)
{
  scratch_dir d;
  setenv("VEMTA_TMPDIR", d.path().c_str(), 1);
  // The second of three files is unlinked by hand, so its removal at exit fails. That must neither
  // stop the other two from being removed nor change the exit status.
  EXPECT_EXIT(
      {
        program_name = "jovps";
        xtmpfile();
        char* name = nullptr;
        xtmpfile(&name);
        unlink(name);
        delete[] name;
        xtmpfile();
        exit(0);
      },
      ::testing::ExitedWithCode(0),
      "^jovps: cannot unlink `/tmp/vemta-test-[^/]*/vemta[^']*': No such file or directory\n$");
  EXPECT_TRUE(std::filesystem::is_empty(d.path()));
}

TEST_F(TmpfileDeathTest, CreationFailureIsFatal)
{
  setenv("VEMTA_TMPDIR", "/nonexistent-dir", 1);
  EXPECT_EXIT(
      {
        program_name = "lurvik";
        xtmpfile();
      },
      ::testing::ExitedWithCode(3),
      "^lurvik: fatal error: cannot create temporary file: No such file or directory\n$");
}

TEST(Tmpfile, OpenForUpdate)
{
  char* name = nullptr;
  FILE* fp = xtmpfile(&name);
  ASSERT_NE(fp, nullptr);
  EXPECT_TRUE(std::filesystem::exists(name));
  fputs("round trip\n", fp);
  // C requires a repositioning or a flush between writing and reading on one stream.
  rewind(fp);
  EXPECT_EQ(first_line(fp), "round trip\n");
  fclose(fp);
  delete[] name;
}

TEST(NameLimits, FromTheSystem)
{
  EXPECT_GT(file_name_max("/tmp"), 14u);
  // The failure value is the largest size_t, so it would pass a check like the one above.
  EXPECT_EQ(file_name_max("/nonexistent-dir"), static_cast<size_t>(-1));
  EXPECT_GE(path_name_max(), 256u);
}

}  // namespace
