// tolmask: builds one index file for bibliographic databases, so that
// their references can be found by keyword without reading them.

#include <errno.h>
#include <getopt.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "error.h"
#include "lib.h"
#include "relocate.h"
#include "tolmask.h"
#include "vemta-config.h"

// Turns the options into settings and runs the build in a fixed order. The table is made once its
// size is settled, the common words are read, and the temporary file is opened before any database
// is scanned. Databases from the name list come first, then those on the command line, and their
// references are numbered in that order. A database that can't be opened makes the exit status 1,
// but the index is still finished and renamed; a fatal error ends the run at once.
int truncate_len = 6;
int shortest_len = 3;
int max_keys_per_item = 100;
int hash_table_size = 997;
int n_ignore_words = 100;
const char* common_words_file = nullptr;
const char* ignore_fields = "XYZ";
bool whole_file_flag = false;
string pool;

namespace {

// At file scope because stdio still uses the buffer when it flushes at exit, after main has
// returned.
char stderr_buf[1024];

void usage(FILE* stream)
{
  fprintf(stream,
          "usage: %s [-vw] [-c file] [-d dir] [-f file] [-h n] [-i XYZ] "
          "[-k n]\n       [-l n] [-n n] [-o base] [-t n] [files...]\n",
          program_name);
}

// Reads a decimal option value into *setting; false when it was refused.
bool check_integer_arg(char opt, const char* arg, int min, int* setting)
{
  char* end;
  errno = 0;
  // Where long is no wider than int, a huge value comes back as INT_MAX, and only ERANGE shows
  // that it was too large.
  long n = strtol(arg, &end, 10);
  if (end == arg)
    error("argument to -%1 not an integer", opt);
  else if (n < min)
    error("argument to -%1 must not be less than %2", opt, min);
  else if (n > INT_MAX || (errno == ERANGE && n > 0))
    error("argument to -%1 greater than maximum integer", opt);
  else {
    // Trailing junk is reported but not refused: "12x" sets 12 and returns true.
    if (*end != '\0')
      error("junk after integer argument to -%1", opt);
    *setting = int(n);
    return true;
  }
  return false;
}

void set_table_size(const char* arg)
{
  // A refused argument leaves the old size in place, and a prime needs no change.
  if (!check_integer_arg('h', arg, 1, &hash_table_size)
      || is_prime(unsigned(hash_table_size)))
    return;
  int n = hash_table_size;
  // 1000 becomes 1009. The search can't overflow an int of 32 bits, since INT_MAX is itself a
  // prime.
  while (!is_prime(unsigned(n)))
    n++;
  warning("%1 not prime: using %2 instead", arg, n);
  hash_table_size = n;
}

// The current directory, in a buffer that grows until it fits.
char* get_cwd()
{
  size_t size = 12;
  for (;;) {
    char* buf = new char[size];
    if (getcwd(buf, size) != nullptr)
      return buf;
    // Saved before delete[] can change errno. Only ERANGE, a buffer too small, is worth another
    // try.
    int err = errno;
    delete[] buf;
    if (err != ERANGE)
      fatal("cannot get current working directory: %1", strerror(err));
    if (size == INT_MAX)
      fatal("current working directory longer than INT_MAX");
    // Doubling from 2^30 up would pass INT_MAX, so the size stops there for one last try.
    size = size < 1073741824 ? size * 2 : size_t(INT_MAX);
  }
}

void check_name_length(const char* base)
{
  const char* slash = strrchr(base, '/');
  const char* last = slash != nullptr ? slash + 1 : base;
  size_t max;
  if (slash != nullptr) {
    string dir(base, int(slash - base));
    // For a base such as "/x" nothing stands before the slash, so the root directory is asked.
    if (dir.empty())
      dir = "/";
    dir += '\0';
    max = file_name_max(dir.contents());
  } else
    max = file_name_max(".");
  // The 2 is for the ".i" that main adds. Testing here stops the run before any database is read.
  if (strlen(last) + 2 > max)
    fatal("`%1.%2' is too long for a filename", last, "i");
}

// Indexes the databases named in the file fn, one a line.
bool do_name_list(const char* fn)
{
  bool ok = true;
  bool is_stdin = strcmp(fn, "-") == 0;
  FILE* fp = is_stdin ? stdin : fopen(fn, "r");
  if (fp == nullptr)
    fatal("can't open `%1': %2", fn, strerror(errno));
  string name;
  int lineno = 1;
  for (int c = getc(fp);; c = getc(fp)) {
    // End of file closes a line too, so a last name without a newline is still indexed. Empty
    // lines are skipped.
    if (c == '\n' || c == EOF) {
      if (!name.empty()) {
        name += '\0';
        // &= keeps an earlier failure while the remaining names are still processed.
        ok &= whole_file_flag ? do_whole_file(name.contents())
                              : do_file(name.contents());
        name.clear();
      }
      if (c == EOF)
        break;
      lineno++;
    } else if (c == '\0')
      error_with_file_and_line(fn, lineno, "nul character in pathname ignored");
    else
      name += char(c);
  }
  if (!is_stdin)
    fclose(fp);
  return ok;
}

}  // namespace

