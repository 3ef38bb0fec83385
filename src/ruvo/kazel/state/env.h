// Environments: the formatting parameters together with the partial output
// line built from input, and the type sizes of the device.
#ifndef KAZEL_ENV_H
#define KAZEL_ENV_H

#include <utility>

#include "units.h"
#include "symbol.h"
#include "tabs.h"

class node;
class charinfo;
class dictionary;
class color;
class font_family;
class statem;
struct breakpoint;
struct width_list;
class word_space_node;

// A type size in scaled points, snapped to the device's table of sizes.
class font_size {
public:
  font_size() = default;
  explicit font_size(int sp);
  int to_scaled_points() const { return p; }
  int to_points() const;
  units to_units() const;
  bool operator==(font_size f) const { return p == f.p; }
  bool operator!=(font_size f) const { return p != f.p; }
  // `sizes' holds (min, max) pairs in scaled points ended by a 0 min.
  static void init_size_table(const int *sizes);

private:
  struct size_range {
    int min;
    int max;
  };
  static size_range *size_table;
  static int nranges;
  int p = 0;
};

enum { ADJUST_LEFT = 0, ADJUST_BOTH = 1, ADJUST_CENTER = 3, ADJUST_RIGHT = 5 };

enum { HYPHEN_LAST_LINE = 2, HYPHEN_LAST_CHARS = 4, HYPHEN_FIRST_CHARS = 8 };

// A setting that a request without an argument sets back to the value it
// had before its last change (ll, lt, vs, pvs, ls, in).
template <class T>
struct with_previous {
  T value{};
  T previous{};

  with_previous() = default;
  explicit with_previous(T v) : value(v), previous(v) {}
  with_previous(T v, T prev) : value(v), previous(prev) {}
  // The new value; the one it replaces becomes the previous.
  void set(T v)
  {
    previous = value;
    value = v;
  }
  // Back to the previous value, which the current one becomes.
  void swap_with_previous() { std::swap(value, previous); }
};

// A finished line held back while a trap has been sprung.
struct pending_output_line {
  node *nd;
  int no_fill;
  int was_centered;
  vunits vs;
  vunits post_vs;
  hunits width;
  pending_output_line *next;

  pending_output_line(node *n, int nf, vunits v, vunits pv, hunits w, int ce,
                      pending_output_line *p = nullptr);
  ~pending_output_line();
  int output();
};

class environment {
public:
  explicit environment(symbol name);
  explicit environment(const environment *e);  // scratch copy
  ~environment();
  environment(const environment &) = delete;
  environment &operator=(const environment &) = delete;
  void copy(const environment *e);  // request "evc"

  // Input.
  void add_char(charinfo *ci);
  void add_node(node *n);
  node *make_char_node(charinfo *ci);
  void add_hyphen_indicator();
  void add_italic_correction();
  void space();
  void space(hunits space_width, hunits sentence_space_width);
  // An input space right after a word that the run of plain characters
  // added (glyph_run: no interruption, tab, field or HTML, and a line
  // whose head is that word, no space), of the widths that
  // after_word_space_widths gave.  Inline, in word_space.h.
  void space_after_word(hunits word, hunits sentence);
  // The widths of such a space (from space_memo while it holds); whether
  // they hold for the next one while nothing but the run of plain
  // characters and such spaces come between (false: a width that is
  // worked out anew each time, with its messages).
  bool after_word_space_widths(hunits *word, hunits *sentence);
  void space_newline();
  node *extract_output_line();
  hunits get_input_line_position();
  void set_input_line_position(hunits n);

  // Settings.
  void set_font(symbol name);
  void set_font(int n);
  void set_family(symbol name);
  void set_size(int n);
  void set_char_height(int n);
  void set_char_slant(int n);
  void set_glyph_color(color *c);
  void set_fill_color(color *c);
  void set_composite() { composite = 1; }
  void spread() { spread_flag = 1; }

