// Limits on file and path names.

#include <unistd.h>

#include "lib.h"

size_t file_name_max(const char* dir)
{
  return static_cast<size_t>(pathconf(dir, _PC_NAME_MAX));
}

size_t path_name_max()
{
  long n = pathconf("/", _PC_PATH_MAX);
  return n > 0 ? static_cast<size_t>(n) : 1024;
}
