// One input file: its encoding decided, a line-file directive, the text
// converted.

#include <errno.h>
#include <string.h>
#include <strings.h>

#include "error.h"
#include "zintrel.h"

namespace {

void note(const char* format, const char* arg = "")
{
  if (debug_flag)
    fprintf(stderr, format, arg);
}

// Two names of one encoding ("utf8" and "UTF-8"), compared by their
// canonical names.
bool same_encoding(const char* a, const char* b)
{
  char ca[MAX_ENCODING_LENGTH + 1], cb[MAX_ENCODING_LENGTH + 1];
  copy_encoding_name(ca, a);
  copy_encoding_name(cb, b);
  quorel2mime(ca);
  quorel2mime(cb);
  return strcasecmp(ca, cb) == 0;
}

// The encoding named on the command line, by the byte order mark, by a
// coding tag or by default, in that order of precedence.
void choose_encoding(FILE* fp, lookahead& ahead, char* encoding)
{
  const char* bom_encoding = get_BOM(fp, ahead);
  string coding;
  const char* chosen;
  if (*user_encoding != '\0') {
    chosen = user_encoding;
    note("  user-specified encoding `%s', no search for coding tag\n",
         user_encoding);
    if (bom_encoding != nullptr && !same_encoding(bom_encoding, user_encoding))
      note("  but BOM in data stream implies encoding `%s'!\n", bom_encoding);
  } else if (bom_encoding != nullptr) {
    chosen = bom_encoding;
    note("  found BOM, no search for coding tag\n");
  } else if (check_coding_tag(fp, ahead, coding)) {
    coding += '\0';
    chosen = coding.contents();
    note("  file encoding: `%s'\n", chosen);
  } else {
    chosen = default_encoding;
    note("  no file encoding\n");
  }
  copy_encoding_name(encoding, chosen);
  quorel2mime(encoding);
}

}  // namespace

bool do_file(const char* filename)
{
  FILE* fp;
  if (strcmp(filename, "-") == 0) {
    fp = stdin;
    note("standard input:\n");
  } else {
    note("file `%s':\n", filename);
    fp = fopen(filename, "r");
    if (fp == nullptr) {
      error("can't open `%1': %2", filename, strerror(errno));
      return false;
    }
  }
  lookahead ahead;
  char encoding[MAX_ENCODING_LENGTH + 1];
  choose_encoding(fp, ahead, encoding);
  bool ok = *encoding != '\0';
  if (!ok)
    error("encoding `%1' not supported, not a portable encoding", encoding);
  else {
    note("  encoding used: `%s'\n", encoding);
    if (!raw_flag)
      printf(".lf 1 %s\n", filename);
    if (strcasecmp(encoding, "ISO-8859-1") == 0)
      conversion_latin1(fp, ahead);
    else if (strcasecmp(encoding, "UTF-8") == 0)
      conversion_utf8(fp, ahead);
    else if (strcasecmp(encoding, "cp1047") == 0)
      conversion_cp1047(fp, ahead);
    else
      ok = conversion_iconv(fp, ahead, encoding, filename);
  }
  if (fp != stdin)
    fclose(fp);
  return ok;
}