  // Getters.
  hunits get_line_length() const { return line_length.value; }
  hunits get_title_length() const { return title_length.value; }
  vunits get_vertical_spacing() const { return vertical_spacing.value; }
  vunits get_post_vertical_spacing() const
  {
    return post_vertical_spacing.value;
  }
  int get_line_spacing() const { return line_spacing.value; }
  int get_adjust_mode() const { return adjust_mode; }
  int get_fill() const { return fill; }
  hunits get_indent() const { return indent.value; }
  hunits get_temporary_indent() const { return temporary_indent; }
  hunits get_prev_text_length() const { return prev_text_length; }
  int get_center_lines() const { return center_lines; }
  int get_right_justify_lines() const { return right_justify_lines; }
  int get_hyphenation_flags() const { return (int)hyphenation_flags; }
  // The mode that words are hyphenated in: the flags, but 0 on the HTML
  // device, which hyphenates nothing (a browser fills its lines).
  int get_hyphenation_mode() const;
  int get_hyphen_line_max() const { return hyphen_line_max; }
  int get_hyphen_line_count() const { return hyphen_line_count; }
  hunits get_hyphenation_space() const { return hyphenation_space; }
  hunits get_hyphenation_margin() const { return hyphenation_margin; }
  int get_space_size() const { return space_size; }
  int get_sentence_space_size() const { return sentence_space_size; }
  int get_char_height() const { return char_height; }
  int get_char_slant() const { return char_slant; }
  int get_font() const { return fontno.value; }
  font_family *get_family() const { return family.value; }
  font_size get_font_size() const { return size.value; }
  units get_size() const { return size.value.to_units(); }
  int get_point_size() const { return size.value.to_scaled_points(); }
  int get_requested_point_size() const { return requested_size.value; }
  color *get_glyph_color() const { return glyph_color.value; }
  color *get_prev_glyph_color() const { return glyph_color.previous; }
  color *get_fill_color() const { return fill_color.value; }
  color *get_prev_fill_color() const { return fill_color.previous; }
  int get_prev_line_interrupted() const { return prev_line_interrupted; }
  int is_dummy() const { return dummy; }
  int have_temporary_indent_set() const { return have_temporary_indent; }
  int get_seen_break() const { return seen_break; }
  int get_seen_space() const { return seen_space; }
  int is_composite() const { return composite; }
  int get_line_tabs() const { return line_tabs; }
  symbol get_name() const { return name; }
  unsigned char get_control_char() const { return control_char; }
  unsigned char get_no_break_control_char() const
  {
    return no_break_control_char;
  }
  charinfo *get_hyphen_indicator_char() const { return hyphen_indicator_char; }
  charinfo *get_tab_char() const { return tab_char; }
  charinfo *get_leader_char() const { return leader_char; }

  hunits get_saved_line_length() const;
  hunits get_saved_indent() const;
  vunits total_post_vertical_spacing() const;
  int get_bold() const;
  hunits get_digit_width();
  hunits get_space_width();
  hunits get_narrow_space_width();
  hunits get_half_narrow_space_width();
  hunits get_text_length() const;
  node *get_prev_char() const;
  hunits get_prev_char_width() const;
  hunits get_prev_char_skew() const;
  vunits get_prev_char_height() const;
  vunits get_prev_char_depth() const;
  void width_registers();

  // Register texts.
  const char *get_name_string();
  const char *get_font_family_string();
  const char *get_font_name_string();
  const char *get_style_name_string();
  const char *get_glyph_color_string();
  const char *get_fill_color_string();
  const char *get_point_size_string();
  const char *get_requested_point_size_string();
  const char *get_tabs();
  int get_zoom() const;

  // Output.
  void output(node *nd, int no_fill, vunits vs, vunits post_vs, hunits width,
              int was_centered);
  void output_title(node *nd, int no_fill, vunits vs, vunits post_vs,
                    hunits width);
  void output_pending_lines();

