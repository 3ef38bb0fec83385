// The environment object: creation and copying, character, node and space
// input, the font, size and colour setters, and the output of finished
// lines.
#include "env.h"

#include <algorithm>
#include <climits>

#include "charinfo.h"
#include "dictionary.h"
#include "color.h"
#include "div.h"
#include "fonttable.h"
#include "input.h"
#include "kmessages.h"
#include "lib.h"
#include "mainloop.h"
#include "mtsm.h"
#include "nodes.h"
#include "startup.h"
#include "word_space.h"

// Builds a partial output line from characters, spaces and other nodes, as a linked list with the
// newest node first and running totals of its width and word spaces. While a tab is pending, input
// goes to a list and width of its own until the tab is wrapped up. Setters change the fonts, sizes
// and colours that later input is made with, and an interrupted environment ignores both input and
// these setters. Code that changes the line other than by adding on top of it first forgets the
// remembered unbreakable head, which points into that list. Finished lines go to the current
// diversion, or wait in a queue while a trap is sprung.
environment *curenv = nullptr;
environment *env_table[NENVIRONMENTS];
dictionary &env_dictionary = *new dictionary(10);
symbol default_family("T");
int next_line_number = 0;

// The font name that set_font takes, like an empty one, as a request for the previous font.
static symbol P_symbol("P");

// Type sizes.

font_size::size_range *font_size::size_table = nullptr;
// Zero until init_size_table has run; the constructor then keeps sizes as they are given.
int font_size::nranges = 0;

// Walks the ranges in ascending order and stops at the first that holds sp or lies above it. A
// size inside a range is kept; one in a gap moves to the nearer edge, and one outside the whole
// table to its smallest or largest size.
font_size::font_size(int sp)
{
  for (int i = 0; i < nranges; i++) {
    if (sp < size_table[i].min) {
      // A tie goes to the smaller size: with the single sizes 8000 and 10000, a request for 9000
      // is 1000 from both and gives 8000, while 9001 gives 10000. Below the first range there is
      // no lower neighbour, so its min is taken.
      if (i > 0 && size_table[i].min - sp >= sp - size_table[i - 1].max)
        p = size_table[i - 1].max;
      else
        p = size_table[i].min;
      return;
    }
    if (sp <= size_table[i].max) {
      p = sp;
      return;
    }
  }
  p = nranges > 0 ? size_table[nranges - 1].max : sp;
}

// Integer division drops the fraction of a point: 10500 at a sizescale of 1000 gives 10.
int font_size::to_points() const { return p / device_desc.sizescale; }

units font_size::to_units() const
{
  // A point is 1/72 inch and sizescale divides it further, so p is a count of 1/(sizescale * 72)
  // inch, brought here to the device's resolution.
  return scale(p, device_desc.res, device_desc.sizescale * 72);
}

// Replaces the table as a whole. Sizes made earlier keep their value and are not snapped again, so
// the table belongs before the first environment is created.
void font_size::init_size_table(const int *sizes)
{
  int n = 0;
  while (sizes[2 * n] != 0)
    n++;
  // An empty list is refused, since a size could not be snapped to it.
  vemta_assert(n > 0);
  size_range *table = new size_range[n];
  for (int i = 0; i < n; i++) {
    table[i].min = sizes[2 * i];
    table[i].max = sizes[2 * i + 1];
  }
  // The constructor's scan relies on ascending ranges; the input may list them in another order.
  std::sort(table, table + n, [](const size_range &a, const size_range &b) {
    return a.min < b.min;
  });
  delete[] size_table;
  size_table = table;
  nranges = n;
}

// Creation and copying.

environment::environment(symbol nm)
  : dummy(0), line_length(device_desc.res * 13 / 2),
    title_length(device_desc.res * 13 / 2),
    size(font_size(10 * device_desc.sizescale)),
    requested_size(10 * device_desc.sizescale),
    family(lookup_family(default_family)),
    vertical_spacing(points_to_units(12)),
    leader_char(charset_table[(unsigned char)'.']),
    margin_character_distance(points_to_units(10)), glyph_color(&default_color),
    fill_color(&default_color), tabs(hunits(device_desc.res / 2), TAB_LEFT),
    name(nm)
{
  if (!is_good_fontno(1))
    fatal("font number 1 not a valid font");
  if (family.value->make_definite(1) < 0)
    fatal("invalid default family `%1'", default_family.contents());
}

