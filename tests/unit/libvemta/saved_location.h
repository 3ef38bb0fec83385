// Keeps the message globals of one test and restores them afterwards.
#ifndef VEMTA_TEST_SAVED_LOCATION_H
#define VEMTA_TEST_SAVED_LOCATION_H

#include "error.h"

// Saves on construction and restores on destruction, so being a fixture member is enough.
class saved_location {
public:
  saved_location()
    : program(program_name), file(current_filename), line(current_lineno),
      source(current_source_filename)
  {
  }
  ~saved_location()
  {
    program_name = program;
    current_filename = file;
    current_lineno = line;
    current_source_filename = source;
  }
  // A copy would restore the globals a second time, at its own destruction.
  saved_location(const saved_location&) = delete;
  saved_location& operator=(const saved_location&) = delete;

private:
  // Only pointers are saved, so the strings must outlive this object.
  const char* program;
  const char* file;
  int line;
  const char* source;
};

#endif
