// The formatter's start-up: command line, device, request tables,
// start-up files, macro packages and input files, in that order.
#include "startup.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <getopt.h>
#include <unistd.h>

#include "charinfo.h"
#include "definitions.h"
#include "div.h"
#include "env.h"
#include "escapes.h"
#include "expr.h"
#include "file_requests.h"
#include "font.h"
#include "fonttable.h"
#include "hyphenate.h"
#include "input.h"
#include "kmessages.h"
#include "lib.h"
#include "macro_input.h"
#include "macropath.h"
#include "mainloop.h"
#include "reg.h"
#include "request.h"
#include "token.h"

// The library's program name (defined in libvemta; error.h is not included,
// the formatter's message functions take the place of the library's).
extern const char *program_name;

// Starts from the member defaults. parse_options sets the modes, and run_kazel fills in
// html_body_size just before the first input file.
formatter_settings settings;
// Three places decide where this points: the safer path here, macro_path once run_kazel has seen
// -U, and config_macro_path while process_startup_file runs.
search_path *mac_path = &safer_macro_path;
search_path include_search_path(nullptr, nullptr, 0, 1);
int last_page_number = 0;
int system_status;
int output_reg_minx_contents = -1;
int output_reg_miny_contents = -1;
int output_reg_maxx_contents = -1;
int output_reg_maxy_contents = -1;

