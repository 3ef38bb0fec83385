// A generator of valid intermediate output, steered by the fuzzer's bytes
// (see intermediate_generator.h).  The document has the shape the
// formatter writes: a prologue, pages of output lines (each an absolute
// position, then glyphs, words, motions, drawings and device controls,
// then an end of line), the trailer.  Values are mostly those of real
// documents, with now and then a boundary value (zero, negative, huge).

#include "intermediate_generator.h"

#include <limits.h>
#include <string.h>

#include <initializer_list>
#include <string>

namespace {

// The fuzzer's bytes as a stream of choices; once they run out every
// choice is 0, which always means "stop" or the plainest value.
class choice_stream {
public:
  // The bytes are borrowed, not copied, so the caller's buffer must outlive the stream. With a
  // size of 0, p equals end from the start and below() reads nothing.
  choice_stream(const uint8_t *data, size_t size) : p(data), end(data + size) {}

  // The loops over further pages, lines and items test this, so a short input ends the document
  // early instead of padding it with zero choices up to the counts already drawn.
  bool more() const { return p < end; }

  // A choice in [0, n).
  unsigned below(unsigned n)
  {
    // A range with a single value costs no byte, and an exhausted stream keeps giving 0 without
    // moving p.
    if (n <= 1 || p == end)
      return 0;
    unsigned v = *p++;
    // One byte reaches only 255, so a larger range takes a second byte as its low half if one is
    // left: bytes 4 and 10 with n = 1200 give 4 * 256 + 10 = 1034.
    if (n > 256 && p < end)
      v = v << 8 | *p++;
    return v % n;
  }

  // True with a chance of about one in n.
  bool one_in(unsigned n) { return below(n) == n - 1; }

  // The list must not be empty: below(0) is 0, and element 0 would still be read. The item is
  // returned by value because the list's array lasts only until the end of the calling expression.
  template <typename T>
  T pick(std::initializer_list<T> items)
  {
    return items.begin()[below(unsigned(items.size()))];
  }

private:
  const uint8_t *p;
  const uint8_t *end;
};

enum control_family { HTML_CONTROLS, PS_CONTROLS, TTY_CONTROLS, DVI_CONTROLS, NO_CONTROLS };

struct device_profile {
  const char *name;
  // Written in this order on the "x res" line. A hor or vert of 1 is too fine to serve as a
  // character step, so em() and vs() then take a fraction of res instead.
  int res, hor, vert;
  // Factor from points to the argument of "s": 10 points become "s10" for html and "s10000" for
  // ps.
  int sizescale;
  // Whether write_word() may use "t", which sets a whole string with one command.
  bool tcommand;
  control_family controls;
  // Refers to an array it does not own. The braces in PROFILES give that array static lifetime; a
  // profile filled from a temporary list would be left dangling.
  std::initializer_list<const char *> fonts;
};

// The last entry doubles as the fallback of profile_of(), so a new device goes before it.
const device_profile PROFILES[] = {
  {"html", 240, 24, 40, 1, false, HTML_CONTROLS,
   {"R", "I", "B", "BI", "CR", "CI", "CB", "CBI", "TR"}},
  {"ps", 72000, 1, 1, 1000, true, PS_CONTROLS,
   {"TR", "TI", "TB", "TBI", "HR", "HB", "CR", "CB", "S", "ZD", "ZCMI"}},
  {"dvi", 57816, 1, 1, 100, true, DVI_CONTROLS,
   {"R", "I", "B", "BI", "CW", "HR", "MI", "S", "EX", "SA", "SB"}},
  {"lj4", 600, 1, 1, 4, false, NO_CONTROLS,
   {"TR", "TI", "TB", "TBI", "AR", "AB", "CR", "CB", "S"}},
  {"lbp", 300, 1, 1, 1, false, NO_CONTROLS,
   {"TR", "TI", "TB", "TBI", "HR", "HB", "CR", "CB", "S"}},
  {"utf8", 240, 24, 40, 1, false, TTY_CONTROLS, {"R", "I", "B", "BI"}},
};

const device_profile &profile_of(const char *device)
{
  for (const device_profile &p : PROFILES)
    if (strcmp(p.name, device) == 0)
      return p;
  return PROFILES[sizeof PROFILES / sizeof PROFILES[0] - 1];
}

// write_item() ends a name with a newline, so no entry may contain one. Appending an entry also
// changes the divisor in below(), and with it the glyph that a saved input selects.
const char *const GLYPH_NAMES[] = {
  "hy", "em", "en", "-", "fi", "ff", "fl", "Fi", "Fl", "bu", "co", "rg", "tm",
  "aq", "dq", "lq", "rq", "oq", "cq", "<=", ">=", "mu", "di", "*a", "*p",
  "sr", "is", "pl", "mi", "eq", "ul", "ru", "br", "rn", "vr", "bv", "lt",
  "lk", "lb", "rt", "rk", "rb", "lf", "rf", "lc", "rc", "la", "ra", "Eu",
  "Ye", "Fo", "Fc", "de", "ss", "u00E9", "u2013", "u1F600", "u0000", "char65",
  "char7", "\\", "<", "&", "nonexistent", "u0065_0302_0301", "u0071_0302",
  "u0061_0323_0302_0301_0303", "u0041_001B", "u009B", "u007F",
};

class generator {
public:
  // Both arguments are kept as references and must outlive the generator.
  generator(const device_profile &d, choice_stream &c) : dev(d), in(c) {}

