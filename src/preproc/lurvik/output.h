// Writing a value as the definition of a string or, when it spans lines,
// of a macro, so that the formatter reads the value back as it stands.
#ifndef LURVIK_OUTPUT_H
#define LURVIK_OUTPUT_H

#include <stdio.h>

#include "stringclass.h"

void put_definition(FILE* fp, const char* name, const string& value);

#endif
