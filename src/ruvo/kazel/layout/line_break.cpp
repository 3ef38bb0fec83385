// Filling: starting lines, choosing break points, hyphenating the last
// word, spreading space, and finishing lines with their indent, margin
// character and line number.
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cset.h"
#include "dictionary.h"
#include "div.h"
#include "env.h"
#include "hyphenate.h"
#include "kmessages.h"
#include "lib.h"
#include "nodes.h"
#include "startup.h"

double spread_limit = -4.0;

void environment::start_line()
{
  forget_unbreakable();
  vemta_assert(line == nullptr);
  discarding = 0;
  line = new line_start_node;
  set_next_line_indent();
  width_total = H0;
  space_total = 0;
}

void environment::set_next_line_indent()
{
  if (have_temporary_indent) {
    saved_indent = temporary_indent;
    have_temporary_indent = 0;
  }
  else
    saved_indent = indent.value;
  target_text_length = line_length.value - saved_indent;
}

static int hyphenation_limit_allows_one_more(int count, int max)
{
  return max < 0 || count + 1 <= max;
}

// The word at *link makes its deferred hyphens, if it keeps any.
static void make_deferred_hyphens(node **link)
{
  if (word_node *w = word_with_deferred_hyphens(*link))
    *link = w->add_deferred_hyphens();
}

void environment::make_line_deferred_hyphens()
{
  forget_unbreakable();
  for (node **link = &line; *link; link = &(*link)->next)
    make_deferred_hyphens(link);
}

void make_every_deferred_hyphen()
{
  curenv->make_line_deferred_hyphens();
  for (environment *e : env_table)
    if (e)
      e->make_line_deferred_hyphens();
  dictionary_iterator iter(env_dictionary);
  symbol s;
  void *v;
  while (iter.get(&s, &v))
    static_cast<environment *>(v)->make_line_deferred_hyphens();
}

breakpoint *environment::choose_breakpoint()
{
  hunits x = width_total;
  int s = space_total;
  breakpoint *best_bp = nullptr;
  int best_bp_fits = 0;
  int one_more =
    hyphenation_limit_allows_one_more(hyphen_line_count, hyphen_line_max);
  int zero_threshold = adjust_mode == ADJUST_BOTH
                         ? hyphenation_space.is_zero()
                         : hyphenation_margin.is_zero();
  // A word whose deferred hyphens would all make too long a line is passed
  // over: their breaks matter only where no break fits.
  bool passed_over = false;
  for (node **link = &line; *link; link = &(*link)->next) {
    if (word_node *w = word_with_deferred_hyphens(*link)) {
      if (x - w->width() + w->narrowest_break() <= target_text_length)
        *link = w->add_deferred_hyphens();
      else
        passed_over = true;
    }
    node *n = *link;
    x -= n->width();
    s -= n->nspaces();
    breakpoint *bp = n->get_breakpoints(x, s);
    while (bp) {
      breakpoint *rest = bp->next;
      if (bp->width > target_text_length) {
        delete best_bp;
        best_bp = bp;
      }
      else if (!bp->hyphenated) {
        while (rest) {
          breakpoint *t = rest->next;
          delete rest;
          rest = t;
        }
        if (best_bp_fits && one_more) {
          int acceptable;
          if (adjust_mode == ADJUST_BOTH)
            acceptable = bp->nspaces > 0
                         && (target_text_length - bp->width
                             + hunits((bp->nspaces - 1) * device_desc.hor))
                                / bp->nspaces
                              <= hyphenation_space;
          else
            acceptable = target_text_length - bp->width <= hyphenation_margin;
          if (!acceptable) {
            delete bp;
            return best_bp;
          }
        }
        delete best_bp;
        return bp;
      }
      else if (zero_threshold && one_more) {
        delete best_bp;
        while (rest) {
          breakpoint *t = rest->next;
          delete rest;
          rest = t;
        }
        return bp;
      }
      else if (!best_bp_fits) {
        delete best_bp;
        best_bp = bp;
        best_bp_fits = 1;
      }
      else
        delete bp;
      bp = rest;
    }
  }
  if (passed_over && !best_bp_fits) {
    // Nothing fits: the best of the breaks too long may be inside such a
    // word.  Once they are all made, none is passed over.
    delete best_bp;
    for (node **link = &line; *link; link = &(*link)->next)
      make_deferred_hyphens(link);
    return choose_breakpoint();
  }
  if (best_bp && !best_bp_fits)
    output_warning(WARN_BREAK, "can't break line");
  return best_bp;
}