  // Filling and breaking.
  void start_line();
  void possibly_break_line(int start_here = 0, int forced = 0);
  void newline();
  void do_break(int do_spread = 0);
  void final_break();
  void interrupt();
  int is_empty();
  // The line's words make the discretionary hyphens they keep deferred
  // (layout/line_break.cpp): before the soft hyphen character or a zoom
  // changes, which would change the hyphens they were found for.
  void make_line_deferred_hyphens();

  // Tabs, leaders and fields.
  tab_type distance_to_next_tab(hunits *distance);
  tab_type distance_to_next_tab(hunits *distance, hunits *leftpos);
  void handle_tab(int is_leader = 0);
  void wrap_up_tab();
  node *make_tab_node(hunits d, node *next = nullptr);
  void start_field();
  void wrap_up_field();
  void add_padding();
  tab_stops &get_tab_stops() { return tabs; }
  void set_line_tabs(int n) { line_tabs = n; }

  // Formatting-state records of the HTML device.
  node *make_tag(const char *nm, int i);
  void tag_overrun_tab();
  statem *construct_state(int only_eol);
  // The state a diversion is read back in.  Read back at the start of a
  // line, the space asked for before it stays pending: it comes before the
  // diversion's first line of text.
  statem *construct_diversion_state();
  void construct_format_state(node *n, int was_centered, int filling);
  void construct_new_line_state(node *&newest);
  // Whether the last line the page got was unfilled: an unfilled line
  // after it continues its block, whatever requests stand between them.
  static bool last_page_line_unfilled();

  void print_env();

  // The line-state flags parked by diversions.
  struct line_state {
    int seen_break, seen_space, seen_eol, suppress_next_eol;
  };
  line_state take_line_state();
  // Takes seen_space, seen_eol and suppress_next_eol from `e', the
  // environment left for this one (either way on the environment stack),
  // and a break when this one has no partial line (its text begins a new
  // line after it), which `e' then forgets.
  void carry_line_state_from(environment *e);
  void restore_line_state(const line_state &s);
  // Counts vertical space for the state records; the count stops at the
  // ends of its range, however much space a document makes.
  void add_seen_space(int n);
  // The partial line and its measures, parked while a box is open.
  struct partial_line {
    node *line;
    hunits width_total;
    int space_total;
    hunits saved_indent;
    hunits target_text_length;
    int prev_line_interrupted;
  };
  partial_line take_partial_line();
  // Gives the parked line back (p no longer holds it); returns 1 when an
  // unfinished line collected meanwhile was discarded.
  int restore_partial_line(partial_line &p);

  // The request handlers that set the fields directly.
  friend class env_requests;
  // Adds plain characters to the line by the short way.
  friend class glyph_run;

private:
  // What space(sw, ssw) does (inline in the two).
  void add_space(hunits space_width, hunits sentence_space_width);
  // The breaks possibly_break_line makes, while the line is too long.
  void break_lines(int start_here, int forced);
  // Adds a word space of width x standing for the input spaces of w, and
  // breaks the line if it is too long.
  void add_word_space(hunits x, width_list *w);
  // Its short way, when the space may take it (inline, word_space.h): s
  // is the new word space, in front of the line.
  void put_word_space(word_space_node *s);
  // The same through add_node, for a space in a tab or field, at the start
  // of a line or on the HTML device.
  void add_word_space_node(hunits x, width_list *w);

  // The widths that the font gave an input space last and what they depend
  // on: kept while the font position and family, the size, the two space
  // sizes, the fonts mounted and their settings (font_info::changes_so_far)
  // and the zooms (font_info::zooms_so_far) stay.  Without a font nothing
  // is kept, nor widths at the ends of the int range, which an overflow
  // may have given (they are worked out anew, with their messages).
  struct space_widths_memo {
    unsigned font_changes = 0;
    unsigned zooms = 0;
    font_family *family = nullptr;  // null: nothing kept
    int fontno = 0;
    font_size size;
    int space_size = 0;
    int sentence_space_size = 0;
    hunits word;
    hunits sentence;
  };
  space_widths_memo space_memo;
  // The widths of an input space and of a sentence space, from space_memo
  // while it holds.
  void space_widths(hunits *word, hunits *sentence);