int main(int argc, char** argv)
{
  program_name = argv[0];
  // Must come before the first output to stderr.
  setvbuf(stderr, stderr_buf, _IOFBF, sizeof stderr_buf);
  const char* base_name = nullptr;
  const char* name_list = nullptr;
  const char* directory = nullptr;
  // CHAR_MAX + 1 lies outside the range of char, so --help can't be confused with a short option.
  static const option long_options[] = {
    {"help", no_argument, nullptr, CHAR_MAX + 1},
    {"version", no_argument, nullptr, 'v'},
    {nullptr, 0, nullptr, 0},
  };
  int opt;
  while ((opt = getopt_long(argc, argv, "c:o:h:i:k:l:t:n:c:d:f:vw",
                            long_options, nullptr)) != EOF)
    switch (opt) {
    case 'c':
      common_words_file = optarg;
      break;
    case 'd':
      directory = optarg;
      break;
    case 'f':
      name_list = optarg;
      break;
    case 'h':
      set_table_size(optarg);
      break;
    case 'i':
      ignore_fields = optarg;
      break;
    case 'k':
      check_integer_arg('k', optarg, 1, &max_keys_per_item);
      break;
    case 'l':
      check_integer_arg('l', optarg, 0, &shortest_len);
      break;
    case 'n':
      check_integer_arg('n', optarg, 0, &n_ignore_words);
      break;
    case 'o':
      base_name = optarg;
      break;
    case 't':
      check_integer_arg('t', optarg, 1, &truncate_len);
      break;
    case 'v':
      printf("ZEB tolmask (vemta) version %s\n", Version_string);
      return 0;
    case 'w':
      whole_file_flag = true;
      break;
    case CHAR_MAX + 1:
      usage(stdout);
      return 0;
    default:
      usage(stderr);
      return 1;
    }
  if (optind >= argc && name_list == nullptr)
    fatal("no files and no -f option");
  // The directory is only recorded in the pool; the program does not change to it. cwd stays null
  // with -d, and delete[] accepts that.
  char* cwd = directory != nullptr ? nullptr : get_cwd();
  pool += directory != nullptr ? directory : cwd;
  pool += '\0';
  delete[] cwd;
  char* default_common = nullptr;
  // default_common owns the relocated path, and common_words_file points to it until the end. With
  // -c it stays null.
  if (common_words_file == nullptr)
    common_words_file = default_common = relocate(VEMTA_DATADIR "/eign");
  init_hash_table();
  // The pool starts with the directory, the common words file and the ignored fields, in that
  // order, ahead of all database names. A reader of the index depends on this order.
  pool += common_words_file;
  pool += '\0';
  pool += ignore_fields;
  pool += '\0';
  read_common_words_file();
  if (base_name == nullptr)
    base_name = optind < argc ? argv[optind] : "Ind";
  check_name_length(base_name);
  create_temp_index(base_name);
  bool ok = true;
  if (name_list != nullptr)
    ok = do_name_list(name_list);
  for (int i = optind; i < argc; i++)
    ok &= whole_file_flag ? do_whole_file(argv[i]) : do_file(argv[i]);
  // All references must be stored by now, since this writes the lists and frees the table.
  write_hash_table();
  string final_name(base_name);
  final_name += ".i";
  final_name += '\0';
  // The final name appears only once the index is complete.
  rename_temp_index(final_name.contents());
  delete[] default_common;
  return ok ? 0 : 1;
}