  // An empty input still gives a complete document. For html that is the prologue, "p1", "x font 1
  // R", "f1", "s10", and the trailer with V2640, since 240 * 11 = 2640.
  std::string run()
  {
    out += "x T ";
    out += dev.name;
    out += "\nx res " + num(dev.res) + " " + num(dev.hor) + " " + num(dev.vert)
           + "\nx init\n";
    int pages = 1 + int(in.below(6));
    // Page 1 is written even without input; later pages need unread bytes as well as a place in
    // the count.
    for (int page = 1; page <= pages && (page == 1 || in.more()); page++)
      write_page(page);
    out += "x trailer\nV" + num(page_length()) + "\nx stop\n";
    // out is a member, so without the move it would be copied. It is left unspecified afterwards,
    // which makes run() good for one call.
    return std::move(out);
  }

private:
  const device_profile &dev;
  choice_stream &in;
  std::string out;
  // Position n uses bit n, so bit 0 stays clear. The mask is not reset between pages: a position
  // keeps its first font for the whole document.
  unsigned mounted = 0;  // the positions 1 to 4 that hold a font, a bit each
  // Motions written as separate items are not added here; the next line starts with an absolute
  // "V" anyway.
  long long v = 0;       // the vertical position of the current line

  static std::string num(long long n) { return std::to_string(n); }

  // A position moved by d, kept within what an int holds.
  static long long advance(long long pos, long long d)
  {
    // Both operands fit an int, so the 64-bit sum cannot overflow before it is clamped: 2147483647
    // + 40 stays 2147483647.
    long long to = pos + d;
    return to > INT_MAX ? INT_MAX : to < INT_MIN ? INT_MIN : to;
  }

  int page_length() const { return dev.res * 11; }
  int line_length() const { return dev.res * 13 / 2; }
  // html has vert 40, which is used as it is; lj4 has vert 1, so its line step is 600 / 6 = 100.
  int vs() const { return dev.vert > 1 ? dev.vert : dev.res / 6; }
  int em() const { return dev.hor > 1 ? dev.hor : dev.res / 7; }

  // A distance: mostly a few ems, sometimes anything.
  long long distance()
  {
    switch (in.below(16)) {
    case 0:
      return in.pick<long long>({0, -1, 2147483647, -2147483647 - 1, 1000000000,
                                 -1000000000, 65536});
    case 1:
      // The product is unsigned and has to become signed before the minus: 3 * 24 gives -72, where
      // an unsigned negation would wrap to 4294967224.
      return -(long long)(in.below(8) * em());
    default:
      return (long long)in.below(12) * em();
    }
  }