  int dummy = 0;
  with_previous<hunits> line_length;
  with_previous<hunits> title_length;
  with_previous<font_size> size;
  with_previous<int> requested_size;
  int char_height = 0;
  int char_slant = 0;
  with_previous<int> fontno{1, 1};
  with_previous<font_family *> family;
  int space_size = 12;
  int sentence_space_size = 12;
  int adjust_mode = ADJUST_BOTH;
  int fill = 1;
  int interrupted = 0;
  int prev_line_interrupted = 0;
  int center_lines = 0;
  int right_justify_lines = 0;
  with_previous<vunits> vertical_spacing;
  with_previous<vunits> post_vertical_spacing;
  with_previous<int> line_spacing{1, 1};
  with_previous<hunits> indent;
  hunits temporary_indent;
  int have_temporary_indent = 0;
  hunits saved_indent;
  hunits target_text_length;
  int pre_underline_fontno = 0;
  int underline_lines = 0;
  int underline_spaces = 0;
  symbol input_trap;
  int input_trap_count = 0;
  int continued_input_trap = 0;
  node *line = nullptr;
  hunits prev_text_length;
  hunits width_total;
  int space_total = 0;
  hunits input_line_start;
  node *tab_contents = nullptr;
  hunits tab_width;
  hunits tab_distance;
  int line_tabs = 0;
  tab_type current_tab = TAB_NONE;
  // On html, the stop the input line's last tab went to (negative before
  // its first): a tab whose text overran every stop left still begins the
  // column of the next one.
  hunits tab_stop_reached = hunits(-1);
  node *leader_node = nullptr;
  charinfo *tab_char = nullptr;
  charinfo *leader_char = nullptr;
  int current_field = 0;
  hunits field_distance;
  hunits pre_field_width;
  int field_spaces = 0;
  int tab_field_spaces = 0;
  int tab_precedes_field = 0;
  int discarding = 0;
  int spread_flag = 0;
  unsigned margin_character_flags = 0;
  node *margin_character_node = nullptr;
  hunits margin_character_distance;
  node *numbering_nodes = nullptr;
  hunits line_number_digit_width;
  int number_text_separation = 1;
  int line_number_indent = 0;
  int line_number_multiple = 1;
  int no_number_count = 0;
  unsigned hyphenation_flags = 1;
  int hyphen_line_count = 0;
  int hyphen_line_max = -1;
  hunits hyphenation_space;
  hunits hyphenation_margin;
  int composite = 0;
  pending_output_line *pending_lines = nullptr;
  with_previous<color *> glyph_color;
  with_previous<color *> fill_color;
  int seen_space = 0;
  int seen_eol = 0;
  int suppress_next_eol = 0;
  int seen_break = 0;
  // The last state construct_state made with no break, space or end of
  // line to record (held; may be null): the next one it makes shares it
  // while nothing it is made of changed.
  statem *last_state = nullptr;
  // What construct_state makes a state of: the settings, and the current
  // environment's tab stops (by address and stamp) and line length.
  struct state_inputs {
    hunits indent;
    hunits line_length;
    hunits page_offset;
    hunits temporary_indent;
    int have_temporary_indent = 0;
    int right_justify_lines = 0;
    const tab_stops *tabs = nullptr;
    unsigned long long tabs_stamp = 0;
    hunits tabs_line_length;
    bool operator==(const state_inputs &) const = default;
  };
  state_inputs last_state_inputs;  // last_state's
  state_inputs current_state_inputs() const;
  tab_stops tabs;
  symbol name;
  unsigned char control_char = '.';
  unsigned char no_break_control_char = '\'';
  charinfo *hyphen_indicator_char = nullptr;

