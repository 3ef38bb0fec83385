// The pattern trie, pattern values of words, and pattern files.
#include "hyphen_trie.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "cell_pool.h"
#include "charinfo.h"
#include "cset.h"
#include "dictionary.h"
#include "kmessages.h"
#include "lib.h"
#include "searchpath.h"
#include "startup.h"
#include "symbol.h"

// A pattern file makes some ten thousand nodes and operations at start:
// they come from pools (a call to the allocator for each cost more than
// reading the file).
struct trie_node {
  char c;
  trie_node *down = nullptr;
  trie_node *right;
  void *val = nullptr;

  trie_node(char ch, trie_node *r) : c(ch), right(r) {}
  static void *operator new(size_t) { return pool.get(); }
  static void operator delete(void *p) { pool.put(p); }
  static cell_pool pool;
};

constinit cell_pool trie_node::pool(sizeof(trie_node), alignof(trie_node));

// What a pattern says about one of its gaps: `num' for the gap
// `distance' characters before the pattern's end.
struct operation {
  operation *next;
  short distance;
  short num;

  operation(int n, int d, operation *p) : next(p), distance(d), num(n) {}
  static void *operator new(size_t) { return pool.get(); }
  static void operator delete(void *p) { pool.put(p); }
  static cell_pool pool;
};

constinit cell_pool operation::pool(sizeof(operation), alignof(operation));

// Characters compare as signed bytes.
static inline bool before(char a, char b)
{
  return (signed char)a < (signed char)b;
}

trie::~trie()
{
  // The payloads belong to the derived class, which clears itself.
}

// The node of c in a list of siblings, put in its place when missing.
static trie_node *child(trie_node **list, char c)
{
  trie_node **p = list;
  while (*p != nullptr && before((*p)->c, c))
    p = &(*p)->right;
  if (*p == nullptr || (*p)->c != c)
    *p = new trie_node(c, *p);
  return *p;
}

// The node of pat's first character, or of the next one after what pat
// shares with the last pattern (whose nodes are known); *depth gets the
// number of characters whose nodes are found.  Where the two patterns
// part, the new node lies after the last one's when its character sorts
// after it.
trie_node *trie::node_after_last(const char *pat, int patlen, int *depth)
{
  int shared = 0;
  int most = last_len < patlen ? last_len : patlen;
  while (shared < most && last[shared] == pat[shared])
    shared++;
  if (shared == 0) {
    trie_node *&first = first_level[(unsigned char)pat[0]];
    if (first == nullptr)
      first = child(&tp, pat[0]);
    last_path[0] = first;
    *depth = 1;
    return first;
  }
  trie_node *n = last_path[shared - 1];
  if (shared < patlen) {
    trie_node *parted = shared < last_len ? last_path[shared] : nullptr;
    bool after = parted != nullptr && before(parted->c, pat[shared]);
    n = child(after ? &parted->right : &n->down, pat[shared]);
    last_path[shared++] = n;
  }
  *depth = shared;
  return n;
}

void trie::insert(const char *pat, int patlen, void *val)
{
  vemta_assert(patlen > 0 && pat != nullptr);
  ++change_count;
  if (!indexed)
    index_first_level();
  bool kept = patlen <= WORD_MAX;
  if (!kept)
    last_len = 0;
  int depth;
  trie_node *n = node_after_last(pat, patlen, &depth);
  for (int i = depth; i < patlen; i++) {
    n = child(&n->down, pat[i]);
    if (kept)
      last_path[i] = n;
  }
  last_len = kept ? patlen : 0;
  memcpy(last, pat, size_t(last_len));
  if (n->val != nullptr)
    do_delete(n->val);
  n->val = val;
}

void trie::index_first_level()
{
  for (trie_node *&n : first_level)
    n = nullptr;
  for (trie_node *p = tp; p != nullptr; p = p->right)
    first_level[(unsigned char)p->c] = p;
  indexed = true;
}

void trie::find(const char *pat, int patlen)
{
  if (patlen <= 0)
    return;
  if (!indexed)
    index_first_level();
  trie_node *p = first_level[(unsigned char)pat[0]];
  for (int i = 0; p != nullptr; i++) {
    if (p->val != nullptr)
      do_match(i + 1, p->val);
    if (i + 1 == patlen)
      return;
    p = p->down;
    while (p != nullptr && before(p->c, pat[i + 1]))
      p = p->right;
    if (p == nullptr || p->c != pat[i + 1])
      return;
  }
}

void trie::delete_trie_node(trie_node *p)
{
  while (p != nullptr) {
    delete_trie_node(p->down);
    if (p->val != nullptr)
      do_delete(p->val);
    trie_node *right = p->right;
    delete p;
    p = right;
  }
}

void trie::clear()
{
  delete_trie_node(tp);
  tp = nullptr;
  indexed = false;
  last_len = 0;
  ++change_count;
}

