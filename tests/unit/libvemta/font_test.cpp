/*
 * Writes small DESC and font files into scratch device directories, loads them through the font
 * class and checks the metrics, lookups and messages that come back. A test selects its device
 * with use_device first, because widths are scaled by values from the DESC, and then hands font
 * text to load, which rewrites the file F in that directory. The helpers share dev, whose path
 * also goes into the expected messages. The last test reads the stored device "fix" instead and
 * bypasses the helpers.
 */
#include <gtest/gtest.h>

#include <limits.h>

#include <memory>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "font.h"
#include "glyph.h"

namespace {

// GoogleTest builds a new fixture object for each test, so dev starts out null and use_device has
// to run before load or at_line.
class FontTest : public device_test {
protected:
  // Selects a scratch device with that DESC, loaded.
  void use_device(const std::string &name, const std::string &desc)
  {
    // The new scratch_device points the global device at its own string before the assignment
    // destroys the previous one, so device does not dangle when a test selects a second device.
    dev = std::make_unique<scratch_device>(name);
    dev->write("DESC", desc);
    int ok;
    // A failing ASSERT leaves just this helper, which must return void for it; the test body
    // carries on after the call.
    ASSERT_EQ(load_desc_messages(&ok), "");
    ASSERT_EQ(ok, 1);
  }
  // Loads a font of that text; messages go to *messages.
  std::unique_ptr<font> load(const std::string &text, std::string *messages,
                             int head_only = 0)
  {
    dev->write("F", text);
    ::testing::internal::CaptureStderr();
    // The caller owns the font that load_font returns. On failure it is null, which the unique_ptr
    // below holds without harm.
    font *f = font::load_font("F", nullptr, head_only);
    *messages = ::testing::internal::GetCapturedStderr();
    return std::unique_ptr<font>(f);
  }
  // For text that must load without a word on stderr. The checks are EXPECT because ASSERT cannot
  // be used in a function that returns a value, so a null font still reaches the caller.
  std::unique_ptr<font> load(const std::string &text)
  {
    std::string messages;
    std::unique_ptr<font> f = load(text, &messages);
    EXPECT_EQ(messages, "");
    EXPECT_NE(f, nullptr);
    return f;
  }
  // Gives the whole of the expected stderr, newline included, so an additional message makes the
  // comparison fail as well. The leading "test" is the program name set in SetUp.
  std::string at_line(int line, const std::string &message)
  {
    return "test:" + dev->path("F") + ":" + std::to_string(line) + ": " +
           message + "\n";
  }

