// The records behind class font (its metric entries are in font.h).
#ifndef VEMTA_FONT_METRIC_H
#define VEMTA_FONT_METRIC_H

#include <memory>
#include <string>
#include <vector>

#include "glyph.h"

// One kern pair; next is the index of the pair before it in its chain, or
// -1.
struct font_kern_pair {
  glyph *glyph1;
  glyph *glyph2;
  int amount;
  int next;
};

// A font's kern pairs in one pool, chained by the hash of the two glyphs:
// one allocation for them all instead of one a pair.
struct font_kern_table {
  static constexpr int HASH_BITS = 13;
  static constexpr int HASH_SIZE = 1 << HASH_BITS;

  font_kern_table()
  {
    for (int &h : heads)
      h = -1;
  }
  int heads[HASH_SIZE];  // the latest pair of each chain, or -1
  std::vector<font_kern_pair> pairs;
};

// The texts of a font's entries (their device codings), copied into
// blocks that live as long as the font: one allocation for many texts.
class font_text_store {
public:
  const char *save(const char *s);

private:
  static constexpr size_t BLOCK = 4096;
  std::vector<std::unique_ptr<char[]>> blocks;
  char *next = nullptr;  // the free end of the last block
  size_t left = 0;       // and its bytes
};

// Kern pairs read and checked but not yet looked up (font::load with kern
// pairs on demand).  For each pair, the bytes of its line from the first
// glyph name to the end of the second: the two names, NUL-terminated, with
// the blanks that may follow the first; then the amounts.  The drivers
// never ask for a kern.
struct font_pending_kerns {
  std::string names;
  std::vector<int> amounts;
};

// Widths scaled to one size at one zoom, one slot per metric entry, -1
// until computed.  (Two sizes that zoom to the same size scale apart.)
struct font_widths_cache {
  font_widths_cache *next;
  int point_size;
  int zoom;
  int *width;

  font_widths_cache(font_widths_cache *n, int ps, int z, int len)
    : next(n), point_size(ps), zoom(z), width(new int[len])
  {
    for (int i = 0; i < len; i++)
      width[i] = -1;
  }
  ~font_widths_cache() { delete[] width; }
  font_widths_cache(const font_widths_cache &) = delete;
  font_widths_cache &operator=(const font_widths_cache &) = delete;
};

#endif