namespace {

struct string_list {
  const char *s;
  string_list *next;
};

// Walks to the link that ends the list, which for an empty list is the head itself, so options
// keep their command-line order. Only the pointer is stored: the text must outlive the list, as
// argv does.
void add_string(const char *s, string_list **p)
{
  while (*p != nullptr)
    p = &(*p)->next;
  *p = new string_list{s, nullptr};
}

struct page_range {
  int first;
  int last;
  page_range *next;
  // A last page of 0 leaves the range open: "5-" is stored as 5 and 0 and holds page 5 and all
  // after it.
  bool contains(int n) const { return n >= first && (last <= 0 || n <= last); }
};

page_range *output_page_list = nullptr;

int llx_reg_contents = 0;
int lly_reg_contents = 0;
int urx_reg_contents = 0;
int ury_reg_contents = 0;
int a_flag_value = 0;
int T_flag_value = 0;

void usage(FILE *stream, const char *prog)
{
  fprintf(stream,
          "usage: %s -abcivzCERU -wname -Wname -dcs -ffam -mname -nnum -olist\n"
          "       -rcn -Tname -Fdir -Idir -Mdir [files...]\n",
          prog);
}

// A copy of outside text without the bytes that stand for internal codes.
char *without_invalid_chars(const char *s)
{
  // Dropping bytes can only shorten the text, so room for the whole input is enough. The caller
  // frees the result with delete[].
  char *p = new char[strlen(s) + 1];
  char *q = p;
  for (; *s != '\0'; s++)
    if (!invalid_input_char(static_cast<unsigned char>(*s)))
      *q++ = *s;
  *q = '\0';
  return p;
}

// A file name for messages, without the bytes that stand for internal
// codes; kept in the symbol table, since messages name it for the rest of
// the run.
const char *kept_file_name(const char *s)
{
  char *clean = without_invalid_chars(s);
  symbol kept(clean);
  delete[] clean;
  return kept.contents();
}

// Leaves the list null, which in_output_page_list takes as every page being wanted.
void free_page_list()
{
  while (output_page_list != nullptr) {
    page_range *p = output_page_list->next;
    delete output_page_list;
    output_page_list = p;
  }
}

// A run of digits; false when its value does not fit an int.
bool read_page_number(const char **pp, int *n)
{
  long long v = 0;
  bool ok = true;
  for (; **pp >= '0' && **pp <= '9'; (*pp)++) {
    v = v * 10 + (**pp - '0');
    // Clamping keeps v within int range before the next digit, so v * 10 + 9 cannot overflow long
    // long. The loop still runs to the last digit, leaving *pp behind the whole number even when
    // it is too large.
    if (v > INT_MAX) {
      ok = false;
      v = INT_MAX;
    }
  }
  *n = int(v);
  return ok;
}

// Page numbers too large for an int make the list bad, like any other
// text that is not a range.
void parse_output_page_list(const char *p)
{
  bool ok = true;
  // For "1-3,7,9-" the loop stores 1 to 3, 7 to 7 and 9 to 0, while last_page_number goes from 0
  // to 3, 7 and then -1. Once -1 it stays so, since an open range has no last page. Ranges are put
  // at the front of the list, as their order does not matter to the lookup.
  for (;;) {
    int first, last;
    if (*p == '-') {
      first = 1;
      p++;
      ok = read_page_number(&p, &last);
    }
    else if (*p >= '0' && *p <= '9') {
      ok = read_page_number(&p, &first);
      last = first;
      if (*p == '-') {
        p++;
        last = 0;
        if (*p >= '0' && *p <= '9')
          ok = read_page_number(&p, &last) && ok;
      }
    }
    else
      break;
    if (!ok)
      break;
    if (last == 0)
      last_page_number = -1;
    else if (last_page_number >= 0 && last > last_page_number)
      last_page_number = last;
    output_page_list = new page_range{first, last, output_page_list};
    if (*p != ',')
      break;
    p++;
  }
  if (!ok || *p != '\0') {
    error("bad output page list");
    free_page_list();
  }
}

// The number at the start of s, as "%d" reads it; false also when it does
// not fit an int.
bool read_leading_int(const char *s, int *n)
{
  char *end;
  // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would make a
  // good number fail. The explicit int bounds matter where long is wider than int.
  errno = 0;
  long v = strtol(s, &end, 10);
  if (end == s || errno == ERANGE || v < INT_MIN || v > INT_MAX)
    return false;
  *n = int(v);
  return true;
}

// Splits "name=value", or a one-character name followed by its value.
// The name is returned in new[] memory.
char *split_assignment(const char *s, const char **valuep)
{
  const char *eq = strchr(s, '=');
  // "ab=12" gives the name "ab" and the value "12"; "x12" gives "x" and "12". The second form
  // needs at least one character, or the value would start beyond the terminator; parse_options
  // therefore refuses empty -d and -r arguments.
  size_t len = eq != nullptr ? size_t(eq - s) : 1;
  char *name = new char[len + 1];
  memcpy(name, s, len);
  name[len] = '\0';
  *valuep = eq != nullptr ? eq + 1 : s + 1;
  return name;
}

void do_register_assignment(const char *s)
{
  const char *value;
  char *name = split_assignment(s, &value);
  int n;
  // When the value is not a valid expression, the register is left as it was.
  if (evaluate_expression(value, &n))
    set_number_reg(symbol(name), n);
  delete[] name;
}

void do_string_assignment(const char *s)
{
  const char *value;
  char *name = split_assignment(s, &value);
  set_string(name, value);
  delete[] name;
}

FILE *open_mac_file(const char *name, char **pathp)
{
  size_t len = strlen(name);
  // The sizeof counts the terminating NUL, and "wedl." is as long as ".wedl", so one buffer serves
  // both spellings. For "ms" the search tries "ms.wedl" first, then "wedl.ms".
  char *s = new char[len + sizeof ".wedl"];
  strcpy(s, name);
  strcat(s, ".wedl");
  FILE *fp = mac_path->open_file(s, pathp);
  if (fp == nullptr) {
    strcpy(s, "wedl.");
    strcat(s, name);
    fp = mac_path->open_file(s, pathp);
  }
  delete[] s;
  return fp;
}

// Pushes a file and runs the main loop until it and all it pushed are
// read.
void process_file(FILE *fp, const char *name)
{
  input_stack::push(new file_iterator(fp, kept_file_name(name)));
  // This must follow the push: it replaces whatever token the previous input left with the first
  // one of this file, from which the main loop starts.
  tok.next();
  process_input_stack();
}

// Unlike a missing start-up file, which is passed over silently, or one named by mso, which gives
// an error, a missing -m package is fatal.
void process_macro_file(const char *name)
{
  char *path;
  FILE *fp = open_mac_file(name, &path);
  if (fp == nullptr)
    fatal("can't find macro file %1", name);
  process_file(fp, path);
  delete[] path;
}

void process_startup_file(const char *name)
{
  // The switch lasts while the file is processed, not just while it is opened, so an mso inside a
  // start-up file also searches the configuration path. The old path must come back before the -m
  // packages are looked up.
  search_path *saved = mac_path;
  mac_path = &config_macro_path;
  char *path;
  FILE *fp = mac_path->open_file(name, &path);
  if (fp != nullptr) {
    process_file(fp, path);
    delete[] path;
  }
  mac_path = saved;
}

void process_input_file(const char *name)
{
  FILE *fp;
  if (strcmp(name, "-") == 0) {
    // Standard input can be named more than once, and -i can add it again; this clears an
    // end-of-file mark left by an earlier reading.
    clearerr(stdin);
    fp = stdin;
  }
  else {
    // Cleared so that the message below cannot report an error left by an earlier call.
    errno = 0;
    fp = include_search_path.open_file_cautious(name);
    if (fp == nullptr)
      fatal("can't open `%1': %2", name, strerror(errno));
  }
  process_file(fp, name);
}

// The `warn' request.
void warn_request()
{
  int n;
  if (has_arg() && get_integer(&n)) {
    // Bits outside WARN_TOTAL are dropped after the warning: -1 has every bit set and so ends as
    // WARN_TOTAL. The new mask is stored only after that warning has been raised. A missing or
    // unreadable argument turns on the full mask.
    if (n & ~WARN_TOTAL) {
      warning(WARN_RANGE, "warning mask must be between 0 and %1", WARN_TOTAL);
      n &= WARN_TOTAL;
    }
    warning_mask = n;
  }
  else
    warning_mask = WARN_TOTAL;
  skip_line();
}

bool has_prefix_nocase(const char *s, const char *prefix)
{
  return strncasecmp(s, prefix, strlen(prefix)) == 0;
}

// The `mso' request: the name as given, then with the "wedl." prefix
// turned into the ".wedl" suffix, or the other way round.
void macro_source()
{
  symbol nm = get_long_name(1);
  if (nm.is_null()) {
    skip_line();
    return;
  }
  // Stops on the newline without reading past it. The tok.next() at the end then takes its token
  // from the file just pushed; reading on here would bring in the start of the following line
  // ahead of that file.
  while (!tok.newline() && !tok.eof())
    tok.next();
  const char *name = nm.contents();
  size_t len = strlen(name);
  char *path = nullptr;
  FILE *fp = mac_path->open_file(name, &path);
  char *alt = new char[len + sizeof ".wedl"];
  // "wedl.an" is retried as "an.wedl", and "an.wedl" as "wedl.an". The comparison ignores case,
  // but the replacement is written in lower case. A name with both the prefix and the suffix gets
  // both retries, in this order.
  if (fp == nullptr && has_prefix_nocase(name, "wedl.")) {
    strcpy(alt, name + 5);
    strcat(alt, ".wedl");
    fp = mac_path->open_file(alt, &path);
  }
  if (fp == nullptr && len >= 5 && strcasecmp(name + len - 5, ".wedl") == 0) {
    strcpy(alt, "wedl.");
    strncat(alt, name, len - 5);
    fp = mac_path->open_file(alt, &path);
  }
  delete[] alt;
  if (fp != nullptr) {
    input_stack::push(new file_iterator(fp, kept_file_name(path)));
    // The path can go at once, because the iterator was given the copy that kept_file_name made.
    delete[] path;
  }
  else
    error("can't find macro file `%1'", name);
  tok.next();
}

// The C library counts weekdays and months from 0 and years from 1900, so Sunday becomes 1 in dw
// and January 1 in mo, while yr stays an offset: 2024 gives 124. The value of .A is fixed here, so
// the options must have been parsed before.
void init_registers()
{
  time_t t = time(nullptr);
  struct tm *tt = localtime(&t);
  set_number_reg("seconds", tt->tm_sec);
  set_number_reg("minutes", tt->tm_min);
  set_number_reg("hours", tt->tm_hour);
  set_number_reg("dw", tt->tm_wday + 1);
  set_number_reg("dy", tt->tm_mday);
  set_number_reg("mo", tt->tm_mon + 1);
  set_number_reg("year", tt->tm_year + 1900);
  set_number_reg("yr", tt->tm_year);
  set_number_reg("$$", getpid());
  number_reg_dictionary.define(symbol(".A"),
                               new constant_reg(a_flag_value ? "1" : "0"));
}

void define_reg(const char *name, reg *r)
{
  number_reg_dictionary.define(symbol(name), r);
}

// The version text split into its major and minor parts.
void init_version_registers()
{
  // Static, so that the text lasts as long as the registers built on it. A version "1.22.4" splits
  // at the first dot into "1" and "22.4"; without a dot the minor part is "0". Each part is cut to
  // 15 characters.
  static char major[16], minor[16];
  const char *dot = strchr(version_string, '.');
  size_t n =
    dot != nullptr ? size_t(dot - version_string) : strlen(version_string);
  if (n >= sizeof major)
    n = sizeof major - 1;
  memcpy(major, version_string, n);
  major[n] = '\0';
  snprintf(minor, sizeof minor, "%s", dot != nullptr ? dot + 1 : "0");
  define_reg(".x", new constant_reg(major));
  define_reg(".y", new constant_reg(minor));
  define_reg(".Y", new constant_reg(revision_string));
}

// Many registers are given the address of a variable instead of its value, because requests such
// as cp and warn change those variables during the run. The ones built from fixed text keep what
// they get here.
void init_input_registers()
{
  define_reg(".$", new computed_reg([] { return input_stack::nargs(); }));
  define_reg(".br",
             new computed_reg([] { return input_stack::get_break_flag(); }));
  define_reg(".C", new constant_int_reg(&settings.compatible_flag));
  define_reg(".c", new computed_reg(current_file_line));
  define_reg("c.", new writable_lineno_reg);
  define_reg(".color", new constant_int_reg(&settings.color_flag));
  define_reg(".O", new variable_reg(&begin_level));
  define_reg(".F", new computed_reg(current_file_name));
  define_reg(".g", new constant_reg("1"));
  define_reg(".H", new constant_int_reg(&device_desc.hor));
  define_reg(".R", new constant_reg("10000"));
  define_reg(".U", new constant_int_reg(&settings.unsafe_flag));
  define_reg(".V", new constant_int_reg(&device_desc.vert));
  define_reg(".warn", new constant_int_reg(&warning_mask));
  init_version_registers();
  define_reg("llx", new variable_reg(&llx_reg_contents));
  define_reg("lly", new variable_reg(&lly_reg_contents));
  define_reg("urx", new variable_reg(&urx_reg_contents));
  define_reg("ury", new variable_reg(&ury_reg_contents));
  define_reg("opminx", new variable_reg(&output_reg_minx_contents));
  define_reg("opminy", new variable_reg(&output_reg_miny_contents));
  define_reg("opmaxx", new variable_reg(&output_reg_maxx_contents));
  define_reg("opmaxy", new variable_reg(&output_reg_maxy_contents));
  define_reg("slimit", new variable_reg(&input_stack::limit));
  define_reg("systat", new variable_reg(&system_status));
}

void mount_device_fonts()
{
  // Styles take the first positions and fonts follow. A font named "0" mounts nothing but still
  // uses up its position: after four styles, the list "0", "0", "S" puts S at 7. Both tables end
  // with a null pointer, and either may be absent.
  int pos = 1;
  if (device_desc.style_table != nullptr)
    for (const char **p = device_desc.style_table; *p != nullptr; p++)
      mount_style(pos++, symbol(*p));
  for (const char **p = device_desc.font_name_table;
       p != nullptr && *p != nullptr; p++, pos++)
    if (strcmp(*p, "0") != 0)
      mount_font(pos, symbol(*p));
}

// Holds the options that must wait until the device, the registers or the requests exist;
// parse_options carries out the others as it meets them.
struct options {
  string_list *macros = nullptr;
  string_list *registers = nullptr;
  string_list *strings = nullptr;
  const char *family = nullptr;
  int next_page_number = 0;
  bool have_next_page_number = false;
  bool skip_startup_files = false;
  bool read_stdin = false;
  bool have_device = false;
};

void parse_options(int argc, char **argv, options &opt)
{
  // The code for --help lies above CHAR_MAX, so it cannot collide with an option letter.
  static const struct option long_options[] = {
    {"help", no_argument, nullptr, CHAR_MAX + 1},
    {"version", no_argument, nullptr, 'v'},
    {nullptr, 0, nullptr, 0},
  };
  // Silences getopt's own message; an unknown option or a missing argument reaches the default
  // case, which prints the usage text and exits with status 1.
  opterr = 0;
  int c;
  while ((c = getopt_long(argc, argv, "abciI:vw:W:zCEf:m:n:o:r:d:F:M:T:tqs:RUD",
                          long_options, nullptr))
         != EOF)
    switch (c) {
    case 'a':
      settings.ascii_output_flag = 1;
      a_flag_value = 1;
      break;
    case 'b':
      backtrace_flag = 1;
      break;
    case 'c':
      settings.color_flag = 0;
      break;
    case 'C':
      settings.compatible_flag = 1;
      settings.color_flag = 0;
      break;
    case 'i':
      opt.read_stdin = true;
      break;
    case 'I':
      include_search_path.command_line_dir(optarg);
      break;
    case 'z':
      settings.suppress_output_flag = 1;
      break;
    case 'E':
      inhibit_errors = 1;
      break;
    case 'D':
      debug_state = 1;
      break;
    case 'U':
      settings.unsafe_flag = 1;
      break;
    case 'R':
      opt.skip_startup_files = true;
      break;
    case 'f':
      opt.family = optarg;
      break;
    case 'F':
      font::command_line_font_dir(optarg);
      break;
    case 'm':
      add_string(optarg, &opt.macros);
      break;
    case 'M':
      // All three paths get the directory, since the choice between macro_path and
      // safer_macro_path waits until every option has been read: -U may come after -M.
      macro_path.command_line_dir(optarg);
      safer_macro_path.command_line_dir(optarg);
      config_macro_path.command_line_dir(optarg);
      break;
    case 'n':
      if (read_leading_int(optarg, &opt.next_page_number))
        opt.have_next_page_number = true;
      else
        error("bad page number");
      break;
    case 'o':
      parse_output_page_list(optarg);
      break;
    case 'd':
      if (*optarg == '\0')
        error("`-d' requires non-empty argument");
      else
        add_string(optarg, &opt.strings);
      break;
    case 'r':
      if (*optarg == '\0')
        error("`-r' requires non-empty argument");
      else
        add_string(optarg, &opt.registers);
      break;
    case 'T':
      device = optarg;
      opt.have_device = true;
      settings.is_html = strcmp(device, "html") == 0;
      break;
    case 'w':
      enable_warning(optarg);
      break;
    case 'W':
      disable_warning(optarg);
      break;
    // These are accepted without effect. The option string gives `s' an argument, so the text
    // after it is not taken for an input file.
    case 'q':
    case 't':
    case 's':
      break;
    case 'v':
      printf("ZEB kazel (vemta) version %s\n", Version_string);
      exit(0);
    case CHAR_MAX + 1:
      usage(stdout, argv[0]);
      exit(0);
    default:
      usage(stderr, argv[0]);
      exit(1);
    }
}

void load_device(const options &opt)
{
  // Nearly every font the formatter mounts kerns its text.
  font::set_kern_pairs_on_demand(false);
  // Everything below reads device_desc, so the description has to be loaded first, and -T must
  // already have set the device.
  if (!font::load_desc())
    fatal("sorry, I can't continue");
  warn_scale = double(device_desc.res);
  // The indicator and the factor must agree: this is the same pair that warnscale sets for `i'.
  warn_scaling_indicator = 'i';
  if (opt.family != nullptr)
    default_family = symbol(opt.family);
  else if (device_desc.family != nullptr && *device_desc.family != '\0')
    default_family = symbol(device_desc.family);
  font_size::init_size_table(device_desc.sizes);
  mount_device_fonts();
}

// Applies and frees a list of assignments.
void apply_assignments(string_list *p, void (*assign)(const char *))
{
  // The link is read before its node is deleted. The strings themselves are not freed, because
  // they belong to argv.
  while (p != nullptr) {
    assign(p->s);
    string_list *next = p->next;
    delete p;
    p = next;
  }
}

}  // namespace