// The last word of a line when it is one word node w after the node
// before: hyphenated, if wanted(its length) says so, without a hyphen list
// (a break character, which reads the list's `breakable', is no part of it).
template <class Wanted>
static node *hyphenate_word(word_node *w, node *before, Wanted wanted,
                            unsigned flags)
{
  static std::vector<unsigned char> code, hyphen;  // kept for the next word
  int count = w->hyphenation_codes(code);
  hyphen.assign(code.size(), 0);
  if (wanted(count))
    hyphenate(code.data(), hyphen.data(), count, flags);
  if (w->defer_hyphens(hyphen.data()))
    return w;
  return w->add_self(before, hyphen.data());
}

bool environment::wants_hyphens(int count, bool inhibit)
{
  // The HTML device breaks no word at a hyphen (see dbreak_node): its
  // words are not hyphenated at all.
  return hyphenation_flags != 0 && !settings.is_html && !inhibit
         && !((hyphenation_flags & HYPHEN_LAST_LINE)
              && curdiv->distance_to_next_trap()
                   <= vertical_spacing.value + total_post_vertical_spacing())
         && count >= 4;
}

environment::last_word environment::hyphenate_line(int start_here)
{
  vemta_assert(line != nullptr);
  // Deferred hyphens are made wherever the word is looked at here.
  make_deferred_hyphens(&line);
  hyphenation_type prev_type = line->get_hyphenation_type();
  node **startp;
  if (start_here)
    startp = &line;
  else {
    for (startp = &line->next; *startp; startp = &(*startp)->next) {
      make_deferred_hyphens(startp);
      hyphenation_type this_type = (*startp)->get_hyphenation_type();
      if (prev_type == HYPHEN_BOUNDARY && this_type == HYPHEN_MIDDLE)
        break;
      prev_type = this_type;
    }
    if (*startp == nullptr)
      return last_word();
  }
  node **endp = startp;
  do {
    endp = &(*endp)->next;
    if (*endp)
      make_deferred_hyphens(endp);
  } while (*endp && (*endp)->get_hyphenation_type() == HYPHEN_MIDDLE);
  node *end = *endp;
  bool inhibit = end && end->get_hyphenation_type() == HYPHEN_INHIBIT;
  if ((*startp)->next == end && (*startp)->kind() == node_kind::word_node) {
    auto wanted = [&](int count) { return wants_hyphens(count, inhibit); };
    *startp = hyphenate_word(static_cast<word_node *>(*startp), end, wanted,
                             hyphenation_flags);
    return last_word();
  }
  return rebuild_word(startp, end, 0, inhibit);
}

// Whether a run of more than two hyphenation codes that are not 0 is in
// the list: none, and no hyphen can be found in it.
static bool has_hyphenable_run(const hyphen_list *h)
{
  int run = 0;
  for (; h; h = h->next) {
    run = h->hyphenation_code != 0 ? run + 1 : 0;
    if (run > 2)
      return true;
  }
  return false;
}

// Whether the node before leaves alone a glyph ci of the font tf rebuilt
// after it: nothing, a space, a motion, the start of the line, and an
// empty left italic correction while the glyph has none, take no glyph in.
static bool takes_no_glyph(node *before, tfont *tf, charinfo *ci)
{
  if (before == nullptr || before->is_space)
    return true;
  switch (before->kind()) {
  case node_kind::hmotion_node:
  case node_kind::line_start_node:
    return true;
  case node_kind::left_italic_corrected_node:
    return static_cast<left_italic_corrected_node *>(before)->n == nullptr
           && tf->get_left_italic_correction(ci).is_zero();
  default:
    return false;
  }
}

// Whether a left italic correction of a glyph is made again as it is: the
// glyph, which has a left italic correction, goes into a new one.
static bool left_correction_stays(const left_italic_corrected_node *l)
{
  if (l->n == nullptr || l->n->kind() != node_kind::glyph_node)
    return false;
  hunits lic = l->n->left_italic_correction();
  return !lic.is_zero() && l->x == lic;
}

// Whether the italic correction c, rebuilt after the node before, is made
// again as it is: of a glyph that takes in nothing there, or of a left
// italic correction that stays, its correction the glyph's.
static bool italic_correction_stays(italic_corrected_node *c, node *before)
{
  node *in = c->n;
  if (in->kind() == node_kind::glyph_node) {
    glyph_node *g = static_cast<glyph_node *>(in);
    if (!takes_no_glyph(before, g->tf, g->ci))
      return false;
  }
  else if (in->kind() != node_kind::left_italic_corrected_node
           || !left_correction_stays(
             static_cast<left_italic_corrected_node *>(in)))
    return false;
  hunits ic = in->italic_correction();
  return !ic.is_zero() && c->x == ic;
}

