// Hyphenation of the words of a hyphen list: exception words first,
// else the patterns of the current language.
#include "hyphenate.h"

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

// word: the letters framed by "." on both sides, len letters.
void apply_patterns(hyphen_list *h, char *framed, int len, unsigned flags)
{
  int value[WORD_MAX + 3];
  framed[0] = framed[len + 1] = '.';
  cache.hyphenate(current_language->patterns, framed, len + 2, value);
  value[2] = 0;
  if (flags & HYPHEN_FIRST_CHARS)
    value[3] = 0;
  if (flags & HYPHEN_LAST_CHARS)
    --len;
  for (int i = 2; i < len; i++, h = h->next)
    if (value[i] & 1)
      h->hyphen = 1;
}

}  // namespace

void hyphenate(hyphen_list *h, unsigned flags)
{
  if (current_language == nullptr)
    return;
  char framed[WORD_MAX + 3];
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
      word[len] = '\0';
      const unsigned char *pos = static_cast<const unsigned char *>(
        current_language->exceptions.lookup(word));
      if (pos != nullptr)
        apply_exception(h, pos);
      else
        apply_patterns(h, framed, len, flags);
    }
    h = rest;
  }
}
