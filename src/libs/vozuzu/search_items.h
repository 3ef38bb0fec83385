// The inside of the search library: the case-folding tables, the linear
// searcher, and the two kinds of database in a search list.
#ifndef VOZUZU_SEARCH_ITEMS_H
#define VOZUZU_SEARCH_ITEMS_H

#include "search.h"

// Case folding of keys: fold_map gives the lower-case form of a letter or
// digit and 0 for every other byte; fold_inverse lists the bytes (up to two,
// ended by 0) that fold to a byte.
extern unsigned char fold_map[256];
extern unsigned char fold_inverse[256][3];
void fold_init();

// One key of a query, with its Horspool shifts.
class bmpattern {
public:
  bmpattern(const char* key, int len);
  ~bmpattern();
  bmpattern(const bmpattern&) = delete;
  bmpattern& operator=(const bmpattern&) = delete;
  // The first case-insensitive occurrence in [buf, end), or null.
  const char* search(const char* buf, const char* end) const;
  int length() const { return len; }

private:
  char* pat;
  int len;
  int delta[256];
};

// Every key of one query, and the test that a reference holds them all.
class linear_searcher {
public:
  linear_searcher(const char* query, int query_len, const char* ignore_fields,
                  int truncate_len);
  ~linear_searcher();
  linear_searcher(const linear_searcher&) = delete;
  linear_searcher& operator=(const linear_searcher&) = delete;
  // The first reference in [buffer, bufend) that holds every key.  The byte
  // before buffer and the last byte of the range are LF.
  int search(const char* buffer, const char* bufend, const char** start,
             int* length) const;

private:
  char* ignore_fields;
  int truncate_len;
  bmpattern** keys;
  int nkeys;

  const char* search_and_check(const bmpattern* key, const char* buf,
                               const char* bufend,
                               const char** start = nullptr) const;
  int check_match(const char* buf, const char* bufend, const char* match,
                  int len, const char** cont, const char** start) const;
};

// One database of a search list.
class search_item {
public:
  search_item(const char* filename, int fid);
  virtual search_item_iterator* make_search_item_iterator(const char*) = 0;
  virtual ~search_item();
  virtual int next_filename_id() const;
  search_item(const search_item&) = delete;
  search_item& operator=(const search_item&) = delete;
  int is_named(const char* name) const;
  const char* get_name() const { return name; }

  search_item* next;

protected:
  char* name;
  int filename_id;
};

// One query over one database.
class search_item_iterator {
public:
  search_item_iterator() = default;
  virtual ~search_item_iterator() = default;
  search_item_iterator(const search_item_iterator&) = delete;
  search_item_iterator& operator=(const search_item_iterator&) = delete;
  virtual int next(const linear_searcher& searcher, const char** start,
                   int* length, reference_id* rid) = 0;
};

// Opens a file named by a user or an index for reading, without waiting
// for a writer when it is a FIFO; -1 with errno set on failure.  Whoever
// reads it still checks that it is a regular file.
int open_for_reading(const char* path);

// A database read into memory and searched as text; null when it cannot
// be read.  The descriptor is closed in every case.
search_item* make_linear_search_item(int fd, const char* filename, int fid);
// A database searched through its index file (filename + ".i"); null when
// it has no usable index.
search_item* make_index_search_item(const char* filename, int fid);

#endif
