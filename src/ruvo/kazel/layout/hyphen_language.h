// Hyphenation languages: exception words and patterns under a name.
#ifndef KAZEL_HYPHEN_LANGUAGE_H
#define KAZEL_HYPHEN_LANGUAGE_H

#include "dictionary.h"
#include "hyphen_trie.h"
#include "symbol.h"

struct hyphenation_language {
  symbol name;
  // Word in hyphenation codes -> hyphen positions ending with 0 (new[]).
  dictionary exceptions{501};
  hyphen_trie patterns;

  explicit hyphenation_language(symbol nm) : name(nm) {}
};

// The language of all hyphenation ("hla"); null until one is chosen.
extern hyphenation_language *current_language;

#endif
