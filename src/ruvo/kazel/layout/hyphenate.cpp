// Hyphenation of the words of a hyphen list: exception words first,
// else the patterns of the current language.
#include "hyphenate.h"

#include <cstdint>

#include "env.h"
#include "hyphen_language.h"
#include "node.h"
#include "pattern_cache.h"

namespace {

constinit pattern_cache cache;

void apply_exception(hyphen_list *h, const unsigned char *pos)
{
  for (int i = 1; h != nullptr && *pos != 0; h = h->next, i++)
    if (i == *pos) {
      h->hyphen = 1;
      pos++;
    }
}

// The hyphens the patterns give a word of len letters, h its first: a
// letter is followed by one when odd(i) says the value of the gap after it
// (i: 2 for the first letter's, as the word is framed by dots) is odd.
template <class Odd>
void apply_patterns(hyphen_list *h, int len, unsigned flags, Odd odd)
{
  if (flags & HYPHEN_LAST_CHARS)
    --len;
  for (int i = 2; i < len; i++, h = h->next)
    if (odd(i) && !(i == 2 || (i == 3 && (flags & HYPHEN_FIRST_CHARS))))
      h->hyphen = 1;
}

// A word kept in the cache: framed holds its len letters framed by dots.
void hyphenate_kept(hyphen_list *h, char *framed, int len, unsigned flags)
{
  uint64_t odd;
  const unsigned char *pos =
    cache.look_up(current_language->patterns, current_language->exceptions,
                  framed, len + 2, &odd);
  if (pos != nullptr)
    apply_exception(h, pos);
  else
    apply_patterns(h, len, flags, [odd](int i) { return (odd >> i) & 1; });
}

// A word too long for the cache, looked up every time.
void hyphenate_long(hyphen_list *h, char *framed, int len, unsigned flags)
{
  char *word = framed + 1;
  word[len] = '\0';
  const unsigned char *pos = static_cast<const unsigned char *>(
    current_language->exceptions.lookup(word));
  if (pos != nullptr) {
    apply_exception(h, pos);
    return;
  }
  int value[WORD_MAX + 3];
  framed[len + 1] = '.';
  current_language->patterns.hyphenate(framed, len + 2, value);
  apply_patterns(h, len, flags, [&value](int i) { return value[i] & 1; });
}

}  // namespace

void hyphenate(hyphen_list *h, unsigned flags)
{
  if (current_language == nullptr)
    return;
  char framed[WORD_MAX + 3];
  framed[0] = '.';
  char *word = framed + 1;
  while (h != nullptr) {
    while (h != nullptr && h->hyphenation_code == 0)
      h = h->next;
    int len = 0;
    hyphen_list *rest = h;
    for (; rest != nullptr && rest->hyphenation_code != 0 && len < WORD_MAX;
         rest = rest->next)
      word[len++] = (char)rest->hyphenation_code;
    if (len > 2) {
      word[len] = '.';
      if (len + 2 <= pattern_cache::KEY_MAX)
        hyphenate_kept(h, framed, len, flags);
      else
        hyphenate_long(h, framed, len, flags);
    }
    h = rest;
  }
}
