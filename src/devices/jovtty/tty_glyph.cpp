// Cells are allocated in blocks and recycled through a free list.

#include "tty.h"

namespace {

constexpr int BLOCK_CELLS = 1024;

tty_glyph *free_list = nullptr;

}  // namespace

void *tty_glyph::operator new(size_t)
{
  if (free_list == nullptr) {
    tty_glyph *block =
      static_cast<tty_glyph *>(::operator new(BLOCK_CELLS * sizeof(tty_glyph)));
    for (int i = 0; i < BLOCK_CELLS; i++) {
      block[i].next = free_list;
      free_list = block + i;
    }
  }
  tty_glyph *p = free_list;
  free_list = p->next;
  return p;
}

void tty_glyph::operator delete(void *p)
{
  tty_glyph *g = static_cast<tty_glyph *>(p);
  g->next = free_list;
  free_list = g;
}
