// Temporary files: named with the temporary directory and the system's
// prefix, created with mkstemp, removed at exit or when a signal kills
// the program.

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <atomic>

#include "error.h"
#include "fatal_signals.h"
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

// Removes the recorded files at exit, newest first.  The signal handler
// walks the list too: an entry is complete before it is linked in, and
// one is taken out before it is freed.
struct xtmpfile_list_cleanup {
  xtmpfile_list* volatile head = nullptr;
  pid_t owner = 0;  // the process that made them (children leave them)
  ~xtmpfile_list_cleanup();
  void add(const char* fname);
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

// Inside the signal handler: unlink only, nothing freed, no message.
void remove_files_when_killed()
{
  if (getpid() != xtmpfiles_to_delete.owner)
    return;
  for (xtmpfile_list* p = xtmpfiles_to_delete.head; p != nullptr; p = p->next)
    unlink(p->fname);
}

void xtmpfile_list_cleanup::add(const char* fname)
{
  if (owner == 0) {
    owner = getpid();
    at_fatal_signal(remove_files_when_killed);
  }
  xtmpfile_list* entry = new xtmpfile_list{strsave(fname), head};
  // The entry's fields are in memory before the handler can reach it.
  std::atomic_signal_fence(std::memory_order_release);
  head = entry;
}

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
    xtmpfiles_to_delete.add(templ);
  if (namep != nullptr)
    *namep = templ;
  else
    delete[] templ;
  return fp;
}
