// A pool of equal-sized cells for objects made and freed by the hundred
// thousand (the formatter's glyph nodes and word spaces, the HTML driver's
// text globs): cells are carved from blocks that are never given back and
// reused through a free list.
#ifndef VEMTA_CELL_POOL_H
#define VEMTA_CELL_POOL_H

#include <cstddef>
#include <new>

class cell_pool {
public:
  // Cells of `size' bytes aligned to `align', made `block_cells' at a time.
  constexpr cell_pool(std::size_t size, std::size_t align,
                      std::size_t block_cells = 1024)
    : cell_size(round_up(size < sizeof(cell) ? sizeof(cell) : size, align)),
      cell_align(align), cells_per_block(block_cells)
  {}
  cell_pool(const cell_pool &) = delete;
  cell_pool &operator=(const cell_pool &) = delete;

  void *get()
  {
    if (free_list == nullptr)
      grow();
    cell *p = free_list;
    free_list = p->next;
    return p;
  }
  void put(void *p)
  {
    if (p == nullptr)
      return;
    free_list = new (p) cell{free_list};
  }
  // Counted along the free list: for tests, not for every cell.
  std::size_t free_count() const;
  std::size_t block_count() const { return n_blocks; }

private:
  struct cell {
    cell *next;
  };
  static constexpr std::size_t round_up(std::size_t n, std::size_t a)
  {
    return (n + a - 1) / a * a;
  }
  void grow();

  std::size_t cell_size;
  std::size_t cell_align;
  std::size_t cells_per_block;
  cell *free_list = nullptr;
  std::size_t n_blocks = 0;
};

#endif
