// Symbol-keyed open-addressing tables and reference-counted objects.
#include "dictionary.h"

#include <initializer_list>

#include "lib.h"

namespace {

// A good size is prime and leaves 256, 65536 and 16777216 well away
// from a multiple of the size.
bool is_good_size(unsigned p)
{
  if (!is_prime(p))
    return false;
  // A remainder near 0 or near p fails: 65536 % 151 is 2, so 151 is refused, while 157 leaves 99,
  // 67 and 39.
  for (unsigned long n : {256UL, 65536UL, 16777216UL}) {
    unsigned long r = n % p;
    if (r <= 10 || r > p - 10)
      return false;
  }
  return true;
}

}  // namespace

dictionary::dictionary(int n)
  : size(n), used(0), threshold(0.5), factor(1.5), table(new association[n])
{}

dictionary::~dictionary() { delete[] table; }

int dictionary::home(symbol s) const
{
  return int(static_cast<unsigned long long>(s.hash()) % unsigned(size));
}

// Walks down from the home slot, wrapping from 0 to size - 1, until the key or an empty slot turns
// up. With a null v it just searches; otherwise it stores v and returns the value replaced, or
// null for a new key.
void *dictionary::lookup(symbol s, void *v)
{
  int i = home(s);
  for (;;) {
    association &a = table[i];
    if (a.v == nullptr)
      break;
    if (a.s == s) {
      if (v == nullptr)
        return a.v;
      void *old = a.v;
      a.v = v;
      return old;
    }
    i = i == 0 ? size - 1 : i - 1;
  }
  if (v == nullptr)
    return nullptr;
  table[i].s = s;
  table[i].v = v;
  ++used;
  // A slot must stay empty or a search for an absent key would not end. With 101 slots the 51st
  // entry gives 0.505, so the hunt for a size starts at int(151.5) = 151 and settles on 157.
  if (double(used) / double(size) >= threshold || used + 1 >= size) {
    int n = int(size * factor);
    while (!is_good_size(unsigned(n)))
      ++n;
    rehash(n);
  }
  return nullptr;
}

void dictionary::rehash(int new_size)
{
  association *old = table;
  int old_size = size;
  size = new_size;
  table = new association[size];
  // lookup counts the entries again as it inserts them.
  used = 0;
  for (int i = 0; i < old_size; i++)
    if (old[i].v != nullptr)
      lookup(old[i].s, old[i].v);
  delete[] old;
}

void *dictionary::lookup(const char *p)
{
  symbol s(p, MUST_ALREADY_EXIST);
  if (s.is_null())
    return nullptr;
  return lookup(s);
}

// Removal refills the emptied slot from further down each probe chain so
// that every remaining entry stays reachable.
void *dictionary::remove(symbol s)
{
  int i = home(s);
  while (table[i].v != nullptr && table[i].s != s)
    i = i == 0 ? size - 1 : i - 1;
  void *v = table[i].v;
  while (table[i].v != nullptr) {
    table[i].v = nullptr;
    table[i].s = NULL_SYMBOL;
    int j = i;
    int r = 0;
    // The entry at i stays if its home r lies from i up to just below the hole j, allowing for
    // wrapping. With the hole at 5, an entry at 4 with home 4 stays; one at 3 with home 5 moves
    // into the hole, and 3 becomes the next hole.
    do {
      i = i == 0 ? size - 1 : i - 1;
      if (table[i].v == nullptr)
        break;
      r = home(table[i].s);
    } while ((i <= r && r < j) || (r < j && j < i) || (j < i && i <= r));
    table[j] = table[i];
  }
  if (v != nullptr)
    --used;
  return v;
}

dictionary_iterator::dictionary_iterator(dictionary &d) : dict(&d), i(0) {}

// The position is a slot index kept between calls, so adding or removing entries during a walk can
// make it miss or repeat some.
int dictionary_iterator::get(symbol *sp, void **vp)
{
  for (; i < dict->size; i++)
    if (dict->table[i].v != nullptr) {
      *sp = dict->table[i].s;
      *vp = dict->table[i].v;
      i++;
      return 1;
    }
  return 0;
}

object::~object() = default;

// A caller that gives up the last reference must not touch the object afterwards.
void object::remove_reference()
{
  if (--rcount == 0)
    delete this;
}

object_dictionary::object_dictionary(int n) : d(n) {}

object *object_dictionary::lookup(symbol nm)
{
  return static_cast<object *>(d.lookup(nm));
}

// The new reference is taken before the old one is dropped, so binding a name again to the object
// it already holds does not delete it.
void object_dictionary::define(symbol nm, object *obj)
{
  obj->add_reference();
  object *old = static_cast<object *>(d.lookup(nm, obj));
  if (old != nullptr)
    old->remove_reference();
}

// The reference travels with the binding, so the count of obj is unchanged; an unknown oldnm
// leaves newnm as it was.
void object_dictionary::rename(symbol oldnm, symbol newnm)
{
  object *obj = static_cast<object *>(d.remove(oldnm));
  if (obj == nullptr)
    return;
  object *old = static_cast<object *>(d.lookup(newnm, obj));
  if (old != nullptr)
    old->remove_reference();
}

void object_dictionary::remove(symbol nm)
{
  object *obj = static_cast<object *>(d.remove(nm));
  if (obj != nullptr)
    obj->remove_reference();
}

// Returns 0 and binds nothing when oldnm is unknown; otherwise the new name takes a reference of
// its own, so either name can be removed without harming the other.
int object_dictionary::alias(symbol newnm, symbol oldnm)
{
  object *obj = static_cast<object *>(d.lookup(oldnm));
  if (obj == nullptr)
    return 0;
  obj->add_reference();
  object *old = static_cast<object *>(d.lookup(newnm, obj));
  if (old != nullptr)
    old->remove_reference();
  return 1;
}

object_dictionary_iterator::object_dictionary_iterator(object_dictionary &od)
  : di(od.d)
{}

int object_dictionary_iterator::get(symbol *sp, object **op)
{
  void *v;
  if (!di.get(sp, &v))
    return 0;
  *op = static_cast<object *>(v);
  return 1;
}
