// A query over an indexed database: the intersection of its keys' lists,
// each candidate re-checked on the reference's own text, then the
// databases changed since the index was made, searched as text.

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cset.h"
#include "error.h"
#include "index_item.h"

namespace {

// The empty list.
const int32_t minus_one[1] = {-1};

int list_length(const int32_t* p)
{
  int n = 0;
  while (p[n] >= 0)
    n++;
  return n;
}

// The elements of both ascending lists, into out (which may be a).
void merge(int32_t* out, const int32_t* a, const int32_t* b)
{
  for (; *a >= 0; a++) {
    while (*b >= 0 && *b < *a)
      b++;
    if (*b == *a)
      *out++ = *a;
  }
  *out = -1;
}

}  // namespace

class index_search_item_iterator : public search_item_iterator {
public:
  index_search_item_iterator(index_search_item* item, const char* q);
  ~index_search_item_iterator() override;
  int next(const linear_searcher&, const char** start, int* length,
           reference_id* rid) override;

private:
  index_search_item* indx;
  search_item_iterator* out_of_date_files_iter = nullptr;
  bool out_of_date_started = false;
  search_item* next_out_of_date_file = nullptr;
  const int32_t* found_list;
  int32_t* temp_list = nullptr;
  std::string buf;
  linear_searcher searcher;
  std::string query;
};

index_search_item_iterator::index_search_item_iterator(
    index_search_item* item, const char* q)
    : indx(item), searcher(q, int(strlen(q)), item->ignore_fields, item->header.truncate),
      query(q)
{
  found_list = indx->search(query.c_str(), &temp_list);
  if (found_list == nullptr) {
    warning("all keys would have been discarded in constructing index `%1'",
            indx->name);
    found_list = minus_one;
  }
}

index_search_item_iterator::~index_search_item_iterator()
{
  delete[] temp_list;
  delete out_of_date_files_iter;
}

int index_search_item_iterator::next(const linear_searcher&,
                                     const char** start, int* length,
                                     reference_id* rid)
{
  while (*found_list >= 0) {
    int tagno = *found_list++;
    if (indx->get_tag(tagno, searcher, buf, start, length, rid))
      return 1;
  }
  // The chain may have grown while the candidates were checked.
  if (!out_of_date_started) {
    out_of_date_started = true;
    next_out_of_date_file = indx->out_of_date_files;
  }
  while (next_out_of_date_file != nullptr) {
    if (out_of_date_files_iter == nullptr)
      out_of_date_files_iter =
          next_out_of_date_file->make_search_item_iterator(query.c_str());
    if (out_of_date_files_iter->next(searcher, start, length, rid))
      return 1;
    delete out_of_date_files_iter;
    out_of_date_files_iter = nullptr;
    next_out_of_date_file = next_out_of_date_file->next;
  }
  return 0;
}

search_item_iterator* index_search_item::make_search_item_iterator(
    const char* query)
{
  return new index_search_item_iterator(this, query);
}

// The list of the next usable key of the query at *qp, which moves past
// it; null at the end of the query.
const int32_t* index_search_item::key_list(const char** qp) const
{
  const char* p = *qp;
  for (;;) {
    while (*p != '\0' && !csalnum(static_cast<unsigned char>(*p)))
      p++;
    if (*p == '\0') {
      *qp = p;
      return nullptr;
    }
    const char* word = p;
    while (csalnum(static_cast<unsigned char>(*p)))
      p++;
    int len = int(p - word);
    if (len < header.shortest)
      continue;
    if (len > header.truncate)
      len = header.truncate;
    char key[64];
    std::string long_key;
    char* k = key;
    if (len > int(sizeof key)) {
      long_key.resize(size_t(len));
      k = long_key.data();
    }
    for (int i = 0; i < len; i++)
      k[i] = static_cast<char>(cmlower(static_cast<unsigned char>(word[i])));
    if (is_dropped_number(k, len) || is_common_word(k, len))
      continue;
    *qp = p;
    int32_t entry = table[hash(k, len) % unsigned(header.table_size)];
    return entry < 0 ? minus_one : lists + entry;
  }
}

const int32_t* index_search_item::search(const char* query,
                                         int32_t** temp_list) const
{
  delete[] *temp_list;
  *temp_list = nullptr;
  const char* p = query;
  const int32_t* first = key_list(&p);
  if (first == nullptr || *first < 0)
    return first;
  const int32_t* second = key_list(&p);
  if (second == nullptr || *second < 0)
    return second == nullptr ? first : second;
  int n1 = list_length(first);
  int n2 = list_length(second);
  int32_t* room = new int32_t[size_t(n1 < n2 ? n1 : n2) + 1];
  merge(room, first, second);
  for (const int32_t* l; (l = key_list(&p)) != nullptr;) {
    if (*l >= 0)
      merge(room, room, l);
    if (*l < 0 || room[0] < 0) {
      delete[] room;
      return minus_one;
    }
  }
  *temp_list = room;
  return room;
}

namespace {

// Reads len bytes of the database at start into buf after its first byte;
// false (after a message) on failure.
bool read_reference(int fd, const char* path, off_t start, size_t len,
                    std::string& buf)
{
  buf.resize(len + 2);
  size_t got = 0;
  while (got < len) {
    ssize_t n = pread(fd, buf.data() + 1 + got, len - got,
                      start + off_t(got));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      error("fread on `%1' failed: %2", path, strerror(n < 0 ? errno : EIO));
      return false;
    }
    got += size_t(n);
  }
  return true;
}

// The len bytes of text, with an LF before and after them, its CR LF pairs
// made LF; the end of the text with its final LF.  A reference with CR LF
// line ends ends with the CR of the blank line after it; with the LF put
// after the text, that is one more line end.
char* make_lf_text(char* text, long long len)
{
  text[-1] = '\n';
  text[len] = '\n';
  char* out = text;
  for (char* in = text; in < text + len; in++)
    if (!(*in == '\r' && in[1] == '\n'))
      *out++ = *in;
  *out++ = '\n';
  return out;
}

}  // namespace

int index_search_item::get_tag(int tagno, const linear_searcher& searcher,
                               std::string& buf, const char** start,
                               int* length, reference_id* rid)
{
  if (tagno < 0 || tagno >= header.tags_size) {
    error("bad tag number");
    return 0;
  }
  const tag& t = tags[tagno];
  const char* path = munge_filename(pool + t.filename_index);
  int fd = open_for_reading(path);
  if (fd < 0) {
    error("can't open `%1': %2", path, strerror(errno));
    return 0;
  }
  struct stat sb;
  if (fstat(fd, &sb) < 0) {
    error("can't fstat: %1", strerror(errno));
    close(fd);
    return 0;
  }
  if (newer_than_index(sb)) {
    add_out_of_date_file(fd, path, filename_id + t.filename_index);
    return 0;
  }
  long long len = t.length;
  bool ok = true;
  if (!S_ISREG(sb.st_mode)) {
    error("`%1' is not a regular file", path);
    ok = false;
  } else {
    if (len == 0)
      len = sb.st_size - t.start;
    // A tag that reaches past its database cannot come from this index's
    // writer: the database is read only within its size.
    if (len < 0 || t.start + len > sb.st_size) {
      error("reference in `%1' lies outside it", path);
      ok = false;
    } else
      ok = read_reference(fd, path, off_t(t.start), size_t(len), buf);
  }
  close(fd);
  if (!ok)
    return 0;
  char* text = buf.data() + 1;
  if (!searcher.search(text, make_lf_text(text, len), start, length))
    return 0;
  if (rid != nullptr)
    *rid = reference_id(filename_id + t.filename_index, t.start);
  return 1;
}
