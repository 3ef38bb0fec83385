// Temporary files: named with the temporary directory and the system's
// prefix, created with mkstemp, removed at exit.

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "error.h"
#include "lib.h"
#include "stringclass.h"
#include "tmpfile.h"

namespace {

const char* const DEFAULT_TMPDIR = "/var/tmp/";
const char* const PREFIX = "vemta";
const size_t SHORT_NAME_MAX = 14;

struct temp_prefix {
  char* text;
  size_t len;
  int use_short_postfix;

  temp_prefix();
  ~temp_prefix() { delete[] text; }
};

temp_prefix::temp_prefix() : use_short_postfix(0)
{
  const char* dir = getenv("VEMTA_TMPDIR");
  if (dir == nullptr)
    dir = getenv("TMPDIR");
  if (dir == nullptr)
    dir = DEFAULT_TMPDIR;
  // A set but empty value stands for the current directory.
  string s(*dir != '\0' ? dir : ".");
  if (s[s.length() - 1] != '/')
    s += '/';
  s += '\0';
  // An error result (-1) converts to the largest size and so counts as long.
  if (file_name_max(s.contents()) > SHORT_NAME_MAX) {
    s.set_length(s.length() - 1);
    s += PREFIX;
    s += '\0';
  } else
    use_short_postfix = 1;
  text = s.extract();
  len = strlen(text);
}

struct xtmpfile_list {
  char* fname;
  xtmpfile_list* next;
};

// Removes the recorded files at exit, newest first.
struct xtmpfile_list_cleanup {
  xtmpfile_list* head = nullptr;
  ~xtmpfile_list_cleanup();
};

xtmpfile_list_cleanup::~xtmpfile_list_cleanup()
{
  while (head != nullptr) {
    xtmpfile_list* p = head;
    head = p->next;
    if (unlink(p->fname) < 0)
      error("cannot unlink `%1': %2", p->fname, strerror(errno));
    delete[] p->fname;
    delete p;
  }
}

// In this order: the files are removed before the prefix is freed.
temp_prefix tmpfile_prefix;
xtmpfile_list_cleanup xtmpfiles_to_delete;

}  // namespace

char* xtmptemplate(const char* postfix_long, const char* postfix_short)
{
  const char* postfix =
      tmpfile_prefix.use_short_postfix ? postfix_short : postfix_long;
  string s(tmpfile_prefix.text, int(tmpfile_prefix.len));
  s += postfix;
  s += "XXXXXX";
  s += '\0';
  return s.extract();
}

FILE* xtmpfile(char** namep, const char* postfix_long,
               const char* postfix_short, int do_unlink)
{
  char* templ = xtmptemplate(postfix_long, postfix_short);
  errno = 0;
  int fd = mkstemp(templ);
  if (fd < 0)
    fatal("cannot create temporary file: %1", strerror(errno));
  errno = 0;
  FILE* fp = fdopen(fd, "w+");
  if (fp == nullptr)
    fatal("fdopen: %1", strerror(errno));
  if (do_unlink)
    xtmpfiles_to_delete.head =
        new xtmpfile_list{ strsave(templ), xtmpfiles_to_delete.head };
  if (namep != nullptr)
    *namep = templ;
  else
    delete[] templ;
  return fp;
}