  // Owns the string that the global device points to, so it must live until TearDown has put the
  // old device back.
  std::unique_ptr<scratch_device> dev;
};

glyph *g(const char *name)
{
  return name_to_glyph(name);
}

TEST(ScaleRoundTest, RoundsHalvesAwayFromZero)
{
  // The product may exceed an int as long as the quotient fits: INT_MAX * 2 / 2 is INT_MAX again,
  // and 2^20 * 2^20 / 2^10 is 2^30. A quotient that does not fit is clamped, as for INT_MAX * 3.
  // Halves move away from zero: 7 * 10 / 4 = 17.5 gives 18, and -17.5 gives -18.
  struct {
    int n, x, y, expected;
  } cases[] = {
    {3, 1, 2, 2},          {-3, 1, 2, -2},      {5, 0, 7, 0},
    {-5, 0, 7, 0},         {1000, 72000, 216000, 333},
    {7, 10, 4, 18},        {-7, 10, 4, -18},    {INT_MAX, 2, 2, INT_MAX},
    {INT_MIN, 1, 1, INT_MIN}, {INT_MAX, 3, 1, INT_MAX},
    {INT_MIN, 3, 1, INT_MIN}, {1 << 20, 1 << 20, 1 << 10, 1 << 30},
  };
  for (const auto &c : cases)
    EXPECT_EQ(scale_round(c.n, c.x, c.y), c.expected)
      << c.n << " * " << c.x << " / " << c.y;
  // The fourth argument is a zoom in thousandths: 100 * 20 / 10 = 200, times 1.5 is 300. A zoom of
  // 1000 changes nothing, so -1.5 still rounds to -2.
  EXPECT_EQ(scale_round(100, 20, 10, 1500), 300);
  EXPECT_EQ(scale_round(-3, 1, 2, 1000), -2);
  EXPECT_EQ(scale_round(9, 0, 2, 1500), 0);
  EXPECT_EQ(scale_round(INT_MAX, INT_MAX, 1, 1000), INT_MAX);
}

TEST_F(FontTest, ReadsHeaderAndCharset)
{
  use_device("fontok", typesetter_desc());
  auto f = load("# comment\nname ignored\nligatures fi fl 0 ff\nslant 89.9\n"
                "internalname One\ninternalname Two extra\nspecial\n"
                "charset\n#\t100\t0\t35\nA\t600,700,50,10,20,30\t2\t0x41\tAacute\n"
                "Alias\t\"\tignored\nx\t500\t0\t120\t--\n"
                "t\t400\t200\t0101\n---\t300\t1\t300\n");
  ASSERT_NE(f, nullptr);
  // The result holds those of the requested bits that the font has. The 0 in the ligatures line
  // ends the list, so the ff after it does not count.
  EXPECT_EQ(f->has_ligature(font::LIG_ff | font::LIG_fi | font::LIG_fl |
                            font::LIG_ffi),
            font::LIG_fi | font::LIG_fl);
  EXPECT_STREQ(f->get_internal_name(), "Two");
  EXPECT_STREQ(f->get_name(), "F");
  EXPECT_TRUE(f->is_special());
  EXPECT_EQ(f->get_space_width(1000), 333);  // a third of an em
  // Inside the charset a leading # names a glyph, while in the header it starts a comment.
  EXPECT_EQ(f->get_width(g("#"), 1000), 100);
  glyph *a = g("A");
  // The metrics field of A lists width, height, depth, italic correction, left italic correction
  // and subscript correction in that order; its code 0x41 is 65.
  EXPECT_EQ(f->get_code(a), 65);
  EXPECT_EQ(f->get_width(a, 1000), 600);
  EXPECT_EQ(f->get_height(a, 1000), 700);
  EXPECT_EQ(f->get_depth(a, 1000), 50);
  EXPECT_EQ(f->get_italic_correction(a, 1000), 10);
  EXPECT_EQ(f->get_left_italic_correction(a, 1000), 20);
  // Asked at twice the unit width, so 30 * 2000 / 1000 = 60.
  EXPECT_EQ(f->get_subscript_correction(a, 2000), 60);
  EXPECT_EQ(f->get_character_type(a), 2);
  EXPECT_STREQ(f->get_special_device_encoding(a), "Aacute");
  // A double quote in place of the metrics makes the name an alias for the entry before it,
  // encoding included.
  EXPECT_STREQ(f->get_special_device_encoding(g("Alias")), "Aacute");
  EXPECT_EQ(f->get_special_device_encoding(g("x")), nullptr);
  EXPECT_EQ(f->get_width(g("x"), 1000), 500);
  // A numbered glyph is found through the code column, here 120 for x.
  EXPECT_EQ(f->get_width(number_to_glyph(120), 1000), 500);
  EXPECT_EQ(f->get_code(g("t")), 65);  // octal
  // Types from 0 to 255 are accepted, but the value comes back as a signed byte, so 200 reads as
  // -56.
  EXPECT_EQ(f->get_character_type(g("t")), 200 - 256);
  EXPECT_EQ(f->get_width(number_to_glyph(65), 1000), 400);  // last code wins
  // An entry called --- has no name and can be reached by its code alone.
  EXPECT_TRUE(f->contains(number_to_glyph(300)));
  EXPECT_FALSE(f->contains(g("---")));
  EXPECT_FALSE(f->contains(g("y")));
}

TEST_F(FontTest, ScalesWidthsWithSizeAndZoom)
{
  use_device("fontscale", typesetter_desc(3000));
  auto f = load("spacewidth 90\nslant 45\ncharset\na\t600,700\t0\t97\n"
                "b\t1\t0\t98\nw\t2000000000\t0\t119\n");
  ASSERT_NE(f, nullptr);
  glyph *a = g("a");
  // Skew is the height times the tangent of the font's slant plus the slant asked for: 700 *
  // tan(45) = 700, and -45 cancels the font's own 45.
  EXPECT_EQ(f->get_skew(a, 3000, 0), 700);
  EXPECT_EQ(f->get_skew(a, 3000, -45), 0);
  for (int round = 0; round < 2; round++) {  // the second from the cache
    EXPECT_EQ(f->get_width(a, 3000), 600);
    EXPECT_EQ(f->get_width(a, 6000), 1200);
    // 600 * 1000 / 3000 = 200; the unit width of this device is 3000.
    EXPECT_EQ(f->get_width(a, 1000), 200);
    EXPECT_EQ(f->get_width(g("b"), 1500), 1);  // 0.5 rounds up
  }
  EXPECT_EQ(f->get_space_width(6000), 180);
  // 2000000000 * 6000 / 3000 is 4000000000, more than an int holds.
  EXPECT_EQ(f->get_width(g("w"), 6000), INT_MAX);  // clamped
  // A zoom of 1000 means no change and is stored as 0, the value for no zoom.
  f->set_zoom(1000);
  EXPECT_EQ(f->get_zoom(), 0);
  f->set_zoom(1500);
  EXPECT_EQ(f->get_zoom(), 1500);
  // 2000 * 1500 / 1000 = 3000, the unit width, so the width is the 600 written in the file.
  EXPECT_EQ(f->get_width(a, 2000), 600);  // zoomed to the unit width
  EXPECT_EQ(f->get_width(a, 4000), 1200);
  EXPECT_EQ(f->get_height(a, 2000), 700);
  EXPECT_EQ(f->get_space_width(2000), 90);
}

// Sizes that zoom to one size are scaled apart, and so is that size
// without the zoom, in whatever order they are asked for.
TEST_F(FontTest, WidthsOfSizesThatZoomAlike)
{
  use_device("fontzoomalike", typesetter_desc(3000));
  auto f = load("charset\nc\t60000\t0\t99\n");
  ASSERT_NE(f, nullptr);
  glyph *c = g("c");
  f->set_zoom(500);
  // The unzoomed width is 60000 * 13 / 3000 = 260, and half of that is 130. Rounding the size
  // first would turn 6.5 into 7 and give 140, the width for size 14, so cached widths must not be
  // shared by zoomed size.
  EXPECT_EQ(f->get_width(c, 13), 130);
  EXPECT_EQ(f->get_width(c, 14), 140);
  EXPECT_EQ(f->get_width(c, 13), 130);
  f->set_zoom(0);
  EXPECT_EQ(f->get_width(c, 7), 140);
  f->set_zoom(500);
  EXPECT_EQ(f->get_width(c, 14), 140);
}

TEST_F(FontTest, UnscaledCharwidths)
{
  use_device("fontunscaled", typesetter_desc(1000, "unscaled_charwidths\n"));
  auto f = load("charset\na\t600\t0\t97\n");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->get_width(g("a"), 5000), 600);
  // Space widths still scale on such a device. The third of an em is rounded at the unit width
  // first, 333, and then tripled, which gives 999 and not 1000.
  EXPECT_EQ(f->get_space_width(3000), 999);
}

