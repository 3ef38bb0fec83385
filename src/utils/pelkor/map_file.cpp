// The map file: MSL number, Unicode value and glyph names per line, and
// the table of names by character code.

#include <ctype.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "error.h"
#include "lib.h"
#include "pelkor.h"

namespace {

// Names by code (an MSL number or a Unicode value, by the font type); it
// lives for the run, so that the names stay reachable after a fatal error.
std::vector<name_list*>& charcode_name_table = *new std::vector<name_list*>;

const char* const SEPARATORS = " \t\n";

// Codes above 0xFFFF name no character (the metric file's codes have 16
// bits) and are not stored, so that a huge number cannot exhaust memory.
void add_name(unsigned long code, const char* name)
{
  if (code > 0xFFFF)
    return;
  if (code >= charcode_name_table.size())
    charcode_name_table.resize(code + 256, nullptr);
  charcode_name_table[code] =
      new name_list{strsave(name), charcode_name_table[code]};
}

// "u" and four hexadecimal digits.
bool is_short_uname(const char* name)
{
  if (name[0] != 'u' || strlen(name) != 5)
    return false;
  for (int i = 1; i < 5; i++)
    if (!isxdigit((unsigned char)name[i]))
      return false;
  return true;
}

// Reads the numbers of one line; false after an error message.
bool read_codes(char* msl_field, char* unicode_field, long* code)
{
  char* end;
  long msl = strtol(msl_field, &end, 10);
  if (*end != '\0') {
    if (isxdigit((unsigned char)*end))
      error("bad MSL map: got hex code (%1)", msl_field);
    else if (end == msl_field)
      error("bad MSL map: bad MSL code (%1)", msl_field);
    else
      error("bad MSL map");
    return false;
  }
  long unicode = strtol(unicode_field, &end, 16);
  if (*end != '\0') {
    if (end == unicode_field)
      error("bad Unicode value (%1)", unicode_field);
    else
      error("bad Unicode map");
    return false;
  }
  if (strlen(unicode_field) != 4) {
    error("bad Unicode value (%1)", unicode_field);
    return false;
  }
  if (type == UNICODE && unicode > 0xFFFF) {
    error("bad Unicode value (%1): greatest value is 0xFFFF", unicode_field);
    return false;
  }
  *code = type == UNICODE ? unicode : msl;
  if (*code < 0) {
    error("negative code value (%1)", type == UNICODE ? unicode_field : msl_field);
    return false;
  }
  return true;
}

// One line of the map; false after an error message.
bool read_map_line(char* line)
{
  char* p = line;
  while (isspace((unsigned char)*p))
    p++;
  if (*p == '\0' || *p == '#')
    return true;
  char* msl_field = strtok(p, SEPARATORS);
  char* unicode_field = strtok(nullptr, SEPARATORS);
  if (unicode_field == nullptr)
    return true;
  long code;
  if (!read_codes(msl_field, unicode_field, &code))
    return false;
  char* name = strtok(nullptr, SEPARATORS);
  if (name == nullptr) {
    error("missing name(s)");
    return false;
  }
  if (is_short_uname(name))
    add_name((unsigned long)code,
             unicode_to_ucode_name(int(strtol(name + 1, nullptr, 16))));
  else
    add_name((unsigned long)code, name);
  while ((name = strtok(nullptr, SEPARATORS)) != nullptr && name[0] != '#')
    add_name((unsigned long)code, name);
  return true;
}

}  // namespace

const name_list* names_of(unsigned code)
{
  return code < charcode_name_table.size() ? charcode_name_table[code]
                                           : nullptr;
}

bool read_map(const char* file)
{
  errno = 0;
  FILE* fp = fopen(file, "r");
  if (fp == nullptr) {
    error("can't open `%1': %2", file, strerror(errno));
    return false;
  }
  current_filename = file;
  current_lineno = 0;
  char buf[512];
  bool ok = true;
  while (ok && fgets(buf, sizeof buf, fp) != nullptr) {
    current_lineno++;
    ok = read_map_line(buf);
  }
  fclose(fp);
  return ok;
}

void free_name_table()
{
  for (name_list* list : charcode_name_table)
    while (list != nullptr) {
      name_list* next = list->next;
      delete[] list->name;
      delete list;
      list = next;
    }
  charcode_name_table.clear();
}
