// zud: the command line, the start-up order and the document scanner that
// finds display and inline equations and frames each one.

#include <errno.h>
#include <getopt.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include "font.h"
#include "htmlhint.h"
#include "lf.h"
#include "macropath.h"
#include "zud.h"

namespace {

char stderr_buf[1024];

void usage(FILE* stream)
{
  fprintf(stream,
          "usage: %s [ -rvDCNR ] -dxx -fn -sn -pn -mn -Mdir -Ts [ files ... ]\n",
          program_name);
}

// Reads one line, its newline kept, dropping invalid input characters.
// 1 when the line is not empty.
int read_line(FILE* fp, string* p)
{
  p->clear();
  current_lineno++;
  int c;
  while ((c = getc(fp)) != EOF) {
    if (invalid_input_char(c))
      error("invalid input character code `%1'", c);
    else {
      *p += char(c);
      if (c == '\n')
        break;
    }
  }
  return p->length() > 0;
}

// Whether the line starts with the three characters `name' followed by a
// blank or newline (anything with -C).
int starts_request(const string& line, const char* name)
{
  return line.length() >= 4 && line[0] == name[0] && line[1] == name[1] &&
         line[2] == name[2] &&
         (compatible_flag || line[3] == ' ' || line[3] == '\n');
}

int is_end_line(const string& line)
{
  return line.length() >= 3 && line[0] == '.' && line[1] == 'E' &&
         line[2] == 'N' &&
         (compatible_flag || line.length() == 3 || line[3] == ' ' ||
          line[3] == '\n');
}

// Skips the name of an escape that takes one: one character, "(xx" or
// "[name]".
char* skip_escape_name(char* ptr)
{
  if (*ptr == '(') {
    ptr++;
    for (int i = 0; i < 2 && *ptr != '\0' && *ptr != '\\'; i++)
      ptr++;
  } else if (*ptr == '[') {
    while (*ptr != '\0' && *ptr != ']')
      ptr++;
    if (*ptr == ']')
      ptr++;
  } else if (*ptr != '\\' && *ptr != '\0')
    ptr++;
  return ptr;
}

// The first occurrence of delim in the text outside escapes, or null.
char* delim_search(char* ptr, char delim)
{
  while (*ptr) {
    if (*ptr == delim)
      return ptr;
    if (*ptr++ != '\\')
      continue;
    switch (*ptr) {
    case '\0':
    case '\\':
      break;
    case '*':
    case 'f':
    case 'g':
    case 'k':
    case 'n':
      ptr = skip_escape_name(ptr + 1);
      break;
    default:
      ptr++;
      break;
    }
  }
  return nullptr;
}

void copy_line(const string& line)
{
  put_string(line, stdout);
}

// For HTML the marker goes into the equation's string, so that the image
// is made wherever the document's EQ and EN macros put the string (a title
// line with the equation's number, a diversion) and never twice.
void frame_display(void (*marker)())
{
  if (output_format != kazel || !html)
    return;
  fputs(".as1 10 ", stdout);
  marker();
  putchar('\n');
}

void do_display_equation(FILE* fp, string& linebuf)
{
  copy_line(linebuf);
  int start_lineno = current_lineno + 1;
  string str;
  for (;;) {
    if (!read_line(fp, &linebuf))
      fatal("end of file before .EN");
    if (is_end_line(linebuf))
      break;
    if (starts_request(linebuf, ".EQ"))
      fatal("nested .EQ");
    str += linebuf;
  }
  str += '\0';
  start_string();
  frame_display(html_begin_display);
  init_lex(str.contents(), current_filename, start_lineno);
  non_empty_flag = 0;
  inline_flag = 0;
  parse_equation();
  frame_display(html_end_display);
  restore_compatibility();
  if (non_empty_flag) {
    if (output_format == mathml)
      putchar('\n');
    else {
      printf(".lf %d\n", current_lineno - 1);
      output_string();
    }
  }
  if (output_format == kazel)
    printf(".lf %d\n", current_lineno);
  copy_line(linebuf);
}

// Collects the text of an inline equation from ptr up to its end
// delimiter into str, reading further lines into linebuf while the
// delimiter is missing; returns the place behind the delimiter.
char* collect_inline_text(FILE* fp, string& linebuf, char* ptr, string& str,
                          int start_lineno)
{
  str.clear();
  for (;;) {
    char* end = strchr(ptr, end_delim);
    if (end != nullptr) {
      *end = '\0';
      str += ptr;
      str += '\0';
      return end + 1;
    }
    str += ptr;
    if (!read_line(fp, &linebuf))
      fatal("unterminated `%1' at line %2, looking for `%3'", start_delim,
            start_lineno, end_delim);
    linebuf += '\0';
    ptr = &linebuf[0];
  }
}

// Parses one inline equation, framed by the image markers for HTML.
void parse_inline_equation(const string& text, int lineno)
{
  if (output_format == kazel && html) {
    printf(".as1 10 ");
    html_begin_suppress();
    printf("\n");
  }
  init_lex(text.contents(), current_filename, lineno);
  parse_equation();
  if (output_format == kazel && html) {
    printf(".as1 10 ");
    html_end_suppress();
    printf("\n");
  }
  if (output_format == mathml)
    printf("\n");
}

// With xhtml the pieces of a line with inline equations are lines of
// their own, and a field (a table cell's, between the bytes 2 that the
// table preprocessor's field delimiter is) cannot go on from one to the
// next: one that is open before an equation is closed there and opened
// again after it.  The MathML has no width, so the cell's text stays in
// its column.
const char FIELD_DELIMITER = '\002';
bool field_reopens = false;  // the piece after the equation opens a field

// The piece of text at ptr with its fields closed; before_equation: an
// equation follows it.
string closed_fields(const char* ptr, bool before_equation)
{
  string piece;
  bool open = field_reopens;
  if (field_reopens)
    piece += FIELD_DELIMITER;
  field_reopens = false;
  for (const char* p = ptr; *p != '\0'; p++)
    if (*p == FIELD_DELIMITER)
      open = !open;
  piece += ptr;
  if (open && before_equation) {
    piece += FIELD_DELIMITER;
    field_reopens = true;
  }
  return piece;
}

// The text from ptr to the end of its line, the newline left out.  With
// xhtml it ends the line that the pieces before it continued: at least
// "\\&", so that the input line ends as it would (a word space in fill
// mode, a break in no-fill mode).
void do_rest_of_line(char* ptr)
{
  char* nl = strchr(ptr, '\n');
  if (nl != nullptr)
    *nl = '\0';
  if (!xhtml) {
    do_text(ptr);
    return;
  }
  string piece = closed_fields(ptr, false);
  if (piece.empty())
    piece += "\\&";
  piece += '\0';
  do_text(piece.contents());
}

// A piece of text before an inline equation.  With xhtml it is a line of
// its own, continued ("\\c") through the equation's MathML request to the
// text after it, so that the three stay one line of the output.
void do_text_before_equation(const char* ptr)
{
  if (!xhtml) {
    do_text(ptr);
    return;
  }
  string piece = closed_fields(ptr, true);
  if (!piece.empty())
    piece += "\\c";
  piece += '\0';
  do_text(piece.contents());
}

// With xhtml the text after an inline equation is a line of its own: of
// the blanks it begins with, one stays as the word space after the
// equation, behind a \& so that it does not break the line; none stays
// when the line ends there.
char* keep_one_leading_space(char* p)
{
  char* q = p;
  while (*q == ' ')
    q++;
  if (q == p || *q == '\0' || *q == '\n')
    return q;
  fputs("\\&", stdout);
  return q - 1;
}

// With xhtml the MathML of an equation is a request line of its own,
// which cannot stand inside a request line (a table's measurement of a
// cell's width, say): there the equations are left out, as they have no
// width on the web, and the request keeps the rest of its text.
void drop_equations(FILE* fp, string& linebuf, string& str, char* ptr,
                    char* start)
{
  for (;;) {
    if (no_newline_in_delim_flag && strchr(start + 1, end_delim) == nullptr) {
      error("missing `%1'", end_delim);
      break;
    }
    *start = '\0';
    fputs(ptr, stdout);
    ptr = collect_inline_text(fp, linebuf, start + 1, str, current_lineno);
    start = delim_search(ptr, start_delim);
    if (start == nullptr)
      break;
  }
  fputs(ptr, stdout);
  if (strchr(ptr, '\n') == nullptr)
    putchar('\n');
}

int inline_equation(FILE* fp, string& linebuf, string& str)
{
  linebuf += '\0';
  char* ptr = &linebuf[0];
  char* start = delim_search(ptr, start_delim);
  if (!start) {
    linebuf.set_length(linebuf.length() - 1);
    return 0;
  }
  if (xhtml && (*ptr == '.' || *ptr == '\'')) {
    drop_equations(fp, linebuf, str, ptr, start);
    return 1;
  }
  start_string();
  inline_flag = 1;
  for (;;) {
    if (no_newline_in_delim_flag && strchr(start + 1, end_delim) == nullptr) {
      error("missing `%1'", end_delim);
      do_rest_of_line(ptr);
      break;
    }
    int start_lineno = current_lineno;
    *start = '\0';
    do_text_before_equation(ptr);
    ptr = collect_inline_text(fp, linebuf, start + 1, str, start_lineno);
    parse_inline_equation(str, start_lineno);
    if (xhtml)
      ptr = keep_one_leading_space(ptr);
    start = delim_search(ptr, start_delim);
    if (start == nullptr) {
      do_rest_of_line(ptr);
      break;
    }
  }
  restore_compatibility();
  if (output_format == kazel)
    printf(".lf %d\n", current_lineno);
  output_string();
  if (output_format == kazel)
    printf(".lf %d\n", current_lineno + 1);
  return 1;
}

void do_file(FILE* fp, const char* filename)
{
  if (output_format == kazel)
    printf(".lf 1 %s\n", filename);
  current_filename = filename;
  current_lineno = 0;
  string linebuf;
  string str;
  while (read_line(fp, &linebuf)) {
    if (starts_request(linebuf, ".lf")) {
      copy_line(linebuf);
      linebuf += '\0';
      if (interpret_lf_args(linebuf.contents() + 3))
        current_lineno--;
    } else if (starts_request(linebuf, ".EQ"))
      do_display_equation(fp, linebuf);
    else if (start_delim == 0 || linebuf.search(start_delim) < 0 ||
             !inline_equation(fp, linebuf, str))
      copy_line(linebuf);
  }
  current_filename = nullptr;
  current_lineno = 0;
}

void set_delimiters(const char* arg)
{
  if (arg[0] == '\0' || arg[1] == '\0')
    error("-d requires two character argument");
  else if (invalid_input_char((unsigned char)arg[0]))
    error("bad delimiter `%1'", arg[0]);
  else if (invalid_input_char((unsigned char)arg[1]))
    error("bad delimiter `%1'", arg[1]);
  else {
    start_delim = arg[0];
    end_delim = arg[1];
  }
}

// -T: the device, and the output modes some names choose.
void set_device(const char* name, int* load_startup_file)
{
  device = name;
  if (strcmp(name, "ps:html") == 0) {
    device = "ps";
    html = 1;
  } else if (strcmp(name, "MathML") == 0) {
    output_format = mathml;
    *load_startup_file = 0;
  } else if (strcmp(name, "mathml:xhtml") == 0) {
    device = "MathML";
    output_format = mathml;
    *load_startup_file = 0;
    xhtml = 1;
  }
}

// The start-up file is read with inline equations off, whatever -d asked
// for, so that its comments and requests stay text; the delimiters of the
// command line then hold for the documents.  Without -d, a delim command
// of the start-up file stays in force.
void read_startup_file()
{
  char* path = nullptr;
  FILE* fp = config_macro_path.open_file("zudrc", &path);
  if (fp == nullptr)
    return;
  char saved_start = start_delim;
  char saved_end = end_delim;
  start_delim = end_delim = 0;
  do_file(fp, path);
  fclose(fp);
  delete[] path;
  if (saved_start != 0) {
    start_delim = saved_start;
    end_delim = saved_end;
  }
}

void warn_device_mismatch()
{
  printf(".if !'\\*(.T'%s' .if !'\\*(.T'html' .tm warning: %s should have "
         "been given a `-T\\*(.T' option\n",
         device, program_name);
  printf(".if '\\*(.T'html' .if !'%s'ps' .tm warning: %s should have been "
         "given a `-Tps' option\n",
         device, program_name);
  printf(".if '\\*(.T'html' .if !'%s'ps' .tm warning: (it is advisable to "
         "invoke vemta via: vemta -Thtml -e)\n",
         device);
}

// Carries out the options in command-line order: -1 when the program goes
// on, else the status it ends with (-v, --help, an unknown option).
int do_options(int argc, char** argv, int* load_startup_file)
{
  static const option long_options[] = {
    {"help", no_argument, nullptr, CHAR_MAX + 1},
    {"version", no_argument, nullptr, 'v'},
    {nullptr, 0, nullptr, 0},
  };
  int opt;
  while ((opt = getopt_long(argc, argv, "DCRvd:f:p:s:m:T:M:rN", long_options,
                            nullptr)) != EOF)
    switch (opt) {
    case 'C':
      compatible_flag = 1;
      break;
    case 'R':
      *load_startup_file = 0;
      break;
    case 'M':
      config_macro_path.command_line_dir(optarg);
      break;
    case 'v':
      printf("ZEB zud (vemta) version %s\n", Version_string);
      return 0;
    case 'd':
      set_delimiters(optarg);
      break;
    case 'f':
      set_gfont(optarg);
      break;
    case 'T':
      set_device(optarg, load_startup_file);
      break;
    case 's':
      if (!set_gsize(optarg))
        error("invalid size `%1'", optarg);
      break;
    case 'p': {
      int n;
      if (sscanf(optarg, "%d", &n) == 1)
        set_script_reduction(n);
      else
        error("bad size `%1'", optarg);
      break;
    }
    case 'm': {
      int n;
      if (sscanf(optarg, "%d", &n) == 1)
        set_minimum_size(n);
      else
        error("bad size `%1'", optarg);
      break;
    }
    case 'r':
      one_size_reduction_flag = 1;
      break;
    case 'D':
      warning("-D option is obsolete: use `set draw_lines 1' instead");
      draw_flag = 1;
      break;
    case 'N':
      no_newline_in_delim_flag = 1;
      break;
    case CHAR_MAX + 1:
      usage(stdout);
      return 0;
    default:
      usage(stderr);
      return 1;
    }
  return -1;
}

}  // namespace

int main(int argc, char** argv)
{
  program_name = argv[0];
  setvbuf(stderr, stderr_buf, _IOFBF, sizeof stderr_buf);
  int load_startup_file = 1;
  int status = do_options(argc, argv, &load_startup_file);
  if (status >= 0)
    return status;
  init_table(device);
  init_char_table();
  if (output_format == kazel)
    warn_device_mismatch();
  if (load_startup_file)
    read_startup_file();
  if (optind >= argc)
    do_file(stdin, "-");
  else
    for (int i = optind; i < argc; i++)
      if (strcmp(argv[i], "-") == 0)
        do_file(stdin, "-");
      else {
        errno = 0;
        FILE* fp = fopen(argv[i], "r");
        if (!fp)
          fatal("can't open `%1': %2", argv[i], strerror(errno));
        do_file(fp, argv[i]);
        fclose(fp);
      }
  init_lex(nullptr, nullptr, 0);
  free_char_table();
  if (ferror(stdout) || fflush(stdout) < 0)
    fatal("output error");
  return 0;
}