TEST_F(FontTest, Kerning)
{
  // Looked up when the first kern is asked for (the drivers) and as the
  // font is read (the formatter).
  for (bool on_demand : {true, false}) {
    SCOPED_TRACE(on_demand);
    font::set_kern_pairs_on_demand(on_demand);
    use_device("fontkern", typesetter_desc());
    // The kernpairs and charset sections may alternate and repeat. Fields are split at any run of
    // blanks and tabs, and words after the amount are ignored. T and o have a kern although
    // neither is in the charset.
    auto f = load("kernpairs\nA\tV\t-80\textra words\nA\tV\t-90\n"
                  "V\tA\t-40x\nV \t  \tT  -7\n"
                  "charset\nA\t600\t0\t65\nkernpairs\nT\to\t-30\ncharset\n"
                  "V\t600\t0\t86\n");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->has_kern_pairs());
    EXPECT_EQ(f->get_kern(g("A"), g("V"), 1000), -90);  // the later pair
    // The x behind -40 is dropped, and the amount doubles at 2000.
    EXPECT_EQ(f->get_kern(g("V"), g("A"), 2000), -80);
    EXPECT_EQ(f->get_kern(g("V"), g("T"), 1000), -7);
    EXPECT_EQ(f->get_kern(g("T"), g("o"), 1000), -30);
    // The order of a pair matters: T before o has a kern, o before T has none.
    EXPECT_EQ(f->get_kern(g("o"), g("T"), 1000), 0);
    EXPECT_TRUE(f->contains(g("V")));
    glyph huge(INT_MAX, -1);  // the hash of indices must not overflow
    EXPECT_EQ(f->get_kern(&huge, &huge, 1000), 0);
    auto plain = load("charset\nA\t600\t0\t65\n");
    EXPECT_FALSE(plain->has_kern_pairs());
    EXPECT_EQ(plain->get_kern(g("A"), g("V"), 1000), 0);
  }
  // The setting is static and the last pass left it false, so it would carry over into later tests
  // of the same process.
  font::set_kern_pairs_on_demand(true);
}

