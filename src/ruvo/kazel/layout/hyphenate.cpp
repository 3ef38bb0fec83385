// Hyphenation of the words of a hyphen list: exception words first,
// else the patterns of the current language.
#include "hyphenate.h"

#include <cstdint>
#include <vector>

#include "env.h"
#include "hyphen_language.h"
#include "node.h"
#include "pattern_cache.h"

namespace {

constinit pattern_cache cache;

// The exception's positions (1 for after the first letter, ascending, 0
// ending them) marked in hyphen, whose n entries begin at the word's first.
void apply_exception(unsigned char *hyphen, int n, const unsigned char *pos)
{
  for (int i = 1; i <= n && *pos != 0; i++)
    if (i == *pos) {
      hyphen[i - 1] = 1;
      pos++;
    }
}

// The hyphens the patterns give a word of len letters, hyphen[0] its
// first's: a letter is followed by one when odd(i) says the value of the
// gap after it (i: 2 for the first letter's, as the word is framed by dots)
// is odd.
template <class Odd>
void apply_patterns(unsigned char *hyphen, int len, unsigned flags, Odd odd)
{
  if (flags & HYPHEN_LAST_CHARS)
    --len;
  for (int i = 2; i < len; i++)
    if (odd(i) && !(i == 2 || (i == 3 && (flags & HYPHEN_FIRST_CHARS))))
      hyphen[i - 2] = 1;
}

// A word kept in the cache: framed holds its len letters framed by dots;
// hyphen has n entries from its first letter's.
void hyphenate_kept(unsigned char *hyphen, int n, char *framed, int len,
                    unsigned flags)
{
  uint64_t odd;
  const unsigned char *pos =
    cache.look_up(current_language->patterns, current_language->exceptions,
                  framed, len + 2, &odd);
  if (pos != nullptr)
    apply_exception(hyphen, n, pos);
  else
    apply_patterns(hyphen, len, flags,
                   [odd](int i) { return (odd >> i) & 1; });
}

// A word too long for the cache, looked up every time.
void hyphenate_long(unsigned char *hyphen, int n, char *framed, int len,
                    unsigned flags)
{
  char *word = framed + 1;
  word[len] = '\0';
  const unsigned char *pos = static_cast<const unsigned char *>(
    current_language->exceptions.lookup(word));
  if (pos != nullptr) {
    apply_exception(hyphen, n, pos);
    return;
  }
  int value[WORD_MAX + 3];
  framed[len + 1] = '.';
  current_language->patterns.hyphenate(framed, len + 2, value);
  apply_patterns(hyphen, len, flags,
                 [&value](int i) { return value[i] & 1; });
}

}  // namespace

void hyphenate(const unsigned char *code, unsigned char *hyphen, int n,
               unsigned flags)
{
  if (current_language == nullptr)
    return;
  char framed[WORD_MAX + 3];
  framed[0] = '.';
  char *word = framed + 1;
  int i = 0;
  while (i < n) {
    while (i < n && code[i] == 0)
      i++;
    int first = i;
    int len = 0;
    for (; i < n && code[i] != 0 && len < WORD_MAX; i++)
      word[len++] = (char)code[i];
    if (len > 2) {
      word[len] = '.';
      if (len + 2 <= pattern_cache::KEY_MAX)
        hyphenate_kept(hyphen + first, n - first, framed, len, flags);
      else
        hyphenate_long(hyphen + first, n - first, framed, len, flags);
    }
  }
}

void hyphenate(hyphen_list *h, unsigned flags)
{
  if (current_language == nullptr)
    return;
  static std::vector<unsigned char> code, hyphen;  // kept for the next word
  code.clear();
  for (hyphen_list *e = h; e; e = e->next)
    code.push_back(e->hyphenation_code);
  hyphen.assign(code.size(), 0);
  hyphenate(code.data(), hyphen.data(), int(code.size()), flags);
  for (unsigned char *x = hyphen.data(); h; h = h->next, x++)
    if (*x)
      h->hyphen = 1;
}
