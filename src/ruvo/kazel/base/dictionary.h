// Symbol-keyed hash tables and the reference-counted objects stored in the
// shared name spaces.
#ifndef KAZEL_DICTIONARY_H
#define KAZEL_DICTIONARY_H

#include "symbol.h"

struct association {
  symbol s;
  void *v = nullptr;
};

class dictionary_iterator;

// Open addressing with downward probing; values are not owned and can
// never be null (a null value marks an empty slot).
class dictionary {
  int size;
  int used;
  double threshold;
  double factor;
  association *table;
  void rehash(int);
  int home(symbol s) const;

public:
  explicit dictionary(int size);
  ~dictionary();
  dictionary(const dictionary &) = delete;
  dictionary &operator=(const dictionary &) = delete;
  void *lookup(symbol s, void *v = nullptr);
  void *lookup(const char *);
  void *remove(symbol s);
  int table_size() const { return size; }
  int entries() const { return used; }
  friend class dictionary_iterator;
};

class dictionary_iterator {
  dictionary *dict;
  int i;

public:
  explicit dictionary_iterator(dictionary &);
  int get(symbol *, void **);
};

class object {
  int rcount = 0;

public:
  object() = default;
  virtual ~object();
  object(const object &) = delete;
  object &operator=(const object &) = delete;
  void add_reference() { ++rcount; }
  void remove_reference();
};

class object_dictionary_iterator;

// Every name bound to an object holds one reference to it.
class object_dictionary {
  dictionary d;

public:
  explicit object_dictionary(int size);
  object *lookup(symbol nm);
  void define(symbol nm, object *obj);
  void rename(symbol oldnm, symbol newnm);
  void remove(symbol nm);
  int alias(symbol newnm, symbol oldnm);
  friend class object_dictionary_iterator;
};

class object_dictionary_iterator {
  dictionary_iterator di;

public:
  explicit object_dictionary_iterator(object_dictionary &);
  int get(symbol *, object **);
};

#endif
