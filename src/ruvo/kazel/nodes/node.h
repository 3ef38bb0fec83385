// Nodes: the elements of formatted material, held in singly linked lists.
//
// Lists that an environment collects run newest first: a node's `next' is
// the node before it in the text.  Operations that add material to a line
// are called on the current head and return the new head.  A list belongs
// to whoever holds its head; a node deletes what its own fields own.
#ifndef KAZEL_NODE_H
#define KAZEL_NODE_H

#include <cstddef>

#include "mtsm.h"
#include "units.h"

class charinfo;
class color;
class environment;
class macro;
class tfont;
class token_node;
class vertical_size;
class glyph_node;
class ascii_output_file;
class kazel_output_file;
class node;

// A possible line break, made by get_breakpoints and freed by the caller.
struct breakpoint {
  breakpoint *next = nullptr;
  hunits width;         // width of the line up to the break
  int nspaces = 0;      // adjustable spaces up to the break
  node *nd = nullptr;   // the node whose split performs the break
  int index = 0;        // which break of nd, from 0 in reading order
  char hyphenated = 0;  // the line ends with a hyphen

  // A few at every line break: they come from a pool.
  static void *operator new(std::size_t n);
  static void operator delete(void *p);
};

// One letter position of a word being hyphenated.
struct hyphen_list {
  unsigned char hyphen;            // a discretionary hyphen follows
  unsigned char breakable;         // both neighbours are letters
  unsigned char hyphenation_code;  // 0 for a non-letter
  hyphen_list *next;

  hyphen_list(unsigned char code, hyphen_list *p = nullptr)
    : hyphen(0), breakable(0), hyphenation_code(code), next(p)
  {}

  // One entry a character of every word looked at for hyphenation: the
  // entries come from a pool.
  static void *operator new(std::size_t n);
  static void operator delete(void *p);
};

enum hyphenation_type { HYPHEN_MIDDLE, HYPHEN_BOUNDARY, HYPHEN_INHIBIT };

// Removes and frees the first entry of *p.
void pop_hyphen_entry(hyphen_list **p);

// Every class of node, in one list: the enumerators of node_kind are the
// class names, and so are the names type() gives.
// clang-format off
#define KAZEL_NODE_KINDS(X) \
  X(composite_node) X(draw_node) X(dbreak_node) X(glyph_node) \
  X(ligature_node) X(kern_pair_node) X(hmotion_node) \
  X(space_char_hmotion_node) X(vmotion_node) X(hline_node) X(vline_node) \
  X(zero_width_node) X(overstrike_node) X(bracket_node) X(line_start_node) \
  X(space_node) X(word_space_node) X(unbreakable_space_node) \
  X(diverted_space_node) X(diverted_copy_file_node) X(special_node) \
  X(suppress_node) X(tag_node) X(token_node) X(non_interpreted_char_node) \
  X(non_interpreted_node) X(italic_corrected_node) \
  X(left_italic_corrected_node) X(break_char_node) X(extra_size_node) \
  X(vertical_size_node) X(hyphen_inhibitor_node) X(dummy_node) \
  X(transparent_dummy_node) X(word_node)
// clang-format on

enum class node_kind {
#define KAZEL_NODE_KIND(name) name,
  KAZEL_NODE_KINDS(KAZEL_NODE_KIND)
#undef KAZEL_NODE_KIND
};

class node {
public:
  node *next = nullptr;
  node *last = nullptr;
  statem *state = nullptr;       // state the HTML tracker must reach first
  statem *push_state = nullptr;  // state of the enclosing diversion level
                                 // (owned until the printer pushes it)
  int div_nest_level = 0;
  unsigned char is_special = 0;  // carries a device control
  // A space_node: no other node has nspaces() or merge_space() nonzero or
  // takes a share of the space that adjusting spreads; such a node merges
  // with no glyph.
  unsigned char is_space = 0;
  // The node's class when delete_node_list frees it without a virtual call
  // (the commonest classes of a printed line); plain for every other one.
  enum class freed_as : unsigned char { plain, word, word_space };
  freed_as free_kind = freed_as::plain;

