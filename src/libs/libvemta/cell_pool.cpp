// Blocks of the cell pool.
#include "cell_pool.h"

// Threads each new block onto the free list from its last cell down, so cells are listed in
// ascending address order.
void cell_pool::grow()
{
  char *block = static_cast<char *>(
    ::operator new(cell_size *cells_per_block, std::align_val_t(cell_align)));
  for (std::size_t i = cells_per_block; i-- > 0;)
    free_list = new (block + i * cell_size) cell{free_list};
  n_blocks++;
}

std::size_t cell_pool::free_count() const
{
  std::size_t n = 0;
  for (const cell *p = free_list; p != nullptr; p = p->next)
    n++;
  return n;
}
