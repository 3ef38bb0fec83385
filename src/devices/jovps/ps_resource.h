// The resources of the resource manager, and the helpers its comment
// parser shares with it.
#ifndef VEMTA_JOVPS_PS_RESOURCE_H
#define VEMTA_JOVPS_PS_RESOURCE_H

#include "ps.h"

enum {
  NEEDED = 1,       // referred to and not contained
  SUPPLIED = 2,     // contained in the document
  FONT_NEEDED = 4,  // a font to download in the setup
  BUSY = 8          // being supplied now
};

struct resource {
  resource *next;
  resource_type type;
  string name;
  unsigned flags;
  string version;
  unsigned revision;
  char *filename;  // the file holding it, or null
  int rank;        // depth among downloaded fonts; -1 when not placed

  resource(resource_type t, string &n, string &v, unsigned r);
  ~resource();
  resource(const resource &) = delete;
  resource &operator=(const resource &) = delete;
  void print_type_and_name(FILE *outfp);
};

extern const char *const resource_table[];

// Writes a text argument of a comment, in parentheses when it needs them.
void print_ps_string(const string &s, FILE *outfp);

// Reads a line with its line end as one newline, then a NUL (both count
// in the length); false at the end of the file.
int ps_get_line(string &buf, FILE *fp);

// Behind the keyword of a "%%" comment line, or null when it is not one.
const char *matches_comment(string &buf, const char *comment);

#endif
