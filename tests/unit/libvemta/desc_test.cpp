/*
 * Reads device descriptions, both the terminal devices' own and small ones written to a scratch
 * device, and checks the values left in the global device_desc, the fonts loaded from them and the
 * exact diagnostics. Since device_desc outlives each reading, some tests reset the parts that
 * could carry over. The device is selected before the load, and fonts are loaded after it. The
 * last tests cover paper sizes: the table, the parsing of names and dimensions, and sizes read
 * from a file.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "device_fixture.h"
#include "font.h"
#include "paper.h"

namespace {

class DescTest : public device_test {};

std::vector<std::string> names(const char **table)
{
  std::vector<std::string> v;
  for (; table && *table; table++)
    v.push_back(*table);
  return v;
}

// Flattens the low and high pairs up to the single 0 that ends them. A lone size is a pair of
// equal ends: `1000-2000 3000 0' gives 1000, 2000, 3000, 3000, 0.
std::vector<int> size_list()
{
  std::vector<int> v;
  for (int *p = device_desc.sizes; p; p += 2) {
    v.push_back(p[0]);
    if (p[0] == 0)
      break;
    v.push_back(p[1]);
  }
  return v;
}

// Drops the tables of earlier readings, as a first reading finds them.
void forget_tables()
{
  delete[] device_desc.sizes;
  device_desc.sizes = nullptr;
  // The table owns its strings, so they go before the array that points to them. The pointers are
  // set to null so that a reading can tell when `fonts' or `sizes' was not given.
  for (const char **p = device_desc.font_name_table; p && *p; p++)
    delete[] *p;
  delete[] device_desc.font_name_table;
  device_desc.font_name_table = nullptr;
}

std::string seen_command;
// Writes a missing argument as null and an empty one as [], so the two can be told apart. The text
// accumulates until a test clears it.
void record_command(const char *command, const char *arg, const char *,
                    int lineno)
{
  seen_command += std::string(command) + "=" + (arg ? "[" + std::string(arg) + "]" : "null") +
                  "@" + std::to_string(lineno) + " ";
}

TEST_F(DescTest, TerminalDevicesLoadWithTheirFonts)
{
  for (const char *dev : {"ascii", "latin1", "utf8"}) {
    SCOPED_TRACE(dev);
    device = dev;
    device_desc.is_unicode = 0;
    seen_command.clear();
    font::set_unknown_desc_command_handler(record_command);
    int ok;
    EXPECT_EQ(load_desc_messages(&ok), "");
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(device_desc.res, 240);
    EXPECT_EQ(device_desc.hor, 24);
    EXPECT_EQ(device_desc.vert, 40);
    EXPECT_EQ(device_desc.unitwidth, 10);
    EXPECT_EQ(size_list(), (std::vector<int>{10, 10, 0}));
    EXPECT_EQ(names(device_desc.font_name_table),
              (std::vector<std::string>{"R", "I", "B", "BI"}));
    EXPECT_EQ(device_desc.is_unicode, strcmp(dev, "utf8") == 0);
    EXPECT_NE(seen_command.find("postpro=[jovtty]"), std::string::npos);
    const char *renditions[] = {"0", "1", "2", "3"};
    for (int i = 0; i < 4; i++) {
      font *f = font::load_font(device_desc.font_name_table[i]);
      ASSERT_NE(f, nullptr);
      EXPECT_STREQ(f->get_internal_name(), renditions[i]);
      EXPECT_EQ(f->get_space_width(10), 24);
      // Only utf8 has its own codes for the hyphen and the vertical bar; ascii and latin1 use the
      // ASCII characters.
      struct {
        const char *name;
        int code;
      } glyphs[] = {{"A", 'A'}, {"hy", strcmp(dev, "utf8") ? '-' : 0x2010},
                    {"ru", '_'}, {"br", strcmp(dev, "utf8") ? '|' : 0x2502},
                    {"dq", '"'}, {"rs", '\\'}};
      for (const auto &g : glyphs) {
        glyph *gl = name_to_glyph(g.name);
        ASSERT_TRUE(f->contains(gl)) << g.name;
        EXPECT_EQ(f->get_code(gl), g.code) << g.name;
        EXPECT_EQ(f->get_width(gl, 10), 24) << g.name;
      }
      // Absent from ascii. Latin-1 and Unicode give e acute the same number, so one expected code
      // serves both other devices.
      glyph *e_acute = name_to_glyph("'e");
      EXPECT_EQ(f->contains(e_acute), strcmp(dev, "ascii") != 0);
      if (f->contains(e_acute)) {
        EXPECT_EQ(f->get_code(e_acute), 0xE9);
      }
      delete f;
    }
  }
}

TEST_F(DescTest, NoKeywordCarriesOverToTheNextDevice)
{
  int ok;
  device = "utf8";
  load_desc_messages(&ok);
  ASSERT_EQ(ok, 1);
  ASSERT_EQ(device_desc.is_unicode, 1);
  // Set by hand, as a description with that keyword would leave it; the next load must clear it.
  device_desc.tcommand = 1;
  device = "ascii";
  load_desc_messages(&ok);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(device_desc.is_unicode, 0);
  EXPECT_EQ(device_desc.tcommand, 0);
}

TEST_F(DescTest, ReadsValuesAndLists)
{
  // The font list runs on to a second line until its count is met, and the sizes end at 0, so
  // `junk' is not an error. Of the paper sizes, the unknown foo is skipped and a4 wins over the
  // later letter. Reading stops at charset, so the bad lines after it go unreported.
  scratch_device dev("descok");
  dev.write("DESC",
            "# comment\n\nres 72000\nhor 1\nvert 1\nunitwidth 1000\n"
            "sizescale 1000\nfonts 2 R\n  I\nsizes 1000-2000\n 3000 0 junk\n"
            "styles A B C D E F\nfamily T\ntcommand\npapersize foo a4 letter\n"
            "spare1 5\nimage_generator gs\ncharset\nres bad\nsizes\n");
  int ok;
  EXPECT_EQ(load_desc_messages(&ok), "");
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(device_desc.res, 72000);
  EXPECT_EQ(names(device_desc.font_name_table),
            (std::vector<std::string>{"R", "I"}));
  EXPECT_EQ(size_list(), (std::vector<int>{1000, 2000, 3000, 3000, 0}));
  EXPECT_EQ(names(device_desc.style_table),
            (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));
  EXPECT_STREQ(device_desc.family, "T");
  EXPECT_EQ(device_desc.tcommand, 1);
  EXPECT_STREQ(device_desc.papersize, "a4");
  // 210 mm is 210 / 25.4 * 72000 = 595275.59 units, rounded to nearest rather than truncated.
  EXPECT_EQ(device_desc.paperwidth, 595276);
  EXPECT_EQ(device_desc.paperlength, 841890);
  EXPECT_EQ(device_desc.biggestfont, 5);
  EXPECT_STREQ(font::get_image_generator(), "gs");
}

TEST_F(DescTest, HandsUnknownKeywordsToTheHandler)
{
  scratch_device dev("deschandler");
  dev.write("DESC", "res 240\npostpro  jovtty  \nbare\nblank   \n"
                    "unitwidth 10\nfonts 1 R\nsizes 10 0\n");
  int ok;
  EXPECT_EQ(load_desc_messages(&ok), "");
  EXPECT_EQ(ok, 1);  // ignored without a handler
  seen_command.clear();
  // The setter returns the handler it replaces; null shows that the first load ran without one.
  EXPECT_EQ(font::set_unknown_desc_command_handler(record_command), nullptr);
  EXPECT_EQ(load_desc_messages(&ok), "");
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(seen_command, "postpro=[jovtty]@2 bare=null@3 blank=[]@4 ");
}

TEST_F(DescTest, ReportsErrorsAtFileAndLine)
{
  const std::string base = "res 240\nunitwidth 10\nfonts 1 R\nsizes 10 0\n";
  struct {
    std::string text;
    int line;
    const char *message;
  } cases[] = {
    {"res\n", 1, "missing value for command `res'"},
    {"hor x\n", 1, "bad number `x'"},
    {"fonts\n", 1, "bad number of fonts `'"},
    {"fonts 0 R\n", 1, "bad number of fonts `0'"},
    {"fonts 2 R I B\n", 1, "font count does not match number of fonts"},
    {"fonts 3 R\nI\n", 2, "end of file while reading list of fonts"},
    {"fonts 2000000000 R\n", 1, "end of file while reading list of fonts"},
    {"sizes 0\n", 1, "must have some sizes"},
    {"sizes 5-3 0\n", 1, "bad size range `5-3'"},
    {"sizes -5 0\n", 1, "bad size range `-5'"},
    {"sizes x 0\n", 1, "bad size range `x'"},
    {"sizes 10\n", 1, "list of sizes must be terminated by `0'"},
    {"papersize\n", 1, "papersize command requires an argument"},
    {"papersize foo 11,8.5i\n", 1, "bad paper size"},
    {"family\n", 1, "family command requires an argument"},
    {"image_generator\n", 1, "image_generator command requires an argument"},
    {"unitwidth 10\nfonts 1 R\nsizes 10 0\n", 3, "missing `res' command"},
    {"res 240\nfonts 1 R\nsizes 10 0\n", 3, "missing `unitwidth' command"},
    {"res 240\nunitwidth 10\nsizes 10 0\n", 3, "missing `fonts' command"},
    {"res 240\nunitwidth 10\nfonts 1 R\n", 3, "missing `sizes' command"},
    {base + "sizescale 0\n", 5, "bad `sizescale' value"},
    {base + "hor 0\n", 5, "bad `hor' value"},
    {base + "vert -1\n", 5, "bad `vert' value"},
    {base + "res -1\n", 5, "bad `res' value"},
    {base + "res 2147483647\n", 5, "bad `res' value"},
    {base + "unitwidth -10\n", 5, "bad `unitwidth' value"},
    {base + "sizescale 2147483647\n", 5, "bad `sizescale' value"},
  };
  scratch_device dev("descbad");
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    // Each case starts without tables and with valid scales, so neither a list nor a bad value
    // from an earlier case can change the error. unitwidth is 0 so that its absence is noticed.
    forget_tables();
    device_desc.sizescale = device_desc.hor = device_desc.vert = 1;
    device_desc.unitwidth = 0;
    dev.write("DESC", c.text);
    int ok;
    std::string expected = "test:" + dev.path("DESC") + ":" +
                           std::to_string(c.line) + ": " + c.message + "\n";
    EXPECT_EQ(load_desc_messages(&ok), expected);
    EXPECT_EQ(ok, 0);
  }
}

TEST_F(DescTest, MissingDescIsAnError)
{
  device = "nosuchdevice";
  int ok;
  EXPECT_EQ(load_desc_messages(&ok), "test: can't find `DESC' file\n");
  EXPECT_EQ(ok, 0);
  // A name containing a path is reported like a device that does not exist.
  device = "../devascii";
  EXPECT_EQ(load_desc_messages(&ok), "test: can't find `DESC' file\n");
}

// Four series of eight sizes come first, so b7 is at 8 + 7 = 15. Within a series, each size takes
// the previous width as its length and half the previous length, in whole millimetres, as its
// width: a4 is 297 x 210, then come 210 x 148, 148 x 105 and, for a7, 105 x 74. The table stores
// inches.
TEST(PaperSizeTest, TableIsGenerated)
{
  struct {
    int pos;
    const char *name;
    double length_mm, width_mm;
  } cases[] = {
    {0, "a0", 1189, 841}, {4, "a4", 297, 210}, {7, "a7", 105, 74},
    {15, "b7", 125, 88}, {22, "c6", 162, 114}, {31, "d7", 96, 68},
    {40, "dl", 220, 110},
  };
  for (const auto &c : cases) {
    EXPECT_STREQ(papersizes[c.pos].name, c.name);
    EXPECT_DOUBLE_EQ(papersizes[c.pos].length, c.length_mm / 25.4);
    EXPECT_DOUBLE_EQ(papersizes[c.pos].width, c.width_mm / 25.4);
  }
  EXPECT_STREQ(papersizes[32].name, "letter");
  EXPECT_DOUBLE_EQ(papersizes[38].width, 4.125);
}

// Names match in any case. A custom size is a length, a comma and a width, each with its own unit:
// 72p and 6P are both one inch. A missing unit, an unknown one or a zero length is rejected, while
// text after the second unit is ignored.
TEST(PaperSizeTest, ScansNamesAndCustomSizes)
{
  struct {
    const char *text;
    const char *name;  // null: rejected
    double length, width;
  } cases[] = {
    {"a4", "a4", 297 / 25.4, 210 / 25.4},
    {"A4", "a4", 297 / 25.4, 210 / 25.4},
    {"Letter", "letter", 11, 8.5},
    {"ledger", "ledger", 11, 17},
    {"29.7c,21c", "custom", 29.7 / 2.54, 21 / 2.54},
    {"72p,6P", "custom", 1, 1},
    {"8i, 5i", "custom", 8, 5},
    {"11i,8.5ijunk", "custom", 11, 8.5},
    {"0i,5i", nullptr, 0, 0},
    {"11,8.5i", nullptr, 0, 0},
    {"11i,8.5", nullptr, 0, 0},
    {"11x,8.5i", nullptr, 0, 0},
    {"a44", nullptr, 0, 0},
    {"", nullptr, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    // Values that no accepted text here produces, to show that a rejected one leaves the outputs
    // alone.
    const char *name = "untouched";
    double length = -1, width = -1;
    int ok = font::scan_papersize(c.text, &name, &length, &width);
    if (!c.name) {
      EXPECT_EQ(ok, 0);
      EXPECT_STREQ(name, "untouched");
      EXPECT_EQ(length, -1);
      continue;
    }
    EXPECT_EQ(ok, 1);
    EXPECT_STREQ(name, c.name);
    EXPECT_DOUBLE_EQ(length, c.length);
    EXPECT_DOUBLE_EQ(width, c.width);
  }
  EXPECT_EQ(font::scan_papersize("a5", nullptr, nullptr, nullptr), 1);
}

// The text may also name a file, whose first line is then scanned for a size. That line may not
// name another file, so `chain' fails although `good' is valid. A final newline is not needed.
TEST(PaperSizeTest, ReadsTheFirstLineOfAFile)
{
  scratch_device dev("paperfile");
  dev.write("good", "A5\nletter\n");
  dev.write("custom", "4i,6i");
  dev.write("bad", "foo\n");
  dev.write("chain", dev.path("good") + "\n");
  dev.write("empty", "");
  const char *name = nullptr;
  double length = 0, width = 0;
  EXPECT_EQ(font::scan_papersize(dev.path("good").c_str(), &name, &length, &width), 1);
  EXPECT_STREQ(name, "a5");
  EXPECT_EQ(font::scan_papersize(dev.path("custom").c_str(), &name, &length, &width), 1);
  EXPECT_STREQ(name, "custom");
  EXPECT_DOUBLE_EQ(width, 6);
  for (const char *rejected : {"bad", "chain", "empty", "nosuch"})
    EXPECT_EQ(font::scan_papersize(dev.path(rejected).c_str(), &name, &length, &width), 0)
      << rejected;
}

} // namespace
