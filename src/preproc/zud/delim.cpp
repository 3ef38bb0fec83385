// Delimiters that grow with what they enclose: the normal glyph, then the
// device's chain of sized glyphs, then a delimiter built from pieces.

#include <string.h>

#include "box.h"

namespace {

// Draws brackets and other delimiters large enough for the box they enclose. delim_box measures
// its child and derives the wanted size 0delta; for each side define_extensible_string then prints
// requests by which the formatter picks a glyph or, through build_extensible, stacks one from
// pieces. The choice is thus made when the requests run. They share registers and the string
// 0delim, so each result is renamed before the next side starts. For MathML just the character is
// written.
enum left_or_right_t { LEFT_DELIM = 1, RIGHT_DELIM = 2 };

struct delimiter {
  const char* name;
  // A combination of LEFT_DELIM and RIGHT_DELIM; 3 serves both sides.
  int flags;
  const char* small;
  // Takes the number of a sized glyph. Below it, a null ext means that the delimiter cannot be
  // built, and another null that it lacks that piece.
  const char* chain_format;
  const char* ext;
  const char* top;
  const char* mid;
  const char* bot;
};

// The order matters, because find_delimiter accepts the beginning of a name: `|' has to stand
// before `||', and `up' finds uparrow, not updownarrow.
const delimiter delim_table[] = {
  {"(", 3, "(", "\\[parenleft%s]", "\\[parenleftex]", "\\[parenlefttp]",
   nullptr, "\\[parenleftbt]"},
  {")", 3, ")", "\\[parenright%s]", "\\[parenrightex]", "\\[parenrighttp]",
   nullptr, "\\[parenrightbt]"},
  {"[", 3, "[", "\\[bracketleft%s]", "\\[bracketleftex]", "\\[bracketlefttp]",
   nullptr, "\\[bracketleftbt]"},
  {"]", 3, "]", "\\[bracketright%s]", "\\[bracketrightex]",
   "\\[bracketrighttp]", nullptr, "\\[bracketrightbt]"},
  {"{", 3, "{", "\\[braceleft%s]", "\\[braceleftex]", "\\[bracelefttp]",
   "\\[braceleftmid]", "\\[braceleftbt]"},
  {"}", 3, "}", "\\[braceright%s]", "\\[bracerightex]", "\\[bracerighttp]",
   "\\[bracerightmid]", "\\[bracerightbt]"},
  {"|", 3, "|", "\\[bar%s]", "\\[barex]", nullptr, nullptr, nullptr},
  {"floor", 1, "\\(lf", "\\[floorleft%s]", "\\[bracketleftex]", nullptr,
   nullptr, "\\[bracketleftbt]"},
  {"floor", 2, "\\(rf", "\\[floorright%s]", "\\[bracketrightex]", nullptr,
   nullptr, "\\[bracketrightbt]"},
  {"ceiling", 1, "\\(lc", "\\[ceilingleft%s]", "\\[bracketleftex]",
   "\\[bracketlefttp]", nullptr, nullptr},
  {"ceiling", 2, "\\(rc", "\\[ceilingright%s]", "\\[bracketrightex]",
   "\\[bracketrighttp]", nullptr, nullptr},
  {"||", 3, "|", "\\[bar%s]", "\\[bardblex]", nullptr, nullptr, nullptr},
  {"<", 3, "\\(la", "\\[angleleft%s]", nullptr, nullptr, nullptr, nullptr},
  {">", 3, "\\(ra", "\\[angleright%s]", nullptr, nullptr, nullptr, nullptr},
  {"uparrow", 3, "\\(ua", "\\[arrowup%s]", "\\[arrowvertex]",
   "\\[arrowverttp]", nullptr, nullptr},
  {"downarrow", 3, "\\(da", "\\[arrowdown%s]", "\\[arrowvertex]", nullptr,
   nullptr, "\\[arrowvertbt]"},
  {"updownarrow", 3, "\\(va", "\\[arrowupdown%s]", "\\[arrowvertex]",
   "\\[arrowverttp]", nullptr, "\\[arrowvertbt]"},
};

// Sets one piece's height and depth registers "0<c>h" and "0<c>d".
void measure_piece(const char* glyph, char c)
{
  // 0dwidth grows to the widest piece. \w leaves the glyph's top in rst and its bottom in rsb,
  // negative below the baseline, hence the changed sign for the depth.
  printf(".nr 0dwidth 0\\n[0dwidth]>?\\w\\(EQ%s\\(EQ\n", glyph);
  printf(".nr 0%ch 0\\n[rst]\n.nr 0%cd 0-\\n[rsb]\n", c, c);
}

void append_piece(const char* glyph, char c)
{
  // Moves down by the height, draws without advancing and moves down by the depth, so the next
  // piece begins where this one ends.
  printf(".as 0delim \\v'\\n[0%ch]u'\\Z\\(EQ%s\\(EQ\\v'\\n[0%cd]u'\n", c, glyph,
         c);
}

void build_extensible(const char* ext, const char* top, const char* mid,
                      const char* bot)
{
  printf(".nr 0dwidth 0\\w\\(EQ%s\\(EQ\n", ext);
  printf(".nr 0eh 0\\n[rst]\n.nr 0ed 0-\\n[rsb]\n");
  // An extension glyph without height (as on terminals) cannot build one.
  printf(".if \\n[0eh]+\\n[0ed] \\{\\\n");
  if (top)
    measure_piece(top, 't');
  if (mid)
    measure_piece(mid, 'm');
  if (bot)
    measure_piece(bot, 'b');
  printf(".nr 0tot 0");
  if (top)
    printf("+\\n[0th]+\\n[0td]");
  if (bot)
    printf("+\\n[0bh]+\\n[0bd]");
  if (mid)
    printf("+\\n[0mh]+\\n[0md]");
  // Counts the extension glyphs, rounding up; roff works from left to right. With 0delta 100,
  // pieces of 40 and an extension of 25 this is (60+24)/25 = 3. A middle piece halves the gap, and
  // each half gets (30+24)/25 = 2.
  printf("\n.nr 0temp \\n[0delta]-\\n[0tot]");
  if (mid)
    printf("/2");
  printf(">?0+\\n[0eh]+\\n[0ed]-1/(\\n[0eh]+\\n[0ed])\n");
  // In the same example the total becomes 40+25*3 = 115, or 40+25*2*2 = 140 with a middle piece.
  printf(".nr 0tot +(\\n[0eh]+\\n[0ed]*\\n[0temp]");
  if (mid)
    printf("*2");
  printf(")\n");
  // Opens a \Z that the last .as closes, and starts half the total above the axis, so that the
  // pieces end up centred on it.
  printf(".ds 0delim \\Z\\(EQ\\v'-%dM-(\\n[0tot]u/2u)'\n", axis_height);
  if (top)
    append_piece(top, 't');
  // 0ras appends its third argument as often as the second says, by calling itself. The count
  // travels as a growing expression, 2, then 2-1, then 2-1-1, and the recursion stops when it is
  // no longer positive.
  printf(".de 0ras\n"
         ".if \\\\$2 \\{.as \\\\$1 \"\\\\$3\n"
         ".0ras \\\\$1 \\\\$2-1 \"\\\\$3\"\n"
         ".\\}\n"
         "..\n");
  printf(".0ras 0delim \\n[0temp] \\v'\\n[0eh]u'\\Z\\(EQ%s\\(EQ\\v'\\n[0ed]u'\n",
         ext);
  if (mid) {
    append_piece(mid, 'm');
    printf(
        ".0ras 0delim \\n[0temp] \\v'\\n[0eh]u'\\Z\\(EQ%s\\(EQ\\v'\\n[0ed]u'\n",
        ext);
  }
  if (bot)
    append_piece(bot, 'b');
  printf(".as 0delim \\(EQ\n");
  printf(".\\}\n");
}

// The first row whose name begins with the text and that serves the side.
const delimiter* find_delimiter(const char* delim, left_or_right_t side)
{
  // Only the typed length is compared, so `f' finds floor; the side then decides between its two
  // rows.
  size_t len = strlen(delim);
  for (const delimiter& row : delim_table)
    if (strncmp(row.name, delim, len) == 0 && (row.flags & side))
      return &row;
  return nullptr;
}

void define_extensible_string(const char* delim, int uid, left_or_right_t side)
{
  // Defined before the lookup, so that the caller can rename 0delim even when the name is unknown.
  printf(".ds 0delim\n");
  const delimiter* d = find_delimiter(delim, side);
  if (d == nullptr) {
    error("there is no `%1' delimiter", delim);
    printf(".nr 0dwidth 0\n");
    return;
  }
  const char* font = current_roman_font;
  // The normal glyph comes first, shifted to put its middle on the axis. With rst 90, rsb -30 and
  // an axis height of 26 the middle lies at 30, so the glyph moves down by (-30+90)/2-26 = 4.
  printf(".nr 0dwidth 0\\w\\(EQ\\f[%s]%s\\fP\\(EQ\n"
         ".ds 0delim \\Z\\(EQ\\v'\\n[rsb]u+\\n[rst]u/2u-%dM'\\f[%s]%s\\fP\\(EQ\n"
         ".nr 0tot \\n[rst]-\\n[rsb]\n"
         ".if \\n[0tot]<\\n[0delta] \\{",
         font, d->small, axis_height, font, d->small);
  char glyph[64];
  // The doubled backslash delays reading 0i until 0tempmac runs, so each round names the next
  // glyph of the chain.
  snprintf(glyph, sizeof glyph, d->chain_format, "\\\\n[0i]");
  // 0tempmac tries glyph 0, 1, 2 and so on until one reaches 0delta. When the device lacks the
  // next one, 0i becomes -1, while 0delim and 0tot still describe the last glyph found; that one
  // stays in use unless pieces replace it.
  printf(".nr 0i 0\n"
         ".de 0tempmac\n"
         ".ie c%s \\{\\\n"
         ".nr 0dwidth 0\\w\\(EQ%s\\(EQ\n"
         ".ds 0delim \\Z\\(EQ\\v'\\\\n[rsb]u+\\\\n[rst]u/2u-%dM'%s\\(EQ\n"
         ".nr 0tot \\\\n[rst]-\\\\n[rsb]\n"
         ".if \\\\n[0tot]<\\n[0delta] \\{.nr 0i +1\n"
         ".0tempmac\n"
         ".\\}\\}\n"
         ".el .nr 0i 0-1\n"
         "..\n"
         ".0tempmac\n",
         glyph, glyph, axis_height, glyph);
  if (d->ext) {
    printf(".if \\n[0i]<0 \\{.if c%s \\{\\\n", d->ext);
    build_extensible(d->ext, d->top, d->mid, d->bot);
    printf(".\\}\\}\n");
  }
  printf(".\\}\n");
  // Drawing inside \Z does not advance, so the width is added here. Height and depth grow to cover
  // half the size on either side of the axis: with 0tot 100 and an axis height of 26, to at least
  // 76 and 24.
  printf(".as 0delim \\h'\\n[0dwidth]u'\n"
         ".nr 0w%d +\\n[0dwidth]\n"
         ".nr 0h%d \\n[0h%d]>?(\\n[0tot]/2+%dM)\n"
         ".nr 0d%d \\n[0d%d]>?(\\n[0tot]/2-%dM)\n",
         uid, uid, uid, axis_height, uid, uid, axis_height);
}

class delim_box : public box {
  char* left;
  char* right;
  box* p;

public:
  delim_box(char* l, box* pp, char* r) : left(l), right(r), p(pp) {}
  ~delim_box() override
  {
    delete[] left;
    delete[] right;
    delete p;
  }
  int compute_metrics(int style) override;
  void output() override;
  void check_tabs(int level) override { p->check_tabs(level); }
  void debug_print() override;
};

int delim_box::compute_metrics(int style)
{
  // The child goes first, because delimiters nested in it use the same 0delta, 0tot and 0delim.
  int r = p->compute_metrics(style);
  printf(".nr 0w%d 0\\n[0w%d]\n.nr 0h%d \\n[0h%d]\n.nr 0d%d \\n[0d%d]\n", uid,
         p->uid, uid, p->uid, uid, p->uid);
  // 0delta first holds the child's larger reach from the axis, up or down, and is then turned into
  // a full size. A reach of 40 with factor 900 and shortfall 5 gives 40*900/500 = 72 and 80-5 =
  // 75, so 75 is used.
  printf(".nr 0delta \\n[0h%d]-%dM>?(\\n[0d%d]+%dM)\n", p->uid, axis_height,
         p->uid, axis_height);
  printf(".nr 0delta 0\\n[0delta]*%d/500>?(\\n[0delta]*2-%dM)\n",
         delimiter_factor, delimiter_shortfall);
  if (left) {
    define_extensible_string(left, uid, LEFT_DELIM);
    // Frees the name 0delim for the right side and ties the string to this box for output.
    printf(".rn 0delim 0l%d\n", uid);
    // A mark inside the child moves right by the width of the left delimiter; the right one stands
    // behind it and shifts nothing.
    if (r != FOUND_NOTHING)
      printf(".nr 0mark +\\n[0dwidth]\n");
  }
  if (right)
  {
    define_extensible_string(right, uid, RIGHT_DELIM);
    printf(".rn 0delim 0r%d\n", uid);
  }
  return r;
}

// A delimiter in MathML: the character of a named one ("floor", "<"),
// otherwise the text as it was typed.
void put_mathml_delimiter(const char* delim, left_or_right_t side)
{
  const delimiter* d = find_delimiter(delim, side);
  fputs("<mo>", stdout);
  // The row for `floor' holds an escape, which is turned into its character; `(' and texts without
  // a row are written as typed.
  if (d != nullptr && d->small[0] == '\\')
    put_mathml_text(d->small, MATHML_CHARACTERS);
  else
    put_mathml_text(delim);
  fputs("</mo>", stdout);
}

void delim_box::output()
{
  if (output_format == mathml) {
    fputs("<mrow>", stdout);
    if (left)
      put_mathml_delimiter(left, LEFT_DELIM);
    p->output();
    if (right)
      put_mathml_delimiter(right, RIGHT_DELIM);
    fputs("</mrow>", stdout);
    return;
  }
  if (left)
    printf("\\*[0l%d]", uid);
  p->output();
  if (right)
    printf("\\*[0r%d]", uid);
}

void delim_box::debug_print()
{
  fprintf(stderr, "left \"%s\" { ", left ? left : "");
  p->debug_print();
  fputs(" }", stderr);
  if (right)
    fprintf(stderr, " right \"%s\"", right);
}

}  // namespace

box* make_delim_box(char* left, box* p, char* right)
{
  // Null stands for no delimiter. An empty text would otherwise match the first row of the table,
  // because find_delimiter would compare zero characters.
  if (left != nullptr && left[0] == '\0') {
    delete[] left;
    left = nullptr;
  }
  if (right != nullptr && right[0] == '\0') {
    delete[] right;
    right = nullptr;
  }
  return new delim_box(left, p, right);
}
