// Handlers of the definition requests, bound by init_definition_requests.
#ifndef KAZEL_DEFINITION_HANDLERS_H
#define KAZEL_DEFINITION_HANDLERS_H

void define_macro();
void define_nocomp_macro();
void define_indirect_macro();
void define_indirect_nocomp_macro();
void append_macro();
void append_nocomp_macro();
void append_indirect_macro();
void append_indirect_nocomp_macro();
void ignore();

void define_string();
void define_nocomp_string();
void append_string();
void append_nocomp_string();
void length_request();

void define_character();
void define_fallback_character();
void define_special_character();
void remove_character();

void read_request();
void remove_macro();
void rename_macro();
void alias_macro();
void chop_macro();
void substring_request();
void asciify_macro();
void unformat_macro();

#include "definitions.h"

class macro;
class node;

// COMP_ENABLE in compatibility mode, else COMP_IGNORE.
comp_mode default_comp_mode();
// The macro bound to nm, or null when it is unbound or a request.
macro *bound_macro(symbol nm);
// Appends the byte c (the node n when c is 0) and every byte after it up
// to the newline or the end of input.
void append_to_end_of_line(macro *m, int c, node *n);

#endif
