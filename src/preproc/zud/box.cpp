// The base box, the small boxes without a construct of their own, the box
// array, and the frame that writes one whole equation.

#include "box.h"

// Measures and writes an equation in two passes over a tree of boxes. For the formatter,
// compute_metrics prints requests that set registers named after each box's uid, and output then
// prints the text itself; for MathML only output runs. A pointer_box measures its child first and
// copies the child's registers into its own. top_level drives the passes, frees the tree and
// restarts the uids, so no box of the equation may be used after it.
int box::next_uid = 0;

box::box() : spacing_type(ORDINARY_TYPE), uid(next_uid++) {}

box::~box() = default;

// A box without metrics of its own gets zeros, so a parent can read its registers without a
// special case.
int box::compute_metrics(int)
{
  printf(".nr 0w%d 0\n.nr 0h%d 0\n.nr 0d%d 0\n", uid, uid, uid);
  return FOUND_NOTHING;
}

void box::compute_subscript_kern() { printf(".nr 0k%d 0\n", uid); }
void box::compute_skew() { printf(".nr 0s%d 0\n", uid); }
void box::output() {}
list_box* box::to_list_box() { return nullptr; }
int box::is_simple() { return 0; }
int box::is_char() { return 0; }
int box::left_is_italic() { return 0; }
int box::right_is_italic() { return 0; }
void box::handle_char_type(int, int) {}
void box::hint(unsigned) {}
void box::check_tabs(int) {}

pointer_box::pointer_box(box* child) : p(child)
{
  spacing_type = p->spacing_type;
}

pointer_box::~pointer_box() { delete p; }

int pointer_box::compute_metrics(int style)
{
  // The child has to be measured first, because the requests below copy registers that its own
  // requests set.
  int r = p->compute_metrics(style);
  // The leading 0 keeps a negative width from being taken by .nr as a decrement.
  printf(".nr 0w%d 0\\n[0w%d]\n", uid, p->uid);
  printf(".nr 0h%d \\n[0h%d]\n", uid, p->uid);
  printf(".nr 0d%d \\n[0d%d]\n", uid, p->uid);
  return r;
}

void pointer_box::compute_subscript_kern()
{
  p->compute_subscript_kern();
  printf(".nr 0k%d \\n[0k%d]\n", uid, p->uid);
}

void pointer_box::compute_skew()
{
  p->compute_skew();
  printf(".nr 0s%d 0\\n[0s%d]\n", uid, p->uid);
}

void pointer_box::check_tabs(int level) { p->check_tabs(level); }

int simple_box::compute_metrics(int)
{
  // output runs inside the \w escape, so the formatter measures the same text that is printed
  // later. \w also sets rst, rsb, ssc and skw, from which the next lines take height, depth,
  // subscript kern and skew.
  printf(".nr 0w%d 0\\w\\(EQ", uid);
  output();
  printf("\\(EQ\n");
  printf(".nr 0h%d 0>?\\n[rst]\n", uid);
  printf(".nr 0d%d 0-\\n[rsb]>?0\n", uid);
  printf(".nr 0k%d 0-\\n[ssc]>?0\n", uid);
  printf(".nr 0s%d 0\\n[skw]\n", uid);
  return FOUND_NOTHING;
}

// Nothing is left to do here or for the skew: compute_metrics has set both registers from its one
// measurement.
void simple_box::compute_subscript_kern() {}
void simple_box::compute_skew() {}
int simple_box::is_simple() { return 1; }

quoted_text_box::quoted_text_box(char* s) : text(s) {}

quoted_text_box::~quoted_text_box() { delete[] text; }

void quoted_text_box::output()
{
  if (text == nullptr)
    return;
  if (output_format == mathml) {
    fputs("<mtext>", stdout);
    put_mathml_text(text, MATHML_KEEP_REFERENCES | MATHML_CHARACTERS);
    fputs("</mtext>", stdout);
  } else
    fputs(text, stdout);
}

void quoted_text_box::debug_print()
{
  fprintf(stderr, "\"%s\"", text ? text : "");
}

space_box::space_box() { spacing_type = SUPPRESS_TYPE; }

void space_box::output()
{
  if (output_format == mathml)
    fputs("<mtext>&ensp;</mtext>", stdout);
  else
    printf("\\h'%dM'", thick_space);
}

void space_box::debug_print() { fputs("~", stderr); }

half_space_box::half_space_box() { spacing_type = SUPPRESS_TYPE; }

void half_space_box::output()
{
  if (output_format == mathml)
    fputs("<mtext>&ThinSpace;</mtext>", stdout);
  else
    printf("\\h'%dM'", thin_space);
}

void half_space_box::debug_print() { fputs("^", stderr); }

void tab_box::output()
{
  if (!disabled)
    fputs("\\t", stdout);
}

void tab_box::check_tabs(int level)
{
  if (level > 0) {
    error("tabs allowed only at outermost level");
    // The tab is then left out by output, while the rest of the equation still prints.
    disabled = 1;
  }
}