// Makes a scratch copy with the settings of e but an empty line of its own. dummy is 1, which
// makes add_char treat the field delimiter as an ordinary character. The margin character node is
// shared with e, not copied, and the destructor does not delete it.
environment::environment(const environment *e)
  : dummy(1), margin_character_node(e->margin_character_node),
    seen_space(e->seen_space), seen_eol(e->seen_eol),
    suppress_next_eol(e->suppress_next_eol), seen_break(e->seen_break),
    name(e->name)
{
  copy_settings(e);
}

// The formatting parameters that both a scratch copy and "evc" take over.
void environment::copy_settings(const environment *e)
{
  // Settings with a previous value are copied as pairs, so going back to the previous one works in
  // the copy as it would have in e.
  line_length = e->line_length;
  title_length = e->title_length;
  size = e->size;
  requested_size = e->requested_size;
  char_height = e->char_height;
  char_slant = e->char_slant;
  fontno = e->fontno;
  family = e->family;
  space_size = e->space_size;
  sentence_space_size = e->sentence_space_size;
  adjust_mode = e->adjust_mode;
  fill = e->fill;
  vertical_spacing = e->vertical_spacing;
  post_vertical_spacing = e->post_vertical_spacing;
  line_spacing = e->line_spacing;
  indent = e->indent;
  prev_text_length = e->prev_text_length;
  line_tabs = e->line_tabs;
  tab_char = e->tab_char;
  leader_char = e->leader_char;
  margin_character_flags = e->margin_character_flags;
  margin_character_distance = e->margin_character_distance;
  number_text_separation = e->number_text_separation;
  line_number_indent = e->line_number_indent;
  line_number_multiple = e->line_number_multiple;
  no_number_count = e->no_number_count;
  hyphenation_flags = e->hyphenation_flags;
  hyphen_line_max = e->hyphen_line_max;
  hyphenation_space = e->hyphenation_space;
  hyphenation_margin = e->hyphenation_margin;
  glyph_color = e->glyph_color;
  fill_color = e->fill_color;
  tabs = e->tabs;
  control_char = e->control_char;
  no_break_control_char = e->no_break_control_char;
  hyphen_indicator_char = e->hyphen_indicator_char;
}

environment::~environment()
{
  // The environment holds a reference to this state, which other users may share, so it is
  // released and not deleted.
  if (last_state != nullptr)
    statem::release(last_state);
  delete leader_node;
  delete_node_list(line);
  // The material of a tab still pending, as when a comparison's string
  // ends at the end of the line in the middle of one.
  delete_node_list(tab_contents);
  delete_node_list(numbering_nodes);
}

// Takes over the settings of e and drops the unfinished work of this environment: its partial
// line, pending tab, field, temporary indent, and counts of lines to centre or underline. The name
// and the dummy flag stay its own.
void environment::copy(const environment *e)
{
  // Has to come before the line is deleted, because the remembered head is one of its nodes.
  forget_unbreakable();
  copy_settings(e);
  interrupted = 0;
  prev_line_interrupted = 0;
  center_lines = 0;
  right_justify_lines = 0;
  temporary_indent = H0;
  have_temporary_indent = 0;
  underline_lines = 0;
  underline_spaces = 0;
  input_trap_count = 0;
  continued_input_trap = 0;
  delete_node_list(line);
  line = nullptr;
  width_total = H0;
  space_total = 0;
  input_line_start = H0;
  // Negative stands for an input line that has not yet reached a tab stop; 0 would be a position.
  tab_stop_reached = hunits(-1);
  current_tab = TAB_NONE;
  delete_node_list(tab_contents);
  tab_contents = nullptr;
  tab_width = H0;
  delete leader_node;
  leader_node = nullptr;
  current_field = 0;
  discarding = 0;
  spread_flag = 0;
  if (e->margin_character_node)
    margin_character_node = e->margin_character_node->copy();
  numbering_nodes = nullptr;
  hyphen_line_count = 0;
  composite = 0;
  pending_lines = nullptr;
}

// May run only once, before there is a current environment. Environment 0 is both the current one
// and the first entry of the table, as the same object.
void init_environments()
{
  vemta_assert(curenv == nullptr);
  curenv = new environment(symbol("0"));
  env_table[0] = curenv;
}

