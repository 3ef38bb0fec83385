// The special construct: a user's macro gets the typeset box and its
// metrics and may change both.

#include "box.h"

namespace {

// Lets a user macro alter a typeset box. compute_metrics stores the box's output in string 0s and
// its metrics in fixed registers, calls the macro, then saves the results under the uid for output
// to print. The kern and skew overrides are empty because compute_metrics has already set both,
// and computing them again would lose the macro's changes.
class special_box : public pointer_box {
  char* macro_name;

public:
  special_box(char* name, box* pp) : pointer_box(pp), macro_name(name) {}
  ~special_box() override { delete[] macro_name; }
  int compute_metrics(int style) override;
  void compute_subscript_kern() override {}
  void compute_skew() override {}
  void output() override;
  void debug_print() override
  {
    fprintf(stderr, "special %s { ", macro_name);
    p->debug_print();
    fputs(" }", stderr);
  }
};

int special_box::compute_metrics(int style)
{
  int r = p->compute_metrics(style);
  p->compute_subscript_kern();
  p->compute_skew();
  printf(".ds 0s \"");
  p->output();
  printf("\n");
  // The 0 before the width and skew matters: .nr takes a leading minus as a decrement of the old
  // value.
  printf(".nr 0w 0\\n[0w%d]\n.nr 0h \\n[0h%d]\n.nr 0d \\n[0d%d]\n"
         ".nr 0skern \\n[0k%d]\n.nr 0skew 0\\n[0s%d]\n",
         p->uid, p->uid, p->uid, p->uid, p->uid);
  printf(".%s\n", macro_name);
  // Renaming frees 0s for the next special, including one that encloses this box.
  printf(".rn 0s 0str%d\n", uid);
  printf(".nr 0w%d 0\\n[0w]\n.nr 0h%d 0>?\\n[0h]\n.nr 0d%d 0>?\\n[0d]\n"
         ".nr 0k%d 0>?\\n[0skern]\n.nr 0s%d 0\\n[0skew]\n",
         uid, uid, uid, uid, uid);
  return r;
}

void special_box::output()
{
  if (output_format == mathml)
    put_mathml_error("zud specials cannot be expressed in MathML");
  else
    printf("\\*[0str%d]", uid);
}

}  // namespace

box* make_special_box(char* name, box* p) { return new special_box(name, p); }