// Whether the node n, rebuilt without a hyphen after the node before it, is
// made again as it is.
static bool rebuilds_as_it_is(node *n)
{
  node *before = n->next;
  switch (n->kind()) {
  case node_kind::hmotion_node:
    return true;
  case node_kind::word_node: {
    const word_node *w = static_cast<const word_node *>(n);
    return w->stays_when_rebuilt()
           && takes_no_glyph(before, w->font(), w->letter_at(0).ci);
  }
  case node_kind::left_italic_corrected_node: {
    const auto *l = static_cast<const left_italic_corrected_node *>(n);
    return l->n == nullptr || left_correction_stays(l);
  }
  case node_kind::italic_corrected_node:
    return italic_correction_stays(static_cast<italic_corrected_node *>(n),
                                   before);
  default:
    return false;
  }
}

// Whether the nodes from n up to end, rebuilt without a hyphen, are made
// again as they are.
static bool rebuilds_as_it_is(node *n, node *end)
{
  for (; n != end; n = n->next)
    if (!rebuilds_as_it_is(n))
      return false;
  return true;
}

environment::last_word environment::rebuild_word(node **startp, node *end,
                                                 int older, bool inhibit)
{
  hyphen_list *sl = nullptr;
  int count = older;
  node *word = nullptr;  // the word's nodes, left to right
  for (node *tem = *startp; tem != end;) {
    sl = tem->get_hyphen_list(sl, &count);
    node *next = tem->next;
    tem->next = word;
    word = tem;
    tem = next;
  }
  if (!inhibit) {
    unsigned char prev_code = 0;
    for (hyphen_list *h = sl; h; h = h->next) {
      h->breakable =
        prev_code != 0 && h->next != nullptr && h->next->hyphenation_code != 0;
      prev_code = h->hyphenation_code;
    }
  }
  last_word result;
  result.letters = count;
  result.inhibit = inhibit;
  result.stable = !has_hyphenable_run(sl);
  if (wants_hyphens(count, inhibit))
    hyphenate(sl, hyphenation_flags);
  node *rebuilt = end;
  while (word) {
    node *next = word->next;
    rebuilt = word->add_self(rebuilt, &sl);
    word = next;
  }
  *startp = rebuilt;
  while (sl) {
    hyphen_list *next = sl->next;
    delete sl;
    sl = next;
  }
  result.stable = result.stable && rebuilds_as_it_is(rebuilt, end);
  return result;
}

void environment::remember_unbreakable(const last_word &w)
{
  if (settings.is_html || line == nullptr
      || line->kind() != node_kind::hmotion_node) {
    forget_unbreakable();
    return;
  }
  unbreakable.head = line;
  unbreakable.zooms = font_info::zooms_so_far();
  unbreakable.word = w;
}

// Nothing below the head of `unbreakable' gives a break point, and the
// nodes there are as they were.  When the last word ends above that head,
// hyphenating it looks at new nodes only.  When it runs down through the
// head, it is that head's word grown: the codes of the new nodes begin
// after the head's 0, so their hyphens are those the whole word would get
// and the older nodes, stable, would be made again as they are.
environment::retry environment::break_new_nodes(last_word *w)
{
  node *head = unbreakable.head;
  if (head == nullptr || line == head
      || unbreakable.zooms != font_info::zooms_so_far())
    return retry::everything;
  bool reaches = true;  // the last word runs down to the head
  for (node *n = line; n != head; n = n->next) {
    if (n == nullptr || word_with_deferred_hyphens(n) != nullptr)
      return retry::everything;
    if (n != line && n->get_hyphenation_type() != HYPHEN_MIDDLE)
      reaches = false;
  }
  if (!reaches)
    *w = hyphenate_line(1);
  else if (unbreakable.word.stable)
    *w = rebuild_word(&line, head, unbreakable.word.letters,
                      unbreakable.word.inhibit);
  else
    return retry::everything;
  for (node *n = line; n != head; n = n->next)
    if (n->nbreaks() != 0 || word_with_deferred_hyphens(n) != nullptr)
      return retry::rebuilt;
  // The head moves up to a motion above which the word is known; else it
  // stays where it is, and the new nodes are looked at again next time.
  if (line->kind() == node_kind::hmotion_node && (w->stable || !reaches))
    remember_unbreakable(*w);
  return retry::unbreakable;
}

