// A word space going on the line by the short way: inline both for the
// space functions and for the run of words and spaces of the main loop.
#ifndef KAZEL_WORD_SPACE_H
#define KAZEL_WORD_SPACE_H

#include "charinfo.h"
#include "env.h"
#include "space.h"

inline void environment::put_word_space(hunits x, width_list *w)
{
  hunits before = width_total;
  line = new word_space_node(x, get_fill_color(), w, line);
  width_total += x;
  space_total++;
  // The width first: nearly every space leaves the line short enough.
  if ((before > target_text_length || spread_flag) && fill && !dummy)
    break_lines(0, spread_flag);
  spread_flag = 0;
}

inline void environment::space_after_word(hunits word, hunits sentence)
{
  put_word_space(translate_space_to_dummy ? H0 : word,
                 new width_list(word, sentence));
}

#endif
