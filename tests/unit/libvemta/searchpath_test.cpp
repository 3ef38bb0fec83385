/*
 * Checks how a search_path is put together from an environment variable, the current and home
 * directories and a standard list, and how files are then opened along it. Construction is checked
 * through dirs_text, with env_setting controlling the environment in nested blocks. The look-up
 * tests use real files in a scratch directory and compare the plain open_file with
 * open_file_cautious, which stops at errors other than a missing file. Path names returned through
 * the second argument belong to the caller and are freed with delete[].
 */
#include <gtest/gtest.h>

#include <errno.h>
#include <stdlib.h>

#include <string>

#include "macropath.h"
#include "relocate.h"
#include "searchpath.h"
#include "scratch_dir.h"
#include "vemta-config.h"

namespace {

// Sets or unsets environment variables for one test and restores them.
class env_setting {
public:
  // Copies the old text before changing the variable, because setenv may invalidate what getenv
  // returned. A null value unsets the variable. Only the name's pointer is kept, so the name must
  // outlive the object.
  env_setting(const char* name, const char* value) : name_(name)
  {
    const char* old = getenv(name);
    had_ = old != nullptr;
    if (had_)
      old_ = old;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // had_ separates a variable that was unset from one that was set but empty, so each goes back to
  // its own state.
  ~env_setting()
  {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

private:
  const char* name_;
  bool had_;
  std::string old_;
};

// The text is copied into a std::string before p is destroyed on return.
std::string path_of(const char* var, const char* standard, int home, int current)
{
  search_path p(var, standard, home, current);
  return p.dirs_text();
}

TEST(SearchPath, ConstructionOrder)
{
  std::string defaults = VEMTA_MACROPATH;
  {
    env_setting v("VEMTA_WEDL_PATH", "/a:/b"), h("HOME", "/h");
    // The order is variable, current directory, home, standard list. The two flags add HOME and
    // "." independently of each other.
    EXPECT_EQ(path_of("VEMTA_WEDL_PATH", VEMTA_MACROPATH, 1, 1), "/a:/b:.:/h:" + defaults);
    EXPECT_EQ(path_of("VEMTA_WEDL_PATH", VEMTA_MACROPATH, 1, 0), "/a:/b:/h:" + defaults);
    EXPECT_EQ(path_of("VEMTA_WEDL_PATH", VEMTA_MACROPATH, 0, 0), "/a:/b:" + defaults);
    EXPECT_EQ(path_of(nullptr, "/s", 0, 0), "/s");
    // Without a standard list the separating colon stays at the end.
    EXPECT_EQ(path_of("VEMTA_WEDL_PATH", nullptr, 0, 0), "/a:/b:");
  }
  {
    env_setting v("VEMTA_WEDL_PATH", nullptr), h("HOME", nullptr);
    // Unset variables add nothing, not even an empty element.
    EXPECT_EQ(path_of("VEMTA_WEDL_PATH", VEMTA_MACROPATH, 1, 1), ".:" + defaults);
    EXPECT_EQ(path_of(nullptr, "", 0, 1), ".:");
    EXPECT_EQ(path_of(nullptr, nullptr, 0, 0), "");
  }
  {
    // Set but empty counts like unset here: the result is "/s", with no colon in front.
    env_setting v("VEMTA_WEDL_PATH", ""), h("HOME", "");
    EXPECT_EQ(path_of("VEMTA_WEDL_PATH", "/s", 1, 0), "/s");
  }
}

TEST(SearchPath, MacroPathsKeepTheirShape)
{
  // The built-in paths hold relocated directories, so the expected ending is relocated the same
  // way.
  char *relocated = relocate_builtin_path(VEMTA_MACROPATH);
  std::string defaults = relocated;
  delete[] relocated;
  std::string config = config_macro_path.dirs_text();
  EXPECT_EQ(config.substr(config.size() - defaults.size()), defaults);
  // ".:" would show the current directory as an element, which the safer path must not contain and
  // the full one must.
  EXPECT_EQ(std::string(safer_macro_path.dirs_text()).find(".:"), std::string::npos);
  std::string full = macro_path.dirs_text();
  EXPECT_NE(full.find(".:"), std::string::npos);
}

TEST(SearchPath, CommandLineDirectories)
{
  // Later directories go behind earlier ones but still before the standard list, so /m1 keeps
  // precedence over /m2.
  search_path p(nullptr, "/std", 0, 0);
  p.command_line_dir("/m1");
  p.command_line_dir("/m2");
  EXPECT_STREQ(p.dirs_text(), "/m1:/m2:/std");
  search_path empty(nullptr, nullptr, 0, 0);
  empty.command_line_dir("d1");
  // An empty path counts as one empty element, which stays in front of the added directory.
  EXPECT_STREQ(empty.dirs_text(), ":d1");
  empty.command_line_dir("d2");
  EXPECT_STREQ(empty.dirs_text(), ":d1:d2");
}

TEST(SearchPath, OpenFileAlongThePath)
{
  scratch_dir d;
  d.file("one/x", "first\n");
  d.file("two/x", "second\n");
  d.file("two/y", "why\n");
  // The list holds a missing directory, one with a trailing slash and a plain one. Both of the
  // last two contain x, so the order decides which is opened.
  std::string list = d / "none" + ":" + d / "one/" + ":" + d / "two";
  search_path p(nullptr, list.c_str(), 0, 0);
  char* found = nullptr;
  FILE* fp = p.open_file("x", &found);
  ASSERT_NE(fp, nullptr);
  EXPECT_EQ(first_line(fp), "first\n");
  EXPECT_EQ(std::string(found), d / "one/x");  // no doubled slash
  fclose(fp);
  delete[] found;
  fp = p.open_file("y");
  ASSERT_NE(fp, nullptr);
  fclose(fp);
  // A failed look-up must leave the caller's pointer alone, so there is nothing to free.
  char* untouched = nullptr;
  EXPECT_EQ(p.open_file("missing", &untouched), nullptr);
  EXPECT_EQ(untouched, nullptr);
  // An absolute name is opened as it is.
  std::string abs = d / "two/y";
  fp = p.open_file(abs.c_str(), &found);
  ASSERT_NE(fp, nullptr);
  EXPECT_EQ(std::string(found), abs);
  fclose(fp);
  delete[] found;
}

TEST(SearchPath, EmptyElementIsTheNameItself)
{
  scratch_dir d;
  std::string name = d.file("plain", "p\n");
  search_path p(nullptr, ":/nonexistent", 0, 0);
  // A relative name: the leading empty element stands for the name as given.
  std::string cwd = std::filesystem::current_path();
  // The relative name only exists from inside the scratch directory. The old directory is restored
  // right after the open, before an ASSERT can leave the test.
  std::filesystem::current_path(d.path());
  char* found = nullptr;
  FILE* fp = p.open_file("plain", &found);
  std::filesystem::current_path(cwd);
  ASSERT_NE(fp, nullptr);
  EXPECT_STREQ(found, "plain");
  fclose(fp);
  delete[] found;
}

TEST(SearchPath, CautiousStopsAtTheFirstRealFailure)
{
  scratch_dir d;
  d.file("notdir", "a file where a directory is expected\n");
  d.file("later/x", "later\n");
  // Looking for x below a regular file fails with ENOTDIR, not ENOENT. The cautious look-up
  // therefore ends there and never reaches later/x.
  std::string list = d / "notdir" + ":" + d / "later";
  search_path p(nullptr, list.c_str(), 0, 0);
  errno = 0;
  EXPECT_EQ(p.open_file_cautious("x"), nullptr);
  EXPECT_EQ(errno, ENOTDIR);
  FILE* fp = p.open_file("x");  // the plain look-up goes on
  ASSERT_NE(fp, nullptr);
  fclose(fp);
  errno = 0;
  EXPECT_EQ(p.open_file_cautious("missing"), nullptr);
  EXPECT_EQ(errno, ENOTDIR);
  search_path q((d / "none").c_str(), (d / "none2").c_str(), 0, 0);
  EXPECT_EQ(q.open_file_cautious("missing"), nullptr);
  // When the file is merely absent, the search runs to its end and reports ENOENT.
  EXPECT_EQ(errno, ENOENT);
  char* found = nullptr;
  // An absolute name bypasses the list, so notdir does not get in the way.
  fp = p.open_file_cautious((d / "later/x").c_str(), &found);
  ASSERT_NE(fp, nullptr);
  EXPECT_EQ(std::string(found), d / "later/x");
  fclose(fp);
  delete[] found;
}

TEST(SearchPath, CautiousStandardStreamsAndWriting)
{
  scratch_dir d;
  search_path p(nullptr, d.path().c_str(), 0, 0);
  // "-" or a null name selects a standard stream: stdout for "w" and "a", stdin for "r" or a null
  // mode. The reported name is allocated even then, so it is freed as usual.
  struct {
    const char* name;
    const char* mode;
    FILE* stream;
    const char* path;
  } cases[] = {
    { "-", "w", stdout, "stdout" }, { "-", "r", stdin, "stdin" },
    { "-", nullptr, stdin, "stdin" }, { nullptr, "a", stdout, "stdout" },
  };
  for (const auto& c : cases) {
    char* found = nullptr;
    EXPECT_EQ(p.open_file_cautious(c.name, &found, c.mode), c.stream);
    EXPECT_STREQ(found, c.path);
    delete[] found;
  }
  // Writing opens the name itself, not along the path.
  std::string cwd = std::filesystem::current_path();
  std::filesystem::current_path(d.path());
  FILE* fp = p.open_file_cautious("written", nullptr, "w");
  std::filesystem::current_path(cwd);
  ASSERT_NE(fp, nullptr);
  fclose(fp);
  EXPECT_TRUE(std::filesystem::exists(d / "written"));
}

TEST(SearchPathDeathTest, NullNameIsChecked)
{
  search_path p(nullptr, "/x", 0, 0);
  EXPECT_DEATH(p.open_file(nullptr), "Failed assertion");
}

}  // namespace