  breakpoint *choose_breakpoint();
  // What rebuilding the last word of the line found out about it, for a
  // later attempt to break the line that the word has grown since.
  struct last_word {
    int letters = 0;       // its hyphenation codes, counted
    bool inhibit = false;  // the node after it inhibits hyphenation
    // Rebuilding it again gives the same nodes: it holds only motions and
    // words without parts, each word after a motion, a space or the
    // start of the line, and no hyphenation code of it is in a run of
    // more than two letters (nothing can hyphenate it).
    bool stable = false;
  };
  last_word hyphenate_line(int start_here = 0);
  // Whether a word of `count' hyphenation codes is hyphenated.
  bool wants_hyphens(int count, bool inhibit);
  // Rebuilds the word of the nodes from *startp up to end, which has
  // `older' hyphenation codes more below end (whose own is 0) up to a node
  // that inhibits hyphenation when `inhibit'.
  last_word rebuild_word(node **startp, node *end, int older, bool inhibit);
  // A line found to have no break point, from its head at that time down:
  // an attempt to break it once more, with only new nodes above that head,
  // looks at the new nodes alone.  The head is a horizontal motion, which
  // a character or a node put on the line, or an italic correction of a
  // node above it, does not change; everything else that changes the line
  // forgets it.  Never kept on the HTML device.
  struct unbreakable_line {
    node *head = nullptr;  // null: nothing known
    unsigned zooms = 0;    // font_info::zooms_so_far() then
    last_word word;        // the word from the head down
  };
  unbreakable_line unbreakable;
  void forget_unbreakable() { unbreakable.head = nullptr; }
  void remember_unbreakable(const last_word &w);
  // What an attempt to break the line with new nodes above the head of
  // `unbreakable' does with them.
  enum class retry { unbreakable, rebuilt, everything };
  retry break_new_nodes(last_word *w);
  // Outputs the line n (newest first) with its margin character, indent
  // and line number.
  void output_line(node *n, hunits width, int was_centered);
  // The same for a line in reading order.
  void output_line_in_order(node *n, hunits width, int was_centered);
  // The indent and line number put before the line n (in reading order),
  // and its output.
  void finish_line(node *n, hunits width, int was_centered);
  void remove_trailing_discardables();
  void add_line_number(node **np, hunits *widthp);
  void add_margin_character(node **np, hunits *widthp);
  void set_next_line_indent();
  void copy_settings(const environment *e);
  void check_font();
};

extern environment *curenv;  // the current environment (defined in env.cpp)
enum { NENVIRONMENTS = 10 };
extern environment *env_table[NENVIRONMENTS];  // numbered environments
extern dictionary &env_dictionary;             // named environments

void init_environments();
// Every environment's line makes its deferred hyphens.
void make_every_deferred_hyphen();
void init_env_requests();   // the environment requests (env_requests.cpp)
void init_env_registers();  // the environment's registers (env_registers.cpp)

// What the last width escape measured (registers ssc, skw, st, sb, rst, rsb
// and ct; set by environment::width_registers in env.cpp).
extern int ssc_reg_contents, skw_reg_contents, st_reg_contents;
extern int sb_reg_contents, rst_reg_contents, rsb_reg_contents;
extern int ct_reg_contents;

// The font family that new environments start with ("T").
extern symbol default_family;
// The number of the next numbered line (register "ln").
extern int next_line_number;
// Warn when adjusting adds more ems per space than this; negative: never.
extern double spread_limit;

// A device control "x u 1" or "x u 0" for continuous underlining.
node *do_underline_special(int underline_spaces);
// Spreads `desired_space' over the stretchable spaces of a node list.
void distribute_space(node *n, int nspaces, hunits desired_space,
                      int force_reverse = 0);
// A size in scaled points as decimal points, in a static buffer.
const char *sptoa(int sp);
void dump_kazel_state();
// Reads the three delimited parts of a title into newest-first node lists
// with their widths.
void read_title_parts(node **part, hunits *part_width);

#endif
