// Opening files for reading, refusing directories and devices.
#include "readable_file.h"

#include <errno.h>
#include <sys/stat.h>

namespace {

// 0 when a file of that mode may be read, else the errno to refuse it.
int unreadable_file_error(mode_t mode)
{
  if (S_ISDIR(mode))
    return EISDIR;
  if (S_ISCHR(mode) || S_ISBLK(mode))
    return EOPNOTSUPP;
  return 0;
}

// The refusal for the file open on fp (0 when it may be read).
int refusal(FILE* fp)
{
  struct stat st;
  return fstat(fileno(fp), &st) == 0 ? unreadable_file_error(st.st_mode) : 0;
}

}  // namespace

FILE* fopen_readable(const char* name, const char* mode)
{
  struct stat st;
  if (stat(name, &st) == 0) {
    if (int e = unreadable_file_error(st.st_mode)) {
      errno = e;
      return nullptr;
    }
  }
  FILE* fp = fopen(name, mode);
  if (fp == nullptr)
    return nullptr;
  // The name may have been replaced between the look and the open.
  if (int e = refusal(fp)) {
    fclose(fp);
    errno = e;
    return nullptr;
  }
  return fp;
}
