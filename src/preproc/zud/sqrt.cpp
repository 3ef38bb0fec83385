// Square roots: a radical sign chosen at formatting time to fit the
// radicand, with a bar drawn by its extender glyph.

#include "box.h"

namespace {

// Draws a radical sign tall enough for its radicand, with a bar over it. The choice is made by
// troff: compute_metrics writes a macro that tries ever larger glyphs and, if none fits, a second
// one that raises the point size. The chosen sign and bar end up in string 0sqr, its size in 0Z
// and its shift in 0p, which output uses to overlay sign and radicand.
class sqrt_box : public pointer_box {
public:
  explicit sqrt_box(box* pp) : pointer_box(pp) {}
  int compute_metrics(int style) override;
  void output() override;
  void check_tabs(int level) override { p->check_tabs(level + 1); }
  void debug_print() override
  {
    fputs("sqrt { ", stderr);
    p->debug_print();
    fputs(" }", stderr);
  }
};

int sqrt_box::compute_metrics(int style)
{
  int r = p->compute_metrics(cramped_style(style));
  int phi = style > SCRIPT_STYLE ? x_height : default_rule_thickness;
  int t = default_rule_thickness;
  printf(".nr 0temp \\n[0h%d]+\\n[0d%d]+%dM+(%dM/4)\n", p->uid, p->uid, t,
         phi);
  printf(".nr 0z%d \\n[.ps]\n", uid);
  printf(".ds 0sqr%d \\[sqrt]\n", uid);
  printf(".ds 0sqb \\[sqrtex]\n");
  printf(".nr 0sq%d 0\\w\\(EQ\\[sqrt]\\(EQ\n", uid);
  printf(".if \\n[rst]-\\n[rsb]-%dM<\\n[0temp] \\{", t);
  // Doubled backslashes delay a register until the macro runs, so each round sees the new 0i and
  // the new glyph's extent. The needed height 0temp is fixed when the macro is defined. When the
  // glyphs run out, 0i becomes -1 and selects the growth by point size.
  printf(".nr 0i 0\n"
         ".de 0tempmac\n"
         ".ie c\\[sqrt\\\\n[0i]] \\{.ds 0sqr%d \\[sqrt\\\\n[0i]]\n"
         ".ie c\\[sqrtex\\\\n[0i]] .ds 0sqb \\[sqrtex\\\\n[0i]]\n"
         ".el .ds 0sqb \\[sqrtex]\n"
         ".nr 0sq%d 0\\w\\(EQ\\[sqrt\\\\n[0i]]\\(EQ\n"
         ".if \\\\n[rst]-\\\\n[rsb]-%dM<\\n[0temp] \\{.nr 0i +1\n"
         ".0tempmac\n"
         ".\\}\\}\n"
         ".el .nr 0i 0-1\n"
         "..\n"
         ".0tempmac\n",
         uid, uid, t);
  printf(".if \\n[0i]<0 \\{");
  printf(".ps 1000\n.nr 0mxsz \\n[.ps]\n.ps \\n[0z%d]u\n", uid);
  printf(".de 0tempmac\n"
         ".nr 0sq%d 0\\w\\(EQ\\*[0sqr%d]\\(EQ\n"
         ".if \\\\n[rst]&(\\\\n[rst]-\\\\n[rsb]-%dM<\\n[0temp])"
         "&(\\\\n[.ps]<\\n[0mxsz]) \\{.ps +1\n"
         ".0tempmac\n"
         ".\\}\n"
         "..\n"
         ".0tempmac\n",
         uid, uid, t);
  printf(".\\}\\}\n");
  printf(".nr 0Z%d \\n[.ps]\n", uid);
  printf(".nr 0temp \\n[rst]-\\n[rsb]-%dM-\\n[0temp]\n", t);
  // 0temp now holds the surplus height, half of which goes below the radicand. With a surplus of
  // 10, rsb at -29 and a radicand depth of 20, the shift is -5+29-20 = 4, so the sign ends 25
  // below the baseline.
  printf(".nr 0p%d (-\\n[0temp]>?(-\\n[0temp]/2))-\\n[rsb]-\\n[0d%d]\n", uid,
         p->uid);
  printf(".nr 0d%d \\n[0d%d]>?(-\\n[0p%d]-\\n[rsb])\n", uid, p->uid, uid);
  printf(".nr 0temp \\n[0w%d]>?\\w\\(EQ\\*[0sqb]\\(EQ\n", p->uid);
  printf(".as 0sqr%d \\l'\\n[0temp]u\\&\\*[0sqb]'\n", uid);
  printf(".nr 0w%d \\n[0temp]+\\n[0sq%d]\n", uid, uid);
  if (r != FOUND_NOTHING)
    printf(".nr 0mark +\\n[0sq%d]\n", uid);
  printf(".nr 0h%d \\n[0h%d]>?(\\n[0p%d]+\\n[rst])\n", uid, p->uid, uid);
  printf(".nr 0h%d +%dM\n", uid, t);
  printf(".ps \\n[0z%d]u\n", uid);
  return r;
}

void sqrt_box::output()
{
  if (output_format == mathml) {
    fputs("<msqrt>", stdout);
    p->output();
    fputs("</msqrt>", stdout);
    return;
  }
  printf("\\Z\\(EQ\\s[\\n[0Z%d]u]\\v'-\\n[0p%d]u'\\*[0sqr%d]\\s[\\n[0z%d]u]"
         "\\(EQ",
         uid, uid, uid, uid);
  // Centres the radicand under the bar: with a sign of 30, a bar of 50 and a radicand of 40, the
  // offset is (80-40+30)/2 = 35, the sign plus half the spare 10.
  printf("\\Z\\(EQ\\h'\\n[0w%d]u-\\n[0w%d]u+\\n[0sq%d]u/2u'", uid, p->uid,
         uid);
  p->output();
  printf("\\(EQ\\h'\\n[0w%d]u'", uid);
}

}  // namespace

box* make_sqrt_box(box* p) { return new sqrt_box(p); }
