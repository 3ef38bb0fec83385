// Marks and lineups: the place in one equation that later ones align to.

#include "box.h"

namespace {

class mark_box : public pointer_box {
  int result;  // FOUND_MARK or FOUND_LINEUP

public:
  mark_box(box* pp, int r) : pointer_box(pp), result(r) {}
  int compute_metrics(int style) override;
  void output() override { p->output(); }
  void debug_print() override
  {
    fputs(result == FOUND_MARK ? "mark { " : "lineup { ", stderr);
    p->debug_print();
    fputs(" }", stderr);
  }
};

int mark_box::compute_metrics(int style)
{
  if (p->compute_metrics(style) != FOUND_NOTHING)
    error("multiple marks and lineups");
  printf(".nr 0w%d 0\\n[0w%d]\n", uid, p->uid);
  printf(".nr 0h%d \\n[0h%d]\n", uid, p->uid);
  printf(".nr 0d%d \\n[0d%d]\n", uid, p->uid);
  printf(".nr 0mark 0\n");
  return result;
}

// The mark goes on the first item of a list.
box* make_marked(box* p, int result)
{
  list_box* list = p->to_list_box();
  if (list == nullptr)
    return new mark_box(p, result);
  box*& first = list->member(0);
  first = make_marked(first, result);
  return p;
}

}  // namespace

box* make_mark_box(box* p) { return make_marked(p, box::FOUND_MARK); }
box* make_lineup_box(box* p) { return make_marked(p, box::FOUND_LINEUP); }
