// Open-addressing hash tables keyed by non-negative ints.  declare_itable(T)
// gives T_itable, T_itable_iterator and T_iassoc; the table owns its values.
#ifndef VEMTA_ITABLE_H
#define VEMTA_ITABLE_H

#include "lib.h"
#include "ptable.h"

template <class T>
struct iassoc {
  int key = -1;
  T* val = nullptr;
};

template <class T>
class itable_iterator;

template <class T>
class itable {
public:
  enum { FULL_NUM = 2, FULL_DEN = 3, INITIAL_SIZE = 17 };

  itable();
  ~itable();
  itable(const itable&) = delete;
  itable& operator=(const itable&) = delete;

  // Enters or replaces the value of `key' (>= 0); a null val clears it.
  void define(int key, T* val);
  T* lookup(int key) const;

private:
  iassoc<T>* v;
  unsigned size;
  unsigned used;

  unsigned find(int key) const;
  void grow();
  friend class itable_iterator<T>;
};

template <class T>
class itable_iterator {
public:
  explicit itable_iterator(itable<T>* t) : p(t), i(0) {}
  int next(int* keyp, T** valp);

private:
  itable<T>* p;
  unsigned i;
};

template <class T>
itable<T>::itable() : v(new iassoc<T>[INITIAL_SIZE]), size(INITIAL_SIZE), used(0)
{
}

template <class T>
itable<T>::~itable()
{
  for (unsigned i = 0; i < size; i++)
    delete v[i].val;
  delete[] v;
}

// The slot holding `key', or the free slot where it belongs.
template <class T>
unsigned itable<T>::find(int key) const
{
  unsigned n = unsigned(key) % size;
  while (v[n].key >= 0 && v[n].key != key)
    n = (n == 0 ? size : n) - 1;
  return n;
}

template <class T>
void itable<T>::grow()
{
  iassoc<T>* oldv = v;
  unsigned oldsize = size;
  size = next_ptable_size(size);
  v = new iassoc<T>[size];
  for (unsigned i = 0; i < oldsize; i++)
    if (oldv[i].key >= 0 && oldv[i].val != nullptr)
      v[find(oldv[i].key)] = oldv[i];
  delete[] oldv;
}

template <class T>
void itable<T>::define(int key, T* val)
{
  vemta_assert(key >= 0);
  unsigned n = find(key);
  if (v[n].key >= 0) {
    delete v[n].val;
    v[n].val = val;
    return;
  }
  if (val == nullptr)
    return;
  if (used * FULL_DEN >= size * FULL_NUM) {
    grow();
    n = find(key);
  }
  v[n].key = key;
  v[n].val = val;
  used++;
}

template <class T>
T* itable<T>::lookup(int key) const
{
  vemta_assert(key >= 0);
  return v[find(key)].val;
}

template <class T>
int itable_iterator<T>::next(int* keyp, T** valp)
{
  for (; i < p->size; i++)
    if (p->v[i].key >= 0) {
      *keyp = p->v[i].key;
      *valp = p->v[i].val;
      i++;
      return 1;
    }
  return 0;
}

#define declare_itable(T)                          \
  typedef iassoc<T> T##_iassoc;                    \
  typedef itable<T> T##_itable;                    \
  typedef itable_iterator<T> T##_itable_iterator

#define implement_itable(T) static_assert(sizeof(itable<T>) > 0)

#endif
