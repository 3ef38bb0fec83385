// Limits: from and to centred below and above a nucleus.

#include "box.h"

namespace {

// Sets a nucleus with an optional part centred below it and another above it. compute_metrics
// measures the boxes and writes requests that store widths, offsets and sizes in registers named
// after uid; output then places the parts by those registers, so it has to come second. The MathML
// branch of output uses no registers of its own. from and to may be null, p may not, and the box
// deletes all three.
class limit_box : public box {
  box* p;
  box* from;
  box* to;

public:
  limit_box(box* pp, box* qq, box* rr) : p(pp), from(qq), to(rr)
  {
    spacing_type = p->spacing_type;
  }
  ~limit_box() override
  {
    delete p;
    delete from;
    delete to;
  }
  int compute_metrics(int style) override;
  void output() override;
  void check_tabs(int level) override
  {
    if (to)
      to->check_tabs(level + 1);
    if (from)
      from->check_tabs(level + 1);
    p->check_tabs(level + 1);
  }
  void debug_print() override;
};

void limit_box::debug_print()
{
  fputs("{ ", stderr);
  p->debug_print();
  fputs(" }", stderr);
  if (from) {
    fputs(" from { ", stderr);
    from->debug_print();
    fputs(" }", stderr);
  }
  if (to) {
    fputs(" to { ", stderr);
    to->debug_print();
    fputs(" }", stderr);
  }
}

// Keeps the first mark result of the children; reports a second one.
void combine_mark(int r, box* child, int* res, box** mark_child)
{
  if (r == box::FOUND_NOTHING)
    return;
  if (*res != box::FOUND_NOTHING) {
    error("multiple marks and lineups");
    return;
  }
  *res = r;
  *mark_child = child;
}

int limit_box::compute_metrics(int style)
{
  printf(".nr 0z%d \\n[.ps]\n", uid);
  if (style > SCRIPT_STYLE || !one_size_reduction_flag)
    set_script_size();
  printf(".nr 0Z%d \\n[.ps]\n", uid);
  int res = FOUND_NOTHING;
  box* mark_child = nullptr;
  if (from)
    combine_mark(from->compute_metrics(cramped_style(script_style(style))),
                 from, &res, &mark_child);
  if (to)
    combine_mark(to->compute_metrics(script_style(style)), to, &res,
                 &mark_child);
  // Back to the full size before the nucleus is measured, as output sets it at that size too.
  printf(".ps \\n[0z%d]u\n", uid);
  combine_mark(p->compute_metrics(style), p, &res, &mark_child);
  p->compute_subscript_kern();
  // The left extent is the largest half width, with the kern moving from to the left and to to the
  // right. The formatter evaluates from left to right, so /2 applies to the whole: with widths
  // 100, 140 and 80 for nucleus, from and to and a kern of 10, it gets max(100, 150, 70)/2 = 75.
  printf(".nr 0lw%d 0\\n[0w%d]", uid, p->uid);
  if (from)
    printf(">?(\\n[0k%d]+\\n[0w%d])", p->uid, from->uid);
  if (to)
    printf(">?(-\\n[0k%d]+\\n[0w%d])", p->uid, to->uid);
  printf("/2\n");
  printf(".nr 0w%d 0\\n[0w%d]", uid, p->uid);
  if (to)
    printf(">?\\n[0w%d]", to->uid);
  if (from)
    printf(">?\\n[0w%d]", from->uid);
  printf("\n");
  // Shifts the mark by the centred child's left edge: with a left extent of 75 and a nucleus 100
  // wide, by 75 - 50 = 25.
  if (res != FOUND_NOTHING)
    printf(".nr 0mark +(\\n[0lw%d]-(\\n[0w%d]/2))\n", uid, mark_child->uid);
  if (to) {
    // Also evaluated left to right: with spacings of 10 and 20, a depth of 5 and a nucleus height
    // of 50, this is max(10+5, 20)+50 = 70.
    printf(".nr 0p%d %dM+\\n[0d%d]>?%dM+\\n[0h%d]\n", uid, big_op_spacing1,
           to->uid, big_op_spacing3, p->uid);
    printf(".nr 0h%d \\n[0p%d]+\\n[0h%d]+%dM\n", uid, uid, to->uid,
           big_op_spacing5);
  } else
    printf(".nr 0h%d \\n[0h%d]\n", uid, p->uid);
  if (from) {
    printf(".nr 0b%d %dM+\\n[0h%d]>?%dM+\\n[0d%d]\n", uid, big_op_spacing2,
           from->uid, big_op_spacing4, p->uid);
    printf(".nr 0d%d \\n[0b%d]+\\n[0d%d]+%dM\n", uid, uid, from->uid,
           big_op_spacing5);
  } else
    printf(".nr 0d%d \\n[0d%d]\n", uid, p->uid);
  return res;
}

void limit_box::output()
{
  if (output_format == mathml) {
    const char* tag = from && to ? "munderover" : from ? "munder" : "mover";
    printf("<%s>", tag);
    p->output();
    if (from)
      from->output();
    if (to)
      to->output();
    printf("</%s>", tag);
    return;
  }
  printf("\\s[\\n[0Z%d]u]", uid);
  if (to) {
    printf("\\Z\\(EQ\\v'-\\n[0p%d]u'\\h'\\n[0lw%d]u+(-\\n[0w%d]u+\\n[0k%d]u/2u)'",
           uid, uid, to->uid, p->uid);
    to->output();
    printf("\\(EQ");
  }
  if (from) {
    printf("\\Z\\(EQ\\v'\\n[0b%d]u'\\h'\\n[0lw%d]u+(-\\n[0k%d]u-\\n[0w%d]u/2u)'",
           uid, uid, p->uid, from->uid);
    from->output();
    printf("\\(EQ");
  }
  // \Z returns to its starting point after each part, so the parts overlay each other and only the
  // last motion advances, by the full width.
  printf("\\s[\\n[0z%d]u]\\Z\\(EQ\\h'\\n[0lw%d]u-(\\n[0w%d]u/2u)'", uid, uid,
         p->uid);
  p->output();
  printf("\\(EQ\\h'\\n[0w%d]u'", uid);
}

}  // namespace

box* make_limit_box(box* nucleus, box* from, box* to)
{
  return new limit_box(nucleus, from, to);
}
