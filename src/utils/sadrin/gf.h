// Italic adjustments from the "adjustment" specials of a generic font file.
#ifndef SADRIN_GF_H
#define SADRIN_GF_H

#include <stdio.h>

class gf {
public:
  // Reads the file; false after an error message.
  bool load(const char* filename);
  int get_left_adjustment(int c) const { return left[c]; }
  int get_right_adjustment(int c) const { return right[c]; }

private:
  bool read_commands(FILE* fp);
  int left[256] = {};
  int right[256] = {};
};

#endif
