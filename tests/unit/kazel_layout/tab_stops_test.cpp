/*
 * Checks what distance_to_next_tab answers for a position on the line. The kind of stop is the
 * return value, while the distance and, if asked for, the stop's own position come back through
 * pointers. Stops added with a last argument of 0 serve once; those added with 1 repeat.
 */
#include <gtest/gtest.h>

#include "tabs.h"

namespace {

hunits h(int steps)
{
  return hunits::from_steps(steps);
}

TEST(TabStopsTest, RepeatedStopsRepeatWithTheirPeriod)
{
  tab_stops ts(h(5), TAB_LEFT);
  hunits d, next;
  EXPECT_EQ(ts.distance_to_next_tab(h(0), &d, &next), TAB_LEFT);
  EXPECT_EQ(next, h(5));
  // A stop exactly at the position is never the next one.
  EXPECT_EQ(ts.distance_to_next_tab(h(5), &d, &next), TAB_LEFT);
  EXPECT_EQ(next, h(10));
  EXPECT_EQ(d, h(5));
}

TEST(TabStopsTest, RepeatedStopsCountFromTheLastInitialStop)
{
  tab_stops ts;
  ts.add_tab(h(10), TAB_LEFT, 0);
  ts.add_tab(h(20), TAB_RIGHT, 0);
  ts.add_tab(h(10), TAB_CENTER, 1);
  hunits d, next;
  EXPECT_EQ(ts.distance_to_next_tab(h(12), &d, &next), TAB_RIGHT);
  EXPECT_EQ(d, h(8));
  EXPECT_EQ(ts.distance_to_next_tab(h(20), &d, &next), TAB_CENTER);
  EXPECT_EQ(next, h(30));
  // The repeating stop falls at 30, 40, 50 and so on, so from 45 the next is 50.
  EXPECT_EQ(ts.distance_to_next_tab(h(45), &d, &next), TAB_CENTER);
  EXPECT_EQ(next, h(50));
}

TEST(TabStopsTest, NoStopsAndNoPeriodGiveNone)
{
  tab_stops none;
  hunits d = h(3);
  EXPECT_EQ(none.distance_to_next_tab(h(0), &d), TAB_NONE);
  // With no stop found, the distance keeps the value the caller gave it.
  EXPECT_EQ(d, h(3));
  tab_stops zero_period;
  // A single repeating stop at 0 makes a period of 0, which never gets past position 7.
  zero_period.add_tab(h(0), TAB_LEFT, 1);
  EXPECT_EQ(zero_period.distance_to_next_tab(h(7), &d), TAB_NONE);
}

TEST(TabStopsTest, CopiesAreIndependent)
{
  tab_stops a;
  a.add_tab(h(4), TAB_LEFT, 0);
  tab_stops b(a);
  b.add_tab(h(8), TAB_RIGHT, 0);
  a = tab_stops(h(2), TAB_LEFT);
  hunits d;
  EXPECT_EQ(b.distance_to_next_tab(h(5), &d), TAB_RIGHT);
  EXPECT_EQ(a.distance_to_next_tab(h(5), &d), TAB_LEFT);
  // Stops every 2 units: after 5 comes 6.
  EXPECT_EQ(d, h(1));
}

}  // namespace
