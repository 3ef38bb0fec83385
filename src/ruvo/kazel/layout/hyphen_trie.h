// Hyphenation patterns in a character trie, and the reader of pattern
// files.
#ifndef KAZEL_HYPHEN_TRIE_H
#define KAZEL_HYPHEN_TRIE_H


class dictionary;

// The longest word that is hyphenated as one, and the longest pattern.
enum { WORD_MAX = 256 };

struct trie_node;

// Patterns stored by character; alternatives at each depth are kept in
// increasing order so that a search scans only the smaller siblings.
class trie {
public:
  trie() = default;
  virtual ~trie();
  trie(const trie &) = delete;
  trie &operator=(const trie &) = delete;

  // Stores val for the pattern; an earlier value there is deleted.
  void insert(const char *pat, int patlen, void *val);
  // Calls do_match(depth, value) for every stored prefix of pat.
  void find(const char *pat, int patlen);
  void clear();
  // Counts the changes made to any trie, and the exception words stored
  // (note_change): a search's result holds while the count stays.
  static unsigned long changes() { return change_count; }
  static void note_change() { ++change_count; }

protected:
  virtual void do_match(int i, void *v) = 0;
  virtual void do_delete(void *v) = 0;
  void delete_trie_node(trie_node *p);

private:
  void index_first_level();
  trie_node *node_after_last(const char *pat, int patlen, int *depth);

  trie_node *tp = nullptr;
  // The first-level node of each byte, or null: a search begins at every
  // letter of a word, and the first level holds the most alternatives.
  // Made at the first search or insertion after the trie is cleared.
  trie_node *first_level[256] = {};
  bool indexed = false;
  // The last pattern inserted and its nodes by depth: a pattern file is
  // sorted, so a pattern mostly begins as the one before it did.
  char last[WORD_MAX];
  trie_node *last_path[WORD_MAX];
  int last_len = 0;
  static inline unsigned long change_count = 0;
};

struct operation;

class hyphen_trie : public trie {
public:
  hyphen_trie() = default;
  ~hyphen_trie() override;

  // num holds patlen + 1 values, one for each gap of the pattern.
  void insert_pattern(const char *pat, int patlen, const int *num);
  // A word of a pattern file's \hyphenation group, with "-" at its
  // hyphens, stored as an exception.
  void insert_hyphenation(dictionary *ex, const char *pat, int patlen);
  // hyphens[0..len] receive the combined pattern values of word.
  void hyphenate(const char *word, int len, int *hyphens);
  // Unless append, the patterns are replaced once the file has opened.
  void read_patterns_file(const char *name, int append, dictionary *ex);

private:
  int *h = nullptr;

  void do_match(int i, void *v) override;
  void do_delete(void *v) override;
};

// Exception entries: positions of hyphens (letters before each), in
// increasing order, recorded while a word is read.
struct hyphen_positions {
  unsigned char pos[WORD_MAX + 1];
  int n = 0;

  // A hyphen after `letters' letters; nothing at the start or twice.
  void add(int letters)
  {
    if (letters > 0 && letters < 256 && (n == 0 || pos[n - 1] != letters))
      pos[n++] = (unsigned char)letters;
  }
};

// Enters word (hyphenation codes, NUL-terminated) with its positions;
// an earlier entry for the word is replaced.
void store_exception(dictionary *ex, const char *word,
                     const hyphen_positions &p);

#endif
