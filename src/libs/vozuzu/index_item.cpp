// Loading an index file: reading or mapping it, checking every section
// against the file before anything is used, its common words and the
// databases changed since it was made.

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>

#include "cset.h"
#include "error.h"
#include "index_item.h"
#include "lib.h"

// Opens the index that belongs to a file, checks it and prepares what a search needs from it.
// make_index_search_item sets the order: load gets the bytes, checks header and sections, then
// reads the common words; check_files comes last, as it needs the checked pool and the index's
// time. The tags, lists, table and pool pointers all lead into one block, either mapped or read
// into buffer, which lives as long as the item. The pool starts with the directory, the common
// words file and the ignored fields; database names follow from string 3 up to an empty one.
int verify_flag = 0;

namespace {

// The file size that the header's section sizes call for.
long long expected_size(const index_header& h)
{
  // The long long factors keep large counts from overflowing int. With 10 tags, 20 list elements,
  // 7 table entries and 100 pool bytes, 120 + 80 + 28 + 100 = 328 bytes follow the header.
  return static_cast<long long>(sizeof(index_header))
         + 12LL * h.tags_size + 4LL * h.lists_size + 4LL * h.table_size
         + h.strings_size;
}

bool later(const timespec& a, const timespec& b)
{
  // Nanoseconds count only when the seconds are equal; identical times are not later.
  return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
}

}  // namespace

index_search_item::index_search_item(const char* index_name, int fid)
    : search_item(index_name, fid)
{
}

index_search_item::~index_search_item()
{
  if (map_addr != nullptr && munmap(map_addr, map_len) < 0)
    error("unmap: %1", strerror(errno));
  delete[] buffer;
  while (out_of_date_files != nullptr) {
    // The link has to be read before the item holding it is deleted.
    search_item* item = out_of_date_files;
    out_of_date_files = item->next;
    delete item;
  }
}

int index_search_item::next_filename_id() const
{
  // check_files numbers a database by filename_id plus its name's offset in the pool. With
  // filename_id 5 and a pool of 100 bytes those ids lie in 5..104, and the next free one returned
  // here is 106.
  return filename_id + header.strings_size + 1;
}

bool index_search_item::read_file(int fd, size_t size)
{
  // mmap rejects a length of zero, so an empty file goes the way of a failed mapping and is read
  // instead.
  void* addr = size > 0 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0)
                        : MAP_FAILED;
  if (addr != MAP_FAILED) {
    map_addr = addr;
    map_len = size;
    return true;
  }
  // An int32_t array gives the sections the alignment they need; the extra element covers the
  // remainder, so 10 bytes get 3 elements.
  buffer = new (std::nothrow) int32_t[size / 4 + 1];
  if (buffer == nullptr) {
    error("can't allocate buffer for `%1'", name);
    return false;
  }
  char* p = reinterpret_cast<char*>(buffer);
  size_t got = 0;
  while (got < size) {
    ssize_t n = read(fd, p + got, size - got);
    // The file has become shorter since fstat gave its size.
    if (n == 0) {
      error("unexpected EOF on `%1'", name);
      return false;
    }
    if (n < 0) {
      if (errno == EINTR)
        continue;
      error("read error on `%1': %2", name, strerror(errno));
      return false;
    }
    got += size_t(n);
  }
  return true;
}

bool index_search_item::check_header(size_t size)
{
  const char* bytes = map_addr != nullptr ? static_cast<const char*>(map_addr)
                                          : reinterpret_cast<char*>(buffer);
  // The magic number is tested before the full header size, so that a short file of another kind
  // is reported as not being an index.
  if (size >= sizeof(header.magic))
    memcpy(&header.magic, bytes, sizeof(header.magic));
  if (size < sizeof(header.magic) || header.magic != INDEX_MAGIC) {
    error("`%1' is not an index file: wrong magic number", name);
    return false;
  }
  if (size < sizeof(header)) {
    error("size of `%1' is wrong: was %2, should be %3", name, int(size),
          int(sizeof(header)));
    return false;
  }
  memcpy(&header, bytes, sizeof(header));
  if (header.version != INDEX_VERSION) {
    error("version number in `%1' is wrong: was %2, should be %3", name,
          header.version, INDEX_VERSION);
    return false;
  }
  long long want = expected_size(header);
  if (want != static_cast<long long>(size)) {
    error("size of `%1' is wrong: was %2, should be %3", name, int(size),
          want > 0x7fffffff || want < -0x7fffffffLL ? -1 : int(want));
    return false;
  }
  // A matching total does not prove the counts usable: -1 tags and 3 list elements add up to 0
  // bytes. With a negative count the pointers are not set here, and verify turns the index down.
  if (header.tags_size >= 0 && header.lists_size >= 0
      && header.table_size >= 0 && header.strings_size >= 0) {
    tags = reinterpret_cast<const tag*>(bytes + sizeof(header));
    lists = reinterpret_cast<const int32_t*>(tags + header.tags_size);
    table = lists + header.lists_size;
    pool = reinterpret_cast<const char*>(table + header.table_size);
  }
  return true;
}

