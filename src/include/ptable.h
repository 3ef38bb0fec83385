// Open-addressing hash tables keyed by C strings.  A program names a table
// type for values of type T with declare_ptable(T), which gives T_ptable,
// T_ptable_iterator and T_passoc; the table owns its key copies and values.
#ifndef VEMTA_PTABLE_H
#define VEMTA_PTABLE_H

#include <string.h>

#include "lib.h"

unsigned long hash_string(const char* s);
// The first table size greater than n; fatal "cannot expand table" past the
// last size.
unsigned next_ptable_size(unsigned n);

template <class T>
struct passoc {
  char* key = nullptr;
  T* val = nullptr;
};

template <class T>
class ptable_iterator;

template <class T>
class ptable {
public:
  enum { FULL_NUM = 2, FULL_DEN = 3, INITIAL_SIZE = 17 };

  ptable();
  ~ptable();
  ptable(const ptable&) = delete;
  ptable& operator=(const ptable&) = delete;

  // Enters or replaces the value of `key' and returns the table's copy of
  // the key; a null val clears the entry (null when the key was absent).
  const char* define(const char* key, T* val);
  T* lookup(const char* key) const;
  // Like lookup; on success *keyptr becomes the table's copy of the key.
  T* lookupassoc(const char** keyptr) const;

private:
  passoc<T>* v;
  unsigned size;
  unsigned used;

  unsigned find(const char* key) const;
  void grow();
  friend class ptable_iterator<T>;
};

template <class T>
class ptable_iterator {
public:
  explicit ptable_iterator(ptable<T>* t) : p(t), i(0) {}
  int next(const char** keyp, T** valp);

private:
  ptable<T>* p;
  unsigned i;
};

template <class T>
ptable<T>::ptable() : v(new passoc<T>[INITIAL_SIZE]), size(INITIAL_SIZE), used(0)
{
}

template <class T>
ptable<T>::~ptable()
{
  for (unsigned i = 0; i < size; i++) {
    delete[] v[i].key;
    delete v[i].val;
  }
  delete[] v;
}

// The slot holding `key', or the free slot where it belongs.
template <class T>
unsigned ptable<T>::find(const char* key) const
{
  unsigned n = unsigned(hash_string(key) % size);
  while (v[n].key != nullptr && strcmp(v[n].key, key) != 0)
    n = (n == 0 ? size : n) - 1;
  return n;
}

template <class T>
void ptable<T>::grow()
{
  passoc<T>* oldv = v;
  unsigned oldsize = size;
  size = next_ptable_size(size);
  v = new passoc<T>[size];
  for (unsigned i = 0; i < oldsize; i++) {
    if (oldv[i].key == nullptr)
      continue;
    if (oldv[i].val == nullptr) {
      delete[] oldv[i].key;
      continue;
    }
    unsigned n = find(oldv[i].key);
    v[n] = oldv[i];
  }
  delete[] oldv;
}

template <class T>
const char* ptable<T>::define(const char* key, T* val)
{
  vemta_assert(key != nullptr);
  unsigned n = find(key);
  if (v[n].key != nullptr) {
    delete v[n].val;
    v[n].val = val;
    return v[n].key;
  }
  if (val == nullptr)
    return nullptr;
  if (used * FULL_DEN >= size * FULL_NUM) {
    grow();
    n = find(key);
  }
  v[n].key = strsave(key);
  v[n].val = val;
  used++;
  return v[n].key;
}

template <class T>
T* ptable<T>::lookup(const char* key) const
{
  vemta_assert(key != nullptr);
  return v[find(key)].val;
}

template <class T>
T* ptable<T>::lookupassoc(const char** keyptr) const
{
  vemta_assert(*keyptr != nullptr);
  const passoc<T>& slot = v[find(*keyptr)];
  if (slot.key == nullptr)
    return nullptr;
  *keyptr = slot.key;
  return slot.val;
}

template <class T>
int ptable_iterator<T>::next(const char** keyp, T** valp)
{
  for (; i < p->size; i++)
    if (p->v[i].key != nullptr) {
      *keyp = p->v[i].key;
      *valp = p->v[i].val;
      i++;
      return 1;
    }
  return 0;
}

#define declare_ptable(T)                          \
  typedef passoc<T> T##_passoc;                    \
  typedef ptable<T> T##_ptable;                    \
  typedef ptable_iterator<T> T##_ptable_iterator

#define implement_ptable(T) static_assert(sizeof(ptable<T>) > 0)

#endif
