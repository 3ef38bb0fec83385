// Open-addressing hash tables keyed by non-negative ints.  declare_itable(T)
// gives T_itable, T_itable_iterator and T_iassoc; the table owns its values.
#ifndef VEMTA_ITABLE_H
#define VEMTA_ITABLE_H

#include "lib.h"
#include "open_table.h"

template <class T>
struct iassoc {
  int key = -1;
  T* val = nullptr;
};

struct int_keys {
  using key_type = int;
  static bool is_free(int k) { return k < 0; }
  static bool equal(int stored, int k) { return stored == k; }
  static unsigned start(int k, unsigned size) { return unsigned(k) % size; }
  static int copy(int k) { return k; }
  static void release(int) {}
};

template <class T>
class itable : public open_table<iassoc<T>, int_keys> {
public:
  itable() = default;

  // Enters or replaces the value of `key' (>= 0); a null val clears it.
  void define(int key, T* val)
  {
    vemta_assert(key >= 0);
    this->enter(key, val);
  }

  T* lookup(int key) const
  {
    vemta_assert(key >= 0);
    return this->v[this->find(key)].val;
  }
};

template <class T>
using itable_iterator = table_iterator<itable<T>>;

#define declare_itable(T)                          \
  typedef iassoc<T> T##_iassoc;                    \
  typedef itable<T> T##_itable;                    \
  typedef itable_iterator<T> T##_itable_iterator

#define implement_itable(T) static_assert(sizeof(itable<T>) > 0)

#endif
