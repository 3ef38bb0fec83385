/*
 * Checks how a requested font size is matched to the sizes a device offers, and how sizes convert
 * to points, units and text. Each size table is a list of lower and upper bounds ended by a pair
 * of zeros; equal bounds give a single size.
 */
#include <gtest/gtest.h>

#include "env.h"

namespace {

// Only the scale and resolution are restored. The size table is static, so each test that makes a
// font_size installs its own table first.
class FontSizeTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    saved_sizescale = device_desc.sizescale;
    saved_res = device_desc.res;
    device_desc.sizescale = 1;
    device_desc.res = 72;
  }
  void TearDown() override
  {
    device_desc.sizescale = saved_sizescale;
    device_desc.res = saved_res;
  }
  int saved_sizescale = 1;
  int saved_res = 72;
};

TEST_F(FontSizeTest, SingleSizesSnapToTheNearestWithTiesToTheSmaller)
{
  static const int sizes[] = {5, 5, 6, 6, 8, 8, 10, 10, 0, 0};
  font_size::init_size_table(sizes);
  struct {
    // 7 lies midway between 6 and 8 and goes down to 6; 4 and 12 fall outside the table and go to
    // its ends.
    int requested, got;
  } cases[] = {{7, 6}, {9, 8}, {4, 5}, {12, 10}, {6, 6}, {1, 5}};
  for (auto c : cases)
    EXPECT_EQ(font_size(c.requested).to_scaled_points(), c.got)
      << "requested " << c.requested;
}

TEST_F(FontSizeTest, SizesInsideARangeStayAsRequested)
{
  static const int sizes[] = {5, 100, 0, 0};
  font_size::init_size_table(sizes);
  for (int sp : {5, 37, 100})
    EXPECT_EQ(font_size(sp).to_scaled_points(), sp);
  EXPECT_EQ(font_size(101).to_scaled_points(), 100);
}

TEST_F(FontSizeTest, RangesGivenOutOfOrderAreSorted)
{
  static const int sizes[] = {20, 30, 5, 10, 0, 0};
  font_size::init_size_table(sizes);
  // The gap runs from 10 to 20, so 14 is nearer 10 and 16 nearer 20.
  EXPECT_EQ(font_size(14).to_scaled_points(), 10);
  EXPECT_EQ(font_size(16).to_scaled_points(), 20);
}

TEST_F(FontSizeTest, PointsAndUnits)
{
  static const int sizes[] = {1, 100000, 0, 0};
  font_size::init_size_table(sizes);
  device_desc.sizescale = 1000;
  device_desc.res = 720;
  font_size s(10500);
  // Whole points drop the fraction of 10.5, but units keep it: 10.5 * 720 / 72 is 105.
  EXPECT_EQ(s.to_points(), 10);
  EXPECT_EQ(s.to_units(), 105);
}

TEST_F(FontSizeTest, SizeTextIsAnExactDecimalWhereOneExists)
{
  device_desc.sizescale = 1000;
  EXPECT_STREQ(sptoa(10500), "10.5");
  EXPECT_STREQ(sptoa(11000), "11");
  EXPECT_STREQ(sptoa(10001), "10.001");
  device_desc.sizescale = 1;
  EXPECT_STREQ(sptoa(10), "10");
  device_desc.sizescale = 3;
  // Not exact: as many decimals as fit, the last rounded up.
  EXPECT_STREQ(sptoa(10), "3.33333334");
}

}  // namespace