// Input.

void environment::add_char(charinfo *ci)
{
  node *made = nullptr;
  if (interrupted)
    ;
  else if (ci == field_delimiter_char && !dummy) {
    // One character both opens and closes a field; current_field tells which is due.
    if (current_field)
      wrap_up_field();
    else
      start_field();
  }
  else if (current_field && ci == padding_indicator_char)
    add_padding();
  else if (current_tab != TAB_NONE) {
    if (tab_contents == nullptr)
      tab_contents = new line_start_node;
    if (ci == hyphen_indicator_char)
      tab_contents = tab_contents->add_discretionary_hyphen();
    else {
      // Spaces in tab text are not counted in space_total, so the count that add_char insists on
      // is thrown away. The width goes to tab_width, not width_total.
      int scratch_spaces = 0;
      tab_contents =
        tab_contents->add_char(ci, this, &tab_width, &scratch_spaces, &made);
    }
  }
  else {
    if (line == nullptr)
      start_line();
    if (ci == hyphen_indicator_char)
      line = line->add_discretionary_hyphen();
    else
      line = line->add_char(ci, this, &width_total, &space_total, &made);
  }
  // State records exist only for the HTML device.
  if (!settings.is_html || loop.suppress_push || made == nullptr)
    return;
  // A newly made node gets the state unless it already has one; then the head of the line gets it
  // if it has none. With a state on both, nothing is recorded. A discretionary hyphen leaves made
  // null and has returned above.
  node *target = made->state == nullptr
                   ? made
                   : (line && line->state == nullptr ? line : nullptr);
  if (target) {
    target->state = construct_state(0);
    target->set_push_state(get_diversion_state());
  }
}

// Takes ownership of n, which is linked into the tab or the line, or deleted when it is dropped. A
// null n is ignored.
void environment::add_node(node *n)
{
  if (n == nullptr)
    return;
  if (settings.is_html && !loop.suppress_push) {
    if (n->is_special && n->state == nullptr)
      n->state = construct_state(0);
    n->set_push_state(get_diversion_state());
  }
  if (current_tab != TAB_NONE || current_field)
    n->freeze_space();
  if (interrupted) {
    delete n;
    return;
  }
  if (current_tab != TAB_NONE) {
    n->next = tab_contents;
    tab_contents = n;
    tab_width += n->width();
    return;
  }
  // After a break that discards, a discardable node at the start of a line is dropped before
  // start_line is called, so it cannot open a line by itself.
  if (line == nullptr) {
    if (discarding && n->discardable()) {
      delete n;
      return;
    }
    start_line();
  }
  width_total += n->width();
  space_total += n->nspaces();
  n->next = line;
  line = n;
  construct_new_line_state(line);
}

node *environment::make_char_node(charinfo *ci) { return make_node(ci, this); }

// Does nothing if a hyphen indicator character is set, nor within a tab or field, so such a hyphen
// is only put on the line proper.
void environment::add_hyphen_indicator()
{
  forget_unbreakable();
  if (current_tab != TAB_NONE || interrupted || current_field
      || hyphen_indicator_char != nullptr)
    return;
  if (line == nullptr)
    start_line();
  line = line->add_discretionary_hyphen();
}

void environment::add_italic_correction()
{
  if (current_tab != TAB_NONE) {
    forget_unbreakable();
    // The correction widens the text, so the matching total is passed along: tab_width here,
    // width_total for the line.
    if (tab_contents)
      tab_contents = tab_contents->add_italic_correction(&tab_width);
  }
  else if (line) {
    // Only the head of the line is corrected: a head of `unbreakable'
    // below it stays as it is.
    if (line == unbreakable.head)
      forget_unbreakable();
    line = line->add_italic_correction(&width_total);
  }
}

// At most input spaces the space only goes on the line, and the line
// breaks when it was already too long without it: that short way inline.
// Both callers have forgotten `unbreakable' already.
inline void environment::add_word_space(hunits x, width_list *w)
{
  if (current_tab != TAB_NONE || current_field || line == nullptr
      || settings.is_html)
    add_word_space_node(x, w);
  else
    put_word_space(new word_space_node(x, get_fill_color(), w, line));
}