  // A count or setting as a device control's argument.
  std::string setting()
  {
    switch (in.below(10)) {
    case 0:
      // Besides the limits of an int, the list holds a number beyond them, a word that is no
      // number, and an empty string that leaves the argument out.
      return in.pick<const char *>({"-1", "0", "2147483647", "-2147483648",
                                    "99999999999", "x", ""});
    case 1:
      // Zero, one or two line lengths; for html these are 0, 1560 and 3120.
      return num(line_length() * (long long)in.below(3));
    default:
      return num(in.below(12) * (unsigned)em());
    }
  }

  void write_page(int number)
  {
    out += "p" + num(number) + "\n";
    v = 0;
    // A font and a size are selected before the first line, so glyphs on the page do not depend on
    // what an earlier page left selected.
    mount_and_select();
    out += "s" + num(10LL * dev.sizescale) + "\n";
    int lines = 1 + int(in.below(24));
    for (int i = 0; i < lines && in.more(); i++)
      write_line();
  }

  void mount_and_select()
  {
    unsigned n = 1 + in.below(4);
    // A font is mounted the first time its position comes up; later selections write just the "f"
    // command.
    if ((mounted & 1u << n) == 0) {
      // The extra value, one past the list, stands for "XX", a name that is in none of the
      // profiles.
      unsigned font = in.below(unsigned(dev.fonts.size()) + 1);
      const char *name = font < dev.fonts.size() ? dev.fonts.begin()[font] : "XX";
      mounted |= 1u << n;
      out += "x font " + num(n) + " " + name + "\n";
    }
    out += "f" + num(n) + "\n";
  }

  void write_line()
  {
    // About one line in eight moves by distance(), which can go backwards or hit a limit; the
    // others advance by one line step.
    v = advance(v, in.one_in(8) ? distance() : vs());
    out += "V" + num(v) + "\nH" + num(in.below(4) * (unsigned)em()) + "\n";
    int items = 1 + int(in.below(16));
    for (int i = 0; i < items && in.more(); i++)
      write_item();
    out += "n" + num(vs()) + " 0\n";
  }

  void write_item()
  {
    switch (in.below(20)) {
    case 0: case 1: case 2: case 3:
      write_word();
      break;
    case 4:
      out += "C" + std::string(GLYPH_NAMES[in.below(sizeof GLYPH_NAMES / sizeof *GLYPH_NAMES)]) + "\n";
      break;
    case 5:
      // One time in four the code is drawn from 0 to 7, which makes the lowest codes more frequent
      // than an even draw from 0 to 255 would.
      out += "N" + num(in.one_in(4) ? (long long)in.below(8) : (long long)in.below(256)) + "\n";
      break;
    case 6:
      out += in.pick<const char *>({"h", "v", "H", "V"}) + num(distance()) + "\n";
      break;
    case 7:
      // No newline follows, so the next command continues on the same line, as in "wh24".
      out += "w";
      break;
    case 8:
      mount_and_select();
      break;
    case 9:
      write_size();
      break;
    case 10:
      write_colour(in.below(2) ? "m" : "DF");
      break;
    case 11:
      write_drawing();
      break;
    case 12: case 13: case 14:
      write_control();
      break;
    case 15:
      out += in.pick<const char *>({"x u 1\n", "x u 0\n", "x Height 12000\n",
                                    "x Slant 10\n", "x Height 0\n", "x Slant -45\n",
                                    "F doc.kz\n", "x F doc.kz\n"});
      break;
    case 16: {
      // Two-digit motion before a character, as the formatter packs them.
      unsigned d = in.below(100);
      // The motion needs exactly two digits, hence the padding: 5 before the letter c is written
      // "05c".
      out += (d < 10 ? "0" : "") + num(d) + char('a' + in.below(26)) + "\n";
      break;
    }
    default:
      // Starts another line inside the current one. v moves along, so the line after it is still
      // placed relative to this one.
      v = advance(v, vs());
      out += "n" + num(vs()) + " 0\nV" + num(v) + "\nH0\n";
      break;
    }
  }

  char text_char()
  {
    switch (in.below(24)) {
    case 0:
      return in.pick<char>({'&', '<', '>', '"', '\'', '-', '.', ','});
    case 1:
      // Bytes 128 to 255, single and in no particular encoding. No branch returns a blank or
      // newline, so the character cannot end its command early.
      return char(128 + in.below(128));
    default:
      return char('a' + in.below(26));
    }
  }