// The node's share of the space spread over a line: only spaces take one.
static void spread_node(node *n, int *nspaces, hunits *desired_space)
{
  if (n->is_space)
    static_cast<space_node *>(n)->spread_space(nspaces, desired_space);
}

// Hands the spaces of the list n their shares of desired_space, from the
// last node of the list to its head: the spaces are gathered in order, not
// reversed twice in place.
static void spread_from_last(node *n, int *nspaces, hunits *desired_space)
{
  static std::vector<space_node *> spaces;  // kept for the next line
  spaces.clear();
  for (; n; n = n->next)
    if (n->is_space)
      spaces.push_back(static_cast<space_node *>(n));
  for (size_t i = spaces.size(); i-- > 0;)
    spaces[i]->spread_space(nspaces, desired_space);
}

// The direction the next line's space is spread in: from the end of the
// line and from its start by turns.
static int spread_from_start = 0;

static void warn_about_spreading(int nspaces, hunits desired_space)
{
  if (nspaces > 0 && spread_limit >= 0 && desired_space.to_units() > 0) {
    units em = hunits(curenv->get_size()).to_units();
    if (em == 0)
      em = device_desc.hor;
    double ems = (double)desired_space.to_units() / nspaces / em;
    if (ems > spread_limit)
      output_warning(WARN_BREAK, "spreading %1m per space", ems);
  }
}

void distribute_space(node *n, int nspaces, hunits desired_space,
                      int force_reverse)
{
  if (!force_reverse)
    warn_about_spreading(nspaces, desired_space);
  if (force_reverse || spread_from_start)
    spread_from_last(n, &nspaces, &desired_space);
  else
    for (node *tem = n; tem; tem = tem->next)
      spread_node(tem, &nspaces, &desired_space);
  if (!force_reverse)
    spread_from_start = !spread_from_start;
  vemta_assert(desired_space.is_zero() && nspaces == 0);
}

// distribute_space for the line n (newest first) that is output next:
// the line comes back in reading order, turned round as it is spread.
static node *spread_line(node *n, int nspaces, hunits desired_space)
{
  warn_about_spreading(nspaces, desired_space);
  node *r = nullptr;
  if (spread_from_start) {
    r = reverse_node_list(n);
    for (node *tem = r; tem; tem = tem->next)
      spread_node(tem, &nspaces, &desired_space);
  }
  else
    while (n) {
      node *next = n->next;
      spread_node(n, &nspaces, &desired_space);
      n->next = r;
      r = n;
      n = next;
    }
  spread_from_start = !spread_from_start;
  vemta_assert(desired_space.is_zero() && nspaces == 0);
  return r;
}

void environment::possibly_break_line(int start_here, int forced)
{
  if (!fill || current_tab != TAB_NONE || current_field || dummy)
    return;
  // Asked at every word space: mostly the line still fits.
  if (line && (forced || width_total - line->width() > target_text_length))
    break_lines(start_here, forced);
}

void environment::break_lines(int start_here, int forced)
{
  int was_centered = center_lines > 0;
  last_word word;
  bool hyphenated = false;  // the last word is rebuilt already
  if (start_here && !forced) {
    retry r = break_new_nodes(&word);
    if (r == retry::unbreakable)
      return;
    hyphenated = r == retry::rebuilt;
  }
  forget_unbreakable();
  while (line && (forced || width_total - line->width() > target_text_length)) {
    if (!hyphenated)
      word = hyphenate_line(start_here);
    hyphenated = false;
    breakpoint *bp = choose_breakpoint();
    if (bp == nullptr) {
      if (start_here && !forced)
        remember_unbreakable(word);
      return;
    }
    node *pre, *post;
    node **ndp = &line;
    while (*ndp != bp->nd)
      ndp = &(*ndp)->next;
    bp->nd->split(bp->index, &pre, &post);
    *ndp = post;
    hunits extra_space_width;
    switch (adjust_mode) {
    case ADJUST_BOTH:
      if (bp->nspaces != 0)
        extra_space_width = target_text_length - bp->width;
      else if (bp->width > H0 && target_text_length > H0
               && target_text_length > bp->width)
        output_warning(WARN_BREAK, "cannot adjust line");
      break;
    case ADJUST_CENTER:
      saved_indent += (target_text_length - bp->width) / 2;
      was_centered = 1;
      break;
    case ADJUST_RIGHT:
      saved_indent += target_text_length - bp->width;
      break;
    }
    pre = spread_line(pre, bp->nspaces, extra_space_width);
    hunits output_width = bp->width + extra_space_width;
    input_line_start -= output_width;
    hyphen_line_count = bp->hyphenated ? hyphen_line_count + 1 : 0;
    delete bp;
    space_total = 0;
    width_total = H0;
    // Discardable nodes at the left end of what remains are cut off.
    node *first_non_discardable = nullptr;
    node **cut = nullptr;
    for (node **p = &line; *p; p = &(*p)->next)
      if (!(*p)->discardable()) {
        first_non_discardable = *p;
        cut = &(*p)->next;
      }
    node *to_be_discarded;
    if (first_non_discardable) {
      to_be_discarded = *cut;
      *cut = nullptr;
      for (node *tem = line; tem; tem = tem->next) {
        width_total += tem->width();
        space_total += tem->nspaces();
      }
      discarding = 0;
    }
    else {
      to_be_discarded = line;
      line = nullptr;
      discarding = 1;
    }
    output_line_in_order(pre, output_width, was_centered);
    while (to_be_discarded) {
      node *next = to_be_discarded->next;
      input_line_start -= to_be_discarded->width();
      delete to_be_discarded;
      to_be_discarded = next;
    }
    if (line)
      set_next_line_indent();
  }
}

