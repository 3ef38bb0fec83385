// Filling and growing the kern cache of a font at a size.
#include "kern_cache.h"

void kern_cache::insert(int index1, int index2, int amount)
{
  if (used >= MAX_PAIRS)
    return;
  if (2 * (used + 1) > slots.size())
    grow();
  std::uint64_t k = key(index1, index2);
  std::size_t i = home(k);
  while (slots[i].key != 0 && slots[i].key != k)
    i = (i + 1) & mask();
  if (slots[i].key == 0)
    used++;
  slots[i] = slot{k, amount};
}

void kern_cache::grow()
{
  std::vector<slot> old;
  old.swap(slots);
  slots.assign(old.empty() ? std::size_t(MIN_SLOTS) : 2 * old.size(),
               slot{0, 0});
  for (const slot &s : old)
    if (s.key != 0) {
      std::size_t i = home(s.key);
      while (slots[i].key != 0)
        i = (i + 1) & mask();
      slots[i] = s;
    }
}

void kern_cache::clear()
{
  slots.clear();
  used = 0;
}
