// Linked into every program of the fuzz build: when the fuzz driver that
// started the program asks for it, the program's edge counters are copied
// into the driver's shared buffer as the program exits, so that the driver
// sees which edges the input reached.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>

#include "fuzz_protocol.h"

extern "C" {
extern uint8_t __start___sancov_cntrs[] __attribute__((weak));
extern uint8_t __stop___sancov_cntrs[] __attribute__((weak));
}

namespace {

uint8_t *shared_counters;  // the driver's buffer, FUZZ_COUNTERS bytes

// Folds the program's counters into the driver's buffer.
void export_counters()
{
  if (shared_counters == nullptr || __start___sancov_cntrs == nullptr)
    return;
  size_t n = static_cast<size_t>(__stop___sancov_cntrs - __start___sancov_cntrs);
  for (size_t i = 0; i < n; i++) {
    uint8_t c = __start___sancov_cntrs[i];
    if (c != 0) {
      uint8_t &slot = shared_counters[i % FUZZ_COUNTERS];
      slot = static_cast<uint8_t>(slot | c);
    }
  }
}

__attribute__((constructor)) void attach_to_driver()
{
  const char *fd = getenv(FUZZ_COUNTERS_FD_VARIABLE);
  if (fd == nullptr)
    return;
  void *p = mmap(nullptr, FUZZ_COUNTERS, PROT_READ | PROT_WRITE, MAP_SHARED,
                 atoi(fd), 0);
  if (p == MAP_FAILED)
    return;
  shared_counters = static_cast<uint8_t *>(p);
  atexit(export_counters);
}

}  // namespace
