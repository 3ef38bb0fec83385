// A private directory under /tmp for one test, removed with its files.
#ifndef VEMTA_TEST_SCRATCH_DIR_H
#define VEMTA_TEST_SCRATCH_DIR_H

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

class scratch_dir {
public:
  scratch_dir()
  {
    char templ[] = "/tmp/vemta-test-XXXXXX";
    path_ = mkdtemp(templ);
  }
  ~scratch_dir() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Creates a file (and its directories) holding `text'.
  std::string file(const std::string& name, const std::string& text = "") const
  {
    std::string p = *this / name;
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    FILE* fp = fopen(p.c_str(), "w");
    fputs(text.c_str(), fp);
    fclose(fp);
    return p;
  }
  std::string dir(const std::string& name) const
  {
    std::string p = *this / name;
    std::filesystem::create_directories(p);
    return p;
  }

private:
  std::string path_;
};

// The first line of an open stream.
inline std::string first_line(FILE* fp)
{
  char buf[256] = {};
  if (fgets(buf, sizeof buf, fp) == nullptr)
    return "";
  return buf;
}

#endif
