// The kern amounts a font at a size was asked for (as its owner keeps
// them: tfont, in device steps), by pair of glyph indices: instead of the
// font's look-up and scaling at every pair of adjacent glyphs, an entry of
// a square of the first glyphs (those of the input bytes of ASCII, most of
// any text) or one probe of a small table.
#ifndef KAZEL_KERN_CACHE_H
#define KAZEL_KERN_CACHE_H

#include <cstddef>
#include <cstdint>
#include <memory>

class kern_cache {
public:
  kern_cache() = default;
  kern_cache(const kern_cache &) = delete;
  kern_cache &operator=(const kern_cache &) = delete;

  // True with the amount (0 for none) when the pair was stored.
  bool find(int index1, int index2, int *amount) const
  {
    if (unsigned(index1 | index2) < SQUARE_SIDE && square != nullptr) {
      std::int16_t a = square[index1 * SQUARE_SIDE + index2];
      if (a != UNKNOWN) {
        *amount = a;
        return true;
      }
    }
    std::uint64_t k = key(index1, index2);
    for (std::size_t i = home(k);; i = (i + 1) & mask) {
      const slot &s = slots[i];
      if (s.key == k) {
        *amount = s.amount;
        return true;
      }
      if (s.key == 0)
        return false;
    }
  }
  // Stores the pair's amount; past a bound on the pairs kept (an odd
  // document with thousands of glyphs) the pair is not stored.
  void insert(int index1, int index2, int amount);
  void clear();

  // The square's side: pairs of glyphs of lower indices have a row each.
  enum { SQUARE_SIDE = 128 };
  // In a row: a pair not stored there (not yet asked, or of an amount that
  // does not fit).
  static constexpr std::int16_t UNKNOWN = INT16_MIN;
  // The amounts stored after the glyph of index index1 < SQUARE_SIDE, by
  // the index of the second glyph; valid until clear().
  const std::int16_t *row(int index1);
  // A row of zeros: for a font without kern pairs.
  static const std::int16_t no_pairs[SQUARE_SIDE];

private:
  struct slot {
    std::uint64_t key;  // 0: empty
    int amount;
  };
  enum { MIN_SLOTS = 256, MAX_PAIRS = 1 << 16 };

  static std::uint64_t key(int index1, int index2)
  {
    return (std::uint64_t(std::uint32_t(index1)) + 1) << 32
           | std::uint32_t(index2);
  }
  std::size_t home(std::uint64_t k) const
  {
    return std::size_t((k * 0x9E3779B97F4A7C15ull) >> 32) & mask;
  }
  void resize(std::size_t n);
  void make_square();

  // A power of two of slots, at most half of them used; until the first
  // pair, the one empty slot below, so that find needs no test of its own.
  static const slot no_slots[1];
  // The amounts of the pairs of the first SQUARE_SIDE glyphs that fit
  // (others go to the table), made at the first such pair.
  std::unique_ptr<std::int16_t[]> square;
  std::unique_ptr<slot[]> table;
  const slot *slots = no_slots;
  std::size_t mask = 0;
  std::size_t used = 0;
};

#endif
