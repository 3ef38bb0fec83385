// The open-addressing machinery shared by the string-keyed (ptable.h) and
// integer-keyed (itable.h) tables: slots probed downwards from the key's
// start slot with wrap-around, at most two-thirds full, sizes from the
// library's list of primes.  An Assoc slot has `key' and `val' (owned);
// Keys describes the key type: key_type, is_free(stored), equal(stored, k),
// start(k, size), copy(k) and release(stored).
#ifndef VEMTA_OPEN_TABLE_H
#define VEMTA_OPEN_TABLE_H

#include "lib.h"

// The first table size greater than n; fatal "cannot expand table" past the
// last size.
unsigned next_ptable_size(unsigned n);

template <class Assoc, class Keys>
class open_table {
public:
  using assoc_type = Assoc;
  enum { FULL_NUM = 2, FULL_DEN = 3, INITIAL_SIZE = 17 };

  using key_type = typename Keys::key_type;
  using value_ptr = decltype(Assoc::val);

  open_table(const open_table&) = delete;
  open_table& operator=(const open_table&) = delete;

  // The next occupied slot from *i on, cleared ones included; 0 at the end.
  int next_slot(unsigned* i, const Assoc** slot) const
  {
    for (; *i < size; ++*i)
      if (!Keys::is_free(v[*i].key)) {
        *slot = &v[(*i)++];
        return 1;
      }
    return 0;
  }

protected:
  Assoc* v;
  unsigned size;
  unsigned used;  // keys entered since the table was made

  explicit open_table(unsigned initial_size = INITIAL_SIZE)
    : v(new Assoc[initial_size]), size(initial_size), used(0)
  {
  }
  ~open_table()
  {
    for (unsigned i = 0; i < size; i++) {
      Keys::release(v[i].key);
      delete v[i].val;
    }
    delete[] v;
  }

  // The slot holding `key', or the free slot where it belongs.
  unsigned find(key_type key) const
  {
    unsigned n = Keys::start(key, size);
    while (!Keys::is_free(v[n].key) && !Keys::equal(v[n].key, key))
      n = (n == 0 ? size : n) - 1;
    return n;
  }

  // Enters or replaces the value of `key' (deleting the old value) and
  // returns its slot; a null val clears the entry, or enters nothing (null
  // result) when the key is absent.
  Assoc* enter(key_type key, value_ptr val)
  {
    unsigned n = find(key);
    if (!Keys::is_free(v[n].key)) {
      delete v[n].val;
      v[n].val = val;
      return &v[n];
    }
    if (val == nullptr)
      return nullptr;
    if (used * FULL_DEN >= size * FULL_NUM) {
      grow();
      n = find(key);
    }
    v[n].key = Keys::copy(key);
    v[n].val = val;
    used++;
    return &v[n];
  }

private:
  // Moves the entries into the next size; cleared entries are dropped.
  void grow()
  {
    Assoc* oldv = v;
    unsigned oldsize = size;
    size = next_ptable_size(size);
    v = new Assoc[size];
    for (unsigned i = 0; i < oldsize; i++) {
      if (Keys::is_free(oldv[i].key))
        continue;
      if (oldv[i].val == nullptr)
        Keys::release(oldv[i].key);
      else
        v[find(oldv[i].key)] = oldv[i];
    }
    delete[] oldv;
  }
};

// Visits the entries of a table in slot order.
template <class Table>
class table_iterator {
public:
  explicit table_iterator(Table* t) : p(t), i(0) {}

  // The next entry (cleared ones with a null value); 0 at the end.
  int next(typename Table::key_type* keyp, typename Table::value_ptr* valp)
  {
    const typename Table::assoc_type* slot;
    if (!p->next_slot(&i, &slot))
      return 0;
    *keyp = slot->key;
    *valp = slot->val;
    return 1;
  }

private:
  Table* p;
  unsigned i;  // the next slot to look at
};

#endif
