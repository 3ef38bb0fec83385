/*
 * Checks how paths under the configured prefix are moved to where the program is found, and how
 * the locale's character set name is looked up. The relocation fixture builds a small installation
 * in a scratch directory, points PATH at it and clears the cached prefix, since curr_prefix
 * outlives a single call. The charset tests need a fresh process for each case and therefore use
 * death tests. The final test takes its prefix from the running executable instead of PATH.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <string>

#include "error.h"
#include "localcharset.h"
#include "relocate.h"
#include "scratch_dir.h"
#include "vemta-config.h"

namespace {

// Takes ownership of p and frees it with delete[], so a result can be compared in one expression.
// Null becomes "(null)", which keeps a failed look-up comparable as text.
std::string taken(char* p)
{
  std::string s = p != nullptr ? p : "(null)";
  delete[] p;
  return s;
}

// Runs with program_name, PATH and PATHEXT set, and a fresh prefix.
class RelocateTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    saved_program = program_name;
    const char* p = getenv("PATH");
    saved_path = p ? p : "";
    d.file("inst/bin/zintrel");
    d.file("inst/bin/tool.exe");
    // The first directory is never created, so a search has to pass over a missing element before
    // it reaches inst/bin.
    std::string path = d / "empty" + ":" + d / "inst/bin";
    setenv("PATH", path.c_str(), 1);
    unsetenv("PATHEXT");
    forget_prefix();
  }
  void TearDown() override
  {
    program_name = saved_program;
    setenv("PATH", saved_path.c_str(), 1);
    unsetenv("PATHEXT");
    forget_prefix();
  }
  // Resets pointer and length together. Without this, a prefix found for one program_name would
  // still be used after the name or the environment changes.
  static void forget_prefix()
  {
    delete[] curr_prefix;
    curr_prefix = nullptr;
    curr_prefix_len = 0;
  }
  scratch_dir d;

private:
  const char* saved_program;
  std::string saved_path;
};

TEST_F(RelocateTest, ProgramOnPathGivesThePrefix)
{
  program_name = "zintrel";
  std::string prefix = d / "inst";
  // zintrel is found in inst/bin, and the directory above bin becomes the new prefix: the
  // configured prefix plus "/lib" turns into inst plus "/lib". A path outside the configured
  // prefix, such as /elsewhere/lib, comes back unchanged.
  EXPECT_EQ(taken(relocatep(VEMTA_PREFIX "/lib")), prefix + "/lib");
  EXPECT_EQ(std::string(curr_prefix), prefix);
  EXPECT_EQ(curr_prefix_len, int(prefix.size()));
  EXPECT_EQ(taken(relocatep("/elsewhere/lib")), "/elsewhere/lib");
  EXPECT_EQ(taken(relocatep(VEMTA_PREFIX)), prefix);
  // An existing file is not relocated; a missing one is.
  std::string existing = d.file("exists");
  EXPECT_EQ(taken(relocate(existing.c_str())), existing);
  EXPECT_EQ(taken(relocate(VEMTA_PREFIX "/no/such/file")), prefix + "/no/such/file");
}

TEST_F(RelocateTest, UnknownProgramRelocatesNothing)
{
  program_name = "not-installed-anywhere";
  EXPECT_EQ(taken(relocatep(VEMTA_PREFIX "/lib")), VEMTA_PREFIX "/lib");
  // A failed search leaves the prefix null, and the path is returned as it was. A null
  // program_name has the same effect.
  EXPECT_EQ(curr_prefix, nullptr);
  program_name = nullptr;
  EXPECT_EQ(taken(relocatep(VEMTA_PREFIX "/lib")), VEMTA_PREFIX "/lib");
}

TEST_F(RelocateTest, ExtensionsFromPathext)
{
  // Only tool.exe exists, so the bare name fails until PATHEXT supplies ".exe"; ".com" is tried
  // without success.
  program_name = "tool";
  set_current_prefix();
  EXPECT_EQ(curr_prefix, nullptr);
  setenv("PATHEXT", ".com:.exe", 1);
  // Clears the state before the second attempt, so that the result depends on the new PATHEXT
  // alone.
  forget_prefix();
  set_current_prefix();
  ASSERT_NE(curr_prefix, nullptr);
  EXPECT_EQ(std::string(curr_prefix), d / "inst");
  EXPECT_EQ(taken(searchpathext("tool", "", getenv("PATH"))), "(null)");
}

TEST_F(RelocateTest, SearchpathAndDirname)
{
  std::string path = getenv("PATH");
  EXPECT_EQ(taken(searchpath("zintrel", path.c_str())), d / "inst/bin/zintrel");
  EXPECT_EQ(taken(searchpath("zintrel", nullptr)), "(null)");
  EXPECT_EQ(taken(searchpath("", path.c_str())), "(null)");
  EXPECT_EQ(taken(searchpath(nullptr, path.c_str())), "(null)");
  // An existing name is made absolute and canonical.
  std::string abs = d / "inst/bin/../bin/zintrel";
  EXPECT_EQ(taken(searchpath(abs.c_str(), nullptr)),
            std::filesystem::canonical(d / "inst/bin/zintrel").string());
  // The last slash and what follows are cut off, so "/x" gives an empty string rather than "/",
  // and "a/" gives "a". A name without a slash gives ".".
  struct {
    const char* in;
    const char* out;
  } cases[] = { { "/a/b/c", "/a/b" }, { "/x", "" }, { "abc", "." }, { "a/", "a" } };
  for (const auto& c : cases) {
    // xdirname gets a writable copy, because a string literal must not be modified.
    char buf[32];
    strcpy(buf, c.in);
    EXPECT_STREQ(xdirname(buf), c.out) << c.in;
  }
  EXPECT_EQ(xdirname(nullptr), nullptr);
  char win[] = "c:\\x\\y";
  EXPECT_STREQ(msw2posixpath(win), "c:/x/y");
}

// The alias list is built on first use and kept, so each case runs in a
// freshly executed copy of this program.
class LocaleCharsetDeathTest : public ::testing::Test {
protected:
  // The threadsafe style executes the program again for each death test instead of only forking,
  // which gives the alias list a fresh start.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  void TearDown() override { unsetenv("CHARSETALIASDIR"); }
};

// Reports through stderr because that is the stream a death test matches; the brackets show
// exactly where the name begins and ends.
[[noreturn]] void print_charset_and_exit()
{
  fprintf(stderr, "[%s]", locale_charset());
  exit(0);
}

// The re-executed copy runs this body from the top up to its own EXPECT_EXIT, so it creates its
// own files and sets the variable itself.
TEST_F(LocaleCharsetDeathTest, Aliases)
{
  scratch_dir d;
  d.file("star/charset.alias", "# every locale\n* UTF-8\n");
  // Comments, blank lines and leading blanks are skipped. The last entry differs from the codeset
  // only in case and must not match, so the result is ASCII-7.
  d.file("exact/charset.alias",
         "# comment line\n\n  \tISO-8859-1 latin1 # trailing\nANSI_X3.4-1968   ASCII-7\n"
         "ansi_x3.4-1968 wrong-case\n");
  // A name without an alias after it is no entry, so the codeset is reported unchanged.
  d.file("odd/charset.alias", "lonely");
  setenv("CHARSETALIASDIR", d.path().c_str(), 1);
  // The C locale's codeset with no alias file.
  EXPECT_EXIT(print_charset_and_exit(), ::testing::ExitedWithCode(0), "^\\[ANSI_X3.4-1968\\]$");
  setenv("CHARSETALIASDIR", (d / "star").c_str(), 1);
  EXPECT_EXIT(print_charset_and_exit(), ::testing::ExitedWithCode(0), "^\\[UTF-8\\]$");
  setenv("CHARSETALIASDIR", (d / "exact/").c_str(), 1);
  EXPECT_EXIT(print_charset_and_exit(), ::testing::ExitedWithCode(0), "^\\[ASCII-7\\]$");
  setenv("CHARSETALIASDIR", (d / "odd").c_str(), 1);
  EXPECT_EXIT(print_charset_and_exit(), ::testing::ExitedWithCode(0), "^\\[ANSI_X3.4-1968\\]$");
}

}  // namespace

// Built-in paths follow the executable itself (here the test program, two
// levels below its prefix), whatever program_name says.
TEST(RelocateBuiltinPath, MovesTheDirectoriesUnderTheConfiguredPrefix)
{
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
  std::string prefix = exe.parent_path().parent_path().string();
  // Each element is treated separately: those under the prefix move, /usr/lib/font stays, and the
  // empty element between the two colons is kept.
  EXPECT_EQ(taken(relocate_builtin_path(VEMTA_PREFIX "/share/f:/usr/lib/font::"
                                        VEMTA_PREFIX)),
            prefix + "/share/f:/usr/lib/font::" + prefix);
  EXPECT_EQ(taken(relocate_builtin_path("")), "");
}