// The first test that the index fails, or null.  Besides the tests of its
// lists, tags and pool, the section sizes must be usable at all.
const char* index_search_item::verify() const
{
  if (header.tags_size < 0 || header.lists_size < 0 || header.table_size < 1
      || header.strings_size < 0)
    return "bad section size";
  if (tags == nullptr)
    return "not loaded";
  if (header.truncate < 1)
    return "bad truncation length";
  // This negative element stops the walk of a list that has no end mark of its own, so the loops
  // below cannot leave the section.
  if (header.lists_size > 0 && lists[header.lists_size - 1] >= 0)
    return "last list element not negative";
  for (int i = 0; i < header.table_size; i++) {
    int32_t entry = table[i];
    if (entry >= header.lists_size)
      return "bad list index";
    // A negative entry leads to no list.
    if (entry < 0)
      continue;
    for (const int32_t* p = lists + entry; *p >= 0; p++) {
      if (*p >= header.tags_size)
        return "bad tag index";
      // Reading p[1] is within bounds because the last element is negative and *p is not. The
      // order is strict: 3, 7, -1 passes, while 3, 3, -1 fails.
      if (p[1] >= 0 && p[0] >= p[1])
        return "list not ordered";
    }
  }
  for (int i = 0; i < header.tags_size; i++) {
    if (tags[i].filename_index < 0
        || tags[i].filename_index >= header.strings_size)
      return "bad index in tags";
    if (tags[i].length < 0)
      return "bad length in tags";
    if (tags[i].start < 0)
      return "bad start in tags";
  }
  // With a NUL at the very end, strlen from any offset inside the pool stops within it.
  if (header.strings_size == 0 || pool[header.strings_size - 1] != '\0')
    return "last character in pool not nul";
  return nullptr;
}

// The pool's n-th string (from 0), or the empty string at its end when it
// has fewer.
const char* index_search_item::pool_string(int n) const
{
  // Needs a pool that passed verify, as end - 1 must be a NUL. In a pool holding "a" and "b", n =
  // 1 gives "b", and n = 2 runs to the end and gives the empty string.
  const char* p = pool;
  const char* end = pool + header.strings_size;
  for (; n > 0 && p < end; n--)
    p += strlen(p) + 1;
  return p < end ? p : end - 1;
}

bool index_search_item::load(int fd)
{
  struct stat sb;
  bool ok = false;
  if (fstat(fd, &sb) < 0)
    error("can't fstat `%1': %2", name, strerror(errno));
  else if (!S_ISREG(sb.st_mode))
    error("`%1' is not a regular file", name);
  else {
    mtime = sb.st_mtim;
    size_t size = size_t(sb.st_size);
    ok = read_file(fd, size) && check_header(size);
  }
  // The descriptor is closed whatever the outcome; a mapping stays valid without it.
  close(fd);
  if (!ok)
    return false;
  // Every index is checked, so that no value of a damaged or forged one
  // can lead outside the file.
  if (const char* fault = verify()) {
    error("`%1' is bad: %2", name, fault);
    return false;
  }
  ignore_fields = pool_string(2);
  return read_common_words();
}

bool index_search_item::refuse_unless_regular(const char* path,
                                              const struct stat& sb) const
{
  if (S_ISREG(sb.st_mode))
    return true;
  // Reading a device or a FIFO named by a forged index could go on for
  // ever.
  std::string fault = std::string("`") + path + "' is not a regular file";
  error("`%1' is bad: %2", name, fault.c_str());
  return false;
}

// Sets refused only for a file that is not regular, which makes the load fail. Other failures are
// reported and also return null, but the index is then used without common words.
FILE* index_search_item::open_common_words(const char* filename,
                                           bool& refused) const
{
  refused = false;
  int fd = open_for_reading(filename);
  if (fd < 0) {
    error("can't open `%1': %2", filename, strerror(errno));
    return nullptr;
  }
  struct stat sb;
  FILE* fp = nullptr;
  // Testing the open descriptor rather than the name ensures that the file tested is the one read.
  if (fstat(fd, &sb) < 0)
    error("can't fstat `%1': %2", filename, strerror(errno));
  else if (!refuse_unless_regular(filename, sb))
    refused = true;
  else if ((fp = fdopen(fd, "r")) == nullptr)
    error("can't open `%1': %2", filename, strerror(errno));
  // Once fdopen succeeds the stream owns the descriptor, so it is closed here only without one.
  if (fp == nullptr)
    close(fd);
  return fp;
}