void tab_box::debug_print() { fputs("<tab>", stderr); }

box_list::box_list(box* first) : maxlen(10), p(new box*[10]()), len(1)
{
  p[0] = first;
}

box_list::~box_list()
{
  for (int i = 0; i < len; i++)
    delete p[i];
  delete[] p;
}

void box_list::append(box* b) { append_to_array(p, len, maxlen, b); }

void box_list::list_check_tabs(int level)
{
  for (int i = 0; i < len; i++)
    p[i]->check_tabs(level);
}

void box_list::list_debug_print(const char* sep)
{
  p[0]->debug_print();
  for (int i = 1; i < len; i++) {
    fputs(sep, stderr);
    p[i]->debug_print();
  }
}

void box::extra_space()
{
  // Register 0x is created as 0 when it is missing; a nonzero value turns off every request below.
  printf(".if !r0x .nr 0x 0\n");
  if (positive_space >= 0 || negative_space >= 0) {
    if (positive_space > 0)
      printf(".if !\\n[0x] .as1 10 \\x'-%dM'\n", positive_space);
    if (negative_space > 0)
      printf(".if !\\n[0x] .as1 10 \\x'%dM'\n", negative_space);
    // Explicit amounts serve one equation only; -1 brings back the automatic ones.
    positive_space = negative_space = -1;
  } else {
    // Asks for the part of the height above body_height: a height of 120 against 85, in the same
    // unit, gives 35 of extra space before the line.
    printf(".if !\\n[0x] .if \\n[0h%d]>%dM .as1 10 \\x'-(\\n[0h%d]u-%dM)'\n",
           uid, body_height, uid, body_height);
    printf(".if !\\n[0x] .if \\n[0d%d]>%dM .as1 10 \\x'\\n[0d%d]u-%dM'\n", uid,
           body_depth, uid, body_depth);
  }
}

namespace {

void top_level_kazel(box* b)
{
  printf(".nr 0sfont \\n[.f]\n.ft\n.nr 0spfont \\n[.f]\n.ft %s\n"
         ".nr 0ssize \\n[.ps]\n",
         get_gfont());
  // Wrapping comes before measuring, so that the registers used below belong to the outermost box.
  if (gsize > 0)
    b = make_size_box(strsave(i_to_a(gsize)), b);
  current_roman_font = get_grfont();
  // Has to come before output, since it switches off misplaced tabs.
  b->check_tabs(0);
  int r = b->compute_metrics(DISPLAY_STYLE);
  // Selecting the previous font first and the current one second restores both.
  printf(".ft \\n[0spfont]\n.ft \\n[0sfont]\n.nr MK %d\n", r);
  // A mark's position and its equation's width are kept for later equations. With saved mark 50
  // and width 100, a lineup at 30 in an equation of width 80 moves right by 20 here and, after the
  // output, by 100-50-(80-30) = 0, so it also ends at 100.
  if (r == box::FOUND_MARK)
    printf(".nr 0smark \\n[0mark]\n.nr 0mwidth 0\\n[0w%d]\n", b->uid);
  else if (r == box::FOUND_LINEUP)
    printf(".if r0smark .as1 10 \\h'\\n[0smark]u-\\n[0mark]u'\n");
  else
    vemta_assert(r == box::FOUND_NOTHING);
  printf(".ds 0sfont \\R'0sifont \\En[.f]'\\fP\\R'0sipfont \\En[.f]'"
         "\\R'0sisize \\En[.ps]'\\s0\\R'0sipsize \\En[.ps]'\n"
         ".ds 0rfont \\f[\\En[0sipfont]]\\f[\\En[0sifont]]"
         "\\s'\\En[0sipsize]u'\\s'\\En[0sisize]u'\n");
  printf(".as1 10 \\&\\E*[0sfont]\\f[%s]\\s'\\En[0ssize]u'", get_gfont());
  current_roman_font = get_grfont();
  b->output();
  printf("\\E*[0rfont]\n");
  if (r == box::FOUND_LINEUP)
    printf(".if r0smark .as1 10 \\h'\\n[0mwidth]u-\\n[0smark]u-(\\n[0w%d]u-"
           "\\n[0mark]u)'\n",
           b->uid);
  b->extra_space();
  // Roff expressions run from left to right, so each excess over the body size is raised to at
  // least 0 before the two are added.
  if (!inline_flag)
    printf(".ne \\n[0h%d]u-%dM>?0+(\\n[0d%d]u-%dM>?0)\n", b->uid, body_height,
           b->uid, body_depth);
  delete b;
}

}  // namespace

void box::top_level()
{
  if (output_format == kazel)
    top_level_kazel(this);
  else {
    if (xhtml)
      fputs(".MATHML ", stdout);
    // On the web a display equation is a block of its own, which the
    // reader centres.
    fputs(xhtml && !inline_flag ? "<math display=\"block\">" : "<math>", stdout);
    output();
    fputs("</math>", stdout);
    delete this;
  }
  // The next equation reuses the register names instead of adding new ones.
  next_uid = 0;
}
