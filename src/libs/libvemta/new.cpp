// The global allocation functions: running out of memory ends the program.
// Every form of operator new (plain, array, aligned, non-throwing) comes
// here, and an allocation failure the standard library reports by an
// exception that nobody catches (a container asked to grow beyond what
// can be held) ends the program the same way, not by an abort.

#include <stdlib.h>
#include <unistd.h>

#include <exception>
#include <new>
#include <stdexcept>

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

void* allocate_aligned(size_t size, std::align_val_t align)
{
  size_t a = static_cast<size_t>(align);
  if (a < sizeof(void*))
    a = sizeof(void*);
  void* p = nullptr;
  if (posix_memalign(&p, a, size == 0 ? 1 : size) != 0)
    out_of_memory();
  return p;
}

// The handler in place before ours, for every other cause of termination.
std::terminate_handler previous_terminate = nullptr;

[[noreturn]] void terminate_on_exhaustion()
{
  if (std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    }
    catch (const std::bad_alloc&) {
      out_of_memory();
    }
    catch (const std::length_error&) {
      out_of_memory();
    }
    catch (...) {
    }
  }
  if (previous_terminate != nullptr)
    previous_terminate();
  abort();
}

// Installed before main runs, in every program: each one's operator new
// is this file's.
const bool terminate_handler_installed = [] {
  previous_terminate = std::set_terminate(terminate_on_exhaustion);
  return true;
}();

}  // namespace

void* operator new(size_t size)
{
  return allocate(size);
}

void* operator new[](size_t size)
{
  return allocate(size);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
  return allocate(size);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
  return allocate(size);
}

void* operator new(size_t size, std::align_val_t align)
{
  return allocate_aligned(size, align);
}

void* operator new[](size_t size, std::align_val_t align)
{
  return allocate_aligned(size, align);
}

void* operator new(size_t size, std::align_val_t align,
                   const std::nothrow_t&) noexcept
{
  return allocate_aligned(size, align);
}

void* operator new[](size_t size, std::align_val_t align,
                     const std::nothrow_t&) noexcept
{
  return allocate_aligned(size, align);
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

void operator delete(void* p, const std::nothrow_t&) noexcept
{
  free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
  free(p);
}

void operator delete(void* p, std::align_val_t) noexcept
{
  free(p);
}

void operator delete[](void* p, std::align_val_t) noexcept
{
  free(p);
}

void operator delete(void* p, size_t, std::align_val_t) noexcept
{
  free(p);
}

void operator delete[](void* p, size_t, std::align_val_t) noexcept
{
  free(p);
}

void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
  free(p);
}

void operator delete[](void* p, std::align_val_t,
                       const std::nothrow_t&) noexcept
{
  free(p);
}
