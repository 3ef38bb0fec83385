// The keys of the index: each bucket's reference numbers in blocks chained
// newest first, the common words that never become keys, and the writing
// of the lists, table, pool and header.

#include <errno.h>
#include <string.h>

#include "bibindex.h"
#include "cset.h"
#include "error.h"
#include "tolmask.h"

namespace {

// Files reference numbers under the hash of each key; the text of the key is not kept, so keys
// that share a bucket share a list. store_key lowers and filters a word, then appends ntags to the
// bucket's newest block. The common words use the same bucket numbers, so hash_table_size must be
// final before init_hash_table and read_common_words_file run. write_hash_table comes last: it
// turns the chains into lists, frees the memory and goes back to write the header.
const int BLOCK_SIZE = 249;

struct block {
  block* next;  // the older block of the same chain
  int used;
  int v[BLOCK_SIZE];
};

// While keys are stored, the newest block of each bucket; while the file
// is written, the position of each bucket's list.
union table_entry {
  block* ptr;
  int count;
};

table_entry* hash_table = nullptr;

struct word_list {
  word_list* next;
  char* str;
  int len;
};

word_list** common_words_table = nullptr;

unsigned bucket_of(const char* key, int len)
{
  return hash(key, len) % unsigned(hash_table_size);
}

bool is_common_word(const char* key, int len)
{
  // The table stays null when no common words were asked for.
  if (common_words_table == nullptr)
    return false;
  for (word_list* w = common_words_table[bucket_of(key, len)]; w != nullptr;
       w = w->next)
    if (w->len == len && memcmp(w->str, key, size_t(len)) == 0)
      return true;
  return false;
}

void free_common_words()
{
  if (common_words_table == nullptr)
    return;
  for (int i = 0; i < hash_table_size; i++)
    while (word_list* w = common_words_table[i]) {
      common_words_table[i] = w->next;
      delete[] w->str;
      delete w;
    }
  delete[] common_words_table;
  common_words_table = nullptr;
}

// Writes bucket i's list, oldest block first, freeing its blocks; the
// number of integers written.
int write_list(int i)
{
  block* oldest_first = nullptr;
  // Reverses the chain in place. Blocks were added at the head, so this puts the reference numbers
  // in rising order.
  for (block* b = hash_table[i].ptr; b != nullptr;) {
    block* older = b->next;
    b->next = oldest_first;
    oldest_first = b;
    b = older;
  }
  int n = 0;
  while (oldest_first != nullptr) {
    block* b = oldest_first;
    fwrite_or_die(b->v, sizeof(int), size_t(b->used));
    n += b->used;
    oldest_first = b->next;
    delete b;
  }
  // Reference numbers start at 0, so -1 can end the list. A list of three numbers takes four
  // integers.
  int end = -1;
  fwrite_or_die(&end, sizeof(int), 1);
  return n + 1;
}

}  // namespace

int common_count = 0;

void init_hash_table()
{
  hash_table = new table_entry[size_t(hash_table_size)];
  for (int i = 0; i < hash_table_size; i++)
    hash_table[i].ptr = nullptr;
}

void read_common_words_file()
{
  if (n_ignore_words <= 0)
    return;
  FILE* fp = fopen(common_words_file, "r");
  if (fp == nullptr)
    fatal("can't open `%1': %2", common_words_file, strerror(errno));
  // The parentheses set every chain head to null, which the lookups and the freeing rely on.
  common_words_table = new word_list*[size_t(hash_table_size)]();
  char* key = new char[size_t(truncate_len)];
  int c = getc(fp);
  while (common_count < n_ignore_words) {
    while (c != EOF && !csalnum(static_cast<unsigned char>(c)))
      c = getc(fp);
    if (c == EOF)
      break;
    int len = 0;
    // Words are cut and lowered just as keys are, or the comparison in is_common_word would miss
    // them. With a length of 6, "Because" is held as "becaus".
    for (; c != EOF && csalnum(static_cast<unsigned char>(c)); c = getc(fp))
      if (len < truncate_len)
        key[len++] = static_cast<char>(cmlower(c));
    if (len >= shortest_len) {
      word_list* w = new word_list;
      w->str = new char[size_t(len)];
      memcpy(w->str, key, size_t(len));
      w->len = len;
      unsigned h = bucket_of(key, len);
      w->next = common_words_table[h];
      common_words_table[h] = w;
    }
    // Words too short to be keys count too, although they are not stored.
    common_count++;
  }
  delete[] key;
  fclose(fp);
}

bool store_key(char* key, int len)
{
  if (len < shortest_len)
    return false;
  for (int i = 0; i < len; i++)
    key[i] = static_cast<char>(cmlower(static_cast<unsigned char>(key[i])));
  if (is_dropped_number(key, len) || is_common_word(key, len))
    return false;
  table_entry& bucket = hash_table[bucket_of(key, len)];
  block* head = bucket.ptr;
  // ntags never falls, so a repeat within the current reference can only be the last number of the
  // newest block. A block is never left empty, so used - 1 is a valid index.
  if (head != nullptr && head->v[head->used - 1] == ntags)
    return true;
  if (head == nullptr || head->used == BLOCK_SIZE) {
    block* b = new block;
    b->next = head;
    b->used = 0;
    bucket.ptr = head = b;
  }
  head->v[head->used++] = ntags;
  return true;
}

void possibly_store_key(char* key, int len)
{
  // These outlive the call: the count starts again when ntags shows that a new reference has
  // begun. Only accepted keys raise it.
  static int last_tagno = -1;
  static int key_count = 0;
  if (last_tagno != ntags) {
    last_tagno = ntags;
    key_count = 0;
  }
  if (key_count < max_keys_per_item && store_key(key, len))
    key_count++;
}

void fwrite_or_die(const void* ptr, size_t size, size_t nitems)
{
  if (fwrite(ptr, size, nitems, indxfp) != nitems)
    fatal("fwrite failed: %1", strerror(errno));
}

void write_hash_table()
{
  int p = 0;
  for (int i = 0; i < hash_table_size; i++) {
    if (hash_table[i].ptr == nullptr)
      hash_table[i].count = -1;
    else {
      // ptr and count share storage, so the chain must be written and freed before count is set.
      int n = write_list(i);
      hash_table[i].count = p;
      p += n;
    }
  }
  // Entries are written one count at a time because the union may be larger than an int. A bucket
  // without keys has -1.
  for (int i = 0; i < hash_table_size; i++)
    fwrite_or_die(&hash_table[i].count, sizeof(int), 1);
  fwrite_or_die(pool.contents(), 1, size_t(pool.length()));
  // Only now are the sizes of all sections known, so the header goes into the space left at the
  // front.
  if (fseek(indxfp, 0, SEEK_SET) < 0)
    fatal("error seeking on index file: %1", strerror(errno));
  index_header h;
  h.magic = INDEX_MAGIC;
  h.version = INDEX_VERSION;
  h.tags_size = ntags;
  h.table_size = hash_table_size;
  h.lists_size = p;
  h.strings_size = pool.length();
  h.truncate = truncate_len;
  h.shortest = shortest_len;
  h.common = common_count;
  fwrite_or_die(&h, sizeof h, 1);
  delete[] hash_table;
  hash_table = nullptr;
  free_common_words();
}
