// The node base class, the marker at the start of lines and the functions
// on whole node lists.
#include "node.h"

#include <cstdio>

#include "cell_pool.h"
#include "lib.h"
#include "mtsm.h"
#include "request.h"
#include "space.h"
#include "word_node.h"

// Gives nodes their default answers and handles whole lists of them. A plain node has no width,
// offers no break and merges with nothing, so a derived class overrides just the answers that
// differ. The list functions follow `next` and combine what the virtual methods of the nodes
// return. As lists run newest first, the ones that print recurse to the far end before they handle
// a node. Breakpoints and hyphen entries take their memory from two pools shared by the whole
// program.
statem *node::own_state()
{
  return state != nullptr ? statem::own(state) : nullptr;
}

int node::set_unformat_flag() { return 1; }
hunits node::width() { return H0; }
hunits node::subscript_correction() { return H0; }
hunits node::italic_correction() { return H0; }
hunits node::left_italic_correction() { return H0; }
hunits node::skew() { return H0; }
int node::nspaces() { return 0; }
int node::merge_space(hunits, hunits, hunits) { return 0; }
vunits node::vertical_width() { return V0; }
node *node::last_char_node() { return nullptr; }

// The extent includes the starting position, so one end is zero: a width of -3 gives min -3 and
// max 0, a width of 3 gives min 0 and max 3.
void node::vertical_extent(vunits *min, vunits *max)
{
  vunits v = vertical_width();
  if (v < V0) {
    *min = v;
    *max = V0;
  }
  else {
    *max = v;
    *min = V0;
  }
}

const char *node::type()
{
  // Built from the same macro as node_kind, so the enumerator's value is the index of its name.
  static const char *const names[] = {
#define KAZEL_NODE_NAME(name) #name,
    KAZEL_NODE_KINDS(KAZEL_NODE_NAME)
#undef KAZEL_NODE_NAME
  };
  return names[static_cast<int>(kind())];
}

int node::character_type() { return 0; }
void node::set_vertical_size(vertical_size *) {}
int node::ends_sentence() { return 0; }
node *node::merge_self(node *) { return nullptr; }

// Leaves the hyphen list alone because get_hyphen_list below adds no entry for such a node; a
// class that overrides one must override the other to match.
node *node::add_self(node *n, hyphen_list **)
{
  next = n;
  return this;
}

hyphen_list *node::get_hyphen_list(hyphen_list *tail, int *) { return tail; }

void node::ascii_print(ascii_output_file *) {}
// Hands the node itself to the macro, while some overrides delete the node instead, so a caller
// must not touch it afterwards.
void node::asciify(macro *m) { m->append(this); }
int node::discardable() { return 0; }
void node::freeze_space() {}
void node::is_escape_colon() {}

breakpoint *node::get_breakpoints(hunits, int, breakpoint *rest, int)
{
  return rest;
}

int node::nbreaks() { return 0; }

// Never reached for a node that keeps the defaults, since get_breakpoints and nbreaks offer no
// break to split at.
void node::split(int, node **, node **) { vemta_assert(0); }

hyphenation_type node::get_hyphenation_type() { return HYPHEN_BOUNDARY; }
int node::reread(int *) { return 0; }
token_node *node::get_token_node() { return nullptr; }
int node::overlaps_vertically() { return 0; }
int node::overlaps_horizontally() { return 0; }
units node::size() { return points_to_units(10); }
int node::interpret(macro *) { return 0; }
node *node::merge_glyph_node(glyph_node *) { return nullptr; }
tfont *node::get_tfont() { return nullptr; }
color *node::get_glyph_color() { return nullptr; }
color *node::get_fill_color() { return nullptr; }
void node::tprint(kazel_output_file *) {}

void node::debug_node()
{
  fprintf(stderr, "{ %s ", type());
  if (push_state)
    fprintf(stderr, " <push_state>");
  if (state)
    fprintf(stderr, " <state>");
  fprintf(stderr, " nest level %d", div_nest_level);
  fprintf(stderr, " }\n");
  fflush(stderr);
}

void node::debug_node_list()
{
  for (node *n = this; n; n = n->next)
    n->debug_node();
}

node *line_start_node::copy() { return new line_start_node; }

void line_start_node::asciify(macro *) { delete this; }

int line_start_node::same(node *) { return 1; }
node_kind line_start_node::kind() { return node_kind::line_start_node; }

namespace {
// Constant initialised, so both pools are usable before constructors of globals run.
constinit cell_pool hyphen_pool(sizeof(hyphen_list), alignof(hyphen_list));
constinit cell_pool breakpoint_pool(sizeof(breakpoint), alignof(breakpoint));
}  // namespace

