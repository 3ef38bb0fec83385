// What the fuzz driver and the programs it starts agree on.
#ifndef VEMTA_FUZZ_PROTOCOL_H
#define VEMTA_FUZZ_PROTOCOL_H

#include <stddef.h>

// Size of the shared buffer of edge counters; the program folds its
// counters into it modulo this size.
constexpr size_t FUZZ_COUNTERS = size_t(1) << 18;
// The environment variable naming the buffer's file descriptor.
#define FUZZ_COUNTERS_FD_VARIABLE "VEMTA_FUZZ_COUNTERS_FD"
// The exit status the sanitizers give in a fuzzed program.
constexpr int FUZZ_SANITIZER_STATUS = 86;

#endif
