// The intermediate output reader: reads one file command by command and
// drives the printer.

#include <string.h>

#include "driver.h"
#include "input_args.h"
#include "input_buffer.h"

// Turns the commands of one file at a time into calls on a printer. do_file opens the input, reads
// the prologue, makes the printer and passes each command letter to do_command until `x stop' or
// the end of the input. The commands keep position, font, size and colours in current_env, which
// goes to the printer with each glyph, drawing and colour change. The argument readers all take
// their bytes from the shared current_input, so a command must read its arguments in the order
// they stand. npages counts the pages begun; while it is 0, commands that print or draw are fatal.
environment *current_env = nullptr;
FILE *current_file = nullptr;
int npages = 0;
printer *pr = nullptr;

namespace {

// Owned copies behind current_filename, current_source_filename, device.
char *filename_copy = nullptr;
char *source_filename_copy = nullptr;
char *device_copy = nullptr;

// The result is a literal or name itself, so callers must copy it to keep it.
const char *displayed_name(const char *name)
{
  return strcmp(name, "-") == 0 ? "<standard input>" : name;
}

void replace_copy(char **copyp, const char *name)
{
  // The old copy is freed before name is read, so name must not point into it.
  delete[] *copyp;
  *copyp = strsave(name);
}

void remember_filename(const char *name)
{
  replace_copy(&filename_copy, displayed_name(name));
  current_filename = filename_copy;
}

void remember_source_filename(const char *name)
{
  replace_copy(&source_filename_copy, displayed_name(name));
  current_source_filename = source_filename_copy;
}

[[noreturn]] void fatal_command(char command)
{
  fatal("`%1' command invalid before first `p' command", command);
}

void delete_current_env()
{
  // A null environment is fine here: make_current_env calls this before the first one exists.
  if (current_env == nullptr)
    return;
  // The environment owns both colours, and they are freed before the object that points to them.
  delete current_env->col;
  delete current_env->fill;
  delete current_env;
  current_env = nullptr;
}

void make_current_env()
{
  delete_current_env();
  // The values follow the declaration order of the members. Text and fill colour are separate
  // objects, so that either can be changed or freed alone.
  current_env = new environment{-1, 0, -1, -1, 0, 0, new color, new color};
}

bool odd(int n) { return n & 1; }

// Glyph names and characters: an empty name has had its message from the
// argument reader, a NUL byte gets one here.
bool is_printable_char(Char c)
{
  if (is_line_end(c))
    return false;
  if (c == 0) {
    error("NUL character ignored");
    return false;
  }
  return true;
}

// Colours.

ColorArg color_from_Df_command(IntArg n)
{
  // Maps 0 to 1000 onto 65536 down to 0: n = 250 gives 750 * 65536 / 1000 = 49152. The caller
  // checks the range, as a larger n would wrap.
  return ColorArg((1000 - unsigned(n)) * 65536U / 1000U);
}

void get_color_args(ColorArg *components, int n)
{
  for (int i = 0; i < n; i++)
    components[i] = get_color_arg();
}

void parse_color_command(color *col)
{
  // The rest of the line stays unread: `m' may be followed by another command there, while `D F'
  // skips it itself.
  Char scheme = get_char_arg();
  ColorArg c[4];
  switch (scheme) {
  case 'd':
    col->set_default();
    break;
  case 'r':
    get_color_args(c, 3);
    col->set_rgb(c[0], c[1], c[2]);
    break;
  case 'c':
    get_color_args(c, 3);
    col->set_cmy(c[0], c[1], c[2]);
    break;
  case 'k':
    get_color_args(c, 4);
    col->set_cmyk(c[0], c[1], c[2], c[3]);
    break;
  case 'g':
    get_color_args(c, 1);
    col->set_gray(c[0]);
    break;
  default:
    // At a line end get_char_arg has already reported the missing argument; the colour stays as it
    // was.
    if (!is_line_end(scheme))
      error("invalid color scheme `%1'", char(int(scheme)));
    break;
  }
}

// Drawing commands.

IntArray get_integer_args(size_t n)
{
  if (n == 0)
    fatal("requested number of arguments must be > 0");
  IntArray args;
  args.reserve(n);
  // A missing or malformed argument is reported and read as 0, so the array has n entries and
  // callers may index it.
  for (size_t i = 0; i < n; i++)
    args.push_back(get_integer_arg());
  return args;
}

IntArray get_D_fixed_args(size_t n)
{
  IntArray args = get_integer_args(n);
  skip_line_D();
  return args;
}

// n integers; with n odd, one more may follow and is dropped.
IntArray get_D_fixed_args_odd_dummy(size_t n)
{
  IntArray args = get_integer_args(n);
  // This reads the rest of the line. In `D t 5 0' the 5 is kept and the 0 dropped; with two or
  // more extra numbers there is an error.
  if (odd(int(n)) && get_possibly_integer_args().size() > 1)
    error("too many arguments");
  skip_line_D();
  return args;
}

IntArray get_D_variable_args()
{
  IntArray args = get_possibly_integer_args();
  if (args.empty())
    error("no arguments found");
  else if (odd(int(args.size())))
    error("even number of arguments expected");
  skip_line_D();
  return args;
}

void send_draw(Char code, IntArray &args)
{
  // The environment still holds the starting point here; callers move the position only after
  // drawing.
  pr->draw(code, args.data(), int(args.size()), current_env);
}

void position_to_end_of_args(const IntArray &args)
{
  // Arguments alternate between horizontal and vertical distances: 10 20 -5 30 moves by 5 and 50.
  // The sums are long long so that adding int values cannot overflow before move_position gets
  // them.
  long long dh = 0;
  long long dv = 0;
  for (size_t i = 0; i < args.size(); i++)
    (odd(int(i)) ? dv : dh) += args[i];
  move_position(&current_env->hpos, dh);
  move_position(&current_env->vpos, dv);
}

void parse_Df_command()
{
  IntArg n = get_integer_arg();
  if (n >= 0 && n <= 1000) {
    current_env->fill->set_gray(color_from_Df_command(n));
  } else {
    // A value outside 0 to 1000 makes the fill colour a new one built from the current text
    // colour.
    delete current_env->fill;
    current_env->fill = new color(current_env->col);
  }
  pr->change_fill_color(current_env);
  // The second argument is read only to get past it; the first also serves as a horizontal motion.
  get_integer_arg();
  move_position(&current_env->hpos, n);
  skip_line_x();
}

void parse_D_command()
{
  Char code = get_char_arg();
  if (is_line_end(code))
    return;
  IntArray args;
  switch (code) {
  case 'f':
    parse_Df_command();
    return;
  case 'F':
    parse_color_command(current_env->fill);
    pr->change_fill_color(current_env);
    skip_line_x();
    return;
  case 'c':
  case 'C':
    args = code == 'c' ? get_D_fixed_args(1) : get_D_fixed_args_odd_dummy(1);
    send_draw(code, args);
    // Circles and ellipses end at their right-hand side: `D e 40 20' moves 40 horizontally and
    // leaves the vertical position alone.
    move_position(&current_env->hpos, args[0]);
    return;
  case 'e':
  case 'E':
    args = get_D_fixed_args(2);
    send_draw(code, args);
    move_position(&current_env->hpos, args[0]);
    return;
  case 'l':
    args = get_D_fixed_args(2);
    break;
  case 'a':
    args = get_D_fixed_args(4);
    break;
  case 't':
    args = get_D_fixed_args_odd_dummy(1);
    break;
  default:
    args = get_D_variable_args();
    break;
  }
  send_draw(code, args);
  position_to_end_of_args(args);
}

// "x" commands; true after "x stop".

bool parse_x_command()
{
  // Only the first letter counts, so `x font' and `x f' are the same. It is taken at once because
  // the next word reuses the buffer.
  char subcommand = get_string_arg()[0];
  switch (subcommand) {
  case 'f': {
    IntArg n = get_integer_arg();
    const char *name = get_string_arg();
    // An empty name means a missing argument, already reported; nothing is mounted then.
    if (*name != '\0')
      pr->load_font(n, name);
    current_env->text_state++;
    skip_line_x();
    break;
  }
  case 'F':
    remember_source_filename(get_extended_arg());
    break;
  case 'H':
    current_env->height = get_integer_arg();
    // A height equal to the type size is stored as 0, the value for no separate height. The `s'
    // command does the same when the size changes.
    if (current_env->height == current_env->size)
      current_env->height = 0;
    current_env->text_state++;
    skip_line_x();
    break;
  case 'S':
    current_env->slant = get_integer_arg();
    current_env->text_state++;
    skip_line_x();
    break;
  case 'X': {
    // The text is read before the page check, so that its continuation lines are consumed even
    // when the command is refused.
    char *text = get_extended_arg();
    if (npages == 0)
      error("`x X' command invalid before first `p' command");
    else if (strncmp(text, "devtag:", 7) == 0)
      pr->devtag(text, current_env, 'p');
    else
      pr->special(text, current_env, 'p');
    break;
  }
  case 'u':
    pr->special(get_string_arg(), current_env, 'u');
    skip_line_x();
    break;
  case 's':
    skip_line_x();
    return true;
  case 't':
  case 'p':
    skip_line_x();
    break;
  case 'T':
    error("duplicate `x T' command");
    skip_line();
    break;
  case 'r':
    error("duplicate `x res' command");
    skip_line_x();
    break;
  case 'i':
    error("duplicate `x init' command");
    skip_line_x();
    break;
  case '\0':
    skip_line();
    break;
  default:
    warning("unknown command `x %1'", subcommand);
    skip_line();
    break;
  }
  return false;
}

// The prologue.

// Reads an "x" command of the prologue; the first letter of its word.
char prologue_command()
{
  // NUL matches none of the expected letters, so the caller ends with its own message.
  if (next_command() != 'x')
    return '\0';
  return get_string_arg()[0];
}

void set_device(const char *name)
{
  if (*name == '\0' || strchr(name, '/') != nullptr)
    fatal("invalid device name `%1'", name);
  // The name lies in the argument buffer, which the next word overwrites, hence the copy.
  replace_copy(&device_copy, name);
  device = device_copy;
}

void read_prologue()
{
  if (prologue_command() != 'T')
    fatal("the first command must be `x T'");
  set_device(get_string_arg());
  // `x T' has to come first: the description loaded here supplies the size scale and the
  // resolution values checked below.
  if (!font::load_desc())
    fatal("couldn't load DESC file, can't continue");
  skip_line_x();
  // The size in force until an `s' command: a sizescale of 1000 gives 10000.
  current_env->size = 10 * device_desc.sizescale;
  current_env->text_state++;
  if (prologue_command() != 'r')
    fatal("the second command must be `x res'");
  if (get_integer_arg() != device_desc.res)
    fatal("resolution does not match");
  if (get_integer_arg() != device_desc.hor)
    fatal("minimum horizontal motion does not match");
  if (get_integer_arg() != device_desc.vert)
    fatal("minimum vertical motion does not match");
  skip_line_x();
  if (prologue_command() != 'i')
    fatal("the third command must be `x init'");
  skip_line_x();
}

// Peeks whether the input holds a command before its end.
bool has_command()
{
  // Blanks, comments and line ends before the command are consumed and counted for good; only the
  // letter goes back. unget_char ignores EOF.
  Char c = next_command();
  unget_char(c);
  return c != EOF;
}

// The command loop.

// Inline in the command loop: half the commands are words.
[[gnu::always_inline]] inline void print_word(int kern)
{
  size_t n;
  // The word may lie in the input buffer itself, so it must be printed before anything more is
  // read.
  const char *s = get_word_arg(&n);
  if (n > 0)
    pr->set_word(s, n, kern, current_env);
}

inline void print_char(Char c)
{
  if (is_printable_char(c))
    pr->set_ascii_char(static_cast<unsigned char>(int(c)), current_env);
}

// The two-digit motion and character that begin with the digit d1, and
// those that follow at once: glyph after glyph of a line on some devices,
// read here without going back to the command loop.
void two_digit_motions(Char d1)
{
  // For `25a07b' the first round moves 25 and prints a, then finds the digit 0; the second moves 7
  // and prints b.
  for (;;) {
    Char d2 = get_char_arg();
    if (npages == 0)
      fatal_command(char(int(d1)));
    int motion = int(d1) - '0';
    if (d2 >= '0' && d2 <= '9') {
      motion = 10 * motion + (int(d2) - '0');
    } else {
      error("digit expected");
      // The byte that is no digit becomes the character to print. A line end was put back by
      // get_char_arg already and must not be put back twice.
      if (!is_line_end(d2))
        unget_char(d2);
    }
    move_position(&current_env->hpos, motion);
    Char c = get_char_arg();
    if (is_line_end(c))
      error("character argument expected");
    print_char(c);
    // At the end of the block a NUL stands here, which is no digit: the command loop then reads
    // the next block.
    unsigned char next = *current_input->pos;
    if (next < '0' || next > '9')
      return;
    current_input->pos++;
    d1 = next;
  }
}

void require_page(Char command)
{
  if (npages == 0)
    fatal_command(char(int(command)));
}

void begin_page()
{
  // The finished page needs its last vertical position, so this precedes the reset to 0 below. The
  // horizontal position carries over.
  if (npages > 0)
    pr->end_page(current_env->vpos);
  IntArg n = get_integer_arg();
  npages++;
  pr->begin_page(n);
  current_env->vpos = 0;
}

// Executes one command; true after "x stop".
bool do_command(Char command)
{
  // No command replaces current_env, so this pointer holds for the whole call.
  environment *env = current_env;
  switch (command) {
  case '0': case '1': case '2': case '3': case '4':
  case '5': case '6': case '7': case '8': case '9':
    two_digit_motions(command);
    break;
  case 'c': {
    require_page(command);
    Char c = get_char_arg();
    if (is_line_end(c))
      error("missing argument to `c' command");
    print_char(c);
    break;
  }
  case 'C': {
    require_page(command);
    const char *name = get_string_arg();
    if (*name != '\0')
      pr->set_special_char(name, env);
    break;
  }
  case 'D':
    require_page(command);
    parse_D_command();
    break;
  case 'f':
    // The position is not checked here; the printer reports a bad one when a glyph is set.
    env->fontno = get_integer_arg();
    env->text_state++;
    break;
  case 'F':
    remember_source_filename(get_extended_arg());
    break;
  case 'h':
    move_position(&env->hpos, get_integer_arg());
    break;
  case 'H':
    env->hpos = get_integer_arg();
    break;
  case 'm':
    parse_color_command(env->col);
    env->text_state++;
    pr->change_color(env);
    break;
  case 'n':
    require_page(command);
    pr->end_of_line();
    // Both numbers are unused but must be read, or their digits would be taken for two-digit
    // motions.
    get_integer_arg();
    get_integer_arg();
    break;
  case 'N':
    require_page(command);
    pr->set_numbered_char(get_integer_arg(), env);
    break;
  case 'p':
    begin_page();
    break;
  case 's': {
    // The fonts' metrics cannot be scaled to a negative size.
    IntArg n = get_integer_arg();
    // The printer also relies on this: it marks forgotten metrics with size -1.
    if (n < 0) {
      error("negative type size `%1' ignored", n);
      break;
    }
    env->size = n;
    if (env->height == env->size)
      env->height = 0;
    env->text_state++;
    break;
  }
  case 't':
    require_page(command);
    print_word(0);
    break;
  case 'u': {
    require_page(command);
    // The kern stands before the word, and is read first because it is the argument of the call.
    print_word(get_integer_arg());
    break;
  }
  case 'v':
    move_position(&env->vpos, get_integer_arg());
    break;
  case 'V':
    env->vpos = get_integer_arg();
    break;
  case 'w':
    // Before the first page this is passed over silently, unlike the printing commands.
    if (npages > 0)
      pr->word_space(env);
    break;
  case 'x':
    return parse_x_command();
  case '\0':
    error("NUL character ignored");
    break;
  default:
    warning("unrecognized command `%1'", char(int(command)));
    // The arguments of an unknown command cannot be told from further commands, so the whole line
    // goes.
    skip_line();
    break;
  }
  return false;
}

// Reads commands to "x stop" (true) or the end of the input (false).
bool command_loop()
{
  for (;;) {
    Char command = next_command();
    if (command == EOF)
      return false;
    if (do_command(command))
      return true;
  }
}

// Closes the input; false after a read error, which is reported.  The
// standard input stays open, since "-" may be named again.
bool close_input(const char *filename)
{
  // The blocks are read past stdio, so the buffer's own flag is needed beside ferror. Both are
  // tested while the file is still open.
  bool ok = !ferror(current_file) && !current_input->failed();
  if (current_file != stdin)
    fclose(current_file);
  current_file = nullptr;
  if (!ok)
    error_with_file_and_line(nullptr, -1, "can't read file `%1'", filename);
  return ok;
}

}  // namespace

