// lurvik: replaces the citations of documents by labels and the requests
// that describe the cited references, looked up in bibliographic databases.

#include <stdlib.h>
#include <string.h>

#include "cset.h"
#include "error.h"
#include "lib.h"
#include "lurvik.h"

namespace {

char stderr_buf[BUFSIZ];

void usage(FILE* stream)
{
  fprintf(stream,
          "usage: %s [-benvCPRS] [-aN] [-cXYZ] [-fN] [-iXYZ] [-kX] [-lM,N] "
          "[-p file]\n       [-sXYZ] [-tN] [-BL.M] [files ...]\n",
          program_name);
}

[[noreturn]] void option_error(const char* format, const errarg& arg)
{
  error(format, arg);
  usage(stderr);
  exit(1);
}

// An optionally signed decimal number at *pp; false when there is none.
bool read_number(const char** pp, long* n)
{
  char* end;
  const char* p = *pp;
  long v = strtol(p, &end, 10);
  if (end == p || !(csdigit(static_cast<unsigned char>(*p))
                    || ((*p == '-' || *p == '+')
                        && csdigit(static_cast<unsigned char>(p[1])))))
    return false;
  *n = v;
  *pp = end;
  return true;
}

// A count of an option, from 0 to the largest int.
int clamp(long n)
{
  return n < 0 ? 0 : n > 0x7fffffff ? 0x7fffffff : int(n);
}

// -l[m][,n]: labels of the first author's last name and the year.  Returns
// where the scan of the argument goes on, or null when it ends; *set tells
// whether the expression was set.
const char* label_option(const char* p, bool* set)
{
  *set = false;
  string spec("A.n");
  long m;
  if (*p != '\0' && *p != ',') {
    if (!read_number(&p, &m)) {
      error("bad integer `%1' in `l' option", p);
      return nullptr;
    }
    spec += '+';
    spec += as_string(clamp(m));
  }
  spec += "D.y";
  if (*p == ',')
    p++;
  if (*p != '\0') {
    long n;
    if (!read_number(&p, &n)) {
      error("bad integer `%1' in `l' option", p);
      return nullptr;
    }
    spec += '-';
    spec += as_string(clamp(n));
  }
  spec += "%a";
  spec += '\0';
  int ok = set_label_spec(spec.contents());
  vemta_assert(ok);
  *set = true;
  if (*p != '\0') {
    error("argument to `l' option not of form `m,n'");
    return p;
  }
  return nullptr;
}

// -a[digits]: the authors' names reversed (all of them, or that many).
void reverse_option(const char* p)
{
  const char* q = p;
  while (csdigit(static_cast<unsigned char>(*q)))
    q++;
  if (*q != '\0') {
    error("argument to `a' option not a number");
    return;
  }
  reverse_fields = "A";
  reverse_fields += p;
}

// The value of -f or -p: the rest of the argument, else the next argument.
const char* option_value(char opt, const char* p, int argc, char** argv,
                         int& i)
{
  if (*p != '\0')
    return p;
  if (i + 1 >= argc)
    option_error(opt == 'f' ? "option `f' requires an argument"
                            : "option `p' requires an argument",
                 empty_errarg);
  return argv[++i];
}

// -fN: labels numbered from N; false when the value was refused.
bool first_number_option(const char* value)
{
  const char* q = value;
  while (csdigit(static_cast<unsigned char>(*q)))
    q++;
  if (*q != '\0') {
    error("bad character `%1' in argument to -f option", *q);
    return false;
  }
  string spec("%");
  spec += value;
  spec += '\0';
  set_label_spec(spec.contents());
  return true;
}

// -k[X]: labels of field X (L by default) with serial letters; where the
// scan of the argument goes on.
const char* field_label_option(const char* p)
{
  char field = 'L';
  if (*p != '\0') {
    if (csalpha(static_cast<unsigned char>(*p)))
      field = *p;
    else
      error("bad field name `%1'", *p);
    p++;
  }
  char spec[] = {field, '~', '%', 'a', '\0'};
  set_label_spec(spec);
  return p;
}

// -tN: the search library's truncation length; where the scan goes on, or
// null when the value was refused.
const char* truncate_option(const char* p)
{
  long n;
  if (!read_number(&p, &n)) {
    error("bad integer `%1' in `t' option", p);
    return nullptr;
  }
  linear_truncate_len = n < 1 ? 1 : n > 0x7fffffff ? 0x7fffffff : int(n);
  return p;
}

// -B[L.M]: bibliography mode, with annotations of field L by macro M.
void bibliography_option(const char* p)
{
  label_in_text = label_in_reference = 0;
  if (*p == '\0') {
    annotation_field = 'X';
    annotation_macro = "AP";
  } else if (csalnum(static_cast<unsigned char>(p[0])) && p[1] == '.'
             && p[2] != '\0') {
    annotation_field = static_cast<unsigned char>(p[0]);
    annotation_macro = p + 2;
  }
}

// A "--" word: the end of the options (true), --version or --help.
bool long_option(const char* arg)
{
  if (arg[2] == '\0')
    return true;
  if (strcmp(arg, "--version") == 0) {
    printf("ZEB lurvik (vemta) version %s\n", Version_string);
    exit(0);
  }
  if (strcmp(arg, "--help") == 0) {
    usage(stdout);
    exit(0);
  }
  option_error("unrecognized option `%1'", arg[1]);
}

// Reads the options; the index of the first file operand.
int parse_options(int argc, char** argv, bool& bib_flag)
{
  bool label_set = false;
  int i = 1;
  for (; i < argc && argv[i][0] == '-' && argv[i][1] != '\0'; i++) {
    const char* arg = argv[i];
    if (arg[1] == '-' && long_option(arg)) {
      i++;
      break;
    }
    const char* p = arg + 1;
    while (p != nullptr && *p != '\0') {
      char opt = *p++;
      switch (opt) {
      case 'a':
        reverse_option(p);
        p = nullptr;
        break;
      case 'b':
        label_in_text = label_in_reference = 0;
        break;
      case 'c':
        capitalize_fields = p;
        p = nullptr;
        break;
      case 'e':
        accumulate = 1;
        break;
      case 'f':
        if (first_number_option(option_value(opt, p, argc, argv, i)))
          label_set = true;
        p = nullptr;
        break;
      case 'i':
        linear_ignore_fields = p;
        p = nullptr;
        break;
      case 'k':
        p = field_label_option(p);
        label_set = true;
        break;
      case 'l': {
        bool set;
        p = label_option(p, &set);
        label_set = label_set || set;
        break;
      }
      case 'n':
        search_default = 0;
        break;
      case 'p':
        database_list.add_file(option_value(opt, p, argc, argv, i));
        p = nullptr;
        break;
      case 's':
        sort_fields = *p != '\0' ? p : "AD";
        accumulate = 1;
        p = nullptr;
        break;
      case 't':
        p = truncate_option(p);
        break;
      case 'v':
        printf("ZEB lurvik (vemta) version %s\n", Version_string);
        exit(0);
      case 'B':
        bib_flag = true;
        bibliography_option(p);
        p = nullptr;
        break;
      case 'C':
        compatible_flag = 1;
        break;
      case 'P':
        move_punctuation = 1;
        break;
      case 'R':
        recognize_R1_R2 = 0;
        break;
      case 'S':
        set_label_spec("(A.n|Q)', '(D.y|D)");
        pre_label = " (";
        post_label = ")";
        sep_label = "; ";
        label_set = true;
        break;
      case 'V':
        verify_flag = 1;
        break;
      default:
        option_error("unrecognized option `%1'", opt);
      }
    }
  }
  if (!label_set)
    set_label_spec("%1");
  return i;
}

}  // namespace

int main(int argc, char** argv)
{
  program_name = argv[0];
  setvbuf(stderr, stderr_buf, _IOFBF, sizeof stderr_buf);
  outfp = stdout;
  bool bib_flag = false;
  int first = parse_options(argc, argv, bib_flag);
  if (first >= argc) {
    if (bib_flag)
      do_bib("-");
    else
      do_file("-");
  }
  for (int i = first; i < argc; i++) {
    if (bib_flag)
      do_bib(argv[i]);
    else
      do_file(argv[i]);
  }
  if (accumulate)
    output_references();
  if (fflush(stdout) < 0)
    fatal("output error");
  return 0;
}
