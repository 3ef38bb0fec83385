// Relocation of built-in paths to the running program's installation prefix.
#ifndef VEMTA_RELOCATE_H
#define VEMTA_RELOCATE_H

// The running program's prefix found by set_current_prefix (null until
// found) and its length.
extern char* curr_prefix;
extern int curr_prefix_len;

// Finds the prefix: the parent of the directory holding program_name on PATH.
void set_current_prefix();
// A copy of `path' (new[]) with a leading VEMTA_PREFIX replaced by the
// running program's prefix.
char* relocatep(const char* path);
// A copy of `path' when it exists, else relocatep(path).
char* relocate(const char* path);
// A copy (new[]) of the built-in ':'-list `list' with each directory under
// the configured prefix moved under the prefix of the running executable
// (the parent of its directory), so that programs run from the build tree
// or from another installation find the data installed beside them.  It
// needs no program_name: the search paths are built before main().
char* relocate_builtin_path(const char* list);

// The existing file `name' (absolute, canonical) or the first existing
// candidate along the ':'-list `pathp'; new[] or null.
char* searchpath(const char* name, const char* pathp);
// searchpath of name + each extension of the ':'-list `pathext'.
char* searchpathext(const char* name, const char* pathext, const char* pathp);
// Cuts `s' at its last '/' in place; "." when there is none.
char* xdirname(char* s);
// Replaces every '\' by '/' in place.
char* msw2posixpath(char* path);

#endif