// What space(sw, ssw) does, inline in both space functions: it is done at
// every space between words.
[[gnu::always_inline]] inline void
environment::add_space(hunits space_width, hunits sentence_space_width)
{
  forget_unbreakable();
  if (interrupted)
    return;
  // In a field with no padding character, an ordinary space serves as the padding.
  if (current_field && padding_indicator_char == nullptr) {
    add_padding();
    return;
  }
  // A space translated to a dummy has no width, but the list made for it still records the real
  // widths.
  hunits x = translate_space_to_dummy ? H0 : space_width;
  node *p = current_tab != TAB_NONE ? tab_contents : line;
  // After a space the new one may join it (a word's end is not asked).
  if (p && p->is_space) {
    hunits *tp = current_tab != TAB_NONE ? &tab_width : &width_total;
    // A second space after the end of a sentence adds the sentence space instead of a word space.
    // With widths 24 and 20, "end." and one space give 24; the next space finds one space of width
    // 24 after a sentence end and makes it 44. A third no longer matches 24 and adds a plain 24,
    // giving 68.
    if (p->nspaces() == 1 && p->width() == x
        && node_list_ends_sentence(p->next) == 1) {
      hunits xx = translate_space_to_dummy ? H0 : sentence_space_width;
      if (p->merge_space(xx, space_width, sentence_space_width)) {
        *tp += xx;
        return;
      }
    }
    // A merged space only widens the node already there: no node is added, and no attempt to break
    // the line is made here.
    if (p->merge_space(x, space_width, sentence_space_width)) {
      *tp += x;
      return;
    }
  }
  add_word_space(x, new width_list(space_width, sentence_space_width));
}

void environment::space()
{
  hunits sw, ssw;
  env_space_widths(this, &sw, &ssw);
  add_space(sw, ssw);
}

// Whether a width may have been clamped by an overflow (reported as it
// was worked out, so it is worked out anew each time).
static bool at_int_limit(hunits w) { return w.n == INT_MAX || w.n == INT_MIN; }

// Returns the kept widths if everything they depend on is unchanged, and otherwise asks the font
// and keeps the answer. A new setting that affects these widths has to join both the comparison
// and the record.
inline void environment::space_widths(hunits *word, hunits *sentence)
{
  space_widths_memo &m = space_memo;
  if (m.family == family.value && m.fontno == fontno.value
      && m.size == size.value && m.space_size == space_size
      && m.sentence_space_size == sentence_space_size
      && m.font_changes == font_info::changes_so_far()
      && m.zooms == font_info::zooms_so_far()) {
    *word = m.word;
    *sentence = m.sentence;
    return;
  }
  int fn = env_definite_font(this);
  space_widths_in(fn, this, word, sentence);
  if (!is_good_fontno(fn) || at_int_limit(*word) || at_int_limit(*sentence)) {
    // A null family matches no real one, so the next call works the widths out again.
    m.family = nullptr;
    return;
  }
  m = {font_info::changes_so_far(), font_info::zooms_so_far(), family.value,
       fontno.value, size.value, space_size, sentence_space_size, *word,
       *sentence};
}

bool environment::after_word_space_widths(hunits *word, hunits *sentence)
{
  // The call above it in effect decides the answer: space_widths leaves the family null exactly
  // when it refused to keep the widths.
  space_widths(word, sentence);
  return space_memo.family != nullptr;
}

void environment::space(hunits space_width, hunits sentence_space_width)
{
  add_space(space_width, sentence_space_width);
}

void environment::add_word_space_node(hunits x, width_list *w)
{
  add_node(new word_space_node(x, get_fill_color(), w));
  possibly_break_line(0, spread_flag);
  // A request to spread is used up by the first space that comes this way, whether or not the line
  // was broken.
  spread_flag = 0;
}

// Adds the space that the end of an input line stands for. Tabs and fields must be finished by
// then, as the assertion demands.
void environment::space_newline()
{
  forget_unbreakable();
  vemta_assert(current_tab == TAB_NONE && !current_field);
  if (interrupted)
    return;
  hunits sw, ssw;
  env_space_widths(this, &sw, &ssw);
  hunits x = H0;
  // One line end after a sentence counts as both spaces at once: with widths 24 and 20 it is 44
  // wide, and its width list gets two entries.
  int ends_sentence = node_list_ends_sentence(line) == 1;
  if (!translate_space_to_dummy) {
    x = sw;
    if (ends_sentence)
      x += ssw;
  }
  width_list *w = new width_list(sw, ssw);
  if (ends_sentence)
    w->next = new width_list(sw, ssw);
  if (line && line->is_space && line->merge_space(x, sw, ssw)) {
    width_total += x;
    // The merge did not take the list, so it is freed here; otherwise add_word_space hands it to
    // the new node.
    while (w) {
      width_list *next = w->next;
      delete w;
      w = next;
    }
    return;
  }
  add_word_space(x, w);
}

