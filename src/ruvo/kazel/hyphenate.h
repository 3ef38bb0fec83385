// Hyphenation of one word by patterns and exceptions.
#ifndef KAZEL_HYPHENATE_H
#define KAZEL_HYPHENATE_H

struct hyphen_list;

// Sets `hyphen' on the entries after which the word may be hyphenated.
void hyphenate(hyphen_list *word, unsigned flags);

#endif
