// The canonical name of the locale's encoding, through the aliases of
// the file "charset.alias".

#include <langinfo.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lib.h"
#include "localcharset.h"
#include "relocate.h"
#include "stringclass.h"
#include "vemta-config.h"

namespace {

// The alias file's pairs: alias NUL canonical NUL ..., ended by an empty
// text.  Built on first use and kept.
const char* charset_aliases = nullptr;

char* alias_file_name()
{
  const char* dir = getenv("CHARSETALIASDIR");
  char* relocated = nullptr;
  if (dir == nullptr || *dir == '\0')
    dir = relocated = relocatep(VEMTA_PREFIX "/lib");
  string name(dir);
  if (!name.empty() && name[name.length() - 1] != '/')
    name += '/';
  name += "charset.alias";
  name += '\0';
  delete[] relocated;
  return name.extract();
}

// Reads the pairs of `fp', skipping blanks, tabs, newlines and comments.
string read_aliases(FILE* fp)
{
  string pairs;
  for (;;) {
    int c = getc(fp);
    if (c == EOF)
      break;
    if (c == '\n' || c == ' ' || c == '\t')
      continue;
    if (c == '#') {
      while ((c = getc(fp)) != EOF && c != '\n')
        ;
      if (c == EOF)
        break;
      continue;
    }
    ungetc(c, fp);
    char alias[51], canonical[51];
    if (fscanf(fp, "%50s %50s", alias, canonical) < 2)
      break;
    pairs.append(alias, int(strlen(alias)) + 1);
    pairs.append(canonical, int(strlen(canonical)) + 1);
  }
  return pairs;
}

const char* get_charset_aliases()
{
  if (charset_aliases != nullptr)
    return charset_aliases;
  char* file_name = alias_file_name();
  FILE* fp = fopen(file_name, "r");
  delete[] file_name;
  string pairs;
  if (fp != nullptr) {
    pairs = read_aliases(fp);
    fclose(fp);
  }
  pairs += '\0';
  char* list = new char[pairs.length()];
  memcpy(list, pairs.contents(), pairs.length());
  charset_aliases = list;
  return charset_aliases;
}

}  // namespace

const char* locale_charset()
{
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr)
    codeset = "";
  for (const char* p = get_charset_aliases(); *p != '\0';) {
    const char* canonical = p + strlen(p) + 1;
    if (strcmp(codeset, p) == 0 || strcmp(p, "*") == 0) {
      codeset = canonical;
      break;
    }
    p = canonical + strlen(canonical) + 1;
  }
  return *codeset == '\0' ? "ASCII" : codeset;
}
