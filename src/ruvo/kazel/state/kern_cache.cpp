// Filling and growing the kern cache of a font at a size.
#include "kern_cache.h"

// Keeps kern amounts by glyph pair in two stores that are both allocated lazily. Pairs of low
// indices whose amounts fit 16 bits go into a square, the others into an open-addressed hash table
// that doubles as it fills. A look-up tries the square first and then probes the table, so an
// amount too wide for the square is still found. Clearing drops both stores and points the look-up
// back at the empty slot here.
const kern_cache::slot kern_cache::no_slots[1] = {{0, 0}};
const std::int16_t kern_cache::no_pairs[SQUARE_SIDE] = {};

void kern_cache::make_square()
{
  square = std::make_unique<std::int16_t[]>(SQUARE_SIDE * SQUARE_SIDE);
  for (int i = 0; i < SQUARE_SIDE * SQUARE_SIDE; i++)
    square[i] = UNKNOWN;
}

const std::int16_t *kern_cache::row(int index1)
{
  if (square == nullptr)
    make_square();
  return &square[index1 * SQUARE_SIDE];
}

void kern_cache::insert(int index1, int index2, int amount)
{
  // Or-ing the indices tests both at once, and a negative one becomes a huge unsigned value and
  // fails.
  if (unsigned(index1 | index2) < SQUARE_SIDE && amount > UNKNOWN
      && amount <= INT16_MAX) {
    if (square == nullptr)
      make_square();
    square[index1 * SQUARE_SIDE + index2] = std::int16_t(amount);
    return;
  }
  if (used >= MAX_PAIRS)
    return;
  // Growing before the probe keeps an empty slot, which ends the loop below: 128 pairs fill half
  // of 256 slots, so the next insertion makes 512.
  if (2 * (used + 1) > mask + 1)
    resize(table == nullptr ? std::size_t(MIN_SLOTS) : 2 * (mask + 1));
  std::uint64_t k = key(index1, index2);
  std::size_t i = home(k);
  while (table[i].key != 0 && table[i].key != k)
    i = (i + 1) & mask;
  if (table[i].key == 0)
    used++;
  table[i] = slot{k, amount};
}

void kern_cache::resize(std::size_t n)
{
  std::unique_ptr<slot[]> old = std::move(table);
  std::size_t old_size = old == nullptr ? 0 : mask + 1;
  table = std::make_unique<slot[]>(n);  // zeroed: every slot empty
  slots = table.get();
  mask = n - 1;
  for (std::size_t j = 0; j < old_size; j++)
    if (old[j].key != 0) {
      std::size_t i = home(old[j].key);
      while (table[i].key != 0)
        i = (i + 1) & mask;
      table[i] = old[j];
    }
}

void kern_cache::clear()
{
  square.reset();
  table.reset();
  slots = no_slots;
  mask = 0;
  used = 0;
}
