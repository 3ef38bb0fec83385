// A word as one node: glyphs of one font at a size and one pair of colours,
// side by side, with the kern amounts between them, added to a line and
// printed in one loop each.
#ifndef KAZEL_WORD_NODE_H
#define KAZEL_WORD_NODE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "cell_pool.h"
#include "glyphnode.h"
#include "lib.h"
#include "node.h"
#include "tfont.h"

// A word node stands for the nodes its glyphs would have become one by one
// (glyph nodes, and the kern pairs and ligatures their merging makes): it
// holds the glyphs as those nodes print them, and answers every question
// as that run of nodes would, as the line's callers ask it (a question about
// the head of a line, such as the skew or the italic correction, is answered
// for the last of them; one asked along a whole list, such as the vertical
// extent, for all of them).  Anything that takes the glyphs apart
// (hyphenation, asciifying, a discretionary hyphen after the word, a macro
// storing it) gets those very nodes, made by merging the glyphs again as they
// were read.  Word nodes are made only by the runs of plain characters of a
// line (layout/charlookup.cpp).
//
// On the HTML device a word is made only of a font that neither kerns nor
// makes ligatures, so that each of its glyphs stands for a glyph node of its
// own, each with a formatting state: the first glyph's is the word's state,
// and the others', made while nothing changed, are one, rest_state.  The
// word prints as its glyph nodes would, the tracker comparing rest_state
// before the second glyph (the first can leave the driver short of it: a
// break resets what holds for a line); it never takes a glyph read after it
// (its state could differ), and it gives back glyph nodes with those states.
class word_node final : public node {
public:
  // A glyph as printed: a glyph read or a ligature of several.
  struct letter {
    charinfo *ci;
    hunits width;
    hunits kern;  // between the glyph before and this one; 0: not a pair
    const glyph_metrics *metrics;  // the font's, while no zoom is set
  };

  // A word of the one glyph ci of width w and metrics m, after the node x.
  // Inline: every word of the text begins here.
  word_node(charinfo *ci, hunits w, const glyph_metrics *m, tfont *t,
            color *gc, color *fc, node *x = nullptr)
    : node(x), tf(t), gcol(gc), fcol(fc), wid(w), count(1),
      letters(inline_letters.at), zooms(font_info::zooms_so_far())
  {
    letters[0] = {ci, w, H0, m};
    free_kind = freed_as::word;
  }
  ~word_node() override
  {
    delete last_glyph;
    if (rest_state)
      free_state(rest_state);
  }

  // Word nodes come from a pool of blocks that is never given back.
  static void *operator new(std::size_t n)
  {
    vemta_assert(n == sizeof(word_node));
    return pool.get();
  }
  static void operator delete(void *p) { pool.put(p); }

  // The word's font and colours: a glyph of another joins no word.
  bool takes(tfont *t, color *gc, color *fc) const
  {
    return t == tf && gc == gcol && fc == fcol;
  }
  // Adds the glyph ci of width w and metrics m (of the word's font) after
  // the last one, merging the two as their glyph nodes would; returns the
  // width added.  Inline always: it is the loop of every run of plain
  // characters.
  [[gnu::always_inline]] hunits add(charinfo *ci, hunits w,
                                    const glyph_metrics *m)
  {
    letter &last = letters[count - 1];
    if (charinfo *lig = tf->get_lig(last.ci, ci))
      return add_ligature(lig, ci, w);
    hunits k;
    if (!tf->get_kern(last.ci, ci, &k))
      k = H0;
    if (count == capacity)
      grow();
    letters[count++] = {ci, w, k, m};
    if (has_parts())
      add_part(ci, w);
    hunits added = w + k;
    wid += added;
    return added;
  }

