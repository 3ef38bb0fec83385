// The search library: lists of bibliographic databases and the references
// among them that hold every keyword of a query.
#ifndef VEMTA_SEARCH_H
#define VEMTA_SEARCH_H

// Settings read when a query starts; the look-up programs set them from
// their options.
extern const char* linear_ignore_fields;  // field letters never matched
extern int linear_truncate_len;           // keys this long match prefixes
extern int verify_flag;                   // report every index check

// The identity of a reference: the database's id and the offset of the
// reference in it.  The default is the null identity.
class reference_id {
public:
  reference_id() : filename_id(-1), pos(-1) {}
  reference_id(int fid, int off) : filename_id(fid), pos(off) {}
  int is_null() const { return filename_id < 0; }
  int hash() const { return (filename_id << 4) + pos; }
  friend int operator==(const reference_id& a, const reference_id& b)
  {
    return a.filename_id == b.filename_id && a.pos == b.pos;
  }
  friend int operator!=(const reference_id& a, const reference_id& b)
  {
    return !(a == b);
  }

private:
  int filename_id;
  int pos;
};

class search_item;
class search_item_iterator;
class linear_searcher;

class search_list {
public:
  search_list();
  ~search_list();
  search_list(const search_list&) = delete;
  search_list& operator=(const search_list&) = delete;
  // Adds a database, through its index when it has a usable one; with
  // `silent' a database that cannot be opened is left out without a word.
  void add_file(const char* filename, int silent = 0);
  int nfiles() const;

private:
  search_item* list;
  search_item** tail;
  int niterators;
  int next_fid;
  friend class search_list_iterator;
};

class search_list_iterator {
public:
  search_list_iterator(search_list* list, const char* query);
  ~search_list_iterator();
  search_list_iterator(const search_list_iterator&) = delete;
  search_list_iterator& operator=(const search_list_iterator&) = delete;
  // The next reference holding every key: its text (valid until the next
  // call) and length, and its identity when `rid' is given.  0 at the end.
  int next(const char** start, int* length, reference_id* rid = nullptr);

private:
  search_list* list;
  search_item* ptr;
  search_item_iterator* iter;
  char* query;
  linear_searcher* searcher;
};

#endif
