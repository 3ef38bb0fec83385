// Reading map files: a code and its glyph names on each line.

#include <ctype.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "char_map.h"
#include "error.h"
#include "lib.h"

// Keeps a linked list of names for each code and frees every list, with its strings, on
// destruction. read parses the file line by line and puts each name at the front of its code's
// list, so "65 A Alpha" leaves Alpha first. The first bad line ends the reading with an error, but
// names stored before it remain.
char_map::~char_map()
{
  for (char_list*& list : table)
    while (list != nullptr) {
      char_list* next = list->next;
      delete[] list->ch;
      delete list;
      list = next;
    }
}

bool char_map::read(const char* filename)
{
  errno = 0;
  FILE* fp = fopen(filename, "r");
  if (fp == nullptr) {
    error("can't open `%1': %2", filename, strerror(errno));
    return false;
  }
  char buf[512];
  int lineno = 0;
  bool ok = true;
  while (ok && fgets(buf, sizeof buf, fp) != nullptr) {
    lineno++;
    char* p = buf;
    while (isspace((unsigned char)*p))
      p++;
    // Once blank lines and comments are skipped, the strtok below is sure to find a first field.
    if (*p == '\0' || *p == '#')
      continue;
    char* field = strtok(p, " \n\t");
    char* end;
    long code = strtol(field, &end, 10);
    if (end == field) {
      error("%1:%2: bad map file", filename, lineno);
      ok = false;
    } else if (code < 0 || code > 255) {
      error("%1:%2: code out of range", filename, lineno);
      ok = false;
    } else if ((field = strtok(nullptr, " \n\t")) == nullptr) {
      error("%1:%2: missing names", filename, lineno);
      ok = false;
    }
    for (; ok && field != nullptr; field = strtok(nullptr, " \n\t"))
      table[code] = new char_list{strsave(field), table[code]};
  }
  fclose(fp);
  return ok;
}
