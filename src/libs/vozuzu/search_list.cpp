// Search lists: databases in the order added, and the iteration over the
// references of all of them that hold every key of a query.

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include "error.h"
#include "lib.h"
#include "search_items.h"

// Keeps databases in a linked list and runs a query through them one after another. add_file()
// appends an indexed item when the index is usable and a text item otherwise. search_list_iterator
// then walks the list with one per-database iterator at a time, passing it a searcher built from
// the two settings here, so set them before making the iterator.
const char* linear_ignore_fields = "XYZ";
// A key at least this long may match the start of a longer word: at 6, search finds searching, but
// sear does not find search.
int linear_truncate_len = 6;

search_item::search_item(const char* filename, int fid)
    : next(nullptr), name(strsave(filename)), filename_id(fid)
{
}

search_item::~search_item()
{
  delete[] name;
}

int search_item::next_filename_id() const
{
  return filename_id + 1;
}

int search_item::is_named(const char* nm) const
{
  return strcmp(name, nm) == 0;
}

int open_for_reading(const char* path)
{
  return open(path, O_RDONLY | O_NONBLOCK);
}

search_list::search_list()
    : list(nullptr), tail(&list), niterators(0), next_fid(1)
{
}

search_list::~search_list()
{
  // Iterators point into this list, so they must be destroyed before it.
  vemta_assert(niterators == 0);
  while (list != nullptr) {
    search_item* item = list;
    list = list->next;
    delete item;
  }
}

void search_list::add_file(const char* filename, int silent)
{
  search_item* item = make_index_search_item(filename, next_fid);
  if (item == nullptr) {
    int fd = open_for_reading(filename);
    if (fd < 0) {
      if (!silent)
        error("can't open `%1': %2", filename, strerror(errno));
    } else
      item = make_linear_search_item(fd, filename, next_fid);
  }
  if (item != nullptr) {
    *tail = item;
    tail = &item->next;
    // An item may use up more than one id, so it says itself where the next begins.
    next_fid = item->next_filename_id();
  }
}

int search_list::nfiles() const
{
  int n = 0;
  for (const search_item* p = list; p != nullptr; p = p->next)
    n++;
  return n;
}

search_list_iterator::search_list_iterator(search_list* l, const char* q)
    : list(l), ptr(l->list), iter(nullptr), query(strsave(q)),
      searcher(new linear_searcher(q, int(strlen(q)), linear_ignore_fields,
                                   linear_truncate_len))
{
  list->niterators += 1;
}

search_list_iterator::~search_list_iterator()
{
  list->niterators -= 1;
  delete iter;
  delete searcher;
  delete[] query;
}

int search_list_iterator::next(const char** start, int* length,
                               reference_id* rid)
{
  while (ptr != nullptr) {
    // Kept between calls, so the next call goes on in the same database.
    if (iter == nullptr)
      iter = ptr->make_search_item_iterator(query);
    if (iter->next(*searcher, start, length, rid))
      return 1;
    delete iter;
    iter = nullptr;
    ptr = ptr->next;
  }
  return 0;
}
