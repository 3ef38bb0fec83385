// Interned C strings: equal texts share one pointer.
#ifndef VEMTA_SYMBOL_H
#define VEMTA_SYMBOL_H

#include <string.h>

// How symbol(p, how) treats a text that is not yet interned.
enum { MUST_ALREADY_EXIST = 2, DONT_STORE = 1 };

class symbol {
public:
  constexpr symbol() : s(nullptr) {}
  // how: 0 copies p into the symbol store, DONT_STORE (1) enters p itself
  // (it must live for the rest of the program), MUST_ALREADY_EXIST (2)
  // enters nothing and gives the null symbol for an unknown text.
  symbol(const char* p, int how = 0);

  int operator==(symbol p) const { return s == p.s; }
  int operator!=(symbol p) const { return s != p.s; }
  unsigned long hash() const { return reinterpret_cast<unsigned long>(s); }
  const char* contents() const { return s; }
  int is_null() const { return s == nullptr; }
  int is_empty() const { return s != nullptr && *s == '\0'; }

private:
  const char* s;

  struct raw_tag {};
  constexpr symbol(raw_tag, const char* p) : s(p) {}
  friend struct symbol_constants;

  static const char** table;
  static int table_used;
  static int table_size;
  static char* block;
  static int block_size;
};

extern const symbol NULL_SYMBOL;   // no symbol: contents() is null
extern const symbol EMPTY_SYMBOL;  // the symbol of the empty string
extern const symbol default_symbol;  // "default"

symbol concat(symbol s1, symbol s2);
void unused(void*);

#endif
