// Word nodes: how a word answers for the glyph nodes, kern pairs and
// ligatures it stands for, and how it gives them back.
#include "word_node.h"

#include <cstdio>

#include "charinfo.h"
#include "fonttable.h"
#include "request.h"
#include "startup.h"

constinit cell_pool word_node::pool(sizeof(word_node), alignof(word_node));

word_node::extra &word_node::more_room()
{
  if (!more)
    more = std::make_unique<extra>();
  return *more;
}

void word_node::grow()
{
  std::vector<letter> &spilled = more_room().spilled;
  if (spilled.empty())
    spilled.assign(letters, letters + count);
  spilled.resize(std::size_t(count) * 2);
  letters = spilled.data();
  capacity = int(spilled.size());
}

// The last letter and the glyph ci make the ligature lig.  A glyph node
// and ci would make a ligature node of the two; the end of a kern pair
// would, and then the glyph before it would be merged with the ligature
// again: into a ligature in turn (and so on back along the pairs), or a
// kern pair of the new amount, or the pair keeps its amount.
hunits word_node::add_ligature(charinfo *lig, charinfo *ci, hunits w)
{
  extra &x = more_room();
  if (x.parts.empty())
    for (int i = 0; i < count; i++) {
      x.parts.push_back({letters[i].ci, letters[i].width});
      x.made.push_back(i);
    }
  x.parts.push_back({ci, w});
  hunits old_width = wid;
  letter *cur = &letters[count - 1];
  const glyph_metrics *lm = &tf->get_metrics(lig);
  *cur = {lig, lm->width, cur->kern, lm};
  int &made_last = x.made[std::size_t(count - 1)];
  x.ligatures.push_back({lig, lm->width, made_last, int(x.parts.size()) - 1});
  made_last = ~int(x.ligatures.size() - 1);
  while (cur != letters && !cur->kern.is_zero()) {
    letter *prev = cur - 1;
    if (charinfo *lig2 = tf->get_lig(prev->ci, cur->ci)) {
      const glyph_metrics *m2 = &tf->get_metrics(lig2);
      *prev = {lig2, m2->width, prev->kern, m2};
      int cur_made = x.made.back();
      x.made.pop_back();
      int &prev_made = x.made.back();
      x.ligatures.push_back({lig2, m2->width, prev_made, cur_made});
      prev_made = ~int(x.ligatures.size() - 1);
      count--;
      cur = prev;
      continue;
    }
    hunits k;
    if (tf->get_kern(prev->ci, cur->ci, &k))
      cur->kern = k;
    break;
  }
  wid = H0;
  for (int i = 0; i < count; i++)
    wid += letters[i].width + letters[i].kern;
  return wid - old_width;
}

void word_node::add_part(charinfo *ci, hunits w)
{
  more->parts.push_back({ci, w});
  more->made.push_back(int(more->parts.size()) - 1);
}

int word_node::part_count() const
{
  return has_parts() ? int(more->parts.size()) : count;
}

word_node::part word_node::part_at(int i) const
{
  if (!has_parts())
    return {letters[i].ci, letters[i].width};
  return more->parts[std::size_t(i)];
}

glyph_node *word_node::new_glyph(charinfo *ci, hunits w, statem *s) const
{
  return new glyph_node(ci, tf, gcol, fcol, w, s, div_nest_level);
}

glyph_node *word_node::new_glyph_named(int i) const
{
  if (i >= 0) {
    const part &p = more->parts[std::size_t(i)];
    return new_glyph(p.ci, p.width, state);
  }
  const ligature &l = more->ligatures[std::size_t(~i)];
  return new ligature_node(l.ci, tf, gcol, fcol, l.width,
                           new_glyph_named(l.first), new_glyph_named(l.second),
                           state, div_nest_level);
}

glyph_node *word_node::new_letter_glyph(int i) const
{
  if (has_parts())
    return new_glyph_named(more->made[std::size_t(i)]);
  return new_glyph(letters[i].ci, letters[i].width, letter_state(i));
}

// Glyphs merged one by one make a kern pair of a glyph and what follows
// it: the letters from one that is not the end of a kern pair up to the
// next such are one node, its pairs nested to the right.
node *word_node::rebuild(int first) const
{
  node *head = nullptr;
  for (int start = first; start < count;) {
    int end = start + 1;
    while (end < count && !letters[end].kern.is_zero())
      end++;
    node *n = new_letter_glyph(end - 1);
    for (int i = end - 1; i > start; i--) {
      node *before = new_letter_glyph(i - 1);
      hunits k = letters[i].kern;
      n = new kern_pair_node(k, before->width() + n->width() + k, before, n,
                             letter_state(start), div_nest_level);
    }
    n->next = head;
    head = n;
    start = end;
  }
  return head;
}

