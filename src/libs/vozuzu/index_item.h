// A database searched through its index file: the loaded index, and the
// query that intersects its lists and re-checks every candidate.
#ifndef VOZUZU_INDEX_ITEM_H
#define VOZUZU_INDEX_ITEM_H

#include <stdint.h>
#include <stdio.h>
#include <time.h>

#include <string>
#include <vector>

#include "bibindex.h"
#include "search_items.h"

class index_search_item : public search_item {
public:
  index_search_item(const char* index_name, int fid);
  ~index_search_item() override;
  search_item_iterator* make_search_item_iterator(const char* query) override;
  int next_filename_id() const override;

  // Reads and checks the index; closes fd.  False (after a message) when
  // the index cannot be used.
  bool load(int fd);
  // Gives every database of the index newer than it to linear search;
  // false (after a message) when one is not a regular file.
  bool check_files();

private:
  search_item* out_of_date_files = nullptr;
  search_item** out_of_date_tail = &out_of_date_files;
  index_header header{};
  int32_t* buffer = nullptr;  // the file's bytes, when they were read
  void* map_addr = nullptr;   // or the file's mapping
  size_t map_len = 0;
  const tag* tags = nullptr;
  const int32_t* table = nullptr;
  const int32_t* lists = nullptr;
  const char* pool = nullptr;
  const char* ignore_fields = "";
  std::string filename_buffer;
  std::vector<std::string> common_words_table;
  timespec mtime{};

  bool read_file(int fd, size_t size);
  bool check_header(size_t size);
  const char* verify() const;
  const char* pool_string(int n) const;
  // Reads the common-words file named in the pool; false when the index
  // must be refused for it.
  bool read_common_words();
  // The common-words file opened for reading; null when it cannot be used
  // (after a message), with refused set when it is not a regular file.
  FILE* open_common_words(const char* filename, bool& refused) const;
  bool refuse_unless_regular(const char* path, const struct stat& sb) const;
  bool is_common_word(const char* key, int len) const;
  const char* munge_filename(const char* name);
  bool newer_than_index(const struct stat& sb) const;
  void add_out_of_date_file(int fd, const char* name, int fid);
  // The list of the references whose keys share the query's buckets, in
  // *temp_list when it had to be made; null when no key is usable.
  const int32_t* search(const char* query, int32_t** temp_list) const;
  const int32_t* key_list(const char** query) const;
  int get_tag(int tagno, const linear_searcher& searcher, std::string& buf,
              const char** start, int* length, reference_id* rid);

  friend class index_search_item_iterator;
};

#endif
