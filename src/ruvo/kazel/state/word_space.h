// A word space going on the line by the short way: inline both for the
// space functions and for the run of words and spaces of the main loop.
#ifndef KAZEL_WORD_SPACE_H
#define KAZEL_WORD_SPACE_H

#include "charinfo.h"
#include "env.h"
#include "space.h"

inline void environment::put_word_space(word_space_node *s)
{
  forget_unbreakable();
  hunits before = width_total;
  line = s;
  width_total += s->n;
  space_total++;
  // The width first: nearly every space leaves the line short enough.
  if ((before > target_text_length || spread_flag) && fill && !dummy)
    break_lines(0, spread_flag);
  spread_flag = 0;
}

inline void environment::space_after_word(hunits word, hunits sentence)
{
  put_word_space(new word_space_node(translate_space_to_dummy ? H0 : word,
                                     get_fill_color(), word, sentence, line));
}

#endif
