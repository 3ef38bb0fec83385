// Lists: juxtaposed boxes with the automatic space between them, binary
// operators without operands, italic hints and the mark position.

#include "box.h"

// Sets boxes side by side with the space that their spacing types call for. compute_metrics first
// settles the types, then writes the registers for width, height and depth; output takes its
// spaces from the same compute_spacing and the is_script value stored before, so the two agree.
// Members for which is_simple holds are measured together as one string, the others through their
// own registers. A list given to a list is dissolved into it.
int compute_spacing(int is_script, int left, int right)
{
  if (left == SUPPRESS_TYPE || right == SUPPRESS_TYPE)
    return 0;
  // The order of the tests decides where two apply: punctuation before a closing gets a thin space
  // outside scripts, because the left side is tested first.
  if (left == PUNCTUATION_TYPE)
    return is_script ? 0 : thin_space;
  if (left == OPENING_TYPE || right == CLOSING_TYPE)
    return 0;
  if (left == BINARY_TYPE || right == BINARY_TYPE)
    return is_script ? 0 : medium_space;
  if (right == RELATION_TYPE)
    return left == RELATION_TYPE || is_script ? 0 : thick_space;
  if (left == RELATION_TYPE)
    return is_script ? 0 : thick_space;
  if (right == OPERATOR_TYPE)
    return thin_space;
  if (left == INNER_TYPE || right == INNER_TYPE)
    return is_script ? 0 : thin_space;
  if (left == OPERATOR_TYPE && right == ORDINARY_TYPE)
    return thin_space;
  return 0;
}

list_box::list_box(box* first) : list(first)
{
  list_box* q = first->to_list_box();
  if (q == nullptr)
    return;
  // Take over the members of a list instead of nesting it.
  list.p[0] = q->list.p[0];
  for (int i = 1; i < q->list.len; i++)
    list.append(q->list.p[i]);
  // With its length at 0, deleting q leaves the moved members alone. The list taken over must have
  // had at least one member.
  q->list.len = 0;
  delete q;
}

void list_box::append(box* b)
{
  list_box* q = b->to_list_box();
  if (q == nullptr) {
    list.append(b);
    return;
  }
  for (int i = 0; i < q->list.len; i++)
    list.append(q->list.p[i]);
  q->list.len = 0;
  delete q;
}

list_box* list_box::to_list_box() { return this; }

void list_box::debug_print() { list.list_debug_print(" "); }

void list_box::handle_char_type(int st, int ft)
{
  for (int i = 0; i < list.len; i++)
    list.p[i]->handle_char_type(st, ft);
}

void list_box::check_tabs(int level) { list.list_check_tabs(level); }

namespace {

// A binary operator with nothing to operate on becomes ordinary: at the
// start, after another operator, a relation, an opening or punctuation,
// or before a relation, a closing or punctuation.
void demote_lonely_binaries(box** m, int n)
{
  // Going left to right, a demoted member counts as ordinary for the next one: in a + - b only the
  // minus changes, while in - - a the first becomes ordinary and the second stays binary.
  for (int i = 0; i < n; i++) {
    int t = m[i]->spacing_type;
    if (t == BINARY_TYPE) {
      int prev = i > 0 ? m[i - 1]->spacing_type : -1;
      if (i == 0 || prev == BINARY_TYPE || prev == OPERATOR_TYPE ||
          prev == RELATION_TYPE || prev == OPENING_TYPE ||
          prev == PUNCTUATION_TYPE)
        m[i]->spacing_type = ORDINARY_TYPE;
    } else if ((t == RELATION_TYPE || t == CLOSING_TYPE ||
                t == PUNCTUATION_TYPE) &&
               i > 0 && m[i - 1]->spacing_type == BINARY_TYPE)
      m[i - 1]->spacing_type = ORDINARY_TYPE;
  }
}

// Tells each member whether its neighbours are italic on the side they
// touch it.
void send_italic_hints(box** m, int n)
{
  for (int i = 0; i < n; i++) {
    unsigned flags = 0;
    if (i > 0 && m[i - 1]->right_is_italic())
      flags |= HINT_PREV_IS_ITALIC;
    if (i < n - 1 && m[i + 1]->left_is_italic())
      flags |= HINT_NEXT_IS_ITALIC;
    if (flags)
      m[i]->hint(flags);
  }
}

// Writes ".nr <reg><uid> <start>" and the terms "<op>\n[<reg><member>]"
// of the members that are not simple.
void write_member_terms(const char* reg, int uid, const char* start,
                        const char* op, box** m, int n)
{
  // With start 12M and + this gives a sum such as 12M+\n[0w3]+\n[0w4]; with 0 and >? it gives the
  // maximum.
  printf(".nr %s%d %s", reg, uid, start);
  for (int i = 0; i < n; i++)
    if (!m[i]->is_simple())
      printf("%s\\n[%s%d]", op, reg, m[i]->uid);
  printf("\n");
}

}  // namespace