node *word_node::take_apart()
{
  if (has_deferred_hyphens())
    return add_deferred_hyphens();
  node *head = rebuild();
  node *first = head;
  while (first->next)
    first = first->next;
  first->next = next;
  next = nullptr;
  delete this;
  return head;
}

node *word_node::copy()
{
  word_node *w = new word_node(letters[0].ci, letters[0].width,
                               letters[0].metrics, tf, gcol, fcol);
  w->zooms = zooms;
  for (int i = 1; i < count; i++) {
    if (w->count == w->capacity)
      w->grow();
    w->letters[w->count++] = letters[i];
  }
  w->wid = wid;
  w->deferred = deferred;
  w->narrowest = narrowest;
  if (has_parts()) {
    extra &x = w->more_room();
    x.parts = more->parts;
    x.made = more->made;
    x.ligatures = more->ligatures;
  }
  if (state)
    w->state = copy_state(state);
  if (rest_state)
    w->rest_state = copy_state(rest_state);
  w->div_nest_level = div_nest_level;
  return w;
}

void word_node::vertical_extent(vunits *min, vunits *max)
{
  *min = -tf->get_char_height(letters[0].ci);
  *max = tf->get_char_depth(letters[0].ci);
  for (int i = 1; i < count; i++) {
    vunits lo = -tf->get_char_height(letters[i].ci);
    vunits hi = tf->get_char_depth(letters[i].ci);
    if (lo < *min)
      *min = lo;
    if (hi > *max)
      *max = hi;
  }
}

hunits word_node::skew()
{
  return ends_alone() ? tf->get_char_skew(letters[count - 1].ci) : H0;
}

hunits word_node::subscript_correction()
{
  return tf->get_subscript_correction(letters[count - 1].ci);
}

hunits word_node::italic_correction()
{
  return tf->get_italic_correction(letters[count - 1].ci);
}

hunits word_node::left_italic_correction()
{
  return ends_alone() ? tf->get_left_italic_correction(letters[count - 1].ci)
                      : H0;
}

// A kern pair has no character type: only glyphs standing alone count.
int word_node::character_type()
{
  int t = 0;
  for (int i = 0; i < count; i++)
    if (letters[i].kern.is_zero()
        && (i + 1 == count || letters[i + 1].kern.is_zero()))
      t |= tf->get_character_type(letters[i].ci);
  return t;
}

units word_node::size()
{
  return ends_alone() ? tf->get_size().to_units() : node::size();
}

int word_node::ends_sentence()
{
  for (int i = count; i-- > 0;) {
    int e = character_ends_sentence(letters[i].ci);
    if (e != 2)
      return e;
  }
  return 2;
}

int word_node::overlaps_horizontally()
{
  return ends_alone() ? letters[count - 1].ci->overlaps_horizontally() : 0;
}

int word_node::overlaps_vertically()
{
  return ends_alone() ? letters[count - 1].ci->overlaps_vertically() : 0;
}

// The last glyph's node, made when asked for (the callers only look at it).
node *word_node::last_char_node()
{
  const letter &last = letters[count - 1];
  if (last_glyph == nullptr || last_glyph->ci != last.ci
      || last_glyph->wid != last.width) {
    delete last_glyph;
    last_glyph = new_glyph(last.ci, last.width, letter_state(count - 1));
  }
  return last_glyph;
}

tfont *word_node::get_tfont() { return ends_alone() ? tf : nullptr; }
color *word_node::get_glyph_color() { return ends_alone() ? gcol : nullptr; }
color *word_node::get_fill_color() { return ends_alone() ? fcol : nullptr; }
hyphenation_type word_node::get_hyphenation_type() { return HYPHEN_MIDDLE; }

int word_node::hyphenation_codes(std::vector<unsigned char> &code) const
{
  int n = part_count();
  code.resize(std::size_t(n));
  for (int i = 0; i < n; i++)
    code[std::size_t(i)] = part_at(i).ci->get_hyphenation_code();
  return n;
}

