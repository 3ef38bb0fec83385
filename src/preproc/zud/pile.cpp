// Piles and matrices: items stacked on a common baseline separation,
// centred on the axis, one column or several side by side.

#include "box.h"

namespace {

// Measures and prints stacked items as troff requests and escapes, for one column and for a matrix
// whose columns share their row spacing. compute_metrics has the items define their registers
// first, then derives the box's own from them, named by uid. The troff branch of output reads
// those registers and so must come after it, while the MathML branch prints a table without them.
// Troff evaluates the printed expressions strictly left to right, so the order of the terms
// matters.
const char* alignment_name(alignment a)
{
  return a == LEFT_ALIGN ? "left" : a == RIGHT_ALIGN ? "right" : "center";
}

// The end of a baseline separation request: rounded to a multiple of the
// vertical resolution.
void end_separation()
{
  // Half the resolution added before the truncating division gives the nearest multiple: with .V
  // at 40, a maximum of 130 becomes 150/40 = 3 and so 120, while 140 becomes 160.
  printf("+(\\n(.V/2)/\\n(.V*\\n(.V\n");
}

// Appends to the open .nr request a lower bound for each pair of neighbours: the upper item's
// depth, the lower one's height and five rule thicknesses. A column of one item adds nothing.
void separation_terms(const column& c)
{
  for (int i = 1; i < c.len; i++)
    printf(">?(\\n[0d%d]+\\n[0h%d]+%lldM)", c.p[i - 1]->uid, c.p[i]->uid,
           times(5, default_rule_thickness));
}

}  // namespace

column::column(box* first) : box_list(first) {}

void column::debug_print(const char* name)
{
  char letter = align == LEFT_ALIGN ? 'l' : align == RIGHT_ALIGN ? 'r' : 'c';
  fprintf(stderr, "%c%s %d { ", letter, name, space);
  list_debug_print(" above ");
  fputs(" }", stderr);
}

pile_box::pile_box(box* first) : col(first) {}

int pile_box::compute_metrics(int style)
{
  for (int i = 0; i < col.len; i++)
    col.p[i]->compute_metrics(style);
  printf(".nr 0w%d 0", uid);
  for (int i = 0; i < col.len; i++)
    printf(">?\\n[0w%d]", col.p[i]->uid);
  printf("\n.nr 0bs%d %lldM", uid, wide_length(baseline_sep) + col.space);
  separation_terms(col);
  end_separation();
  int n = col.len;
  // The baselines spread evenly about the axis. With three items, a separation of 200, an axis
  // height of 26 and no shift, the top one lies 200*2/2+26 = 226 up and the last 400-226 = 174
  // down. The column must not be empty, as its first and last items are read below.
  printf(".nr 0p%d \\n[0bs%d]*%d/2+%lldM\n", uid, uid, n - 1,
         wide_length(axis_height) - shift_down);
  printf(".nr 0h%d \\n[0p%d]+\\n[0h%d]\n", uid, uid, col.p[0]->uid);
  printf(".nr 0d%d \\n[0bs%d]*%d+\\n[0d%d]-\\n[0p%d]\n", uid, uid, n - 1,
         col.p[n - 1]->uid, uid);
  return FOUND_NOTHING;
}

void pile_box::output()
{
  if (output_format == mathml) {
    printf("<mtable columnalign='%s'>", alignment_name(col.align));
    for (int i = 0; i < col.len; i++) {
      fputs("<mtr><mtd>", stdout);
      col.p[i]->output();
      fputs("</mtd></mtr>", stdout);
    }
    fputs("</mtable>", stdout);
    return;
  }
  printf("\\v'-\\n[0p%d]u'", uid);
  for (int i = 0; i < col.len; i++) {
    int e = col.p[i]->uid;
    // Each item starts from the pile's left edge. For a pile 100 wide and a centred item of 40,
    // the moves are 30 right, the item's own 40, 40 back and 30 back, which ends at 0.
    if (col.align == RIGHT_ALIGN)
      printf("\\h'\\n[0w%d]u-\\n[0w%d]u'", uid, e);
    else if (col.align == CENTER_ALIGN)
      printf("\\h'\\n[0w%d]u-\\n[0w%d]u/2u'", uid, e);
    col.p[i]->output();
    printf("\\h'-\\n[0w%d]u'", e);
    if (col.align == RIGHT_ALIGN)
      printf("\\h'\\n[0w%d]u-\\n[0w%d]u'", e, uid);
    else if (col.align == CENTER_ALIGN)
      printf("\\h'\\n[0w%d]u-\\n[0w%d]u/2u'", e, uid);
    if (i != col.len - 1)
      printf("\\v'\\n[0bs%d]u'", uid);
  }
  // After the loop the position is on the last baseline. Undoing the offset and the len-1
  // separations returns to the pile's own baseline before moving across its width.
  printf("\\v'\\n[0p%d]u'\\v'-(%du*\\n[0bs%d]u)'\\h'\\n[0w%d]u'", uid,
         col.len - 1, uid, uid);
}