  void write_word()
  {
    int length = 1 + int(in.below(8));
    // The second byte is drawn only for devices with "t", so the same input splits into different
    // choices from one device to another.
    if (dev.tcommand && in.below(2)) {
      out += "t";
      for (int i = 0; i < length; i++)
        out += text_char();
      out += "\n";
      return;
    }
    for (int i = 0; i < length; i++) {
      out += "c";
      out += text_char();
      // "c" does not move the position, so a motion of one em follows: an html "a" becomes
      // "cah24".
      out += "h" + num(em()) + "\n";
    }
  }

  void write_size()
  {
    long long points = in.one_in(8) ? in.pick<long long>({0, 1, 1000, 100000})
                                    : 6 + in.below(30);
    // The scale applies to the extreme sizes too; the largest, 100000 points for ps, is 100000000
    // and still fits an int.
    out += "s" + num(points * dev.sizescale) + "\n";
  }

  void write_colour(const char *command)
  {
    out += command;
    // Four evenly spaced levels: 0, 21845, 43690 and 65535. The leading blank separates a
    // component from the scheme letter or the component before it.
    auto component = [this] { return " " + num(in.below(4) * 21845); };
    switch (in.below(6)) {
    case 0: out += "d"; break;
    case 1: out += "r" + component() + component() + component(); break;
    case 2: out += "c" + component() + component() + component(); break;
    case 3: out += "k" + component() + component() + component() + component(); break;
    case 4: out += "g" + component(); break;
    default: out += "r 65535 0 0"; break;
    }
    out += "\n";
  }

  void write_drawing()
  {
    auto pair = [this] { return " " + num(distance()) + " " + num(distance()); };
    switch (in.below(11)) {
    case 0: out += "Dl" + pair(); break;
    case 1: out += "Dc " + num(distance()); break;
    case 2: out += "DC " + num(distance()) + " 0"; break;
    case 3: out += "De" + pair(); break;
    case 4: out += "DE" + pair(); break;
    case 5: out += "Da" + pair() + pair(); break;
    case 6: case 7: {
      // These three take a list of any length, here one to six pairs, so the loop runs at least
      // once.
      out += in.pick<const char *>({"D~", "Dp", "DP"});
      for (unsigned n = 1 + in.below(6); n > 0; n--)
        out += pair();
      break;
    }
    case 8: out += "Dt " + num(distance()) + " 0"; break;
    // Gives -100 to 1099, reaching past both ends of 0 to 1000. The range exceeds 256, so two
    // bytes are used.
    case 9: out += "Df " + num((long long)in.below(1200) - 100); break;
    default: out += "Dz 1 2"; break;  // a drawing command no driver knows
    }
    out += "\n";
  }

  void write_control()
  {
    out += "x X ";
    switch (dev.controls) {
    case HTML_CONTROLS: html_control(); break;
    case PS_CONTROLS: ps_control(); break;
    case TTY_CONTROLS: out += in.pick<const char *>({"tty: sgr 0", "tty: sgr 1", "tty: sgr", "tty:", "other"}); break;
    case DVI_CONTROLS: out += in.pick<const char *>({"papersize=4in,5in", "color push rgb 1 0 0", "color pop", "em: point 1"}); break;
    case NO_CONTROLS: out += in.pick<const char *>({"lj4: x", "papersize a4", "landscape"}); break;
    }
    // Now and then the control gets a second line starting with "+". The newline that ends the
    // control must come after it.
    if (in.one_in(16))
      out += "\n+continued " + std::string(1, text_char());
    out += "\n";
  }

  void html_control()
  {
    switch (in.below(4)) {
    case 0:
      html_text_control();
      return;
    default:
      out += "devtag:";
      html_tag();
      return;
    }
  }