void environment::add_margin_character(node **np, hunits *widthp)
{
  hunits d =
    line_length.value + margin_character_distance - saved_indent - *widthp;
  if (d > H0) {
    *np = new hmotion_node(d, get_fill_color(), *np);
    *widthp += d;
  }
  margin_character_flags &= ~2u;
  node *m;
  if (margin_character_flags == 0) {
    m = margin_character_node;
    margin_character_node = nullptr;
  }
  else
    m = margin_character_node->copy();
  m->next = *np;
  *np = m;
  *widthp += m->width();
}

// `np' runs left to right here.
void environment::add_line_number(node **np, hunits *widthp)
{
  // Settings of any size must not overflow: the field width wraps like
  // every distance.
  int digits =
    wrapping_add(wrapping_add(3, line_number_indent), number_text_separation);
  hunits w = line_number_digit_width * digits;
  if (next_line_number % line_number_multiple != 0)
    *np = new hmotion_node(w, get_fill_color(), *np);
  else {
    hunits x = w;
    *np = new hmotion_node(number_text_separation * line_number_digit_width,
                           get_fill_color(), *np);
    x -= number_text_separation * line_number_digit_width;
    char buf[30];
    snprintf(buf, sizeof buf, "%3d", next_line_number);
    // Only digits have nodes: a minus sign (a negative "ln") is left out.
    for (char *p = buf + strlen(buf) - 1; p >= buf && csdigit(*p); --p) {
      node *digit = numbering_nodes;
      for (int i = *p - '0'; i > 0; i--)
        digit = digit->next;
      node *copy = digit->copy();
      x -= copy->width();
      copy->next = *np;
      *np = copy;
    }
    *np = new hmotion_node(x, get_fill_color(), *np);
  }
  *widthp += w;
  if (next_line_number < INT_MAX)
    ++next_line_number;
}

void environment::output_line(node *n, hunits width, int was_centered)
{
  prev_text_length = width;
  if (margin_character_flags && margin_character_node)
    add_margin_character(&n, &width);
  finish_line(reverse_node_list(n), width, was_centered);
}

void environment::output_line_in_order(node *n, hunits width, int was_centered)
{
  // The margin character is added at the end: the line is turned round
  // once more for it.
  if (margin_character_flags && margin_character_node) {
    output_line(reverse_node_list(n), width, was_centered);
    return;
  }
  prev_text_length = width;
  finish_line(n, width, was_centered);
}

void environment::finish_line(node *n, hunits width, int was_centered)
{
  if (saved_indent != H0) {
    n = new hmotion_node(saved_indent, get_fill_color(), n);
    width += saved_indent;
  }
  if (no_number_count > 0)
    --no_number_count;
  else if (numbering_nodes)
    add_line_number(&n, &width);
  output(n, !fill, vertical_spacing.value, total_post_vertical_spacing(), width,
         was_centered);
}

void environment::remove_trailing_discardables()
{
  forget_unbreakable();
  while (line && line->discardable()) {
    width_total -= line->width();
    space_total -= line->nspaces();
    node *tem = line;
    line = line->next;
    delete tem;
  }
  // A word that keeps deferred hyphens is never the head of a line.
  if (line)
    make_deferred_hyphens(&line);
}
