// Subscripts and superscripts to the right of a nucleus.

#include "box.h"

namespace {

// Sets a subscript, a superscript or both at the right edge of a nucleus; at least one must be
// given, since the code takes the absence of one to mean the other is there. compute_metrics
// leaves the upward and downward shifts in 0p and 0b, and the normal and script sizes in 0z and
// 0Z, for output to use. make_script_box is the way in, and it digs down to the last member when
// the nucleus is a list.
class script_box : public pointer_box {
  box* sub;
  box* sup;

public:
  script_box(box* pp, box* qq, box* rr) : pointer_box(pp), sub(qq), sup(rr) {}
  ~script_box() override
  {
    delete sub;
    delete sup;
  }
  int compute_metrics(int style) override;
  void output() override;
  int left_is_italic() override { return p->left_is_italic(); }
  // The scripts come between the nucleus and whatever follows, so the nucleus must not adapt its
  // right side to an italic neighbour.
  void hint(unsigned flags) override { p->hint(flags & ~HINT_NEXT_IS_ITALIC); }
  void check_tabs(int level) override;
  void debug_print() override;
};

void script_box::check_tabs(int level)
{
  if (sup)
    sup->check_tabs(level + 1);
  if (sub)
    sub->check_tabs(level + 1);
  p->check_tabs(level);
}

void script_box::debug_print()
{
  fputs("{ ", stderr);
  p->debug_print();
  fputs(" }", stderr);
  if (sub) {
    fputs(" sub { ", stderr);
    sub->debug_print();
    fputs(" }", stderr);
  }
  if (sup) {
    fputs(" sup { ", stderr);
    sup->debug_print();
    fputs(" }", stderr);
  }
}

int script_box::compute_metrics(int style)
{
  int res = p->compute_metrics(style);
  p->compute_subscript_kern();
  printf(".nr 0z%d \\n[.ps]\n", uid);
  if (style > SCRIPT_STYLE || !one_size_reduction_flag)
    set_script_size();
  printf(".nr 0Z%d \\n[.ps]\n", uid);
  if (sub)
    sub->compute_metrics(cramped_style(script_style(style)));
  if (sup)
    sup->compute_metrics(script_style(style));
  if (p->is_char()) {
    printf(".nr 0p%d 0\n", uid);
    printf(".nr 0b%d 0\n", uid);
  } else {
    printf(".nr 0p%d \\n[0h%d]-%dM>?0\n", uid, p->uid, sup_drop);
    printf(".nr 0b%d \\n[0d%d]+%dM\n", uid, p->uid, sub_drop);
  }
  // The unit M follows the current point size: the drops above are measured at script size, the
  // shifts below at the size of the nucleus.
  printf(".ps \\n[0z%d]u\n", uid);
  if (sup) {
    int shift = style == DISPLAY_STYLE ? sup1 : (style & 1) ? sup2 : sup3;
    printf(".nr 0p%d \\n[0p%d]>?%dM>?(\\n[0d%d]+(%dM/4))\n", uid, uid, shift,
           sup->uid, x_height);
    if (sub) {
      printf(".nr 0b%d \\n[0b%d]>?%dM\n", uid, uid, sub2);
      // 0temp is how far the gap between the scripts falls short of four rule thicknesses. With
      // superscript depth 5 and shift 40, subscript height 45 and shift 20, and a rule of 4, it is
      // 5-40+45-20+16 = 6, so the subscript drops to 26. The second step may then raise both
      // scripts equally, which keeps the gap.
      printf(".nr 0temp \\n[0d%d]-\\n[0p%d]+\\n[0h%d]-\\n[0b%d]+(4*%dM)\n",
             sup->uid, uid, sub->uid, uid, default_rule_thickness);
      printf(".if \\n[0temp] \\{");
      printf(".nr 0b%d +\\n[0temp]\n", uid);
      printf(".nr 0temp (%dM*4/5)-\\n[0p%d]+\\n[0d%d]>?0\n", x_height, uid,
             sup->uid);
      printf(".nr 0p%d +\\n[0temp]\n", uid);
      printf(".nr 0b%d -\\n[0temp]\n", uid);
      printf(".\\}\n");
    }
  } else
    printf(".nr 0b%d \\n[0b%d]>?%dM>?(\\n[0h%d]-(%dM*4/5))\n", uid, uid, sub1,
           sub->uid, x_height);
  printf(".nr 0w%d 0\\n[0w%d]", uid, p->uid);
  if (sub && sup)
    printf("+((\\n[0w%d]-\\n[0k%d]>?\\n[0w%d])+%dM)>?0\n", sub->uid, p->uid,
           sup->uid, script_space);
  else if (sub)
    printf("+(\\n[0w%d]-\\n[0k%d]+%dM)>?0\n", sub->uid, p->uid, script_space);
  else
    printf("+(\\n[0w%d]+%dM)>?0\n", sup->uid, script_space);
  printf(".nr 0h%d \\n[0h%d]", uid, p->uid);
  if (sup)
    printf(">?(\\n[0p%d]+\\n[0h%d])", uid, sup->uid);
  if (sub)
    printf(">?(-\\n[0b%d]+\\n[0h%d])", uid, sub->uid);
  printf("\n.nr 0d%d \\n[0d%d]", uid, p->uid);
  if (sub)
    printf(">?(\\n[0b%d]+\\n[0d%d])", uid, sub->uid);
  if (sup)
    printf(">?(-\\n[0p%d]+\\n[0d%d])", uid, sup->uid);
  printf("\n");
  return res;
}

void script_box::output()
{
  if (output_format == mathml) {
    const char* tag = sub && sup ? "msubsup" : sub ? "msub" : "msup";
    printf("<%s>", tag);
    p->output();
    if (sub)
      sub->output();
    if (sup)
      sup->output();
    printf("</%s>", tag);
    return;
  }
  p->output();
  if (sup) {
    // \Z returns to its starting point, so both scripts begin at the nucleus's right edge, the
    // subscript moved left by the kern. The final move then covers the width they add.
    printf("\\Z\\(EQ\\v'-\\n[0p%d]u'\\s[\\n[0Z%d]u]", uid, uid);
    sup->output();
    printf("\\s[\\n[0z%d]u]\\(EQ", uid);
  }
  if (sub) {
    printf("\\Z\\(EQ\\v'\\n[0b%d]u'\\s[\\n[0Z%d]u]\\h'-\\n[0k%d]u'", uid, uid,
           p->uid);
    sub->output();
    printf("\\s[\\n[0z%d]u]\\(EQ", uid);
  }
  printf("\\h'\\n[0w%d]u-\\n[0w%d]u'", uid, p->uid);
}

}  // namespace

box* make_script_box(box* nucleus, box* sub, box* sup)
{
  // Scripts bind to the last member only: in a list of a and b, b is replaced in place by its
  // scripted box and the same list is returned. The list must not be empty.
  list_box* list = nucleus->to_list_box();
  if (list == nullptr)
    return new script_box(nucleus, sub, sup);
  box*& last = list->member(list->length() - 1);
  last = make_script_box(last, sub, sup);
  return nucleus;
}