// Hands the line to the caller, newest node first, and leaves the environment without one.
// width_total keeps its old value, which is why the position and length getters test line before
// they use it.
node *environment::extract_output_line()
{
  forget_unbreakable();
  // Puts the pending tab text on the line first, so that it is part of what is returned.
  if (current_tab != TAB_NONE)
    wrap_up_tab();
  node *n = line;
  line = nullptr;
  return n;
}

hunits environment::get_input_line_position()
{
  hunits n = (line ? width_total : H0) - input_line_start;
  if (current_tab != TAB_NONE)
    n += tab_width;
  return n;
}

void environment::set_input_line_position(hunits n)
{
  // Chooses the start so that the getter gives back n. With width_total 500, tab_width 40 and n
  // 100 the start is 440, and the getter works out 500 - 440 + 40 = 100.
  input_line_start = (line ? width_total : H0) - n;
  if (current_tab != TAB_NONE)
    input_line_start += tab_width;
}

// Settings.

void environment::set_font(symbol nm)
{
  if (interrupted)
    return;
  if (nm == P_symbol || nm.is_empty()) {
    // Tested before the swap: if the family cannot supply the previous font, both values stay as
    // they are.
    if (family.value->make_definite(fontno.previous) < 0)
      return;
    fontno.swap_with_previous();
  }
  else {
    fontno.previous = fontno.value;
    int n = symbol_fontno(nm);
    // A name not yet mounted is mounted at the next available position.
    if (n < 0) {
      n = next_available_font_position();
      if (!mount_font(n, nm))
        return;
    }
    if (family.value->make_definite(n) < 0)
      return;
    fontno.value = n;
  }
  // With continuous underlining of spaces on, entering the underline font switches the device's
  // underlining on and leaving it switches it off. An unchanged font emits nothing.
  if (underline_spaces && fontno.value != fontno.previous) {
    if (fontno.value == get_underline_fontno())
      add_node(do_underline_special(1));
    if (fontno.previous == get_underline_fontno())
      add_node(do_underline_special(0));
  }
}

// A bad position draws a warning and leaves the current and previous fonts alone.
void environment::set_font(int n)
{
  if (interrupted)
    return;
  if (is_good_fontno(n)) {
    fontno.set(n);
  }
  else
    warning(WARN_FONT, "bad font number");
}

void environment::set_family(symbol nm)
{
  if (interrupted)
    return;
  // No name means the previous family. In both cases the family must supply the current font
  // position, or nothing changes.
  if (nm.is_null() || nm.is_empty()) {
    if (family.previous->make_definite(fontno.value) < 0)
      return;
    family.swap_with_previous();
    return;
  }
  font_family *f = lookup_family(nm);
  if (f->make_definite(fontno.value) < 0)
    return;
  family.set(f);
}

// Takes scaled points, with 0 for the previous size. The size is snapped to the device's table
// while the request is kept as given, and both move together so that they stay a pair. Setting the
// same size twice makes it the previous one too, so a following 0 has no effect.
void environment::set_size(int n)
{
  if (interrupted)
    return;
  if (n == 0) {
    size.swap_with_previous();
    requested_size.swap_with_previous();
  }
  else {
    size.set(font_size(n));
    requested_size.set(n);
  }
}

void environment::set_char_height(int n)
{
  if (interrupted)
    return;
  // Zero means no separate height. The comparison is with the requested size, not the snapped one.
  char_height = (n == requested_size.value || n <= 0) ? 0 : n;
}

void environment::set_char_slant(int n)
{
  if (interrupted)
    return;
  char_slant = n;
}

void environment::set_glyph_color(color *c)
{
  if (interrupted)
    return;
  glyph_color.set(c);
}

void environment::set_fill_color(color *c)
{
  if (interrupted)
    return;
  fill_color.set(c);
}

// Computed getters.

hunits environment::get_saved_line_length() const
{
  // A line in progress answers from the measures saved for it, not from the present setting.
  return line ? target_text_length + saved_indent : line_length.value;
}

