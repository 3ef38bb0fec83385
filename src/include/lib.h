// Small helpers every program uses: text of numbers, string copies,
// internal consistency checks, input validity, file-name limits.
#ifndef VEMTA_LIB_H
#define VEMTA_LIB_H

#include <stddef.h>
#include <stdio.h>

#include "tmpfile.h"

extern const char* Version_string;   // printed by -v: "1.20"
extern const char* version_string;   // "1.20"
extern const char* revision_string;  // "0"

// Decimal text in a static buffer, overwritten by the next call.
const char* i_to_a(int n);
const char* ui_to_a(unsigned n);
// n / 10^decimal_point as text, trailing zero decimals dropped.
const char* if_to_a(int n, int decimal_point);
// The same text written backwards into a buffer ending at `end', without a
// NUL (21 bytes hold any); returns its first byte.
char* write_fixed(char* end, int n, int decimal_point);

// A copy in new[] memory; null for null.
char* strsave(const char* s);

// Writes "prog: Failed assertion at line N, file `F'." and aborts.
[[noreturn]] void assertion_failed(int lineno, const char* filename);

inline void do_assert(int expr, int lineno, const char* filename)
{
  if (!expr)
    assertion_failed(lineno, filename);
}

#define vemta_assert(expr) do_assert((expr) ? 1 : 0, __LINE__, __FILE_NAME__)

// Writes a C string to file descriptor 2 with one write(), no stdio.
void ewrite(const char* s);

// True for bytes that may not appear in input (never for EOF).
int invalid_input_char(int c);

// 1 for primes and for every n <= 3.
int is_prime(unsigned n);

// Longest file name in `dir' (the largest size_t when unknown), and the
// longest path name (1024 when unknown).
size_t file_name_max(const char* dir);
size_t path_name_max();

#endif