hyphen_list *word_node::get_hyphen_list(hyphen_list *tail, int *n)
{
  for (int i = part_count(); i-- > 0;) {
    (*n)++;
    tail = new hyphen_list(part_at(i).ci->get_hyphenation_code(), tail);
  }
  return tail;
}

// Gives up the last of the nodes the word stands for, made as those nodes
// are, linked to the word, which keeps the letters before it; a word that
// stands for one node (or holds ligatures) is taken apart.
node *word_node::split_last()
{
  int first = count - 1;
  while (first > 0 && !letters[first].kern.is_zero())
    first--;
  if (first == 0 || has_parts())
    return take_apart();
  node *last = rebuild(first);
  count = first;
  wid = H0;
  for (int i = 0; i < count; i++)
    wid += letters[i].width + letters[i].kern;
  last->next = this;
  return last;
}

// The glyphs re-added one by one as hyphenation re-adds glyph nodes: each
// merged with what comes before it, a discretionary hyphen after those the
// hyphens ask one for.  Without such a hyphen, and when the first glyph
// merges with nothing before it, that makes the word again: it stays.
// Else the glyphs between the hyphens that merge with nothing before them
// begin words again.
node *word_node::add_self(node *n, const unsigned char *hyphen)
{
  // Glyph nodes re-added merge as the font says now: after a zoom their
  // kern pairs and ligatures are made anew.  Words made again would not
  // carry the states of their glyphs.
  if (has_parts() || !metrics_hold()
      || (state != nullptr && hyphen_inside(hyphen)))
    return add_glyph_by_glyph(n, hyphen);
  int i = 0;
  if (!hyphen_inside(hyphen)) {
    node *merged = merge_with(n, letters[0], nullptr);
    if (merged == nullptr) {
      next = n;
      return this;
    }
    // The first glyph is part of n now: the others follow it.
    n = merged;
    i = 1;
  }
  word_node *w = nullptr;  // the word at the head of what is rebuilt
  // While no word is at the head: the glyph n is known to end with, or null.
  charinfo *known_last = nullptr;
  for (; i < count; i++) {
    const letter &l = letters[i];
    if (w != nullptr)
      w->add(l.ci, l.width, l.metrics);
    else if (node *merged = merge_with(n, l, known_last)) {
      // Merged with a node known to end with a glyph, l ends it now (in
      // each of a discretionary hyphen's lists).
      n = merged;
      known_last = known_last ? l.ci : nullptr;
    }
    else {
      w = new word_node(l.ci, l.width, l.metrics, tf, gcol, fcol, n);
      w->div_nest_level = div_nest_level;
      w->zooms = zooms;
      n = w;
    }
    if (hyphen[i]) {
      // The glyph or kern pair split off ends with l, and so does the
      // discretionary hyphen made after it; a hyphen after a merged node
      // nests them.
      known_last = w != nullptr ? l.ci : nullptr;
      if (w != nullptr) {
        n = w->split_last();
        w = nullptr;
      }
      n = n->add_discretionary_hyphen();
    }
  }
  delete this;
  return n;
}

node *word_node::add_self(node *n, hyphen_list **p)
{
  static std::vector<unsigned char> hyphen;  // kept for the next word
  hyphen.resize(std::size_t(part_count()));
  for (unsigned char &h : hyphen) {
    h = (*p)->hyphen;
    pop_hyphen_entry(p);
  }
  return add_self(n, hyphen.data());
}

// The glyphs of a word that holds ligatures, or whose font may have changed
// its kerns and ligatures since (a zoom), re-added as glyph nodes.
node *word_node::add_glyph_by_glyph(node *n, const unsigned char *hyphen)
{
  for (int i = 0; i < part_count(); i++) {
    part pt = part_at(i);
    glyph_node *gn = new_glyph(pt.ci, pt.width, letter_state(i));
    node *merged = n ? n->merge_glyph_node(gn) : nullptr;
    if (merged == nullptr) {
      gn->next = n;
      merged = gn;
    }
    n = merged;
    if (hyphen[i])
      n = n->add_discretionary_hyphen();
  }
  delete this;
  return n;
}