bool index_search_item::read_common_words()
{
  if (header.common <= 0)
    return true;
  bool refused;
  FILE* fp = open_common_words(munge_filename(pool_string(1)), refused);
  if (fp == nullptr)
    return !refused;
  std::vector<std::string> words;
  int count = 0;
  int c = getc(fp);
  while (count < header.common) {
    while (c != EOF && !csalnum(static_cast<unsigned char>(c)))
      c = getc(fp);
    if (c == EOF)
      break;
    std::string word;
    // Characters beyond the truncation length are read but dropped: at a length of 6,
    // "International" becomes "intern".
    for (; c != EOF && csalnum(static_cast<unsigned char>(c)); c = getc(fp))
      if (int(word.size()) < header.truncate)
        word += static_cast<char>(cmlower(c));
    if (int(word.size()) >= header.shortest)
      words.push_back(word);
    // Words too short to be kept still count towards header.common.
    count++;
  }
  fclose(fp);
  if (words.empty())
    return true;
  // More than twice as many slots as words leaves free ones, so probing ends. For 100 words the
  // search starts at 201 and stops at the prime 211.
  unsigned size = unsigned(2 * words.size() + 1);
  while (!is_prime(size))
    size++;
  common_words_table.assign(size, std::string());
  for (std::string& w : words) {
    unsigned slot = hash(w.data(), int(w.size())) % size;
    // An empty string marks a free slot. No stored word is empty, since verify demands a
    // truncation length of at least 1.
    while (!common_words_table[slot].empty())
      slot = slot == 0 ? size - 1 : slot - 1;
    common_words_table[slot].swap(w);
  }
  return true;
}

bool index_search_item::is_common_word(const char* key, int len) const
{
  unsigned size = unsigned(common_words_table.size());
  if (size == 0)
    return false;
  // Follows the same downward, wrapping probe as the filling of the table; the two must change
  // together. The comparison is exact, so key must already be in lower case and truncated like the
  // stored words.
  for (unsigned slot = hash(key, len) % size;
       !common_words_table[slot].empty();
       slot = slot == 0 ? size - 1 : slot - 1)
    if (common_words_table[slot].size() == size_t(len)
        && memcmp(common_words_table[slot].data(), key, size_t(len)) == 0)
      return true;
  return false;
}

// A relative name is built in filename_buffer, so the result holds only until the next such call.
// With directory "/a", "b" gives "/a/b"; an absolute name is returned as it is.
const char* index_search_item::munge_filename(const char* nm)
{
  if (nm[0] == '/')
    return nm;
  const char* dir = pool_string(0);
  filename_buffer = dir;
  if (!filename_buffer.empty() && filename_buffer.back() != '/')
    filename_buffer += '/';
  filename_buffer += nm;
  return filename_buffer.c_str();
}

bool index_search_item::newer_than_index(const struct stat& sb) const
{
  return later(sb.st_mtim, mtime);
}

// Returns false only for a database that is not a regular file. One that cannot be examined or
// opened is reported and passed over, and the index stays in use.
bool index_search_item::check_files()
{
  const char* end = pool + header.strings_size;
  for (const char* p = pool_string(3); p < end && *p != '\0';
       p += strlen(p) + 1) {
    const char* path = munge_filename(p);
    struct stat sb;
    if (stat(path, &sb) < 0) {
      error("can't stat `%1': %2", path, strerror(errno));
      continue;
    }
    if (!refuse_unless_regular(path, sb))
      return false;
    if (!newer_than_index(sb))
      continue;
    int fd = open_for_reading(path);
    if (fd < 0)
      error("can't open `%1': %2", path, strerror(errno));
    else
      add_out_of_date_file(fd, path, filename_id + int(p - pool));
  }
  return true;
}

void index_search_item::add_out_of_date_file(int fd, const char* path,
                                             int fid)
{
  for (search_item* item = out_of_date_files; item != nullptr;
       item = item->next)
    if (item->is_named(path)) {
      // A path already listed needs no second item, and its descriptor would otherwise stay open.
      close(fd);
      return;
    }
  search_item* item = make_linear_search_item(fd, path, fid);
  if (item == nullptr)
    return;
  *out_of_date_tail = item;
  // The tail is the address of the last next pointer, so items are appended in pool order without
  // walking the list.
  out_of_date_tail = &item->next;
  warning("`%1' modified since `%2' created", path, name);
}

// Returns null without a message when the index cannot be opened.
search_item* make_index_search_item(const char* filename, int fid)
{
  std::string index_name = std::string(filename) + ".i";
  int fd = open_for_reading(index_name.c_str());
  if (fd < 0)
    return nullptr;
  index_search_item* item = new index_search_item(index_name.c_str(), fid);
  // check_files relies on the pool that load has verified, so it runs only after load succeeds.
  // Deleting the item releases its block and any databases already added.
  if (!item->load(fd) || !item->check_files()) {
    delete item;
    return nullptr;
  }
  return item;
}
