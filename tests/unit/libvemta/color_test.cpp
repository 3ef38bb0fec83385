/*
 * Checks the colour class by storing a value in one scheme and reading it back in another, with
 * exact integer results. Small helpers build a colour through one setter or return one getter's
 * output as a comparable value, so a conversion fits on one line. Full intensity is 65535 in each
 * scheme. The later tests cover equality, the printed text, the reuse of freed records and the
 * failed assertion when a default colour is asked for components.
 */
#include <gtest/gtest.h>

#include <string>

#include "color.h"

namespace {

struct rgb {
  unsigned r, g, b;
  bool operator==(const rgb&) const = default;
};
struct cmyk {
  unsigned c, m, y, k;
  bool operator==(const cmyk&) const = default;
};

rgb to_rgb(const color& c)
{
  rgb x;
  c.get_rgb(&x.r, &x.g, &x.b);
  return x;
}
cmyk to_cmyk(const color& c)
{
  cmyk x;
  c.get_cmyk(&x.c, &x.m, &x.y, &x.k);
  return x;
}
unsigned to_gray(const color& c)
{
  unsigned g;
  c.get_gray(&g);
  return g;
}
std::string printed(const color& c)
{
  // The caller owns the returned array, so it is copied and then released with delete[].
  char* s = c.print_color();
  std::string r(s);
  delete[] s;
  return r;
}

color rgb_color(unsigned r, unsigned g, unsigned b)
{
  color c;
  c.set_rgb(r, g, b);
  return c;
}
color cmyk_color(unsigned c_, unsigned m, unsigned y, unsigned k)
{
  color c;
  c.set_cmyk(c_, m, y, k);
  return c;
}
color gray_color(unsigned g)
{
  color c;
  c.set_gray(g);
  return c;
}
color cmy_color(unsigned c_, unsigned m, unsigned y)
{
  color c;
  c.set_cmy(c_, m, y);
  return c;
}

TEST(Color, SettersClamp)
{
  unsigned v[4];
  EXPECT_EQ(rgb_color(70000, 1, 2).get_components(v), RGB);
  EXPECT_EQ(v[0], 65535u);
  EXPECT_EQ(v[1], 1u);
  gray_color(100000).get_components(v);
  EXPECT_EQ(v[0], 65535u);
}

// After one `#' each component has two digits and is multiplied by 257, so 0a gives 10 * 257 =
// 2570 and ff gives 65535. After `##' it has four digits, taken as they are. Too few digits or a
// non-hex digit fail; the extra 0d is ignored.
TEST(Color, ReadingHexText)
{
  struct {
    const char* text;
    int ok;
    unsigned r, g, b;
  } cases[] = {
    { "#0a0b0c", 1, 2570, 2827, 3084 }, { "#ff0000", 1, 65535, 0, 0 },
    { "##ffff00000000", 1, 65535, 0, 0 }, { "#0a0b0c0d", 1, 2570, 2827, 3084 },
    { "#0A0B0C", 1, 2570, 2827, 3084 }, { "##000100020003", 1, 1, 2, 3 },
    { "#0a0b", 0, 0, 0, 0 }, { "#0a0g0c", 0, 0, 0, 0 }, { "#", 0, 0, 0, 0 },
    { "##ffff0000", 0, 0, 0, 0 },
  };
  for (const auto& c : cases) {
    color col;
    EXPECT_EQ(col.read_rgb(c.text), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(to_rgb(col), (rgb{ c.r, c.g, c.b })) << c.text;
    }
  }
  color k;
  EXPECT_EQ(k.read_cmyk("#01020304"), 1);
  EXPECT_EQ(to_cmyk(k), (cmyk{ 257, 514, 771, 1028 }));
  color g;
  EXPECT_EQ(g.read_gray("#80"), 1);
  EXPECT_EQ(to_gray(g), 128u * 257);
  color m;
  EXPECT_EQ(m.read_cmy("#ff00ff"), 1);
  EXPECT_EQ(to_rgb(m), (rgb{ 0, 65535, 0 }));
}

TEST(Color, Conversions)
{
  EXPECT_EQ(to_rgb(cmyk_color(0, 0, 0, 65535)), (rgb{ 0, 0, 0 }));
  EXPECT_EQ(to_gray(cmyk_color(0, 0, 0, 65535)), 0u);
  EXPECT_EQ(to_cmyk(rgb_color(65535, 65535, 65535)), (cmyk{ 0, 0, 0, 0 }));
  // With black at 65535, scaling by 65535 / (65535 - k) would divide by zero, so this case has a
  // fixed result.
  EXPECT_EQ(to_cmyk(rgb_color(0, 0, 0)), (cmyk{ 65535, 65535, 65535, 65535 }));
  EXPECT_EQ(to_cmyk(gray_color(65535)), (cmyk{ 0, 0, 0, 0 }));
  EXPECT_EQ(to_gray(cmyk_color(0, 0, 0, 0)), 65535u);
  EXPECT_EQ(to_rgb(gray_color(1234)), (rgb{ 1234, 1234, 1234 }));
  EXPECT_EQ(to_rgb(cmy_color(65535, 0, 1)), (rgb{ 0, 65535, 65534 }));
  // Truncating integer formulas.
  EXPECT_EQ(to_rgb(cmyk_color(32768, 0, 0, 32768)), (rgb{ 16384, 32767, 32767 }));
  EXPECT_EQ(to_cmyk(rgb_color(65535, 32768, 0)), (cmyk{ 0, 32767, 65535, 0 }));
  // Black is the smallest of the three, 20000. It is taken from each, and the rest is scaled by
  // 65535 / (65535 - 20000).
  EXPECT_EQ(to_cmyk(cmy_color(40000, 30000, 20000)),
            (cmyk{ 20000u * 65535 / 45535, 10000u * 65535 / 45535, 0, 20000 }));
  EXPECT_EQ(to_gray(rgb_color(65535, 0, 0)), 222u * 65535 / 1000);
  // The weighted part is truncated before it is subtracted: 65535 - 46333 = 19202.
  EXPECT_EQ(to_gray(cmy_color(0, 65535, 0)), 65535u - 707u * 65535 / 1000);
  EXPECT_EQ(to_gray(cmyk_color(0, 0, 0, 32768)), 65535u * 32767 / 65535);
  unsigned c, m, y;
  rgb_color(65535, 0, 32768).get_cmy(&c, &m, &y);
  EXPECT_EQ((rgb{ c, m, y }), (rgb{ 0, 65535, 32767 }));
}

TEST(Color, EqualityIgnoresNamesAndUnusedComponents)
{
  color a(symbol("col-a")), b(symbol("col-b"));
  EXPECT_TRUE(a == b);
  a.set_rgb(1, 2, 3);
  b.set_rgb(1, 2, 3);
  EXPECT_TRUE(a == b);
  b.set_rgb(1, 2, 4);
  EXPECT_TRUE(a != b);
  a.set_gray(5);
  // Gives the other components nonzero values first; after set_gray they must not affect the
  // comparison.
  b.set_cmyk(5, 9, 9, 9);
  b.set_gray(5);
  EXPECT_TRUE(a == b);
  a.set_default();
  EXPECT_TRUE(a == default_color);
  EXPECT_TRUE(a.is_default());
  color copy(&b);
  EXPECT_TRUE(copy == b);
  EXPECT_TRUE(copy.nm == b.nm);
  EXPECT_TRUE(default_color.nm == default_symbol);
}

TEST(Color, PrintedForms)
{
  EXPECT_EQ(printed(color()), "default");
  EXPECT_EQ(printed(rgb_color(65535, 0, 0)), "rgb 1.00f 0.00f 0.00f");
  EXPECT_EQ(printed(cmy_color(0, 32768, 65535)), "cmy 0.00f 0.50f 1.00f");
  EXPECT_EQ(printed(cmyk_color(65535, 65535, 65535, 65535)),
            "cmyk 1.00f 1.00f 1.00f 1.00f");
  // 6554 / 65535 is about 0.10001, printed with two decimals.
  EXPECT_EQ(printed(gray_color(6554)), "gray 0.10f");
}

TEST(Color, FreeListReusesRecords)
{
  color* first[128];
  for (auto& p : first)
    p = new color;
  color* extra = new color;  // the 129th live colour comes from a new block
  EXPECT_TRUE(extra->is_default());
  delete extra;
  color* again = new color(symbol("col-again"));
  // The record freed last is the first handed out again, so the address is the same.
  EXPECT_EQ(again, extra);
  delete again;
  for (auto& p : first)
    delete p;
  delete static_cast<color*>(nullptr);
}

// Each statement runs in a child process, which must die with this text on standard error.
TEST(ColorDeathTest, DefaultHasNoComponents)
{
  color d;
  unsigned r, g, b;
  EXPECT_DEATH(d.get_rgb(&r, &g, &b), "Failed assertion");
  EXPECT_DEATH(to_gray(d), "Failed assertion");
}

}  // namespace