int in_output_page_list(int n)
{
  if (output_page_list == nullptr)
    return 1;
  // Ranges may overlap or repeat, as one match is enough.
  for (page_range *p = output_page_list; p != nullptr; p = p->next)
    if (p->contains(n))
      return 1;
  return 0;
}

void reset_output_registers()
{
  output_reg_minx_contents = -1;
  output_reg_miny_contents = -1;
  output_reg_maxx_contents = -1;
  output_reg_maxy_contents = -1;
}

void get_output_registers(int *minx, int *miny, int *maxx, int *maxy)
{
  *minx = output_reg_minx_contents;
  *miny = output_reg_miny_contents;
  *maxx = output_reg_maxx_contents;
  *maxy = output_reg_maxy_contents;
}

// Puts a bounding box where the registers llx, lly, urx and ury find it.
void assign_registers(int llx, int lly, int urx, int ury)
{
  llx_reg_contents = llx;
  lly_reg_contents = lly;
  urx_reg_contents = urx;
  ury_reg_contents = ury;
}

// The string is stored as a macro, byte by byte, without the bytes that stand for internal codes.
// An empty value still defines the name, with an empty macro.
void set_string(const char *name, const char *value)
{
  macro *m = new macro;
  for (const char *p = value; *p != '\0'; p++)
    if (!invalid_input_char(static_cast<unsigned char>(*p)))
      m->append(static_cast<unsigned char>(*p));
  request_dictionary.define(symbol(name), m);
}