  node() = default;
  explicit node(node *n) : next(n) {}
  node(node *n, statem *s, int divlevel)
    : next(n), state(s ? copy_state(s) : nullptr), div_nest_level(divlevel)
  {}
  node(const node &) = delete;
  node &operator=(const node &) = delete;
  virtual ~node()
  {
    if (state)
      free_state(state);
    if (push_state)
      free_state(push_state);
  }
  // The node holds s too (states are shared; see statem).  Inline: the
  // words and glyphs of a line on the HTML device hold states.
  static statem *copy_state(statem *s) { return s->share(); }
  static void free_state(statem *s) { statem::release(s); }
  // The node's state, made its own first: to change it.
  statem *own_state();
  // Gives the node s as its push_state, freeing the one it had.
  void set_push_state(statem *s)
  {
    if (push_state)
      free_state(push_state);
    push_state = s;
  }

  virtual node *copy() = 0;
  virtual int set_unformat_flag();
  // The node writes its formatting state even while output is off (a
  // suppression switch, an immediate tag); 0 for most nodes.
  virtual int force_tprint() { return 0; }
  // The node is a device tag that makes the HTML state be written first.
  virtual int is_tag() { return 0; }
  virtual hunits width();
  virtual hunits subscript_correction();
  virtual hunits italic_correction();
  virtual hunits left_italic_correction();
  virtual hunits skew();
  virtual int nspaces();
  virtual int merge_space(hunits h, hunits sw, hunits ssw);
  virtual vunits vertical_width();
  virtual node *last_char_node();
  virtual void vertical_extent(vunits *min, vunits *max);
  virtual int character_type();
  virtual void set_vertical_size(vertical_size *v);
  virtual int ends_sentence();
  virtual node *merge_self(node *nd);
  virtual node *add_discretionary_hyphen();
  virtual node *add_self(node *n, hyphen_list **p);
  virtual hyphen_list *get_hyphen_list(hyphen_list *tail, int *count);
  virtual void ascii_print(ascii_output_file *ascii);
  virtual void asciify(macro *m);
  virtual int discardable();
  virtual void freeze_space();
  virtual void is_escape_colon();
  virtual breakpoint *get_breakpoints(hunits wd, int ns,
                                      breakpoint *rest = nullptr,
                                      int is_inner = 0);
  virtual int nbreaks();
  virtual void split(int where, node **prep, node **postp);
  virtual hyphenation_type get_hyphenation_type();
  virtual int reread(int *bolp);
  virtual token_node *get_token_node();
  virtual int overlaps_vertically();
  virtual int overlaps_horizontally();
  virtual units size();
  virtual int interpret(macro *m);
  virtual node *merge_glyph_node(glyph_node *gn);
  virtual tfont *get_tfont();
  virtual color *get_glyph_color();
  virtual color *get_fill_color();
  virtual void tprint(kazel_output_file *out);
  virtual void zero_width_tprint(kazel_output_file *out);
  virtual int same(node *nd) = 0;
  // The class of the node: nodes are alike only when their kinds are.
  virtual node_kind kind() = 0;
  // The name of the class, for traces and tests.
  const char *type();
  virtual void debug_node();
  void debug_node_list();

  // Adds the node of ci after this node (the head of a line) and returns
  // the new head; adds the width added to *widthp and the adjustable
  // spaces to *spacep; *glyph_comp_np, when given, gets the character's
  // own node.
  node *add_char(charinfo *ci, environment *env, hunits *widthp, int *spacep,
                 node **glyph_comp_np = nullptr);
  // The italic correction escape applied to this node (the head of a line).
  virtual node *add_italic_correction(hunits *widthp);
};

// The marker at the start of every line and of the material of a tab.
class line_start_node : public node {
public:
  line_start_node() = default;
  node *copy() override;
  void asciify(macro *m) override;
  int same(node *nd) override;
  node_kind kind() override;
};

node *copy_node_list(node *n);
void delete_node_list(node *n);
int same_node(node *n1, node *n2);
int same_node_list(node *n1, node *n2);
node *reverse_node_list(node *n);

// Lists of a node's inner material (newest first).
breakpoint *node_list_get_breakpoints(node *p, hunits *widthp, int ns,
                                      breakpoint *rest);
void node_list_split(node *p, int *wherep, node **prep, node **postp);
int node_list_ends_sentence(node *n);
void node_list_vertical_extent(node *p, vunits *min, vunits *max);
int node_list_character_type(node *p);
void ascii_print_reverse_node_list(ascii_output_file *ascii, node *n);
void asciify_reverse_node_list(macro *m, node *n);
void tprint_reverse_node_list(kazel_output_file *out, node *n);

// Character look-up and node creation.
node *make_glyph_node(charinfo *s, environment *env, int no_error_message = 0);
node *make_composite_node(charinfo *s, environment *env);
node *make_node(charinfo *ci, environment *env);
int character_exists(charinfo *ci, environment *env);

#endif
