// Boxes that decorate, resize, re-font or move one box: accents, bars,
// size and font changes, fat, motions and vcenter.

#include "box.h"

namespace {

// A rule of the given length text, drawn as lines are drawn.
void put_rule(const char* length_format, int value)
{
  // The \& in the \l form ends the length, so that \(ru is not read as part of the number.
  // length_format must hold exactly one %d, filled from value.
  fputs(draw_flag ? "\\D'l" : "\\l'", stdout);
  printf(length_format, value);
  fputs(draw_flag ? " 0'" : "\\&\\(ru'", stdout);
}

// Gives box uid the same width, height and depth as box p. The 0 before the width makes .nr assign
// even a negative value; a bare leading minus would subtract from the register instead.
void copy_metrics(int uid, int p)
{
  printf(".nr 0w%d 0\\n[0w%d]\n.nr 0h%d \\n[0h%d]\n.nr 0d%d \\n[0d%d]\n", uid,
         p, uid, p, uid, p);
}

// The debug form "prefix { child suffix".
void debug_wrapped(const char* prefix, box* child, const char* suffix)
{
  fputs(prefix, stderr);
  child->debug_print();
  fputs(suffix, stderr);
}

class accent_box : public pointer_box {
  box* ab;

public:
  accent_box(box* pp, box* qq) : pointer_box(pp), ab(qq) {}
  ~accent_box() override { delete ab; }
  int compute_metrics(int style) override;
  void output() override;
  void check_tabs(int level) override
  {
    ab->check_tabs(level + 1);
    p->check_tabs(level + 1);
  }
  void debug_print() override
  {
    debug_wrapped("{ ", p, " } accent { ");
    debug_wrapped("", ab, " }");
  }
};

int accent_box::compute_metrics(int style)
{
  int r = p->compute_metrics(style);
  p->compute_skew();
  ab->compute_metrics(style);
  // 0lw is the distance from the left edge to the centre of p. troff evaluates from left to right,
  // and >? takes the larger value. With p 100 wide, the accent 140 wide and a skew of 10, 0lw is
  // max(50, 70-10) = 60, the right part is max(50, 70+10) = 80, and the total width is 140.
  printf(".nr 0lw%d 0\\n[0w%d]/2>?(\\n[0w%d]/2-\\n[0s%d])\n", uid, p->uid,
         ab->uid, p->uid);
  printf(".nr 0w%d 0\\n[0w%d]/2>?(\\n[0w%d]/2+\\n[0s%d])+\\n[0lw%d]\n", uid,
         p->uid, ab->uid, p->uid, uid);
  printf(".nr 0d%d \\n[0d%d]\n", uid, p->uid);
  // 0p is how far the accent is raised: the excess of p's height over x_height, or zero. With
  // x_height 45, a p 70M high raises it by 25M and a p 40M high leaves it alone.
  printf(".nr 0p%d \\n[0h%d]-%dM>?0\n", uid, p->uid, x_height);
  printf(".nr 0h%d \\n[0h%d]+\\n[0p%d]\n", uid, ab->uid, uid);
  // p starts at 0lw minus half its own width, so a mark inside it moves by that much, 10 for the
  // widths above. The leading + makes .nr add to 0mark.
  if (r != FOUND_NOTHING)
    printf(".nr 0mark +\\n[0lw%d]-(\\n[0w%d]/2)\n", uid, p->uid);
  return r;
}

void accent_box::output()
{
  if (output_format == mathml) {
    fputs("<mover accent='true'>", stdout);
    p->output();
    ab->output();
    fputs("</mover>", stdout);
    return;
  }
  // \Z restores the position after its contents, so the accent and then p are placed from one
  // origin, and the last \h advances by the full width. The divisor is 2u because \h would scale a
  // bare 2 in ems.
  printf("\\Z\\(EQ\\h'\\n[0lw%d]u+\\n[0s%d]u-(\\n[0w%d]u/2u)'\\v'-\\n[0p%d]u'",
         uid, p->uid, ab->uid, uid);
  ab->output();
  printf("\\(EQ\\Z\\(EQ\\h'\\n[0lw%d]u-(\\n[0w%d]u/2u)'", uid, p->uid);
  p->output();
  printf("\\(EQ\\h'\\n[0w%d]u'", uid);
}

class uaccent_box : public pointer_box {
  box* ab;

public:
  uaccent_box(box* pp, box* qq) : pointer_box(pp), ab(qq) {}
  ~uaccent_box() override { delete ab; }
  int compute_metrics(int style) override;
  // Calls box's own version explicitly, bypassing any override in pointer_box.
  void compute_subscript_kern() override { box::compute_subscript_kern(); }
  void output() override;
  void check_tabs(int level) override
  {
    ab->check_tabs(level + 1);
    p->check_tabs(level + 1);
  }
  void debug_print() override
  {
    debug_wrapped("{ ", p, " } uaccent { ");
    debug_wrapped("", ab, " }");
  }
};

int uaccent_box::compute_metrics(int style)
{
  int r = p->compute_metrics(style);
  ab->compute_metrics(style);
  printf(".nr 0lw%d 0\\n[0w%d]/2>?(\\n[0w%d]/2)\n", uid, p->uid, ab->uid);
  printf(".nr 0w%d 0\\n[0w%d]/2>?(\\n[0w%d]/2)+\\n[0lw%d]\n", uid, p->uid,
         ab->uid, uid);
  printf(".nr 0h%d \\n[0h%d]\n", uid, p->uid);
  // The accent's baseline is lowered by the depth of p, so the two depths add up; the accent's
  // height is not counted.
  printf(".nr 0d%d \\n[0d%d]+\\n[0d%d]\n", uid, p->uid, ab->uid);
  if (r != FOUND_NOTHING)
    printf(".nr 0mark +\\n[0lw%d]-(\\n[0w%d]/2)\n", uid, p->uid);
  return r;
}

void uaccent_box::output()
{
  if (output_format == mathml) {
    fputs("<munder accentunder='true'>", stdout);
    p->output();
    ab->output();
    fputs("</munder>", stdout);
    return;
  }
  printf("\\Z\\(EQ\\h'\\n[0lw%d]u-(\\n[0w%d]u/2u)'\\v'\\n[0d%d]u'", uid,
         ab->uid, p->uid);
  ab->output();
  printf("\\(EQ\\Z\\(EQ\\h'\\n[0lw%d]u-(\\n[0w%d]u/2u)'", uid, p->uid);
  p->output();
  printf("\\(EQ\\h'\\n[0w%d]u'", uid);
}

class overline_box : public pointer_box {
public:
  explicit overline_box(box* pp) : pointer_box(pp) {}
  int compute_metrics(int style) override
  {
    int r = p->compute_metrics(cramped_style(style));
    // The height grows by five rule thicknesses, and output puts the bar three and a half above p.
    // With a thickness of 4 that is 20M of room and a bar 14M up.
    printf(".nr 0h%d \\n[0h%d]+%lldM\n", uid, p->uid,
           times(5, default_rule_thickness));
    printf(".nr 0w%d 0\\n[0w%d]\n", uid, p->uid);
    printf(".nr 0d%d \\n[0d%d]\n", uid, p->uid);
    return r;
  }
  void output() override
  {
    if (output_format == mathml) {
      fputs("<mover accent='false'>", stdout);
      p->output();
      fputs("<mo>&macr;</mo></mover>", stdout);
      return;
    }
    printf("\\Z\\(EQ\\v'-\\n[0h%d]u-(%lldM/2u)'", p->uid,
           times(7, default_rule_thickness));
    put_rule("\\n[0w%d]u", p->uid);
    printf("\\(EQ");
    p->output();
  }
  void debug_print() override { debug_wrapped("{ ", p, " } bar"); }
};

class underline_box : public pointer_box {
public:
  explicit underline_box(box* pp) : pointer_box(pp) {}
  int compute_metrics(int style) override
  {
    int r = p->compute_metrics(style);
    printf(".nr 0d%d \\n[0d%d]+%lldM\n", uid, p->uid,
           times(5, default_rule_thickness));
    printf(".nr 0w%d 0\\n[0w%d]\n", uid, p->uid);
    printf(".nr 0h%d \\n[0h%d]\n", uid, p->uid);
    return r;
  }
  void compute_subscript_kern() override { box::compute_subscript_kern(); }
  void output() override
  {
    if (output_format == mathml) {
      fputs("<munder accentunder='true'>", stdout);
      p->output();
      fputs("<mo>&macr;</mo></munder>", stdout);
      return;
    }
    printf("\\Z\\(EQ\\v'\\n[0d%d]u+(%lldM/2u)'", p->uid,
           times(7, default_rule_thickness));
    put_rule("\\n[0w%d]u", p->uid);
    printf("\\(EQ");
    p->output();
  }
  void debug_print() override { debug_wrapped("{ ", p, " } under"); }
};

// The bar for a single character, used as the accent of an accent_box. With a rule thickness of 4
// it sits 14M above x_height; accent_box adds p's height beyond x_height, so over a taller
// character it lands where overline_box would draw it.
class overline_char_box : public simple_box {
public:
  void output() override
  {
    if (output_format == mathml) {
      fputs("<mo>&macr;</mo>", stdout);
      return;
    }
    printf("\\v'-%lldM/2u-%dM'", times(7, default_rule_thickness), x_height);
    put_rule("%dM", accent_width);
    printf("\\v'%lldM/2u+%dM'", times(7, default_rule_thickness), x_height);
  }
  void debug_print() override { fputs("<overline char>", stderr); }
};

class underline_char_box : public simple_box {
public:
  void output() override
  {
    if (output_format == mathml) {
      fputs("<mo>&lowbar;</mo>", stdout);
      return;
    }
    printf("\\v'%lldM/2u'", times(7, default_rule_thickness));
    put_rule("%dM", accent_width);
    printf("\\v'-%lldM/2u'", times(7, default_rule_thickness));
  }
  void debug_print() override { fputs("<underline char>", stderr); }
};

class size_box : public pointer_box {
  char* size;

public:
  size_box(char* s, box* pp) : pointer_box(pp), size(s) {}
  ~size_box() override { delete[] size; }
  int compute_metrics(int style) override
  {
    // The size text goes to .ps as it is, so a relative one such as +2 is resolved only when troff
    // runs. 0z keeps the old size and 0Z the new one for output to switch between. p must be
    // measured before the size is put back, because its widths depend on it.
    printf(".nr 0z%d \\n[.ps]\n.ps %s\n.nr 0Z%d \\n[.ps]\n", uid, size, uid);
    int r = p->compute_metrics(style);
    printf(".ps \\n[0z%d]u\n", uid);
    copy_metrics(uid, p->uid);
    return r;
  }
  void output() override
  {
    if (output_format == mathml) {
      fputs("<mstyle mathsize='", stdout);
      // The attribute value stands in single quotes, so the flag is needed to escape an apostrophe
      // in size.
      put_mathml_text(size, MATHML_ATTRIBUTE);
      fputs("'>", stdout);
      p->output();
      fputs("</mstyle>", stdout);
      return;
    }
    printf("\\s[\\n[0Z%d]u]", uid);
    p->output();
    printf("\\s[\\n[0z%d]u]", uid);
  }
  void debug_print() override
  {
    fprintf(stderr, "size %s { ", size);
    debug_wrapped("", p, " }");
  }
};

class font_box : public pointer_box {
  char* f;

public:
  font_box(char* s, box* pp) : pointer_box(pp), f(s) {}
  ~font_box() override { delete[] f; }
  int compute_metrics(int style) override
  {
    const char* old_roman_font = current_roman_font;
    // The global points at the f owned by this box while p is measured, and is put back so that
    // the font does not leak to boxes outside. output repeats the same swap.
    current_roman_font = f;
    printf(".nr 0f%d \\n[.f]\n.ft %s\n", uid, f);
    int r = p->compute_metrics(style);
    current_roman_font = old_roman_font;
    printf(".ft \\n[0f%d]\n", uid);
    copy_metrics(uid, p->uid);
    return r;
  }
  void output() override
  {
    if (output_format == mathml) {
      // Only the first letter counts: BI gives bold, and CW or an empty name gives normal.
      const char* variant = (f[0] == 'I' || f[0] == 'i')   ? "italic"
                            : (f[0] == 'B' || f[0] == 'b') ? "bold"
                                                           : "normal";
      printf("<mstyle mathvariant='%s'>", variant);
      p->output();
      fputs("</mstyle>", stdout);
      return;
    }
    const char* old_roman_font = current_roman_font;
    current_roman_font = f;
    printf("\\f[%s]", f);
    p->output();
    current_roman_font = old_roman_font;
    printf("\\f[\\n[0f%d]]", uid);
  }
  void debug_print() override
  {
    fprintf(stderr, "font %s { ", f);
    debug_wrapped("", p, " }");
  }
};

class fat_box : public pointer_box {
public:
  explicit fat_box(box* pp) : pointer_box(pp) {}
  int compute_metrics(int style) override
  {
    int r = p->compute_metrics(style);
    // output prints p, goes back by its width and forward by fat_offset, then prints it again, so
    // the total advance is p's width plus fat_offset.
    printf(".nr 0w%d 0\\n[0w%d]+%dM\n", uid, p->uid, fat_offset);
    printf(".nr 0h%d \\n[0h%d]\n.nr 0d%d \\n[0d%d]\n", uid, p->uid, uid,
           p->uid);
    return r;
  }
  void output() override
  {
    if (output_format == mathml) {
      fputs("<mstyle mathvariant='double-struck'>", stdout);
      p->output();
      fputs("</mstyle>", stdout);
      return;
    }
    p->output();
    printf("\\h'-\\n[0w%d]u'\\h'%dM'", p->uid, fat_offset);
    p->output();
  }
  void debug_print() override { debug_wrapped("fat { ", p, " }"); }
};

class vmotion_box : public pointer_box {
  int n;

public:
  vmotion_box(int i, box* pp) : pointer_box(pp), n(i) {}
  int compute_metrics(int style) override
  {
    int r = p->compute_metrics(style);
    printf(".nr 0w%d 0\\n[0w%d]\n", uid, p->uid);
    // Only the side p moves towards grows; the other keeps its old extent. With n = 30 the height
    // gains 30M, with n = -30 the depth does. The >?0 applies to the whole sum, so the depth is
    // not negative.
    if (n > 0) {
      printf(".nr 0h%d %dM+\\n[0h%d]\n", uid, n, p->uid);
      printf(".nr 0d%d \\n[0d%d]\n", uid, p->uid);
    } else {
      printf(".nr 0d%d %lldM+\\n[0d%d]>?0\n", uid, -wide_length(n), p->uid);
      printf(".nr 0h%d \\n[0h%d]\n", uid, p->uid);
    }
    return r;
  }
  void output() override
  {
    if (output_format == mathml) {
      put_mathml_error("zud vertical motion cannot be expressed in MathML");
      p->output();
      return;
    }
    // Positive n means up, while \v counts downwards, hence the negation, done on the widened
    // value so that the lowest int does not overflow. The second \v returns to the baseline.
    printf("\\v'%lldM'", -wide_length(n));
    p->output();
    printf("\\v'%dM'", n);
  }
  void debug_print() override
  {
    fprintf(stderr, n >= 0 ? "up %lld { " : "down %lld { ",
            n >= 0 ? wide_length(n) : -wide_length(n));
    debug_wrapped("", p, " }");
  }
};

class hmotion_box : public pointer_box {
  int n;

public:
  hmotion_box(int i, box* pp) : pointer_box(pp), n(i) {}
  int compute_metrics(int style) override
  {
    int r = p->compute_metrics(style);
    printf(".nr 0w%d 0\\n[0w%d]+%dM\n", uid, p->uid, n);
    printf(".nr 0h%d \\n[0h%d]\n.nr 0d%d \\n[0d%d]\n", uid, p->uid, uid,
           p->uid);
    // The motion comes before p, so a mark inside p shifts by n as well.
    if (r != FOUND_NOTHING)
      printf(".nr 0mark +%dM\n", n);
    return r;
  }
  void output() override
  {
    if (output_format == mathml) {
      put_mathml_error("zud horizontal motion cannot be expessed in MathML");
      p->output();
      return;
    }
    printf("\\h'%dM'", n);
    p->output();
  }
  void debug_print() override
  {
    fprintf(stderr, n >= 0 ? "fwd %lld { " : "back %lld { ",
            n >= 0 ? wide_length(n) : -wide_length(n));
    debug_wrapped("", p, " }");
  }
};

class vcenter_box : public pointer_box {
public:
  explicit vcenter_box(box* pp) : pointer_box(pp) {}
  int compute_metrics(int style) override
  {
    int r = p->compute_metrics(style);
    printf(".nr 0w%d 0\\n[0w%d]\n", uid, p->uid);
    // 0p is the upward shift that centres p on the axis: read left to right, (depth - height)/2 +
    // axis_height. With height 100M, depth 20M and axis 26M it is -14M, so the height becomes 86M
    // and the depth 34M, and their middle lies 26M above the baseline.
    printf(".nr 0p%d \\n[0d%d]-\\n[0h%d]/2+%dM\n", uid, p->uid, p->uid,
           axis_height);
    printf(".nr 0h%d \\n[0h%d]+\\n[0p%d]>?0\n", uid, p->uid, uid);
    printf(".nr 0d%d \\n[0d%d]-\\n[0p%d]>?0\n", uid, p->uid, uid);
    return r;
  }
  void output() override
  {
    if (output_format == mathml) {
      p->output();
      return;
    }
    printf("\\v'-\\n[0p%d]u'", uid);
    p->output();
    printf("\\v'\\n[0p%d]u'", uid);
  }
  void debug_print() override { debug_wrapped("vcenter { ", p, " }"); }
};

}  // namespace

box* make_accent_box(box* p, box* accent) { return new accent_box(p, accent); }
box* make_uaccent_box(box* p, box* accent)
{
  return new uaccent_box(p, accent);
}

box* make_overline_box(box* p)
{
  // A single character gets a bar of the fixed length accent_width, positioned with its skew;
  // anything else gets a bar as wide as itself.
  if (p->is_char())
    return new accent_box(p, new overline_char_box);
  return new overline_box(p);
}

box* make_underline_box(box* p)
{
  if (p->is_char())
    return new uaccent_box(p, new underline_char_box);
  return new underline_box(p);
}

// size, and likewise font below, must come from new[]: the box takes it over and its destructor
// frees it with delete[].
box* make_size_box(char* size, box* p) { return new size_box(size, p); }
box* make_font_box(char* font, box* p) { return new font_box(font, p); }
box* make_fat_box(box* p) { return new fat_box(p); }
box* make_vmotion_box(int n, box* p) { return new vmotion_box(n, p); }
box* make_hmotion_box(int n, box* p) { return new hmotion_box(n, p); }
box* make_vcenter_box(box* p) { return new vcenter_box(p); }