int list_box::compute_metrics(int style)
{
  sty = style;
  box** m = list.p;
  int n = list.len;
  demote_lonely_binaries(m, n);
  send_italic_hints(m, n);
  is_script = style <= SCRIPT_STYLE;
  wide_length total = 0;
  for (int i = 1; i < n; i++)
    total += compute_spacing(is_script, m[i - 1]->spacing_type,
                             m[i]->spacing_type);
  int result = FOUND_NOTHING;
  int have_simple = 0;
  for (int i = 0; i < n; i++) {
    if (m[i]->is_simple()) {
      have_simple = 1;
      continue;
    }
    int r = m[i]->compute_metrics(style);
    if (r == FOUND_NOTHING)
      continue;
    if (result != FOUND_NOTHING)
      error("multiple marks and lineups");
    else {
      // Member i has set 0mark from its own left edge, so the width of what stands before it is
      // added to get the position in the list.
      compute_sublist_width(i);
      printf(".nr 0mark +\\n[0temp]\n");
      result = r;
    }
  }
  char space[32];
  snprintf(space, sizeof space, "%lldM", total);
  write_member_terms("0w", uid, space, "+", m, n);
  write_member_terms("0h", uid, "0", ">?", m, n);
  write_member_terms("0d", uid, "0", ">?", m, n);
  if (have_simple) {
    // \w measures the simple members as one string and sets rst and rsb, which the next two
    // requests must read before another \w changes them. rsb is negative below the baseline, so 0-
    // turns -20 into a depth of 20.
    printf(".nr 0w%d +\\w\\(EQ", uid);
    for (int i = 0; i < n; i++)
      if (m[i]->is_simple())
        m[i]->output();
    printf("\\(EQ\n");
    printf(".nr 0h%d \\n[rst]>?\\n[0h%d]\n", uid, uid);
    printf(".nr 0d%d 0-\\n[rsb]>?\\n[0d%d]\n", uid, uid);
  }
  return result;
}

void list_box::compute_sublist_width(int n)
{
  box** m = list.p;
  wide_length total = 0;
  // The space before member n counts as well, since the width reaches up to its left edge: for n =
  // 2 that is members 0 and 1 and two gaps, for n = 0 just 0M.
  for (int i = 1; i <= n && i < list.len; i++)
    total += compute_spacing(is_script, m[i - 1]->spacing_type,
                             m[i]->spacing_type);
  printf(".nr 0temp %lldM", total);
  int have_simple = 0;
  for (int i = 0; i < n; i++)
    if (!m[i]->is_simple())
      printf("+\\n[0w%d]", m[i]->uid);
    else
      have_simple = 1;
  if (have_simple) {
    printf("+\\w\\(EQ");
    for (int i = 0; i < n; i++)
      if (m[i]->is_simple())
        m[i]->output();
    printf("\\(EQ");
  }
  printf("\n");
}

void list_box::compute_subscript_kern()
{
  box* last = list.p[list.len - 1];
  // compute_metrics passed over simple members, so a simple last one is measured here first, in
  // the stored style. The list must not be empty.
  if (last->is_simple())
    last->compute_metrics(sty);
  last->compute_subscript_kern();
  printf(".nr 0k%d \\n[0k%d]\n", uid, last->uid);
}

void list_box::output()
{
  if (output_format == mathml) {
    fputs("<mrow>", stdout);
    for (int i = 0; i < list.len; i++)
      list.p[i]->output();
    fputs("</mrow>", stdout);
    return;
  }
  for (int i = 0; i < list.len; i++) {
    if (i > 0) {
      int n = compute_spacing(is_script, list.p[i - 1]->spacing_type,
                              list.p[i]->spacing_type);
      if (n > 0)
        printf("\\h'%dM'", n);
    }
    list.p[i]->output();
  }
}
