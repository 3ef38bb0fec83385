// Relocation of built-in paths: a program installed under another prefix
// than the configured one finds its files under its own prefix.

#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "error.h"
#include "lib.h"
#include "pathlist.h"
#include "relocate.h"
#include "stringclass.h"
#include "vemta-config.h"

// Rewrites built-in paths from the configured prefix to the one the running program sits under.
// relocatep uses curr_prefix, which set_current_prefix fills on first need by looking program_name
// up along PATH, so program_name must be set before that. relocate_builtin_path works on whole
// lists and takes the prefix from /proc/self/exe instead, without touching curr_prefix.
char* curr_prefix = nullptr;
int curr_prefix_len = 0;

namespace {

bool exists(const char* path)
{
  return access(path, F_OK) == 0;
}

// `a' followed by `b', in new[] memory.
char* join(const char* a, const char* b)
{
  string s(a);
  s += b;
  s += '\0';
  return s.extract();
}

}  // namespace

// A name that exists as it stands wins over pathp and comes back as its real path. Only existence
// is tested, and the result is new[] memory or null.
char* searchpath(const char* name, const char* pathp)
{
  if (name == nullptr || *name == '\0')
    return nullptr;
  if (exists(name)) {
    size_t max = path_name_max();
    // realpath needs room for PATH_MAX bytes, even if the system reports a smaller limit.
    char* path = new char[max > PATH_MAX ? max : PATH_MAX];
    if (realpath(name, path) != nullptr)
      return path;
    delete[] path;
  }
  if (pathp == nullptr)
    return nullptr;
  char* found = nullptr;
  for_each_element(pathp, [&](const char* dir, int n) {
    string candidate = candidate_name(dir, n, name);
    if (exists(candidate.contents()))
      found = strsave(candidate.contents());
    return found != nullptr;
  });
  return found;
}

char* searchpathext(const char* name, const char* pathext, const char* pathp)
{
  char* found = nullptr;
  // An empty list would still yield one empty element and repeat the plain search.
  if (*pathext == '\0')
    return found;
  for_each_element(pathext, [&](const char* ext, int n) {
    string candidate(name);
    candidate.append(ext, n);
    candidate += '\0';
    found = searchpath(candidate.contents(), pathp);
    return found != nullptr;
  });
  return found;
}

// Cuts s in place at its last slash, so "/opt/bin/x" becomes "/opt/bin". Without a slash the
// result is a shared static ".", which must not be freed.
char* xdirname(char* s)
{
  static char dot[] = ".";
  if (s == nullptr)
    return nullptr;
  char* p = strrchr(s, '/');
  if (p == nullptr)
    return dot;
  *p = '\0';
  return s;
}

char* msw2posixpath(char* path)
{
  for (char* p = path; *p != '\0'; p++)
    if (*p == '\\')
      *p = '/';
  return path;
}

void set_current_prefix()
{
  const char* path = getenv("PATH");
  char* found = searchpath(program_name, path);
  if (found == nullptr && program_name != nullptr
      && strchr(program_name, '.') == nullptr) {
    const char* ext = getenv("PATHEXT");
    found = searchpathext(program_name, ext != nullptr ? ext : "", path);
  }
  if (found == nullptr)
    return;
  msw2posixpath(found);
  char* dir = xdirname(found);
  char* prefix = xdirname(dir);
  // prefix may point into found, so it is copied before found is deleted.
  curr_prefix = strsave(prefix);
  curr_prefix_len = int(strlen(curr_prefix));
  delete[] found;
}

char* relocatep(const char* path)
{
  if (curr_prefix == nullptr)
    set_current_prefix();
  static const size_t prefix_len = strlen(VEMTA_PREFIX);
  if (curr_prefix == nullptr || strncmp(path, VEMTA_PREFIX, prefix_len) != 0)
    return strsave(path);
  return join(curr_prefix, path + prefix_len);
}

char* relocate(const char* path)
{
  return exists(path) ? strsave(path) : relocatep(path);
}

namespace {

// The parent of the directory holding the running executable (new[]), or
// null when the system does not tell.
char* executable_prefix()
{
  char buf[PATH_MAX];
  // readlink adds no terminator; one byte is kept back for it.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0)
    return nullptr;
  buf[n] = '\0';
  char* dir = xdirname(buf);
  // A result other than buf is the static ".", meaning that the link text held no slash.
  if (dir != buf)
    return nullptr;
  return strsave(xdirname(dir));
}

}  // namespace

char* relocate_builtin_path(const char* list)
{
  char* prefix = executable_prefix();
  if (prefix == nullptr)
    return strsave(list);
  static const size_t prefix_len = strlen(VEMTA_PREFIX);
  string s;
  bool first = true;
  for_each_element(list, [&](const char* dir, int n) {
    if (!first)
      s += ':';
    first = false;
    if (size_t(n) >= prefix_len && strncmp(dir, VEMTA_PREFIX, prefix_len) == 0) {
      s += prefix;
      s.append(dir + prefix_len, n - int(prefix_len));
    }
    else
      s.append(dir, n);
    // Returning false keeps the walk going through the whole list.
    return false;
  });
  s += '\0';
  delete[] prefix;
  return s.extract();
}