  void html_tag()
  {
    // The values 33 to 35 have no case and fall to the default, so a new tag can take one of them
    // without changing what the others mean.
    switch (in.below(36)) {
    case 0: out += ".sp " + setting(); break;
    case 1: out += ".br"; break;
    case 2: out += ".ce " + setting(); break;
    case 3: out += ".fi " + std::string(in.below(2) ? "1" : "0"); break;
    case 4: out += ".in " + setting(); break;
    case 5: out += ".ll " + setting(); break;
    case 6: out += ".po " + setting(); break;
    case 7: out += ".ti " + setting(); break;
    case 8: out += ".vs " + setting(); break;
    case 9: out += ".ps " + setting(); break;
    case 10: case 11: {
      out += ".ta ";
      // Zero to five stops, each an alignment letter and a position; with zero the tag has no
      // arguments.
      for (unsigned n = in.below(6); n > 0; n--)
        out += std::string(" ") + in.pick<const char *>({"L", "C", "R"}) + " " + setting();
      break;
    }
    case 12: case 13:
      out += std::string("tab ") + in.pick<const char *>({"L", "C", "R"}) + " " + setting();
      break;
    case 14: out += "tab0"; break;
    case 15: out += ".col " + setting(); break;
    case 16: out += ".NH " + num(in.below(8)); break;
    case 17: out += ".SH " + num(in.below(8)); break;
    case 18: out += ".eo.h"; break;
    case 19: out += ".tl"; break;
    case 20: out += ".eo.tl"; break;
    case 21: out += ".html-tl"; break;
    case 22: out += ".eol"; break;
    case 23: out += "eol.ce"; break;
    case 24: out += in.pick<const char *>({".centered-image", ".left-image", ".right-image"}); break;
    case 25: out += ".auto-image figure.png"; break;
    case 26: out += ".links"; break;
    case 27: out += ".job-name report"; break;
    case 28: out += ".head <meta name=\"x\" content=\"y\">"; break;
    case 29: out += ".no-auto-rule"; break;
    case 30: out += ".rj " + setting(); break;
    case 31: out += in.pick<const char *>({".tab-ts", ".tab-te"}); break;
    case 32: out += ".body-size " + num(in.below(40000)); break;
    default: out += ".br"; break;
    }
  }

  void html_text_control()
  {
    switch (in.below(8)) {
    case 0: out += "html:<b>bold</b>"; break;
    case 1: out += "html</p>:<hr>"; break;
    case 2: out += "html<?p>:<br>"; break;
    case 3:
      out += std::string("math<?p>:")
             + in.pick<const char *>({"<math>", "<math display=\"block\">"}) + "<mi>x</mi></math>";
      break;
    case 4: out += "index:" + num(in.below(8)); break;
    case 5:
      // Two letters and four ids make eight names, so a name can recur with another operator or
      // line number.
      out += std::string("assertion:[") + in.pick<const char *>({"x", "y"}) + " id"
             + num(in.below(4)) + " " + in.pick<const char *>({"=", "<", ">", "is"})
             + " doc.kz " + num(in.below(100));
      break;
    case 6:
      out += std::string("assertion:[") + in.pick<const char *>({"ce", "fi", "sp", "br", "in", "ll"})
             + " " + num(in.below(3)) + " = doc.kz " + num(in.below(100));
      break;
    default: out += "html:&amp;"; break;
    }
  }

  void ps_control()
  {
    switch (in.below(9)) {
    case 0: out += "ps: exec 1 2 add pop"; break;
    case 1: out += "ps: def /vemtafuzz 1 def"; break;
    case 2: out += "ps: mdef " + setting() + " /vemtafuzz 2 def"; break;
    // This one and endinvis are drawn independently, so they may come unpaired or nested.
    case 3: out += "ps: invis"; break;
    case 4: out += "ps: endinvis"; break;
    case 5: out += "ps: file missing.ps"; break;
    case 6: out += "ps: import missing.eps 0 0 100 100 " + setting(); break;
    case 7: out += "ps: exec"; break;
    default: out += "ps:"; break;
    }
  }
};

}  // namespace

std::string generate_intermediate(const char *device, const uint8_t *data,
                                  size_t size)
{
  // Declared before the generator, which refers to it until run() returns.
  choice_stream in(data, size);
  generator g(profile_of(device), in);
  return g.run();
}