hyphen_trie::~hyphen_trie() { clear(); }

void hyphen_trie::do_match(int i, void *v)
{
  for (operation *op = static_cast<operation *>(v); op; op = op->next) {
    int *e = h + i - op->distance;
    if (op->num > *e)
      *e = op->num;
  }
}

void hyphen_trie::do_delete(void *v)
{
  operation *op = static_cast<operation *>(v);
  while (op) {
    operation *next = op->next;
    delete op;
    op = next;
  }
}

void hyphen_trie::insert_pattern(const char *pat, int patlen, const int *num)
{
  operation *ops = nullptr;
  for (int i = 0; i <= patlen; i++)
    if (num[i] != 0)
      ops = new operation(num[i], patlen - i, ops);
  insert(pat, patlen, ops);
}

void store_exception(dictionary *ex, const char *word,
                     const hyphen_positions &p)
{
  // Only hyphens between letters of the key: one after the last letter
  // would end the word with a hyphen, and a key cut short by a code of 0
  // (pattern files) has no letters for the positions beyond it.
  size_t len = strlen(word);
  int n = p.n;
  while (n > 0 && p.pos[n - 1] >= len)
    n--;
  unsigned char *pos = new unsigned char[n + 1];
  memcpy(pos, p.pos, n);
  pos[n] = 0;
  delete[] static_cast<unsigned char *>(ex->lookup(symbol(word), pos));
  trie::note_change();
}

void hyphen_trie::insert_hyphenation(dictionary *ex, const char *pat,
                                     int patlen)
{
  char word[WORD_MAX + 1];
  hyphen_positions p;
  int len = 0;
  for (int j = 0; j < patlen; j++) {
    unsigned char c = pat[j];
    if (c == '-')
      p.add(len);
    else
      word[len++] = hpf_code_table[c];
  }
  if (len > 0) {
    word[len] = '\0';
    store_exception(ex, word, p);
  }
}

void hyphen_trie::hyphenate(const char *word, int len, int *hyphens)
{
  for (int j = 0; j <= len; j++)
    hyphens[j] = 0;
  for (int s = 0; s < len - 1; s++) {
    h = hyphens + s;
    find(word + s, len - s);
  }
}

namespace {

// The bytes of a pattern file, read whole (a call a byte cost more than
// the rest of the reading).
class pattern_bytes {
public:
  explicit pattern_bytes(FILE *fp)
  {
    unsigned char block[16384];
    size_t n;
    while ((n = fread(block, 1, sizeof block, fp)) > 0)
      bytes.insert(bytes.end(), block, block + n);
    rewind();
  }
  int get() { return p < end ? *p++ : EOF; }
  // Puts back the byte get() gave last (none at the end).
  void unget(int c)
  {
    if (c != EOF)
      p--;
  }
  void rewind()
  {
    p = bytes.data();
    end = p + bytes.size();
  }
  // A byte with the ^^x and ^^xx forms decoded.
  int decoded()
  {
    int c = get();
    return c == '^' ? circumflex() : c;
  }

private:
  int circumflex();

  std::vector<unsigned char> bytes;
  const unsigned char *p;  // the next byte
  const unsigned char *end;
};

int pattern_bytes::circumflex()
{
  int c = get();
  if (c == '^') {
    c = get();
    int c1 = get();
    auto lower_hex = [](int x) {
      return (x >= '0' && x <= '9') || (x >= 'a' && x <= 'f');
    };
    if (lower_hex(c) && lower_hex(c1)) {
      auto value = [](int x) { return x <= '9' ? x - '0' : x - 'a' + 10; };
      return value(c) * 16 + value(c1);
    }
    unget(c1);
    if (c >= 0 && c <= 63)
      return c + 64;
    if (c >= 64 && c <= 127)
      return c - 64;
  }
  error("invalid ^, ^^x, or ^^xx character in hyphenation patterns file");
  return c;
}

bool is_space(int c) { return c != EOF && csspace((unsigned char)c); }

// The end of the file, blanks, comments and braces end a word.
struct word_end_table {
  bool v[257];  // by byte + 1, so that EOF is 0
  word_end_table() : v{}
  {
    v[0] = true;
    for (int c = 0; c < 256; c++)
      v[c + 1] = is_space(c) || c == '%' || c == '{' || c == '}';
  }
};

const word_end_table word_ends;

inline bool ends_word(int c) { return word_ends.v[c + 1]; }

bool ends_with(const char *word, int len, const char *s)
{
  int n = (int)strlen(s);
  return len >= n && memcmp(word + len - n, s, n) == 0;
}

bool contains(const char *word, int len, const char *s)
{
  int n = (int)strlen(s);
  for (int i = 0; i + n <= len; i++)
    if (memcmp(word + i, s, n) == 0)
      return true;
  return false;
}

// The words of a pattern file: patterns inside \patterns{...}, exception
// words inside \hyphenation{...}; a file with neither keyword is read
// again, taking every word as a pattern.
class pattern_file_reader {
public:
  pattern_file_reader(FILE *f, hyphen_trie *t, dictionary *e)
    : in(f), trie(t), ex(e)
  {}
  void run();

private:
  enum action { STORE, NEXT, STOP };

