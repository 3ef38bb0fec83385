// Hyphenation of words by exception words and patterns.
#ifndef KAZEL_HYPHENATE_H
#define KAZEL_HYPHENATE_H

struct hyphen_list;

// Sets hyphen[i] where the word may be hyphenated after its character i,
// of the n whose hyphenation codes are code (0: not a letter).
void hyphenate(const unsigned char *code, unsigned char *hyphen, int n,
               unsigned flags);
// Sets `hyphen' on the entries after which the word may be hyphenated.
void hyphenate(hyphen_list *word, unsigned flags);

// Registers hw, hla, hpf, hpfa and the register ".hla".
void init_hyphen_requests();

#endif