hunits environment::get_saved_indent() const
{
  if (line)
    return saved_indent;
  // With no line begun, a temporary indent that is set takes precedence over the regular one.
  return have_temporary_indent ? temporary_indent : indent.value;
}

vunits environment::total_post_vertical_spacing() const
{
  vunits v = post_vertical_spacing.value;
  // Line spacing n adds n - 1 blank lines: a post spacing of 2 points, a vertical spacing of 12
  // and a line spacing of 3 give 2 + 2 * 12 = 26 points.
  if (line_spacing.value > 1)
    v += (line_spacing.value - 1) * vertical_spacing.value;
  return v;
}

int environment::get_bold() const { return get_bold_fontno(fontno.value); }

hunits environment::get_digit_width() { return env_digit_width(this); }

hunits environment::get_space_width() { return env_space_width(this); }

hunits environment::get_narrow_space_width()
{
  return env_narrow_space_width(this);
}

hunits environment::get_half_narrow_space_width()
{
  return env_half_narrow_space_width(this);
}

hunits environment::get_text_length() const
{
  hunits n = line ? width_total : H0;
  if (current_tab != TAB_NONE)
    n += tab_width;
  return n;
}

node *environment::get_prev_char() const
{
  // The lists are newest first, so the first node that yields a character holds the latest one.
  // With a tab pending only its own text is searched, not the line before it.
  for (node *n = current_tab != TAB_NONE ? tab_contents : line; n;
       n = n->next) {
    node *last = n->last_char_node();
    if (last)
      return last;
  }
  return nullptr;
}

hunits environment::get_prev_char_width() const
{
  node *last = get_prev_char();
  return last ? last->width() : H0;
}

hunits environment::get_prev_char_skew() const
{
  node *last = get_prev_char();
  return last ? last->skew() : H0;
}

vunits environment::get_prev_char_height() const
{
  vunits min, max;
  if (node *last = get_prev_char())
    last->vertical_extent(&min, &max);
  // Upward is negative in an extent, so negating the minimum gives a positive height.
  return -min;
}

vunits environment::get_prev_char_depth() const
{
  vunits min, max;
  if (node *last = get_prev_char())
    last->vertical_extent(&min, &max);
  return max;
}

int ssc_reg_contents = 0;
int skw_reg_contents = 0;
int st_reg_contents = 0;
int sb_reg_contents = 0;
int rst_reg_contents = 0;
int rsb_reg_contents = 0;
int ct_reg_contents = 0;

// Measures the line and leaves the results in the global registers, which the next measurement
// overwrites.
void environment::width_registers()
{
  forget_unbreakable();
  // These two depend on the last node alone, which is the head only until the list is reversed.
  ssc_reg_contents = line ? line->subscript_correction().to_units() : 0;
  skw_reg_contents = line ? line->skew().to_units() : 0;
  // Vertical motions add up from left to right, so the walk needs reading order; the second
  // reversal restores the newest-first order that the other methods expect.
  line = reverse_node_list(line);
  vunits cur, min, max, real_min, real_max;
  int character_type = 0;
  for (node *n = line; n; n = n->next) {
    vunits top, bottom;
    n->vertical_extent(&top, &bottom);
    // cur is the baseline's offset so far. min and max follow the baseline alone, real_min and
    // real_max the extents as well. After a motion up by 10, a character reaching from -30 to 5
    // lies between -40 and -5, so st is 10 and rst is 40, while sb and rsb stay 0.
    real_min = std::min(real_min, top + cur);
    real_max = std::max(real_max, bottom + cur);
    cur += n->vertical_width();
    if (cur < min)
      min = cur;
    else if (cur > max)
      max = cur;
    // Bits are gathered over the whole line, so one character with a bit is enough to set it.
    character_type |= n->character_type();
  }
  line = reverse_node_list(line);
  st_reg_contents = -min.to_units();
  sb_reg_contents = -max.to_units();
  rst_reg_contents = -real_min.to_units();
  rsb_reg_contents = -real_max.to_units();
  ct_reg_contents = character_type;
}

