// Fractions: over and smallover.

#include "box.h"

namespace {

class over_box : public box {
  int reduce_size;
  box* num;
  box* den;

public:
  over_box(int is_small, box* pp, box* qq)
    : reduce_size(is_small), num(pp), den(qq)
  {
    spacing_type = INNER_TYPE;
  }
  ~over_box() override
  {
    delete num;
    delete den;
  }
  int compute_metrics(int style) override;
  void output() override;
  void check_tabs(int level) override
  {
    num->check_tabs(level + 1);
    den->check_tabs(level + 1);
  }
  void debug_print() override
  {
    fputs("{ ", stderr);
    num->debug_print();
    fputs(reduce_size ? " } smallover { " : " } over { ", stderr);
    den->debug_print();
    fputs(" }", stderr);
  }
};

int over_box::compute_metrics(int style)
{
  // 0z keeps the surrounding size and 0Z the reduced one, for output to switch between. Both parts
  // have to be measured while the reduced size is in force.
  if (reduce_size) {
    style = script_style(style);
    printf(".nr 0z%d \\n[.ps]\n", uid);
    set_script_size();
    printf(".nr 0Z%d \\n[.ps]\n", uid);
  }
  int mark_uid = 0;
  int res = num->compute_metrics(style);
  if (res != FOUND_NOTHING) {
    mark_uid = num->uid;
    if (den->compute_metrics(cramped_style(style)) != FOUND_NOTHING)
      error("multiple marks and lineups");
  } else {
    res = den->compute_metrics(cramped_style(style));
    if (res != FOUND_NOTHING)
      mark_uid = den->uid;
  }
  // The size goes back before the lengths in M below, so those are scaled to the surrounding size.
  if (reduce_size)
    printf(".ps \\n[0z%d]u\n", uid);
  printf(".nr 0w%d (\\n[0w%d]>?\\n[0w%d]", uid, num->uid, den->uid);
  // A bar made of \(ru characters needs room for at least one of them, so its width is a lower
  // limit too.
  if (!draw_flag)
    printf(">?\\w\\(EQ\\(ru\\(EQ");
  printf(")+%lldM\n",
         times(2, null_delimiter_space) + times(2, over_hang));
  printf(".nr 0p%d %dM\n", uid, reduce_size ? num2 : num1);
  printf(".nr 0b%d %dM\n", uid, reduce_size ? denom2 : denom1);
  int k = reduce_size ? 1 : 3;
  // Raises the numerator further if its bottom would come too close to the bar. With the default
  // parameters of over, a depth of 40M gives 40-70+26+2+12 = 10, so 0p grows from 70M to 80M; a
  // negative result adds nothing.
  printf(".nr 0p%d +(\\n[0d%d]-\\n[0p%d]+%dM+(%dM/2)+%lldM)>?0\n", uid,
         num->uid, uid, axis_height, default_rule_thickness,
         times(k, default_rule_thickness));
  // The bar lies above the baseline, so axis_height is subtracted here. A height of 100M gives
  // 100-70-26+2+12 = 18, and 0b grows from 70M to 88M.
  printf(".nr 0b%d +(\\n[0h%d]-\\n[0b%d]-%dM+(%dM/2)+%lldM)>?0\n", uid,
         den->uid, uid, axis_height, default_rule_thickness,
         times(k, default_rule_thickness));
  printf(".nr 0h%d \\n[0p%d]+\\n[0h%d]\n", uid, uid, num->uid);
  printf(".nr 0d%d \\n[0b%d]+\\n[0d%d]\n", uid, uid, den->uid);
  // Output centres both parts in 0w, so the mark moves by half the width left over beside the part
  // that holds it.
  if (res != FOUND_NOTHING)
    printf(".nr 0mark +(\\n[0w%d]-\\n[0w%d]/2)\n", uid, mark_uid);
  return res;
}

void over_box::output()
{
  if (output_format == mathml) {
    fputs("<mfrac>", stdout);
    num->output();
    den->output();
    fputs("</mfrac>", stdout);
    return;
  }
  if (reduce_size)
    printf("\\s[\\n[0Z%d]u]", uid);
  printf("\\Z\\(EQ\\v'-\\n[0p%d]u'\\h'\\n[0w%d]u-\\n[0w%d]u/2u'", uid, uid,
         num->uid);
  num->output();
  printf("\\(EQ");
  printf("\\Z\\(EQ\\v'\\n[0b%d]u'\\h'\\n[0w%d]u-\\n[0w%d]u/2u'", uid, uid,
         den->uid);
  den->output();
  printf("\\(EQ");
  if (reduce_size)
    printf("\\s[\\n[0z%d]u]", uid);
  // The bar stops null_delimiter_space short of either edge; with the moves before and after it
  // the box advances by exactly 0w.
  printf("\\h'%dM'\\v'-%dM'", null_delimiter_space, axis_height);
  printf(draw_flag ? "\\D'l" : "\\l'");
  printf("\\n[0w%d]u-%lldM", uid, times(2, null_delimiter_space));
  printf(draw_flag ? " 0'" : "\\&\\(ru'");
  printf("\\v'%dM'\\h'%dM'", axis_height, null_delimiter_space);
}

}  // namespace

box* make_over_box(box* num, box* den) { return new over_box(0, num, den); }
box* make_small_over_box(box* num, box* den)
{
  return new over_box(1, num, den);
}
