/*
 * Sets the message globals, emits a message and compares the exact text that reaches stderr.
 * Non-fatal messages are captured in this process through stderr_of; fatal errors, failed
 * assertions and exhausted memory end the process, so they run as death tests in a child whose
 * exit status or stderr is matched. The fixture restores the globals through saved_location. The
 * last test calls the global operator new and delete directly.
 */
#include <gtest/gtest.h>

#include <stdio.h>

#include "error.h"
#include "lib.h"
#include "saved_location.h"

namespace {

class MessagesTest : public ::testing::Test {
protected:
  // Sets all four globals at once, so a source name left by an earlier case cannot leak into the
  // next.
  void at(const char* prog, const char* file, int line, const char* source = nullptr)
  {
    program_name = prog;
    current_filename = file;
    current_lineno = line;
    current_source_filename = source;
  }

private:
  saved_location saved;
};

// Only what f writes is returned; f must come back normally, or the capture is never ended.
template <class F>
std::string stderr_of(F f)
{
  testing::internal::CaptureStderr();
  f();
  return testing::internal::GetCapturedStderr();
}

TEST_F(MessagesTest, ErrorShowsProgramFileAndLine)
{
  at("lurvik", "-", 3);
  EXPECT_EQ(stderr_of([] { error("can't open `%1': %2", "x", "No such file"); }),
            "lurvik:<standard input>:3: can't open `x': No such file\n");
}

TEST_F(MessagesTest, LocationAndKindPrefixes)
{
  struct {
    const char* prog;
    const char* file;
    int line;
    const char* source;
    void (*emit)();
    const char* expected;
  } cases[] = {
    { "vux", "a.t", 12, nullptr, [] { warning("odd"); }, "vux:a.t:12: warning: odd\n" },
    { "vux", nullptr, 12, nullptr, [] { warning("odd"); }, "vux: warning: odd\n" },
    { nullptr, nullptr, 0, nullptr, [] { warning("odd"); }, "warning: odd\n" },
    { nullptr, nullptr, 0, nullptr, [] { error("odd"); }, "odd\n" },
    { "vux", nullptr, 0, nullptr, [] { error("odd"); }, "vux: odd\n" },
    { "vux", "a.t", -1, nullptr, [] { error("odd"); }, "vux: odd\n" },
    { "vux", "a.t", 0, nullptr, [] { error("odd"); }, "vux:a.t:0: odd\n" },
    { "jovps", "out.t", 7, "doc.ms", [] { error("odd"); }, "jovps:out.t (doc.ms):7: odd\n" },
    { "jovps", "out.t", 7, "doc.ms", [] { error_with_file_and_line("f", 2, "odd"); },
      "jovps:f:2: odd\n" },
    { "kam", "x", 7, nullptr, [] { warning_with_file_and_line("-", 9, "odd"); },
      "kam:<standard input>:9: warning: odd\n" },
    { "kam", "x", 7, nullptr, [] { warning_with_file_and_line(nullptr, 9, "odd"); },
      "kam: warning: odd\n" },
  };
  for (const auto& c : cases) {
    at(c.prog, c.file, c.line, c.source);
    EXPECT_EQ(stderr_of(c.emit), c.expected);
  }
}

TEST_F(MessagesTest, ArgumentsAndPercentSigns)
{
  at(nullptr, nullptr, 0);
  // Arguments are picked by number, so "%2%1%2" with a and b gives "bab". A null string prints as
  // (null), and the byte 0xe9 passes through unchanged.
  struct {
    void (*emit)();
    const char* expected;
  } cases[] = {
    { [] { error("100%%"); }, "100%\n" },
    { [] { error("%1", static_cast<const char*>(nullptr)); }, "(null)\n" },
    { [] { error("%1 %2 %3", 'c', -42, 4000000000u); }, "c -42 4000000000\n" },
    { [] { error("%1", static_cast<unsigned char>(0xe9)); }, "\xe9\n" },
    { [] { error("%1", 2.5); }, "2.5\n" },
    { [] { error("%2%1%2", "a", "b"); }, "bab\n" },
  };
  for (const auto& c : cases)
    EXPECT_EQ(stderr_of(c.emit), c.expected);
}

TEST_F(MessagesTest, ErrprintDoesNotAddNewline)
{
  // The caller has to supply the newline here, unlike with error.
  EXPECT_EQ(stderr_of([] { errprint("x=%1", 3); }), "x=3");
}

using MessagesDeathTest = MessagesTest;

TEST_F(MessagesDeathTest, FatalExitsWithStatusThree)
{
  at("zud", "eq.t", 4);
  // The pattern is anchored at both ends, so additional output on the child's stderr would fail
  // the test.
  EXPECT_EXIT(fatal("bad `%1'", "x"), ::testing::ExitedWithCode(3),
              "^zud:eq.t:4: fatal error: bad `x'\n$");
  EXPECT_EXIT(fatal_with_file_and_line("f", 1, "bad"), ::testing::ExitedWithCode(3),
              "^zud:f:1: fatal error: bad\n$");
}

TEST_F(MessagesDeathTest, MalformedFormatsFailTheAssertion)
{
  at("zud", nullptr, 0);
  // Three ways to break a format: a number with no argument behind it, a number beyond the
  // arguments given, and a lone percent sign at the end.
  EXPECT_DEATH(error("%1"), "zud: Failed assertion at line [0-9]+, file `errarg.cpp'\\.");
  EXPECT_DEATH(error("%4", 1), "Failed assertion");
  EXPECT_DEATH(error("50%"), "Failed assertion");
}

TEST_F(MessagesDeathTest, AssertionText)
{
  at("kam", nullptr, 0);
  EXPECT_DEATH(do_assert(0, 17, "t.cpp"), "^kam: Failed assertion at line 17, file `t.cpp'\\.\n$");
  at(nullptr, nullptr, 0);
  EXPECT_DEATH(do_assert(0, 17, "t.cpp"), "^Failed assertion at line 17, file `t.cpp'\\.\n$");
  // A nonzero condition must return normally; this call runs in the test process itself, so a
  // failure would end the whole run.
  do_assert(1, 17, "t.cpp");
}

#ifndef __SANITIZE_ADDRESS__
TEST_F(MessagesDeathTest, OutOfMemoryExitsAtOnce)
{
  at("kam", nullptr, 0);
  // The request is about half of the address range, which cannot be met. Storing the result in a
  // volatile pointer keeps the compiler from dropping the unused allocation.
  EXPECT_EXIT(
      {
        fputs("unflushed", stdout);
        void* volatile p = operator new(static_cast<size_t>(-1) / 2);
        (void)p;
      },
      ::testing::ExitedWithCode(255), "^kam: out of memory\n$");
}
#endif

TEST(Allocation, ZeroBytesGiveDistinctPointers)
{
  // C++ requires a non-null pointer even for zero bytes, and two live allocations must differ.
  // Deleting null does nothing.
  void* a = operator new(0);
  void* b = operator new(0);
  EXPECT_NE(a, nullptr);
  EXPECT_NE(a, b);
  operator delete(a);
  operator delete(b);
  operator delete(nullptr);
}

}  // namespace