void environment::add_seen_space(int n)
{
  // Added in the wider type because the int sum could overflow before it was clamped.
  long long sum = (long long)seen_space + n;
  seen_space = int(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// The line-state flags and the partial line that diversions park.

environment::line_state environment::take_line_state()
{
  // suppress_next_eol is saved but not cleared, unlike the other three, so it stays in force here.
  line_state s = {seen_break, seen_space, seen_eol, suppress_next_eol};
  seen_break = seen_space = seen_eol = 0;
  return s;
}

void environment::restore_line_state(const line_state &s)
{
  seen_break = s.seen_break;
  seen_space = s.seen_space;
  seen_eol = s.seen_eol;
  suppress_next_eol = s.suppress_next_eol;
}

void environment::carry_line_state_from(environment *e)
{
  // A break moves over and is cleared in e, so it is counted once. The other flags are copied, and
  // e keeps them.
  if (line == nullptr && e->seen_break) {
    e->seen_break = 0;
    seen_break = 1;
  }
  seen_space = e->seen_space;
  seen_eol = e->seen_eol;
  suppress_next_eol = e->suppress_next_eol;
}

environment::partial_line environment::take_partial_line()
{
  forget_unbreakable();
  // Deferred hyphens are kept only on an environment's line: a parked
  // line makes its own now, with the font and soft hyphen of now.
  make_line_deferred_hyphens();
  partial_line p = {line,         width_total,        space_total,
                    saved_indent, target_text_length, prev_line_interrupted};
  line = nullptr;
  // The environment gets a fresh line at once, holding just its start, for what is collected while
  // the other is parked.
  start_line();
  return p;
}

int environment::restore_partial_line(partial_line &p)
{
  forget_unbreakable();
  // A line consisting only of its first node has no content, so replacing it does not count as a
  // discard.
  int discarded = line != nullptr && line->next != nullptr;
  delete_node_list(line);
  line = p.line;
  // Ownership has moved back to the environment; p must not lead to the same nodes.
  p.line = nullptr;
  width_total = p.width_total;
  space_total = p.space_total;
  saved_indent = p.saved_indent;
  target_text_length = p.target_text_length;
  prev_line_interrupted = p.prev_line_interrupted;
  return discarded;
}

// Output of finished lines.

pending_output_line::pending_output_line(node *n, int nf, vunits v, vunits pv,
                                         hunits w, int ce,
                                         pending_output_line *p)
  : nd(n), no_fill(nf), was_centered(ce), vs(v), post_vs(pv), width(w), next(p)
{}

pending_output_line::~pending_output_line() { delete_node_list(nd); }

// Returns 0 and keeps its nodes while a trap is sprung, so the caller can try again later.
int pending_output_line::output()
{
  if (loop.trap_sprung_flag)
    return 0;
  curenv->construct_format_state(nd, was_centered, !no_fill);
  curdiv->output(nd, no_fill, vs, post_vs, width);
  // The diversion has taken the nodes; clearing the pointer keeps the destructor from deleting
  // them.
  nd = nullptr;
  return 1;
}

void environment::output(node *nd, int no_fill, vunits vs, vunits post_vs,
                         hunits width, int was_centered)
{
  // Held lines go first. This may itself spring a trap, so the flag and the queue are tested only
  // afterwards.
  output_pending_lines();
  if (!loop.trap_sprung_flag && !pending_lines) {
    curenv->construct_format_state(nd, was_centered, !no_fill);
    curdiv->output(nd, no_fill, vs, post_vs, width);
    return;
  }
  // Appended at the tail, since lines must come out in the order they were finished.
  pending_output_line **p = &pending_lines;
  while (*p)
    p = &(*p)->next;
  *p = new pending_output_line(nd, no_fill, vs, post_vs, width, was_centered);
}

// A title does not wait behind held lines: it is output directly, or put at the front of the queue
// if a trap is sprung.
void environment::output_title(node *nd, int no_fill, vunits vs, vunits post_vs,
                               hunits width)
{
  if (!loop.trap_sprung_flag)
    curdiv->output(nd, no_fill, vs, post_vs, width);
  else
    pending_lines = new pending_output_line(nd, no_fill, vs, post_vs, width, 0,
                                            pending_lines);
}

void environment::output_pending_lines()
{
  // Stops at the first line that cannot go out, which stays at the head. Outputting one line can
  // spring a trap that holds back the next.
  while (pending_lines && pending_lines->output()) {
    pending_output_line *p = pending_lines;
    pending_lines = p->next;
    delete p;
  }
}
