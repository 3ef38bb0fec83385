// The global allocation functions: running out of memory ends the program.

#include <stdlib.h>
#include <unistd.h>

#include <new>

#include "error.h"
#include "lib.h"

namespace {

[[noreturn]] void out_of_memory()
{
  if (program_name != nullptr) {
    ewrite(program_name);
    ewrite(": ");
  }
  ewrite("out of memory\n");
  _exit(-1);
}

void* allocate(size_t size)
{
  void* p = malloc(size == 0 ? 1 : size);
  if (p == nullptr)
    out_of_memory();
  return p;
}

}  // namespace

void* operator new(size_t size)
{
  return allocate(size);
}

void* operator new[](size_t size)
{
  return allocate(size);
}

void operator delete(void* p) noexcept
{
  free(p);
}

void operator delete[](void* p) noexcept
{
  free(p);
}

void operator delete(void* p, size_t) noexcept
{
  free(p);
}

void operator delete[](void* p, size_t) noexcept
{
  free(p);
}
