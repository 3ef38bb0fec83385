// A bibliographic reference inside lurvik: its fields by letter, its sort
// key, its number and its label state.
#ifndef LURVIK_REF_H
#define LURVIK_REF_H

#include <stdio.h>

#include "lurvik.h"
#include "search.h"
#include "stringclass.h"

// Holds a reference as an array of field strings reached through a table indexed by letter,
// together with values derived from them. The hash, number, label and sort key start out as 0, -1
// or empty and are filled in by separate calls, so their order matters. While accumulating,
// store.cpp hashes a reference first, looks it up, then numbers it and prepares its label and sort
// key. Writing comes last, because output() rewrites the field strings in place.
const char FIELD_SEPARATOR = '\0';
const char SORT_SEP = '\001';
const char SORT_SUB_SEP = '\002';
const char SORT_SUB_SUB_SEP = '\003';
// Marks a letter without a field in field_index, so it has to be tested before the entry is used
// as an index into field.
const unsigned char NULL_FIELD_INDEX = 255;

// Where a label's separator part lies in the label.
struct substring_position {
  // -1 means that there is no separator part; 0 would be a real position.
  int start = -1;
  int length = 0;
  void clear() { start = -1; length = 0; }
};

// A set of small non-negative integers.
class int_set {
public:
  void set(int i);
  int get(int i) const;

private:
  string v;
};

struct label_info;

class reference {
public:
  // The text is given by start and length and need not end in a null byte. Without arguments the
  // result is a reference with no fields, which make_reference uses when it has nothing better.
  reference(const char* start = nullptr, int len = 0,
            const reference_id* ridp = nullptr);
  ~reference();
  // Not copyable: field is a raw pointer, and a member-wise copy would share its array.
  reference(const reference&) = delete;
  reference& operator=(const reference&) = delete;

  // Takes r by non-const reference; the caller still owns r and deletes it afterwards.
  void merge(reference& r);
  void insert_field(unsigned char c, string& s);
  void delete_field(unsigned char c);
  void set_date(string& d);
  void compute_hash_code();
  unsigned hash() const { return h; }
  void set_number(int n) { no = n; }
  int get_number() const { return no; }
  int is_merged() const { return merged; }
  label_info* get_label_ptr() const { return label_ptr; }

  void compute_sort_key();
  void print_sort_key_comment(FILE* fp) const;
  // Not const: names are reversed and values joined in the stored fields, so a second call would
  // start from changed text.
  void output(FILE* fp);

  int contains_field(unsigned char c) const;
  const char* get_field(unsigned char c, const char** endp) const;
  const char* get_date(const char** endp) const;
  const char* get_year(const char** endp) const;
  const char* get_author(int i, const char** endp) const;
  const char* get_author_last_name(int i, const char** endp) const;
  const char* get_sort_field(int i, int si, int ssi, const char** endp) const;
  int classify() const;
  void canonicalize_authors(string& result) const;
  void sortify_authors(int n, string& result) const;
  void sortify_field(unsigned char f, int n, string& result) const;

  // Labels.
  void pre_compute_label();
  void compute_label();
  void immediate_compute_label();
  const string& get_label(label_type type) const;
  const substring_position& get_separator_pos(label_type type) const;
  // v and n give the references that follow this one. The return value is how many of them the
  // merged text covers; at 0 the caller writes the plain label instead.
  int merge_labels(reference** v, int n, label_type type,
                   string& result) const;
  const char* get_authors(const char** endp);
  int get_nauthors() const;
  void need_author(int i);
  void set_last_name_unambiguous(int i) { last_name_unambiguous.set(i); }

  friend int compare_reference(const reference& r1, const reference& r2);
  friend int same_reference(const reference& r1, const reference& r2);

private:
  unsigned h = 0;
  reference_id rid;
  int merged = 0;
  string sort_key;
  int no = -1;
  string* field = nullptr;
  int nfields = 0;
  // Maps a field letter, as an unsigned char, to its place in field.
  unsigned char field_index[256];
  string label;
  substring_position separator_pos;
  string short_label;
  substring_position short_separator_pos;
  label_info* label_ptr = nullptr;
  string authors;
  int computed_authors = 0;
  int last_needed_author = -1;
  // Mutable so that the const get_nauthors() can keep its count here; -1 lies outside the possible
  // counts.
  mutable int nauthors = -1;
  int_set last_name_unambiguous;

  void set_fields_from_temp();
  void sortify_label(string& result) const;
  int merge_labels_by_number(reference** v, int n, label_type type,
                             string& result) const;
  int merge_labels_by_parts(reference** v, int n, label_type type,
                            string& result) const;
};

int compare_reference(const reference& r1, const reference& r2);
int same_reference(const reference& r1, const reference& r2);

// Name and text routines of field text; each appends to its result or
// returns the range it found.
const char* find_last_name(const char* start, const char* end,
                           const char** endp);
void abbreviate_name(const char* start, const char* end, string& result);
void reverse_name(const char* start, const char* end, string& result);
void uppercase(const char* start, const char* end, string& result);
void lowercase(const char* start, const char* end, string& result);
void capitalize(const char* start, const char* end, string& result);
const char* find_year(const char* start, const char* end, const char** endp);
const char* find_day(const char* start, const char* end, const char** endp);
int find_month(const char* start, const char* end);
const char* nth_field(int i, const char* start, const char** endp);
void sortify_words(const char* s, const char* end, const char* sep,
                   string& result);

#endif
