// One stage of the front end's pipeline: a program and its arguments.
#ifndef VEMTA_POSSIBLE_COMMAND_H
#define VEMTA_POSSIBLE_COMMAND_H

#include <cstdio>

#include "stringclass.h"

class possible_command {
  char *name;    // null while the stage is off
  string args;   // each argument followed by a NUL byte
  char **argv;   // built once, on first use

  void build_argv();
public:
  possible_command();
  ~possible_command();
  possible_command(const possible_command &) = delete;
  possible_command &operator=(const possible_command &) = delete;

  void set_name(const char *s);
  void set_name(const char *s1, const char *s2);
  void clear_name();
  const char *get_name() const { return name; }
  bool is_on() const { return name != nullptr; }

  void clear_args();
  void append_arg(const char *s, const char *t = nullptr);
  void insert_arg(const char *s);
  // s holds arguments, each followed by a NUL byte.
  void insert_args(const string &s);
  void append_args(const string &s);

  char **get_argv();
  void print(int is_last, FILE *fp);
};

// The part of s after its last "/"; null for null.
const char *xbasename(const char *s);

#endif