bool word_node::defer_hyphens(const unsigned char *hyphen)
{
  // Hyphens found after a zoom was set are made with the kerns of the zoom.
  // A word with a state makes them at once (see add_self).
  if (has_parts() || count > 64 || !metrics_hold() || state != nullptr
      || (next != nullptr && !next->is_space)
      || !tf->contains(soft_hyphen_char))
    return false;
  hunits hyphen_width = tf->get_width(soft_hyphen_char);
  uint64_t found = 0;
  hunits upto;
  hunits least;
  for (int i = 0; i < count; i++) {
    upto += letters[i].width + letters[i].kern;
    if (!hyphen[i])
      continue;
    if (tf->get_lig(letters[i].ci, soft_hyphen_char) != nullptr)
      return false;
    hunits k;
    if (!tf->get_kern(letters[i].ci, soft_hyphen_char, &k))
      k = H0;
    hunits w = upto + hyphen_width + k;
    if (found == 0 || w < least)
      least = w;
    found |= uint64_t(1) << i;
  }
  if (found == 0)
    return false;
  deferred = found;
  narrowest = least;
  return true;
}

node *word_node::add_deferred_hyphens()
{
  // defer_hyphens kept them for at most 64 glyphs as read, and no glyph
  // joins such a word (it is never the head of a line).
  vemta_assert(count <= 64 && !has_parts());
  unsigned char hyphen[64];
  for (int i = 0; i < count; i++)
    hyphen[i] = (deferred >> i) & 1;
  deferred = 0;
  return add_self(next, hyphen);
}

bool word_node::joins(charinfo *before, charinfo *ci) const
{
  hunits k;
  return tf->get_lig(before, ci) != nullptr || tf->get_kern(before, ci, &k);
}

// What merging the glyph node of l with n gives (n itself, or a node in its
// place), or null where the glyph would stand after n by itself.  A space
// takes no glyph; nor does a node known to end with this word's glyph
// known_last (a glyph node or kern pair of the word's font and colours, or
// a discretionary hyphen made after one: each merges through that glyph)
// unless the two make a ligature or a kern pair.  Else the glyph node is
// made and handed over.
node *word_node::merge_with(node *n, const letter &l,
                            charinfo *known_last) const
{
  if (n == nullptr || n->is_space
      || (known_last != nullptr && !joins(known_last, l.ci)))
    return nullptr;
  glyph_node *gn = new_glyph(l.ci, l.width, letter_state(int(&l - letters)));
  node *merged = n->merge_glyph_node(gn);
  if (merged == nullptr)
    delete gn;
  return merged;
}

bool word_node::hyphen_inside(const unsigned char *hyphen) const
{
  for (int i = 0; i < part_count(); i++)
    if (hyphen[i])
      return true;
  return false;
}

node *word_node::add_discretionary_hyphen()
{
  return take_apart()->add_discretionary_hyphen();
}

node *word_node::add_italic_correction(hunits *widthp)
{
  if (italic_correction().is_zero())
    return this;
  return split_last()->add_italic_correction(widthp);
}

// The glyph gn, read after the word, joins it: made apart, it would have
// merged with the word's last node or stood after it by itself.  On the
// HTML device it stands by itself (with a state of its own).
node *word_node::merge_glyph_node(glyph_node *gn)
{
  if (!takes(gn->tf, gn->gcol, gn->fcol) || gn->kind() != node_kind::glyph_node
      || settings.is_html)
    return nullptr;
  add(gn->ci, gn->wid, &tf->get_metrics(gn->ci));
  delete gn;
  return this;
}

void word_node::ascii_print(ascii_output_file *ascii)
{
  for (int i = 0; i < part_count(); i++)
    ascii_print_character(ascii, part_at(i).ci);
}

void word_node::asciify(macro *m)
{
  if (has_deferred_hyphens()) {
    next = nullptr;  // what the word was linked to is asciified already
    asciify_reverse_node_list(m, add_deferred_hyphens());
    return;
  }
  asciify_reverse_node_list(m, rebuild());
  delete this;
}

void word_node::debug_node()
{
  node *list = rebuild();
  list->debug_node_list();
  delete_node_list(list);
}

int word_node::same(node *nd)
{
  word_node *w = static_cast<word_node *>(nd);
  if (!takes(w->tf, w->gcol, w->fcol) || count != w->count
      || n_parts() != w->n_parts() || deferred != w->deferred)
    return 0;
  for (int i = 0; i < count; i++)
    if (letters[i].ci != w->letters[i].ci
        || letters[i].kern != w->letters[i].kern)
      return 0;
  for (std::size_t i = 0; i < n_parts(); i++)
    if (more->parts[i].ci != w->more->parts[i].ci)
      return 0;
  return 1;
}

node_kind word_node::kind() { return node_kind::word_node; }