void pile_box::check_tabs(int level) { col.list_check_tabs(level); }

void pile_box::debug_print() { col.debug_print("pile"); }

matrix_box::matrix_box(column* first)
  : len(1), maxlen(10), p(new column*[10]())
{
  p[0] = first;
}

matrix_box::~matrix_box()
{
  for (int i = 0; i < len; i++)
    delete p[i];
  delete[] p;
}

void matrix_box::append(column* c) { append_to_array(p, len, maxlen, c); }

int matrix_box::compute_metrics(int style)
{
  int n = 0;
  int s = 0;
  // The longest column sets the row count n, and the largest space serves the whole matrix, so
  // that one separation keeps the rows level across columns.
  for (int i = 0; i < len; i++) {
    for (int j = 0; j < p[i]->len; j++)
      p[i]->p[j]->compute_metrics(style);
    if (p[i]->len > n)
      n = p[i]->len;
    if (p[i]->space > s)
      s = p[i]->space;
  }
  for (int i = 0; i < len; i++) {
    printf(".nr 0cw%d,%d 0", uid, i);
    for (int j = 0; j < p[i]->len; j++)
      printf(">?\\n[0w%d]", p[i]->p[j]->uid);
    printf("\n");
  }
  printf(".nr 0w%d %lldM", uid,
         times(len - 1, column_sep) + times(2, matrix_side_sep));
  for (int i = 0; i < len; i++)
    printf("+\\n[0cw%d,%d]", uid, i);
  printf("\n.nr 0bs%d %lldM", uid, wide_length(baseline_sep) + s);
  for (int i = 0; i < len; i++)
    separation_terms(*p[i]);
  end_separation();
  printf(".nr 0p%d \\n[0bs%d]*%d/2+%lldM\n", uid, uid, n - 1,
         wide_length(axis_height) - shift_down);
  // All columns start on the same top baseline, so the tallest first item decides the height; each
  // column needs at least one item.
  printf(".nr 0h%d 0\\n[0p%d]+(0", uid, uid);
  for (int i = 0; i < len; i++)
    printf(">?\\n[0h%d]", p[i]->p[0]->uid);
  printf(")>?0\n");
  printf(".nr 0d%d \\n[0bs%d]*%d-\\n[0p%d]+(0", uid, uid, n - 1, uid);
  for (int i = 0; i < len; i++)
    if (p[i]->len == n)
      printf(">?\\n[0d%d]", p[i]->p[n - 1]->uid);
  printf(")>?0\n");
  return FOUND_NOTHING;
}

void matrix_box::output()
{
  if (output_format == mathml) {
    fputs("<mtable>", stdout);
    for (int row = 0; row < p[0]->len; row++) {
      fputs("<mtr>", stdout);
      for (int i = 0; i < len; i++) {
        printf("<mtd columnalign='%s'>", alignment_name(p[i]->align));
        // A column too short for this row still gets an empty cell, which keeps the columns after
        // it in place.
        if (row < p[i]->len)
          p[i]->p[row]->output();
        fputs("</mtd>", stdout);
      }
      fputs("</mtr>", stdout);
    }
    fputs("</mtable>", stdout);
    return;
  }
  printf("\\h'%dM'", matrix_side_sep);
  for (int i = 0; i < len; i++) {
    column* c = p[i];
    printf("\\v'-\\n[0p%d]u'", uid);
    for (int j = 0; j < c->len; j++) {
      int e = c->p[j]->uid;
      if (c->align == RIGHT_ALIGN)
        printf("\\h'\\n[0cw%d,%d]u-\\n[0w%d]u'", uid, i, e);
      else if (c->align == CENTER_ALIGN)
        printf("\\h'\\n[0cw%d,%d]u-\\n[0w%d]u/2u'", uid, i, e);
      c->p[j]->output();
      printf("\\h'-\\n[0w%d]u'", e);
      if (c->align == RIGHT_ALIGN)
        printf("\\h'\\n[0w%d]u-\\n[0cw%d,%d]u'", e, uid, i);
      else if (c->align == CENTER_ALIGN)
        printf("\\h'\\n[0w%d]u-\\n[0cw%d,%d]u/2u'", e, uid, i);
      if (j != c->len - 1)
        printf("\\v'\\n[0bs%d]u'", uid);
    }
    printf("\\v'\\n[0p%d]u'\\v'-(%du*\\n[0bs%d]u)'\\h'\\n[0cw%d,%d]u'", uid,
           c->len - 1, uid, uid, i);
    if (i != len - 1)
      printf("\\h'%dM'", column_sep);
  }
  printf("\\h'%dM'", matrix_side_sep);
}

void matrix_box::check_tabs(int level)
{
  for (int i = 0; i < len; i++)
    p[i]->list_check_tabs(level);
}

void matrix_box::debug_print()
{
  fputs("matrix { ", stderr);
  p[0]->debug_print("col");
  for (int i = 1; i < len; i++) {
    fputs(" ", stderr);
    p[i]->debug_print("col");
  }
  fputs(" }", stderr);
}
