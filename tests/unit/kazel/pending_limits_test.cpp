// The pending box gives the output-limit registers the values that
// widening them point by point gives, -1 (unset) included.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "pending_limits.h"
#include "startup.h"
#include "units.h"

namespace {

struct Registers {
  int minx, miny, maxx, maxy;
  bool operator==(const Registers &) const = default;
};

Registers registers()
{
  Registers r;
  get_output_registers(&r.minx, &r.miny, &r.maxx, &r.maxy);
  return r;
}

// Sets the registers as they are, -1 (unset) included.
void set_registers(const Registers &r)
{
  output_reg_minx_contents = r.minx;
  output_reg_miny_contents = r.miny;
  output_reg_maxx_contents = r.maxx;
  output_reg_maxy_contents = r.maxy;
}

using Points = std::vector<std::pair<int, int>>;

// The registers after the points, from the given start, one by one and
// through a box applied after every `run' points.
std::pair<Registers, Registers> both_ways(Registers start, const Points &pts,
                                          size_t run)
{
  assign_registers(0, 0, 0, 0);
  set_registers(start);
  for (auto [x, y] : pts)
    check_output_limits(x, y);
  Registers one_by_one = registers();
  set_registers(start);
  pending_limits box;
  for (size_t i = 0; i < pts.size(); i++) {
    box.add(pts[i].first, pts[i].second);
    if ((i + 1) % run == 0)
      box.apply();
  }
  box.apply();
  return {one_by_one, registers()};
}

TEST(PendingLimits, PointsAtMinusOne)
{
  const Registers unset = {-1, -1, -1, -1};
  const Points cases[] = {
    {{5, 5}, {-1, 3}, {3, -1}},
    {{-1, -1}, {5, 7}},
    {{5, 7}, {-1, -1}},
    {{-3, -3}, {-1, -1}, {4, 4}},
    {{4, 4}, {-1, -1}, {-3, -3}},
    {{-5, 2}, {-1, 2}, {-2, 2}},
    {{-2, -2}, {-3, -3}},
    {{0, 0}},
    {{-1, -1}},
  };
  for (const Points &pts : cases)
    for (size_t run = 1; run <= pts.size(); run++)
      for (Registers start : {unset, Registers{2, 2, 3, 3},
                              Registers{-4, -4, -2, -2}}) {
        auto [expected, got] = both_ways(start, pts, run);
        EXPECT_EQ(expected, got) << pts.size() << " points, runs of " << run;
      }
}

TEST(PendingLimits, RandomPointsNearMinusOne)
{
  std::mt19937 gen(12);
  std::uniform_int_distribution<int> coord(-4, 2);
  std::uniform_int_distribution<int> length(1, 9);
  for (int trial = 0; trial < 20000; trial++) {
    Points pts(length(gen));
    for (auto &p : pts)
      p = {coord(gen), coord(gen)};
    Registers start = {coord(gen), coord(gen), coord(gen), coord(gen)};
    size_t run = size_t(length(gen));
    auto [expected, got] = both_ways(start, pts, run);
    ASSERT_EQ(expected, got) << "trial " << trial;
  }
}

// Points given as a box in the middle of others (when no side of the box
// lies at -1) give the registers that giving them one by one gives.
TEST(PendingLimits, BoxAmongPointsNearMinusOne)
{
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> coord(-4, 2);
  std::uniform_int_distribution<int> length(0, 5);
  int boxes_taken = 0;
  for (int trial = 0; trial < 20000; trial++) {
    Points before(length(gen)), inside(length(gen) + 1), after(length(gen));
    for (Points *pts : {&before, &inside, &after})
      for (auto &p : *pts)
        p = {coord(gen), coord(gen)};
    Registers start = {coord(gen), coord(gen), coord(gen), coord(gen)};
    Points all = before;
    all.insert(all.end(), inside.begin(), inside.end());
    all.insert(all.end(), after.begin(), after.end());
    Registers one_by_one = both_ways(start, all, all.size()).first;
    set_registers(start);
    pending_limits limits;
    for (auto [x, y] : before)
      limits.add(x, y);
    point_box box;
    for (auto [x, y] : inside)
      box.add(x, y);
    if (!limits.add_box(box))
      continue;
    boxes_taken++;
    for (auto [x, y] : after)
      limits.add(x, y);
    limits.apply();
    ASSERT_EQ(one_by_one, registers()) << "trial " << trial;
  }
  EXPECT_GT(boxes_taken, 1000);
}

// The end of a text run given as a column gives the registers that its two
// points give one by one, whether it lies inside the box so far or not, its
// top above or (wrapped) below its baseline.
TEST(PendingLimits, RunEndColumnAmongPoints)
{
  std::mt19937 gen(5);
  std::uniform_int_distribution<int> coord(-4, 2);
  std::uniform_int_distribution<int> length(0, 6);
  const int far[] = {INT_MIN, INT_MAX};
  int inside = 0;
  for (int trial = 0; trial < 20000; trial++) {
    Points before(length(gen)), after(length(gen));
    for (Points *pts : {&before, &after})
      for (auto &p : *pts)
        p = {coord(gen), coord(gen)};
    int x = coord(gen), y = coord(gen);
    int top = trial % 8 == 0 ? far[trial / 8 % 2] : coord(gen);
    Registers start = {coord(gen), coord(gen), coord(gen), coord(gen)};
    Points all = before;
    all.push_back({x, y});
    all.push_back({x, top});
    all.insert(all.end(), after.begin(), after.end());
    Registers one_by_one = both_ways(start, all, all.size()).first;
    set_registers(start);
    pending_limits limits;
    for (auto [px, py] : before)
      limits.add(px, py);
    point_box box;
    for (auto [px, py] : before)
      box.add(px, py);
    inside += x >= box.minx && x <= box.maxx && top >= box.miny
              && y <= box.maxy && top <= y;
    limits.add_column(x, y, top);
    for (auto [px, py] : after)
      limits.add(px, py);
    limits.apply();
    ASSERT_EQ(one_by_one, registers()) << "trial " << trial;
  }
  EXPECT_GT(inside, 1000);
}

// Upright glyphs side by side from a start near the ends of the int range:
// the exact box, when it lies in the int range, is the box of the glyphs'
// four corners at the writer's wrapped positions; it never lies there when
// some corner wrapped.
TEST(PendingLimits, ExactGlyphBoxIsTheWrappedCornersBox)
{
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> metric(-3000, 3000);
  std::uniform_int_distribution<int> offset(-40000, 40000);
  std::uniform_int_distribution<int> glyphs(1, 12);
  const int origins[] = {0, INT_MAX, INT_MIN, INT_MAX / 2};
  int taken = 0, wrapped = 0;
  for (int trial = 0; trial < 20000; trial++) {
    int x = wrapping_add(origins[trial % 4], offset(gen));
    int y = wrapping_add(origins[(trial / 4) % 4], offset(gen));
    std::int64_t exact_x = origins[trial % 4]
                           + std::int64_t(wrapping_sub(x, origins[trial % 4]));
    point_box corners;
    exact_glyph_box exact;
    bool any_wrapped = false;
    for (int n = glyphs(gen); n > 0; n--) {
      int width = metric(gen), height = metric(gen);
      int right = std::max(width, 0) + std::abs(metric(gen));  // upright
      int depth = std::max(-height, 0) + std::abs(metric(gen));
      int left_x = x, right_x = wrapping_add(x, right);
      int top = wrapping_sub(y, height), bottom = wrapping_add(y, depth);
      corners.add(left_x, top);
      corners.add(right_x, bottom);
      std::int64_t exact_y = y;
      exact.add(exact_x, exact_x + right, height, depth);
      any_wrapped |= exact_x != left_x || exact_x + right != right_x
                     || exact_y - height != top || exact_y + depth != bottom;
      x = wrapping_add(x, width);
      exact_x += width;
    }
    point_box b;
    if (!exact.in_ints(y, &b)) {
      wrapped++;
      continue;
    }
    ASSERT_FALSE(any_wrapped) << "trial " << trial;
    taken++;
    ASSERT_EQ(std::make_tuple(corners.minx, corners.maxx, corners.miny,
                              corners.maxy),
              std::make_tuple(b.minx, b.maxx, b.miny, b.maxy))
      << "trial " << trial;
  }
  EXPECT_GT(taken, 1000);
  EXPECT_GT(wrapped, 1000);
}

}  // namespace
