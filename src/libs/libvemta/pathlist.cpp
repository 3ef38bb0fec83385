// Candidate file names along directory lists.

#include "pathlist.h"

string candidate_name(const char* dir, int n, const char* name)
{
  string s(dir, n);
  if (n > 0 && dir[n - 1] != '/')
    s += '/';
  s += name;
  s += '\0';
  return s;
}
