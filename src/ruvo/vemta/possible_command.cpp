// Pipeline stages: naming, arguments, argv and printing.

#include "possible_command.h"

#include <cstring>

#include "lib.h"
#include "shell_quote.h"

// Keeps a stage as a name plus one string of NUL-terminated arguments, and turns them into an argv
// when get_argv is first called. The argv points into both, so arguments must be complete before
// that call; only clear_name, which set_name also uses, discards a built argv. Arguments can be
// collected before the stage has a name.
possible_command::possible_command()
: name(nullptr), argv(nullptr)
{
}

possible_command::~possible_command()
{
  clear_name();
}

void possible_command::set_name(const char *s)
{
  clear_name();
  name = strsave(s);
}

void possible_command::set_name(const char *s1, const char *s2)
{
  clear_name();
  size_t len1 = std::strlen(s1);
  size_t len2 = std::strlen(s2);
  name = new char[len1 + len2 + 1];
  std::memcpy(name, s1, len1);
  std::memcpy(name + len1, s2, len2 + 1);
}

void possible_command::clear_name()
{
  delete[] name;
  delete[] argv;
  name = nullptr;
  argv = nullptr;
}

void possible_command::clear_args()
{
  args.clear();
}

void possible_command::append_arg(const char *s, const char *t)
{
  args += s;
  if (t)
    args += t;
  args += '\0';
}

void possible_command::insert_arg(const char *s)
{
  string front(s);
  front += '\0';
  insert_args(front);
}

void possible_command::insert_args(const string &s)
{
  // The new text goes in front, so the last insert comes first: inserting -a and then -b yields -b
  // -a.
  string joined(s);
  joined += args;
  args.move(joined);
}

void possible_command::append_args(const string &s)
{
  args += s;
}

void possible_command::build_argv()
{
  const char *p = args.contents();
  int len = args.length();
  int count = 0;
  for (int i = 0; i < len; i++)
    if (p[i] == '\0')
      count++;
  // Two extra slots hold the name and the closing null: "-Tps" and "-v" make count 2 and an array
  // of 4.
  argv = new char *[count + 2];
  argv[0] = name;
  int n = 1;
  for (int i = 0; i < len; i += std::strlen(p + i) + 1)
    argv[n++] = const_cast<char *>(p + i);
  argv[n] = nullptr;
}

char **possible_command::get_argv()
{
  if (!argv)
    build_argv();
  return argv;
}

void possible_command::print(int is_last, FILE *fp)
{
  char **v = get_argv();
  string line;
  // Exactly "/bin/sh -c command" is printed as the bare command, because quoting it would turn a
  // shell command into a single word.
  if (v[1] && v[2] && !v[3]
      && std::strcmp(v[0], "/bin/sh") == 0 && std::strcmp(v[1], "-c") == 0)
    line += v[2];		// the spooler: a shell command of its own
  else {
    append_quoted(v[0], line);
    for (int i = 1; v[i]; i++)
      append_arg_to_string(v[i], line);
  }
  line += is_last ? "\n" : " | ";
  put_string(line, fp);
}

const char *xbasename(const char *s)
{
  if (!s)
    return nullptr;
  const char *slash = std::strrchr(s, '/');
  return slash ? slash + 1 : s;
}
