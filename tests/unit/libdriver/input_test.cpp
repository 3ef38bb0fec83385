// The intermediate output reader: what it hands to the printer.

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "driver.h"

namespace {

// What the printer was told, one line a call.
std::vector<std::string> calls;

std::string at(const char *what, const environment *env)
{
  return std::string(what) + " " + std::to_string(env->hpos) + " "
         + std::to_string(env->vpos);
}

class recording_printer : public printer {
public:
  void begin_page(int) override { calls.push_back("page"); }
  void end_page(int) override {}
  void word_space(const environment *env) override
  {
    calls.push_back(at("space", env));
  }

private:
  void set_char(glyph *g, font *, const environment *env, int,
                const char *) override
  {
    calls.push_back(at(glyph_to_name(g), env));
  }
};

// Reads the intermediate output text through do_file; false when it
// reports a failure.
bool read_text(const std::string &text)
{
  char name[] = "/tmp/input-test-XXXXXX";
  int fd = mkstemp(name);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
  close(fd);
  calls.clear();
  bool ok = do_file(name);
  unlink(name);
  return ok;
}

const char *const prologue = "x T tty\nx res 240 24 40\nx init\n";

}  // namespace

printer *make_printer() { return new recording_printer; }

// Before the first page the marker is dropped; on a page it comes with
// the position where the space begins, before its motion.
TEST(InputTest, WordMarkerReachesThePrinterAtTheSpacesStart)
{
  ASSERT_TRUE(read_text(std::string(prologue)
                        + "w\np1\nx font 1 R\nf1\ns10\nV40\nH0\n"
                          "ta\nwh24\ntb\nwwh48\nn40 0\nx stop\n"));
  std::vector<std::string> want = {"page",         "char97 0 40",
                                   "space 24 40",  "char98 48 40",
                                   "space 72 40",  "space 72 40"};
  EXPECT_EQ(calls, want);
}
