// The running program's name and the input location that messages show.

#include "error.h"

const char* program_name = nullptr;
const char* current_filename = nullptr;
int current_lineno = 0;
const char* current_source_filename = nullptr;
