// Open-addressing hash tables keyed by C strings.  A program names a table
// type for values of type T with declare_ptable(T), which gives T_ptable,
// T_ptable_iterator and T_passoc; the table owns its key copies and values.
#ifndef VEMTA_PTABLE_H
#define VEMTA_PTABLE_H

#include <string.h>

#include "lib.h"
#include "open_table.h"

// FNV-1a: every byte moves every bit of the hash, so that names that
// differ only in a digit or two (glyph names, register names) land apart.
inline unsigned long hash_string(const char* s)
{
  vemta_assert(s != nullptr);
  unsigned h = 2166136261u;
  for (; *s != '\0'; s++)
    h = (h ^ static_cast<unsigned char>(*s)) * 16777619u;
  return h;
}

template <class T>
struct passoc {
  char* key = nullptr;
  T* val = nullptr;
};

struct string_keys {
  using key_type = const char*;
  static bool is_free(const char* k) { return k == nullptr; }
  static bool equal(const char* stored, const char* k) { return strcmp(stored, k) == 0; }
  static unsigned start(const char* k, unsigned size) { return unsigned(hash_string(k) % size); }
  static char* copy(const char* k) { return strsave(k); }
  static void release(char* k) { delete[] k; }
};

template <class T>
class ptable : public open_table<passoc<T>, string_keys> {
public:
  ptable() = default;
  // A table made for about two thirds of initial_size keys (a prime).
  explicit ptable(unsigned initial_size)
    : open_table<passoc<T>, string_keys>(initial_size)
  {
  }

  // Enters or replaces the value of `key' and returns the table's copy of
  // the key; a null val clears the entry (null when the key was absent).
  const char* define(const char* key, T* val)
  {
    vemta_assert(key != nullptr);
    passoc<T>* slot = this->enter(key, val);
    return slot != nullptr ? slot->key : nullptr;
  }

  T* lookup(const char* key) const
  {
    vemta_assert(key != nullptr);
    return this->v[this->find(key)].val;
  }

  // Like lookup; when the key is present *keyptr becomes the table's copy.
  T* lookupassoc(const char** keyptr) const
  {
    vemta_assert(*keyptr != nullptr);
    const passoc<T>& slot = this->v[this->find(*keyptr)];
    if (slot.key == nullptr)
      return nullptr;
    *keyptr = slot.key;
    return slot.val;
  }
};

template <class T>
using ptable_iterator = table_iterator<ptable<T>>;

#define declare_ptable(T)                          \
  typedef passoc<T> T##_passoc;                    \
  typedef ptable<T> T##_ptable;                    \
  typedef ptable_iterator<T> T##_ptable_iterator

#define implement_ptable(T) static_assert(sizeof(ptable<T>) > 0)

#endif
