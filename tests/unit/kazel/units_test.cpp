/*
 * Checks the conversion between basic units and device steps, arithmetic on step counts, and
 * scaling with its overflow handling. The conversions read the global device_desc, so tests that
 * depend on it set it through a scoped object that restores it afterwards.
 */
#include <limits.h>

#include <gtest/gtest.h>

#include "formatter_messages.h"
#include "units.h"

namespace {

// The member initializers save the old values before the constructor body overwrites them, so
// objects may nest or follow each other in a loop.
struct Resolution {
  int saved_h = device_desc.hor;
  int saved_v = device_desc.vert;
  Resolution(int h, int v)
  {
    device_desc.hor = h;
    device_desc.vert = v;
  }
  ~Resolution()
  {
    device_desc.hor = saved_h;
    device_desc.vert = saved_v;
  }
};

struct StepCase {
  int resolution;
  units x;
  int steps;
};

// An exact half step goes toward zero; with an odd step the halfway point
// moves up by half a unit.
const StepCase step_cases[] = {
  {1, 7, 7},    {1, -7, -7},  {4, 2, 0},    {4, 3, 1},   {4, -2, 0},
  {4, -3, -1},  {3, 1, 0},    {3, 2, 0},    {3, 3, 1},   {24, 12, 0},
  {24, 13, 1},  {24, -13, -1}, {24, 36, 1}, {24, 37, 2}, {40, INT_MAX, 53687091},
  {40, INT_MIN, -53687091},
};

// With 24 units to a step, 36 is exactly one and a half steps and gives 1, while 37 gives 2. The
// INT_MAX and INT_MIN rows catch rounding that overflows when half a step is added first.
TEST(Units, ConversionToStepsRoundsHalfStepsTowardZero)
{
  for (const StepCase &c : step_cases) {
    Resolution r(c.resolution, c.resolution);
    EXPECT_EQ(hunits(c.x).n, c.steps) << "h " << c.resolution << " x " << c.x;
    EXPECT_EQ(vunits(c.x).n, c.steps) << "v " << c.resolution << " x " << c.x;
  }
}

TEST(Units, StepsConvertBackToBasicUnits)
{
  Resolution r(24, 40);
  // 37 units are more than one and a half steps of 24, so they become 2 steps and come back as 48,
  // not 37.
  EXPECT_EQ(hunits(37).to_units(), 48);
  EXPECT_EQ(vunits(61).to_units(), 80);
  EXPECT_TRUE(hunits(11).is_zero());
}

TEST(Units, ArithmeticWorksOnStepCounts)
{
  Resolution r(24, 24);
  hunits a(48), b(24);
  EXPECT_EQ((a + b).n, 3);
  EXPECT_EQ((a - b).n, 1);
  EXPECT_EQ((-a).n, -2);
  EXPECT_EQ((a * 3).n, 6);
  EXPECT_EQ((3 * a).n, 6);
  // 120 units are 5 steps, and halving truncates to 2.
  EXPECT_EQ((hunits(120) / 2).n, 2);
  EXPECT_EQ(a / b, 2);
  EXPECT_TRUE(b < a && a > b && a >= a && b <= a && a != b);
  hunits c = hunits::from_steps(INT_MAX);
  c += hunits::from_steps(1);  // wraps, no undefined behaviour
  EXPECT_EQ(c.n, INT_MIN);
}

TEST(Units, ScaleUsesIntegersWhenTheProductFits)
{
  auto messages = messages_of([] {
    // 21 / 2 is 10.5; both signs truncate toward zero.
    EXPECT_EQ(scale(7, 3, 2), 10);
    EXPECT_EQ(scale(-7, 3, 2), -10);
    EXPECT_EQ(scale(12345, 0, 7), 0);
    EXPECT_EQ(scale(INT_MIN, 1, 1), INT_MIN);
    EXPECT_EQ(scale(1000000, 72000, 72000), 1000000);
  });
  EXPECT_TRUE(messages.empty());
}

TEST(Units, ScaleReportsAndClampsOverflow)
{
  auto messages = messages_of([] {
    EXPECT_EQ(scale(INT_MAX, 2, 1), INT_MAX);
    EXPECT_EQ(scale(INT_MIN, 2, 1), INT_MIN);
    // The most negative value that must pass without a message, hence only two messages for three
    // calls.
    EXPECT_EQ(scale(-INT_MAX, 1, 1), -INT_MAX);
  });
  const std::vector<std::string> expected(2, "numeric overflow");
  EXPECT_EQ(messages, expected);
}

TEST(Units, ScaleOfDistancesScalesTheStepCount)
{
  Resolution r(24, 40);
  // 30 / 4 steps is 7.5, truncated to 7 whatever the resolution.
  EXPECT_EQ(scale(hunits::from_steps(10), 3, 4).n, 7);
  EXPECT_EQ(scale(vunits::from_steps(-10), 3, 4).n, -7);
}

TEST(Units, PointsToUnits)
{
  test_device device;
  EXPECT_EQ(points_to_units(1), 1000);
  EXPECT_EQ(points_to_units(12), 12000);
}

} // namespace