  pattern_bytes in;
  hyphen_trie *trie;
  dictionary *ex;
  int c = EOF;
  char word[WORD_MAX];
  int num[WORD_MAX + 1];  // num[i]: the value of the gap before letter i
  int len = 0;
  bool have_patterns = false, final_pattern = false;
  bool have_hyphenation = false, final_hyphenation = false;
  bool have_keyword = false, traditional = false;

  void next() { c = in.decoded(); }
  bool in_group() const { return have_patterns || have_hyphenation; }
  const char *group() const
  {
    return have_patterns ? "\\patterns" : "\\hyphenation";
  }
  void skip_blanks_and_comments();
  void read_word();
  action open_group(bool patterns);
  action interpret_word();
  void store_word();
};

void pattern_file_reader::run()
{
  next();
  for (;;) {
    skip_blanks_and_comments();
    if (c == EOF) {
      if (have_keyword || traditional)
        return;
      in.rewind();
      traditional = true;
      next();
      continue;
    }
    read_word();
    action a = interpret_word();
    if (a == STOP)
      return;
    if (a == STORE && len > 0)
      store_word();
  }
}

void pattern_file_reader::skip_blanks_and_comments()
{
  for (;;) {
    if (c == '%') {
      do
        c = in.get();
      while (c != EOF && c != '\n');
    }
    if (!is_space(c))
      return;
    next();
  }
}

// Letters go to word; a digit gives the value of the gap before the
// next letter.  The loop keeps the length and the byte in locals: a store
// into word (chars) could change any member, which would be read again.
void pattern_file_reader::read_word()
{
  int n = 0;
  int ch = c;
  num[0] = 0;
  if (ch != '{' && ch != '}') {
    do {
      if (ch >= '0' && ch <= '9')
        num[n] = ch - '0';
      else {
        word[n++] = (char)ch;
        num[n] = 0;
      }
      ch = in.decoded();
    } while (n < WORD_MAX && !ends_word(ch));
  }
  len = n;
  c = ch;
}

pattern_file_reader::action pattern_file_reader::open_group(bool patterns)
{
  while (is_space(c))
    next();
  if (c != '{')
    return STORE;
  if (in_group())
    error(patterns ? "\\patterns not allowed inside of %1 group"
                   : "\\hyphenation not allowed inside of %1 group",
          group());
  else {
    (patterns ? have_patterns : have_hyphenation) = true;
    have_keyword = true;
  }
  next();
  return NEXT;
}

// Keywords and braces after the word just read.
pattern_file_reader::action pattern_file_reader::interpret_word()
{
  if (traditional) {
    if (c == '{' || c == '}')
      next();
    return STORE;
  }
  if (ends_with(word, len, "\\patterns"))
    return open_group(true);
  if (ends_with(word, len, "\\hyphenation"))
    return open_group(false);
  if (contains(word, len, "\\endinput")) {
    if (in_group())
      error("found \\endinput inside of %1 group", group());
    return STOP;
  }
  if (c == '}') {
    // The word before the brace still belongs to the group.
    if (have_patterns) {
      have_patterns = false;
      final_pattern = len > 0;
    }
    else if (have_hyphenation) {
      have_hyphenation = false;
      final_hyphenation = len > 0;
    }
    next();
  }
  else if (c == '{') {
    if (in_group())
      error("`{' not allowed within %1 group", group());
    next();
  }
  return STORE;
}

void pattern_file_reader::store_word()
{
  if (have_patterns || final_pattern || traditional) {
    for (int j = 0; j < len; j++)
      word[j] = (char)hpf_code_table[(unsigned char)word[j]];
    trie->insert_pattern(word, len, num);
    final_pattern = false;
  }
  else if (have_hyphenation || final_hyphenation) {
    trie->insert_hyphenation(ex, word, len);
    final_hyphenation = false;
  }
}

}  // namespace

void hyphen_trie::read_patterns_file(const char *name, int append,
                                     dictionary *ex)
{
  char *path = nullptr;
  FILE *fp = mac_path->open_file(name, &path);
  if (fp == nullptr) {
    error("can't find hyphenation patterns file `%1'", name);
    return;
  }
  delete[] path;
  // Cleared only now, so that a mistyped name keeps the patterns.
  if (!append)
    clear();
  pattern_file_reader(fp, this, ex).run();
  fclose(fp);
}