bool do_file(const char *filename)
{
  npages = 0;
  current_lineno = 1;
  FILE *fp = strcmp(filename, "-") == 0 ? stdin : fopen(filename, "r");
  if (fp == nullptr) {
    error_with_file_and_line(nullptr, -1, "can't open file `%1'", filename);
    return false;
  }
  current_file = fp;
  start_input(fp);
  remember_filename(filename);
  make_current_env();
  // An input without commands is no error: no printer is made, and only a read error gives false.
  if (!has_command()) {
    delete_current_env();
    return close_input(filename);
  }
  read_prologue();
  pr = make_printer();
  bool stopped = command_loop();
  if (npages > 0)
    pr->end_page(current_env->vpos);
  // The printer's destructor flushes the standard output and is fatal if that fails.
  delete pr;
  pr = nullptr;
  bool ok = close_input(filename);
  // After a read error the missing `x stop' is no news, so only a complete input gets the warning.
  if (!stopped && ok)
    warning("no final `x stop' command");
  delete_current_env();
  return ok;
}

int do_files(int argc, char **argv, int first)
{
  int status = 0;
  if (first >= argc)
    status |= !do_file("-");
  // A file that fails does not stop the others; the status is 1 if at least one failed.
  for (int i = first; i < argc; i++)
    status |= !do_file(argv[i]);
  return status;
}
