// Requests that define, rename and remove macros, strings and characters,
// and the interpolation of strings and macro arguments.
#ifndef KAZEL_DEFINITIONS_H
#define KAZEL_DEFINITIONS_H

#include "symbol.h"

// Binds the definition requests (de, ds, rn, chop, ...).
void init_definition_requests();

// The string escape, with and without bracketed arguments.
void interpolate_string(symbol nm);
void interpolate_string_with_args(symbol nm);
// The argument escape.
void interpolate_arg(symbol nm);

#endif
