#include <gtest/gtest.h>

#include <signal.h>
#include <stdint.h>

#include <new>
#include <string>
#include <vector>

#include "error.h"

namespace {

// Far more than any machine can give, though still a size malloc accepts.
const size_t TOO_MUCH = SIZE_MAX / 4;

#if defined(__SANITIZE_ADDRESS__)
#define VEMTA_OWN_ALLOCATOR 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEMTA_OWN_ALLOCATOR 0
#endif
#endif
#ifndef VEMTA_OWN_ALLOCATOR
#define VEMTA_OWN_ALLOCATOR 1
#endif

// The death tests run in a new copy of the program.  The address
// sanitizer brings its own operator new, which stands in for the
// library's: there these tests have nothing to test.
class OutOfMemoryTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    if (!VEMTA_OWN_ALLOCATOR)
      GTEST_SKIP() << "the sanitizer's allocator is in use";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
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

TEST_F(OutOfMemoryTest, OtherUncaughtExceptionsStillAbort)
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