  // What a source of glyphs says of the glyph it gives add_each.
  enum source_answer {
    NO_MORE = 0,
    KERNED = 1,  // with the kern amount after the glyph before
    TO_MERGE,    // a ligature may form: merged as add() merges it
  };
  // Adds the glyphs that next(&ci, &m, &k) gives, while it gives them, as
  // add() would one by one; returns the width added.  The loop of the runs
  // of plain characters: what it looks at is kept in locals.
  template <class Source>
  [[gnu::always_inline]] hunits add_each(Source &next)
  {
    hunits total = wid;
    hunits before = total;
    letter *out = letters + count;
    // No room, or a ligature formed (its parts are kept): add() it.
    letter *limit = has_parts() ? out : letters + capacity;
    charinfo *ci;
    const glyph_metrics *m;
    hunits k;
    while (int answer = next(&ci, &m, &k)) {
      hunits w = m->width;
      if (answer != KERNED || out == limit) {
        count = int(out - letters);
        wid = total;
        add(ci, w, m);
        total = wid;
        out = letters + count;
        limit = has_parts() ? out : letters + capacity;
        continue;
      }
      *out++ = {ci, w, k, m};
      total += w + k;
    }
    count = int(out - letters);
    wid = total;
    return total - before;
  }

  // The state of the glyphs after the first, on the HTML device (null
  // elsewhere, and while the word has one glyph).  Held.
  statem *rest_state = nullptr;
  // The state the glyph node of letter i holds.
  statem *letter_state(int i) const
  {
    return i == 0 || rest_state == nullptr ? state : rest_state;
  }

  int length() const { return count; }
  // The letters' metrics are the font's: no zoom was set since the word
  // was begun.
  bool metrics_hold() const { return zooms == font_info::zooms_so_far(); }
  // Rebuilt without a hyphen after a node its first glyph merges with
  // not, the word stays as it is (see add_self).
  bool stays_when_rebuilt() const { return !has_parts() && metrics_hold(); }
  const letter &letter_at(int i) const { return letters[i]; }
  tfont *font() const { return tf; }
  color *glyph_color() const { return gcol; }
  color *fill_color() const { return fcol; }

  // The nodes the word stands for, the last first, the first of them
  // linked to what the word was linked to; the word is deleted.
  node *take_apart();
  // The last of those nodes, linked to the word, which keeps the letters
  // before it (a word that stands for one node is taken apart).
  node *split_last();

  node *copy() override;
  hunits width() final { return wid; }
  void vertical_extent(vunits *min, vunits *max) override;
  hunits skew() override;
  hunits subscript_correction() override;
  hunits italic_correction() override;
  hunits left_italic_correction() override;
  int character_type() override;
  units size() override;
  int ends_sentence() override;
  int overlaps_horizontally() override;
  int overlaps_vertically() override;
  node *last_char_node() override;
  tfont *get_tfont() override;
  color *get_glyph_color() override;
  color *get_fill_color() override;
  hyphenation_type get_hyphenation_type() override;
  hyphen_list *get_hyphen_list(hyphen_list *tail, int *count) override;
  node *add_self(node *n, hyphen_list **p) override;
  // Hyphenation of a word that is one node, without a hyphen list: the
  // hyphenation codes of the glyphs as read, into code (their number is
  // returned), and add_self with hyphen[i] set where a discretionary
  // hyphen follows glyph i of them.
  int hyphenation_codes(std::vector<unsigned char> &code) const;
  node *add_self(node *n, const unsigned char *hyphen);

