/*
 * Checks that fopen_readable opens regular files but returns null for devices, directories and
 * missing names, with errno telling the reason.
 */
#include <gtest/gtest.h>

#include <errno.h>
#include <unistd.h>

#include "readable_file.h"
#include "scratch_dir.h"

namespace {

// A name to open and the errno its refusal must leave.
struct refusal_case {
  const char* name;
  int expected_errno;
};

TEST(ReadableFileTest, DevicesAndDirectoriesAreRefused)
{
  const refusal_case cases[] = {
      {"/dev/zero", EOPNOTSUPP},
      {"/dev/urandom", EOPNOTSUPP},
      {"/dev/null", EOPNOTSUPP},
      {"/tmp", EISDIR},
      {"/", EISDIR},
      {"/nonexistent/file", ENOENT},
  };
  for (const refusal_case& c : cases) {
    // Cleared so that a value left by the previous case cannot pass for this one's.
    errno = 0;
    EXPECT_EQ(fopen_readable(c.name), nullptr) << c.name;
    EXPECT_EQ(errno, c.expected_errno) << c.name;
  }
}

TEST(ReadableFileTest, RegularFilesOpenAsWithFopen)
{
  scratch_dir d;
  std::string p = d.file("a.txt", "text\n");
  FILE* fp = fopen_readable(p.c_str());
  ASSERT_NE(fp, nullptr);
  EXPECT_EQ(first_line(fp), "text\n");
  fclose(fp);
  fp = fopen_readable(p.c_str(), "rb");
  ASSERT_NE(fp, nullptr);
  fclose(fp);
}

TEST(ReadableFileTest, ASymlinkToADeviceIsRefused)
{
  scratch_dir d;
  std::string link = d / "zero";
  // The check has to apply to the link's target, so the errno is the one that /dev/zero gives
  // directly.
  ASSERT_EQ(symlink("/dev/zero", link.c_str()), 0);
  errno = 0;
  EXPECT_EQ(fopen_readable(link.c_str()), nullptr);
  EXPECT_EQ(errno, EOPNOTSUPP);
}

}  // namespace