void *breakpoint::operator new(std::size_t n)
{
  // A pool holds cells of one size; a larger derived class would overrun its cell.
  vemta_assert(n == sizeof(breakpoint));
  return breakpoint_pool.get();
}

void breakpoint::operator delete(void *p)
{
  if (p != nullptr)  // "delete best_bp" may hand null over
    breakpoint_pool.put(p);
}

void *hyphen_list::operator new(std::size_t n)
{
  vemta_assert(n == sizeof(hyphen_list));
  return hyphen_pool.get();
}

void hyphen_list::operator delete(void *p) { hyphen_pool.put(p); }

// *p must not be null. The successor is read before the delete, as the entry's cell goes back to
// the pool.
void pop_hyphen_entry(hyphen_list **p)
{
  hyphen_list *pp = *p;
  *p = pp->next;
  delete pp;
}

node *copy_node_list(node *n)
{
  node *p = nullptr;
  // Pushing each copy on the front turns the order round: a, b, c becomes c, b, a, which the final
  // reversal puts right.
  for (; n; n = n->next) {
    node *c = n->copy();
    c->next = p;
    p = c;
  }
  return reverse_node_list(p);
}

void delete_node_list(node *n)
{
  while (n) {
    node *tem = n;
    n = n->next;
    // The constructors set free_kind. A class derived from one of these two must set it back to
    // plain, as unbreakable_space_node does, or the wrong destructor would run.
    switch (tem->free_kind) {
    case node::freed_as::word:
      delete static_cast<word_node *>(tem);  // final: no virtual call
      break;
    case node::freed_as::word_space:
      word_space_node::free_exact(static_cast<word_space_node *>(tem));
      break;
    case node::freed_as::plain:
      delete tem;
      break;
    }
  }
}

// Relinks the nodes in place, so the old head becomes the tail and only the returned pointer
// reaches the whole list.
node *reverse_node_list(node *n)
{
  node *r = nullptr;
  while (n) {
    node *tem = n;
    n = n->next;
    tem->next = r;
    r = tem;
  }
  return r;
}

int same_node(node *n1, node *n2)
{
  if (n1 == nullptr || n2 == nullptr)
    return n1 == n2;
  // The kinds are compared first because same() may cast its argument to its own class without a
  // check.
  return n1->kind() == n2->kind() && n1->same(n2);
}

int same_node_list(node *n1, node *n2)
{
  for (; n1 && n2; n1 = n1->next, n2 = n2->next)
    if (n1->kind() != n2->kind() || !n1->same(n2))
      return 0;
  // The loop stops at the end of the shorter list, so lists of unequal length differ here.
  return n1 == nullptr && n2 == nullptr;
}

// Looks from the newest node back: 0 and 1 settle the answer, 2 passes the question to the node
// before. An empty list gives 2.
int node_list_ends_sentence(node *n)
{
  for (; n; n = n->next) {
    switch (n->ends_sentence()) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 2:
      break;
    default:
      vemta_assert(0);
    }
  }
  return 2;
}

void node_list_vertical_extent(node *p, vunits *min, vunits *max)
{
  *min = V0;
  *max = V0;
  vunits cur_vpos = V0;
  for (; p; p = p->next) {
    vunits v1, v2;
    // Each extent is relative to its own node, so it is shifted by the widths already passed. With
    // default extents, widths -5 then 3 give (-5, 0) and (-5, -2), so min is -5 and max 0.
    p->vertical_extent(&v1, &v2);
    v1 += cur_vpos;
    if (v1 < *min)
      *min = v1;
    v2 += cur_vpos;
    if (v2 > *max)
      *max = v2;
    cur_vpos += p->vertical_width();
  }
}

int node_list_character_type(node *p)
{
  int t = 0;
  for (; p; p = p->next)
    t |= p->character_type();
  return t;
}

void ascii_print_reverse_node_list(ascii_output_file *ascii, node *n)
{
  if (n == nullptr)
    return;
  ascii_print_reverse_node_list(ascii, n->next);
  n->ascii_print(ascii);
}

void asciify_reverse_node_list(macro *m, node *n)
{
  if (n == nullptr)
    return;
  // The rest of the list must go first, both for reading order and because asciify may delete n
  // and its `next` with it.
  asciify_reverse_node_list(m, n->next);
  n->asciify(m);
}

void tprint_reverse_node_list(kazel_output_file *out, node *n)
{
  if (n == nullptr)
    return;
  tprint_reverse_node_list(out, n->next);
  n->tprint(out);
}