  // Deferred hyphens.  A line's last word keeps the hyphens found for it
  // (hyphen[i] as add_self takes them) in place of its discretionary
  // hyphens while no break inside it can be chosen, and makes them only
  // when a break inside it is looked at or it stops being the word behind
  // the line's head (layout/line_break.cpp does both).  A word keeping
  // them is never the head of a line and never in another list: take_apart
  // and asciify make them first.  defer_hyphens is false where the word
  // cannot keep them (none found, a ligature, a long word, a zoom set since
  // the word was begun, a glyph before it that it could merge with, a font
  // without the soft hyphen or one that makes a ligature with it): then
  // add_self makes them at once.  A word made later makes the hyphens with
  // the font and the soft hyphen character of now: both stay until then, as
  // a zoom or a new soft hyphen character makes every deferred hyphen first
  // (make_every_deferred_hyphen).
  bool defer_hyphens(const unsigned char *hyphen);
  bool has_deferred_hyphens() const { return deferred != 0; }
  // The least width of a break inside the word: the glyphs from its start
  // to a deferred hyphen and that hyphen (as its discretionary hyphen's
  // line end would measure them).
  hunits narrowest_break() const { return narrowest; }
  // The nodes add_self would have made with the deferred hyphens, linked to
  // what the word is linked to; the word is deleted.
  node *add_deferred_hyphens();
  node *add_discretionary_hyphen() override;
  // The correction goes on the last glyph (or kern pair) alone, split off.
  node *add_italic_correction(hunits *widthp) override;
  node *merge_glyph_node(glyph_node *gn) override;
  void ascii_print(ascii_output_file *ascii) override;
  void asciify(macro *m) override;
  void tprint(kazel_output_file *out) override;
  void tprint_in_states(kazel_output_file *out);
  void debug_node() override;
  int same(node *nd) override;
  node_kind kind() override;

private:
  // A glyph as read, for a word in which ligatures formed.
  struct part {
    charinfo *ci;
    hunits width;
  };
  enum { INLINE_LETTERS = 12 };
  // A ligature formed in the word, as its node holds it: its glyph, its
  // width when it formed and the two glyphs it joins.  A glyph is named by
  // an index: a part's, i, or a ligature's, ~i (negative).
  struct ligature {
    charinfo *ci;
    hunits width;
    int first;
    int second;
  };
  // What a long word, or one in which a ligature formed, needs besides its
  // first letters' room: made only for such a word.
  struct extra {
    std::vector<letter> spilled;  // the letters of a long word
    std::vector<part> parts;      // empty while no ligature formed
    // While parts is not empty: the glyph each letter is, and the
    // ligatures formed so far (those inside others too).
    std::vector<int> made;
    std::vector<ligature> ligatures;
  };

  hunits add_ligature(charinfo *lig, charinfo *ci, hunits w);
  // The glyph ci of width w read after the parts, a letter of its own.
  void add_part(charinfo *ci, hunits w);
  void grow();
  extra &more_room();  // more, made if need be
  bool has_parts() const { return more && !more->parts.empty(); }
  std::size_t n_parts() const { return more ? more->parts.size() : 0; }
  // The glyphs as read: the parts, or the letters while no ligature formed.
  int part_count() const;
  part part_at(int i) const;
  glyph_node *new_glyph(charinfo *ci, hunits w, statem *s) const;
  // The node of the glyph named by the index i (see ligature), and that of
  // the letter i as the word's glyph nodes made it when it was set.
  glyph_node *new_glyph_named(int i) const;
  glyph_node *new_letter_glyph(int i) const;
  // A discretionary hyphen goes after one of the glyphs.
  bool hyphen_inside(const unsigned char *hyphen) const;
  // The nodes the word stands for, the last first, from its letter `first'
  // (one that is not the end of a kern pair) on; the first of them is linked
  // to nothing.  They are made with the widths, kern amounts and ligatures
  // the letters got when they were set, whatever the font says now.
  node *rebuild(int first = 0) const;
  node *add_glyph_by_glyph(node *n, const unsigned char *hyphen);
  // The glyphs before and ci make a ligature or a kern pair in the font.
  bool joins(charinfo *before, charinfo *ci) const;
  node *merge_with(node *n, const letter &l, charinfo *known_last) const;
  // The last letter is one glyph node of its own, not the end of a kern pair.
  bool ends_alone() const { return letters[count - 1].kern.is_zero(); }

  tfont *tf;
  color *gcol;
  color *fcol;
  hunits wid;
  int count = 0;
  int capacity = INLINE_LETTERS;
  letter *letters;              // inline_letters, or more->spilled's
  std::unique_ptr<extra> more;  // null for most words
  glyph_node *last_glyph = nullptr;  // last_char_node's answer; owned
  unsigned zooms;  // the zooms set so far when the word was begun
  uint64_t deferred = 0;  // bit i: a deferred hyphen after glyph i
  hunits narrowest;       // narrowest_break(), while deferred is nonzero
  // The first letters' room, left unset until used.
  union letter_room {
    letter_room() {}
    letter at[INLINE_LETTERS];
  } inline_letters;

  static constinit cell_pool pool;
};

// n when it is a word keeping deferred hyphens, else null (free_kind names
// a word node exactly: the class is final).
inline word_node *word_with_deferred_hyphens(node *n)
{
  if (n->free_kind != node::freed_as::word)
    return nullptr;
  word_node *w = static_cast<word_node *>(n);
  return w->has_deferred_hyphens() ? w : nullptr;
}

#endif