TEST_F(FontTest, ReportsErrorsAtFileAndLine)
{
  use_device("fontbad", typesetter_desc());
  struct {
    const char *text;
    // Counted from 1. What is noticed at the end of the file carries the number of the last line,
    // such as 2 for the empty line after "name X".
    int line;
    const char *message;
  } cases[] = {
    {"spacewidth 0\n", 1, "bad argument for `spacewidth' command"},
    {"spacewidth\n", 1, "bad argument for `spacewidth' command"},
    {"slant 90\n", 1, "bad argument for `slant' command"},
    {"slant -90\n", 1, "bad argument for `slant' command"},
    {"slant x\n", 1, "bad argument for `slant' command"},
    {"ligatures fi xx\n", 1, "unrecognised ligature `xx'"},
    {"internalname\n", 1, "`internalname' command requires argument"},
    {"name X\n\n", 2, "missing charset command"},
    {"kernpairs\nA B\n", 2, "missing kern amount"},
    {"kernpairs\nA B x\n", 2, "bad kern amount `x'"},
    {"kernpairs\nA B 1\n", 2, "missing `charset' command"},
    {"charset\na 24 0 97\nfoo\n", 3,
     "unrecognised command `foo' after `kernpairs' or `charset' command"},
    {"charset\nkernpairs\n", 2, "I didn't seem to find any characters"},
    {"charset\n", 1, "I didn't seem to find any characters"},
    {"charset\na x 0 97\n", 2, "bad width for `a'"},
    {"charset\na 24\n", 2, "missing character type for `a'"},
    {"charset\na 24 z 97\n", 2, "bad character type for `a'"},
    {"charset\na 24 256 97\n", 2, "character type `256' out of range"},
    {"charset\na 24 -1 97\n", 2, "character type `-1' out of range"},
    {"charset\na 24 0\n", 2, "missing code for `a'"},
    {"charset\na 24 0 x\n", 2, "bad code `x' for character `a'"},
    {"charset\nb \"\n", 2, "first charset entry is duplicate"},
    {"charset\na 24 0 97\n--- \"\n", 3,
     "unnamed character cannot be duplicate"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    std::string messages;
    EXPECT_EQ(load(c.text, &messages), nullptr);
    // Reading stops at the first error, so one message is all that may appear.
    EXPECT_EQ(messages, at_line(c.line, c.message));
  }
}

TEST_F(FontTest, DropsInvalidInputBytes)
{
  use_device("fontinvalid", typesetter_desc());
  std::string messages;
  auto f = load(std::string("name X\013\ncharset\na\t24\t0\t97\037\n"),
                &messages);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(messages, at_line(0, "invalid input character code `11'") +
                        at_line(2, "invalid input character code `31'"));
}

TEST_F(FontTest, MissingFilesAndHeadOnlyLoads)
{
  use_device("fontmissing", typesetter_desc());
  dev->write("DESC", typesetter_desc());
  struct {
    const char *name;
    const char *message;
  } cases[] = {
    {"nosuch", "test: can't find font file `nosuch'\n"},
    {"../devfontmissing/F", "test: can't find font file `../devfontmissing/F'\n"},
    {"DESC", "test: `DESC' is not a valid font file name\n"},
  };
  for (const auto &c : cases) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(font::load_font(c.name), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
    int not_found = 0;
    ::testing::internal::CaptureStderr();
    // With a second argument the failure is told through the flag and stderr stays empty. This
    // holds for DESC too, which exists but is refused as a font name.
    EXPECT_EQ(font::load_font(c.name, &not_found), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(not_found, 1);
  }
  std::string messages;
  // A head-only load stops at the charset command, so the bad width x is not looked at.
  EXPECT_NE(load("spacewidth 7\ncharset\na x 0 97\n", &messages, 1), nullptr);
  EXPECT_EQ(messages, "");
  // A bad header command still fails a head-only load, but without the message that a full load
  // prints.
  EXPECT_EQ(load("spacewidth 0\ncharset\n", &messages, 1), nullptr);
  EXPECT_EQ(messages, "");
}

TEST_F(FontTest, HandsUnknownHeaderCommandsToTheFont)
{
  struct recording_font : font {
    std::string seen;
    recording_font() : font("F") {}
    void handle_unknown_font_command(const char *command, const char *arg,
                                     const char *, int lineno) override
    {
      // Null and empty arguments are kept apart, and null must be caught here since a std::string
      // cannot be built from it.
      seen += std::string(command) + "=" + (arg ? "[" + std::string(arg) + "]" : "null") +
              "@" + std::to_string(lineno) + " ";
    }
  };
  use_device("fontunknown", typesetter_desc());
  dev->write("F", "encoding  text.enc \nbare\nblank  \ncharset\na 1 0 97\n");
  recording_font f;
  EXPECT_EQ(f.load(), 1);
  // Blanks around the argument are stripped. A command with nothing after it passes null, one
  // followed by blanks alone passes an empty string.
  EXPECT_EQ(f.seen, "encoding=[text.enc]@1 bare=null@2 blank=[]@3 ");
}

TEST_F(FontTest, UnicodeDeviceHasEveryNameableGlyph)
{
  use_device("fontunicode", "res 240\nhor 24\nunitwidth 10\nfonts 1 R\n"
                            "sizes 10 0\nunicode\n");
  // Without the unicode line in DESC, a font with no charset would be refused.
  auto f = load("internalname 0\n");
  ASSERT_NE(f, nullptr);
  // 10 * 240 / (3 * 72) = 11.1, rounded to 11.
  EXPECT_EQ(f->get_space_width(10), 11);  // a third of an em
  // A name is contained if it leads to a single character. ff stands for two, u00e9 has lower-case
  // digits and u01F600 a needless leading zero, so all three are refused.
  struct {
    const char *name;
    int code;  // -1: not contained
  } cases[] = {
    {"A", 'A'},         {"char0", 0},     {"char127", 127},
    {"char128", -1},    {"char065", 'A'},  {"u00E9", 0xE9},
    {"u1F600", 0x1F600}, {"u0041_0301", 0xC1}, {"u00e9", -1},
    {"u01F600", -1},    {"hy", 0x2010},   {"'e", 0xE9},
    {"ff", -1},         {"foo", -1},      {"-", '-'},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    glyph *gl = g(c.name);
    EXPECT_EQ(f->contains(gl), c.code >= 0);
    if (c.code >= 0) {
      EXPECT_EQ(f->get_code(gl), c.code);
      // An unlisted glyph gets the horizontal resolution, 24, as its width at the unit width.
      EXPECT_EQ(f->get_width(gl, 10), 24);
      EXPECT_EQ(f->get_width(gl, 20), 48);
      EXPECT_EQ(f->get_height(gl, 10), 0);
      EXPECT_EQ(f->get_special_device_encoding(gl), nullptr);
    }
  }
  EXPECT_EQ(f->get_code(number_to_glyph(0x263A)), 0x263A);
  EXPECT_FALSE(f->contains(number_to_glyph(-7)));
  // An entry in the font takes precedence over the built-in one, for code and width alike, while
  // unlisted glyphs such as B keep the default.
  auto listed = load("charset\nA\t48\t0\t0x391\n");
  EXPECT_EQ(listed->get_code(g("A")), 0x391);
  EXPECT_EQ(listed->get_width(g("A"), 10), 48);
  EXPECT_EQ(listed->get_width(g("B"), 10), 24);
}

// A glyph named by a base and marks is written as the character Unicode
// composes of them, or as much of them as composes, then the other marks.
TEST_F(FontTest, UnicodeDeviceComposesSequences)
{
  use_device("fontcompose", "res 240\nhor 24\nunitwidth 10\nfonts 1 R\n"
                            "sizes 10 0\nunicode\n");
  auto f = load("internalname 0\ncharset\nu0061_0301\t24\t0\t0x61\n");
  ASSERT_NE(f, nullptr);
  // Marks combine in the order written. Unicode composes a with dot below and circumflex only in
  // that order, so u0061_0302_0323 stops at 0xE2 and leaves 0x323 over.
  struct {
    const char *name;
    int code;
    std::vector<int> marks;
  } cases[] = {
    {"u0065_0302_0301", 0x1EBF, {}},  // two marks, one character
    {"u0072_030C", 0x159, {}},
    {"u0049_0307", 0x130, {}},
    {"u0041_030A", 0xC5, {}},         // not the angstrom sign
    {"u0071_0302", 'q', {0x302}},     // none for q with circumflex
    {"u0061_0302_0323", 0xE2, {0x323}},
    {"u0065_0301_0302_0303", 0xE9, {0x302, 0x303}},
    {"u0915_093C", 0x915, {0x93C}},   // never composed
    {"u0301", 0x301, {}},
    {"u0061_0301", 'a', {}},          // the font's entry
    {"'e", 0xE9, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    glyph *gl = g(c.name);
    ASSERT_TRUE(f->contains(gl));
    EXPECT_EQ(f->get_code(gl), c.code);
    // This overload also hands out the marks that did not compose. A span owns nothing, so they
    // are copied to a vector for the comparison.
    std::span<const int> marks;
    EXPECT_EQ(f->get_code(gl, marks), c.code);
    EXPECT_EQ(std::vector<int>(marks.begin(), marks.end()), c.marks);
    EXPECT_EQ(f->get_width(gl, 10), 24);
  }
}

TEST_F(FontTest, ListedGlyphsOnlyOnOtherDevices)
{
  use_device("fontstrict", typesetter_desc());
  auto f = load("charset\na 24 0 97\n");
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->contains(g("u00E9")));
  // Asking for the width of a glyph the font lacks aborts the program, so callers must ask
  // contains first. EXPECT_DEATH runs the call in a child process.
  EXPECT_DEATH(f->get_width(g("u00E9"), 1000), "Failed assertion");
}

TEST_F(FontTest, FixtureDeviceShowsLigaturesKernsAndWidths)
{
  // Stored fixture files are found here because SetUp put their directory on the font path.
  device = "fix";
  int ok;
  ASSERT_EQ(load_desc_messages(&ok), "");
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(device_desc.paperwidth, 2040);
  std::unique_ptr<font> r(font::load_font("R")), b(font::load_font("B")),
    s(font::load_font("S"));
  ASSERT_TRUE(r && b && s);
  EXPECT_EQ(r->has_ligature(font::LIG_fi | font::LIG_ffl),
            font::LIG_fi | font::LIG_ffl);
  EXPECT_EQ(r->get_kern(g("A"), g("V"), 10), -24);
  EXPECT_EQ(r->get_width(g("m"), 10), 48);
  EXPECT_EQ(r->get_width(g("i"), 10), 24);
  // The i is 24 wide in R and 48 in B, so a mix-up of the two fonts shows in the widths.
  EXPECT_EQ(b->get_width(g("i"), 10), 48);
  EXPECT_TRUE(s->is_special());
  EXPECT_FALSE(r->contains(g("*a")));
  EXPECT_TRUE(s->contains(g("*a")));
}

} // namespace
