// Ordered directory lists and the look-up of files along them.

#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include "lib.h"
#include "pathlist.h"
#include "readable_file.h"
#include "searchpath.h"
#include "stringclass.h"

namespace {

// The non-empty value of environment variable `name', or null.
const char* env_value(const char* name)
{
  if (name == nullptr)
    return nullptr;
  const char* v = getenv(name);
  return v != nullptr && *v != '\0' ? v : nullptr;
}

// Appends `part' and a ':' when it is non-null.
void add_part(string& s, const char* part)
{
  if (part != nullptr) {
    s += part;
    s += ':';
  }
}

// Opens the first candidate for `name' along `dirs' that try_open opens;
// stops early when give_up() says so after a failure.
template <class Try, class Stop>
FILE* walk(const char* dirs, const char* name, char** pathp, Try try_open,
           Stop give_up)
{
  FILE* fp = nullptr;
  for_each_element(dirs, [&](const char* dir, int n) {
    string candidate = candidate_name(dir, n, name);
    fp = try_open(candidate.contents());
    if (fp != nullptr) {
      if (pathp != nullptr)
        *pathp = strsave(candidate.contents());
      return true;
    }
    return give_up();
  });
  return fp;
}

// Opens `name' as it stands; a file opened for reading must be readable
// to its end (no directory, no device).
FILE* open_directly(const char* name, char** pathp, const char* mode)
{
  FILE* fp = strchr(mode, 'r') != nullptr ? fopen_readable(name, mode)
                                          : fopen(name, mode);
  if (fp != nullptr && pathp != nullptr)
    *pathp = strsave(name);
  return fp;
}

}  // namespace

search_path::search_path(const char* envvar, const char* standard,
                         int add_home, int add_current)
{
  string s;
  add_part(s, env_value(envvar));
  if (add_current)
    add_part(s, ".");
  if (add_home)
    add_part(s, env_value("HOME"));
  if (standard != nullptr)
    s += standard;
  s += '\0';
  dirs = s.extract();
  init_len = unsigned(strlen(dirs));
}

search_path::~search_path()
{
  delete[] dirs;
}

void search_path::command_line_dir(const char* dir)
{
  size_t old_len = strlen(dirs);
  size_t dlen = strlen(dir);
  char* p = new char[old_len + dlen + 2];
  if (init_len == 0) {
    memcpy(p, dirs, old_len);
    p[old_len] = ':';
    memcpy(p + old_len + 1, dir, dlen + 1);
  } else {
    size_t head = old_len - init_len;
    memcpy(p, dirs, head);
    memcpy(p + head, dir, dlen);
    p[head + dlen] = ':';
    memcpy(p + head + dlen + 1, dirs + head, init_len + 1);
  }
  delete[] dirs;
  dirs = p;
}

FILE* search_path::open_file(const char* name, char** pathp)
{
  vemta_assert(name != nullptr);
  if (*name == '/' || *dirs == '\0')
    return open_directly(name, pathp, "r");
  return walk(
      dirs, name, pathp, [](const char* c) { return fopen_readable(c); },
      [] { return false; });
}

FILE* search_path::open_file_cautious(const char* name, char** pathp,
                                      const char* mode)
{
  if (mode == nullptr)
    mode = "r";
  bool reading = strchr(mode, 'r') != nullptr;
  if (name == nullptr || strcmp(name, "-") == 0) {
    if (pathp != nullptr)
      *pathp = strsave(reading ? "stdin" : "stdout");
    return reading ? stdin : stdout;
  }
  if (!reading || *name == '/' || *dirs == '\0')
    return open_directly(name, pathp, mode);
  FILE* fp = walk(
      dirs, name, pathp,
      [mode](const char* c) { return fopen_readable(c, mode); },
      [] { return errno != ENOENT; });
  return fp;
}
