#include <gtest/gtest.h>

#include <signal.h>
#include <stdint.h>
#include <stdlib.h>

#include <new>
#include <string>
#include <vector>

#include "error.h"

namespace {

// Far more than any machine can give, though still a size malloc accepts.
const size_t TOO_MUCH = SIZE_MAX / 4;

// The death tests run in a new copy of the program, which reads the
// sanitizer's options afresh: under the address sanitizer a request that
// cannot be met must come back as null for the program to report it.
class OutOfMemoryTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("ASAN_OPTIONS", "allocator_may_return_null=1:detect_leaks=0", 1);
    program_name = "prog";
  }
  void TearDown() override { program_name = nullptr; }
};

// Where the death tests put what they would have got.
void* volatile sink;

const auto ends_with_255 = ::testing::ExitedWithCode(255);
const char EXPECTED[] = "^prog: out of memory\n$";

TEST_F(OutOfMemoryTest, PlainAndArrayNew)
{
  EXPECT_EXIT(sink = ::operator new(TOO_MUCH), ends_with_255, EXPECTED);
  EXPECT_EXIT(sink = ::operator new[](TOO_MUCH), ends_with_255, EXPECTED);
}

TEST_F(OutOfMemoryTest, AlignedNewAsThePoolsUse)
{
  EXPECT_EXIT(sink = ::operator new(TOO_MUCH, std::align_val_t(64)), ends_with_255,
              EXPECTED);
  EXPECT_EXIT(sink = ::operator new[](TOO_MUCH, std::align_val_t(64)), ends_with_255,
              EXPECTED);
}

TEST_F(OutOfMemoryTest, NonThrowingNewNeverGivesNull)
{
  EXPECT_EXIT(sink = ::operator new(TOO_MUCH, std::nothrow), ends_with_255,
              EXPECTED);
  EXPECT_EXIT(sink = ::operator new(TOO_MUCH, std::align_val_t(64), std::nothrow),
              ends_with_255, EXPECTED);
}

// An exception that nobody catches ends the program as it would in main.
template <class F>
void uncaught(F f) noexcept
{
  f();
}

TEST_F(OutOfMemoryTest, ContainersAskedForTooMuch)
{
  EXPECT_EXIT(std::vector<char> v(TOO_MUCH), ends_with_255, EXPECTED);
  EXPECT_EXIT(uncaught([] {
                std::vector<int> v;
                v.reserve(v.max_size() + 1);
              }),
              ends_with_255, EXPECTED);
}

TEST(OutOfMemory, OtherUncaughtExceptionsStillAbort)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(uncaught([] { (void)std::string().at(1); }),
              ::testing::KilledBySignal(SIGABRT), "");
}

TEST(OutOfMemory, AlignedMemoryIsAlignedAndFreed)
{
  void* p = ::operator new(100, std::align_val_t(256));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 256, 0u);
  ::operator delete(p, std::align_val_t(256));
  int* q = new (std::nothrow) int(5);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(*q, 5);
  delete q;
}

}  // namespace
