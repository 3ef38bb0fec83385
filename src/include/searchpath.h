// Ordered lists of directories, separated by ':', for finding files.
#ifndef VEMTA_SEARCHPATH_H
#define VEMTA_SEARCHPATH_H

#include <stdio.h>

class search_path {
public:
  // The value of $envvar, ".", $HOME and `standard', each present only
  // when non-empty (and asked for).
  search_path(const char* envvar, const char* standard, int add_home,
              int add_current);
  ~search_path();
  search_path(const search_path&) = delete;
  search_path& operator=(const search_path&) = delete;

  // Inserts `dir' behind earlier insertions, in front of the initial list.
  void command_line_dir(const char* dir);
  // Opens `name' for reading along the path; *pathp receives the name
  // opened (new[]).  Null when nothing opens.
  FILE* open_file(const char* name, char** pathp = nullptr);
  // As open_file with `mode' (default "r"); "-" or null is stdin/stdout;
  // stops at the first failure other than ENOENT, leaving errno set.
  FILE* open_file_cautious(const char* name, char** pathp = nullptr,
                           const char* mode = nullptr);
  const char* dirs_text() const { return dirs; }

private:
  char* dirs;
  unsigned init_len;
};

#endif
