// Adding the plain characters of a run of input text to the current line
// by the short way.
#ifndef KAZEL_CHARLOOKUP_H
#define KAZEL_CHARLOOKUP_H

#include <cstdint>

#include "node.h"
#include "tfont.h"
#include "units.h"

class charinfo;
class color;
class environment;
class word_node;

// Between two characters read in place from the input's window nothing can
// change the environment, so its state and its font are looked at once for
// the run.  The run adds what environment::add_char would add for a
// character that is a glyph of the current font with nothing special about
// it, and stops at any other character, which then takes the general way.
// A run goes on over the words of the window and the word spaces between
// them: environment::space changes nothing the run looks at once (its
// state, font and colours), even when it breaks the line (a trap it
// springs pushes input, which ends the words of the window).
class glyph_run {
public:
  explicit glyph_run(environment *e);
  // Adds the character of the byte `first' and then those of the input
  // bytes [begin, end) as far as they are such glyphs (and no escapes or
  // codes); returns null when `first' was not added (the general way must
  // take it), else the first byte of [begin, end) not added, or end.
  const unsigned char *add_word(unsigned char first,
                                const unsigned char *begin,
                                const unsigned char *end);

private:
  void find_font();  // the run's font, at its first character
  void find_word();  // and the kind of the head
  void begin_states(word_node *w);
  void start_word(charinfo *ci, const glyph_metrics *m);
  bool add_before_word(unsigned char b);
  const tfont::byte_glyph *start_after_space(unsigned char b);
  const unsigned char *add_to_word(const unsigned char *p,
                                   const unsigned char *end);
  const unsigned char *add_to_word(const unsigned char *p,
                                   const unsigned char *end,
                                   const std::int16_t *kerns_after);

  environment *env;
  bool open;   // the environment lets characters go the short way
  bool found;  // the font was looked for
  bool head_found = false;  // the head's kind was looked at, for this word
  tfont *tf = nullptr;  // null: none, or a style
  const tfont::byte_glyph *bytes = nullptr;  // tf's entries by byte
  color *gcol = nullptr;
  color *fcol = nullptr;
  node *line = nullptr;       // the head of the line
  hunits width;               // the line's width
  word_node *word = nullptr;  // the head, when it is a word of tf
  node_kind head_kind = node_kind::line_start_node;
};

#endif
