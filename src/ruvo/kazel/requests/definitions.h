// Requests that define, rename and remove macros, strings and characters,
// and the interpolation of strings and macro arguments.
#ifndef KAZEL_DEFINITIONS_H
#define KAZEL_DEFINITIONS_H

#include "charinfo.h"
#include "symbol.h"

enum define_mode { DEFINE_NORMAL, DEFINE_APPEND, DEFINE_IGNORE };
// Whether a body is wrapped in codes that switch compatibility mode off
// (COMP_DISABLE) or on (COMP_ENABLE) while it is read.
enum comp_mode { COMP_IGNORE, COMP_DISABLE, COMP_ENABLE };
enum calling_mode { CALLING_NORMAL, CALLING_INDIRECT };

// Binds the definition requests (de, ds, rn, chop, ...).
void init_definition_requests();

void do_define_macro(define_mode mode, calling_mode calling, comp_mode comp);
void do_define_string(define_mode mode, comp_mode comp);
// `char' and its variants; with a font name, the character of that font.
void do_define_character(char_mode mode, const char *font_name = nullptr);

// The string escape, with and without bracketed arguments.
void interpolate_string(symbol nm);
void interpolate_string_with_args(symbol nm);
// The argument escape.
void interpolate_arg(symbol nm);

#endif