// The text comes from outside (the command line): it cannot forge
// internal codes.
int evaluate_expression(const char *text, int *result)
{
  char *clean = without_invalid_chars(text);
  input_stack::push(make_temp_iterator(clean));
  delete[] clean;
  tok.next();
  int ok = get_number(result, 'u');
  // Reads away whatever follows the number, so that leftover text such as the end of "5 abc"
  // cannot turn up in the input processed next. This happens after a failed evaluation too.
  while (input_stack::get(nullptr) != EOF)
    ;
  return ok;
}

// Has to run before the -d and -r assignments and the first macro file, which rely on the requests
// and registers defined here.
void init_input_requests()
{
  init_request("mso", macro_source);
  init_request("warn", warn_request);
  init_request("backtrace", backtrace_request);
  init_request("ec", set_escape_char);
  init_request("ecr", restore_escape_char);
  init_request("ecs", save_escape_char);
  init_request("eo", escape_off);
  init_request("nx", next_file);
  init_request("shift", shift);
  init_request("pm", print_macros);
  init_request("cp", compatible);
  init_control_requests();
  init_definition_requests();
  init_escape_requests();
  init_charinfo_requests();
  init_file_requests();
  init_input_registers();
}

void run_kazel(int argc, char **argv)
{
  program_name = argv[0];
  // setbuf would assume a buffer of BUFSIZ bytes; give the size.
  static char stderr_buf[1024];
  // The buffer is static because the stream goes on using it until the program exits. The call
  // comes before any message, as setvbuf must precede output on its stream.
  setvbuf(stderr, stderr_buf, _IOFBF, sizeof stderr_buf);
  const char *path = getenv("VEMTA_PATH__");
  if (path != nullptr) {
    // The entry is not freed: putenv puts this very string into the environment. The sizeof
    // already counts the terminating NUL.
    char *entry = new char[sizeof "PATH=" + strlen(path)];
    strcpy(entry, "PATH=");
    strcat(entry, path);
    if (putenv(entry) != 0)
      fatal("putenv failed");
  }
  options opt;
  parse_options(argc, argv, opt);
  // Decided after all options are parsed, so the place of -U on the command line does not matter.
  if (settings.unsafe_flag)
    mac_path = &macro_path;
  set_string(".T", device);
  init_charset_table();
  init_hpf_code_table();
  load_device(opt);
  // The page number from -n is stored in this diversion, so it has to exist first.
  curdiv = topdiv = new top_level_diversion;
  if (opt.have_next_page_number)
    topdiv->set_next_page_number(opt.next_page_number);
  init_input_requests();
  init_env_requests();
  init_div_requests();
  init_node_requests();
  T_flag_value = opt.have_device;
  define_reg(".T", new constant_reg(T_flag_value ? "1" : "0"));
  init_registers();
  init_reg_requests();
  init_hyphen_requests();
  init_environments();
  // Assignments come after the tables and environments they work on, and before kazelrc, so that
  // start-up files and packages can already test the values given on the command line.
  apply_assignments(opt.strings, do_string_assignment);
  apply_assignments(opt.registers, do_register_assignment);
  if (!opt.skip_startup_files)
    process_startup_file("kazelrc");
  // Packages load in command-line order, between kazelrc and kazelrc-end, so the second start-up
  // file can adjust what they defined.
  for (string_list *p = opt.macros; p != nullptr;) {
    process_macro_file(p->s);
    string_list *next = p->next;
    delete p;
    p = next;
  }
  if (!opt.skip_startup_files)
    process_startup_file("kazelrc-end");
  // Taken after the packages and start-up files, which may change the type size, and before any
  // input file can.
  settings.html_body_size = curenv->get_point_size();
  // getopt leaves optind at the first argument that is not an option. With no such argument
  // standard input is read; with -i it is read after the named files.
  int nfiles = argc - optind;
  for (int i = optind; i < argc; i++)
    process_input_file(argv[i]);
  if (nfiles == 0 || opt.read_stdin)
    process_input_file("-");
  // run_kazel is declared noreturn, so the run must end inside this call.
  exit_kazel();
}
