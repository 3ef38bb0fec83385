// vux: copies documents to standard output and turns each picture between
// ".PS" and ".PE" (or ".PF") into drawing commands for the formatter, or
// into TeX with tpic specials.

#include <errno.h>
#include <getopt.h>
#include <limits.h>
#include <locale.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "error.h"
#include "lf.h"
#include "lib.h"
#include "stringclass.h"
#include "symbol.h"
#include "vux.h"

// Document text runs through a small state machine that holds back the first characters of a line
// until they prove to be a picture start, a ".lf" line or plain text. For a picture, the same FILE
// is handed to the lexer and parser, which pull characters up to the closing line, and the objects
// in olist are then printed through the shared back-end out. Both readers share current_lineno, so
// whichever one consumes a newline must count it, once. main creates out before the first do_file
// and deletes it after the last.
int yyparse();

// When set, ".PS", ".PE", ".PF" and ".lf" count whatever character follows them, so ".PEx" closes
// a picture; otherwise a blank, a newline or, for the closing lines, end of file must follow.
int compatible_flag = 0;
int safer_flag = 1;
int driver_extension_flag = 1;
int zero_length_line_flag = 0;
int command_char = '.';
// Reset for each picture and set to 1 only by a ".PF" closing line.
int flyback_flag = 0;
char* graphname = nullptr;

namespace {

int lf_flag = 1;          // ".lf" lines change the input location
int had_parse_error = 0;  // some picture was given up

// The picture text, read straight from the document up to its closing line.
class top_input : public input {
public:
  explicit top_input(FILE* f) : fp(f), start_lineno(current_lineno) {}
  int get() override;
  int peek() override;
  int get_location(const char** filename, int* lineno) override
  {
    *filename = current_filename;
    *lineno = current_lineno;
    return 1;
  }

private:
  FILE* fp;
  // True while the next character from fp would be the first of its line; only then can a "." open
  // a closing line.
  int bol = 1;
  // Once set, get() and peek() return -1 without touching fp, so the lexer can't read past the
  // picture into the document.
  int eof = 0;
  // A stack of characters to be read again: the highest filled slot is returned first, and -1
  // marks an empty one.
  int push_back[3] = { -1, -1, -1 };
  int start_lineno;

  int pending()
  {
    for (int i = 2; i >= 0; i--)
      if (push_back[i] != -1)
        return i;
    return -1;
  }
  int read_valid();
  int read_dot_line();
  int pop_pending(int i);
  // After ".P" at the start of a line: the closing line, a nested ".PS",
  // or neither (0).  Sets eof for the first two.
  int picture_ends(int third);
};

int top_input::read_valid()
{
  int c = getc(fp);
  while (c != EOF && invalid_input_char(c)) {
    error("invalid input character code %1", c);
    // A dropped character still occupies its place in the line, so a "." after it is not at the
    // line start and can't close the picture.
    bol = 0;
    c = getc(fp);
  }
  return c;
}

int top_input::picture_ends(int third)
{
  if (third != 'E' && third != 'F' && third != 'S')
    return 0;
  // The fourth character is only looked at. It goes back to fp so that skip_line in do_picture
  // finds the newline of the closing line and counts it.
  int fourth = getc(fp);
  if (fourth != EOF)
    ungetc(fourth, fp);
  if (!(fourth == EOF || fourth == ' ' || fourth == '\n' || compatible_flag))
    return 0;
  eof = 1;
  if (third == 'S')
    error("nested .PS");
  else
    flyback_flag = third == 'F';
  return 1;
}

// Reads what follows a "." that begins a line: -1 when the line closes the
// picture (or is a nested ".PS"); otherwise the characters read, the "."
// on top, wait in the push-back slots and "." is returned.
int top_input::read_dot_line()
{
  int c = getc(fp);
  if (c != 'P') {
    // The character after the "." may be anything, even a newline, so it returns to fp and is read
    // later by the normal path that counts lines.
    if (c != EOF)
      ungetc(c, fp);
    push_back[0] = '.';
    return '.';
  }
  c = getc(fp);
  if (picture_ends(c))
    return -1;
  if (c == 'E' || c == 'F' || c == 'S') {
    // With ".PEx" the slots become E, P, "." from bottom to top, so get() yields ".", "P", "E" and
    // then "x" from fp.
    push_back[0] = c;
    push_back[1] = 'P';
    push_back[2] = '.';
  } else {
    if (c != EOF)
      ungetc(c, fp);
    push_back[0] = 'P';
    push_back[1] = '.';
  }
  return '.';
}

int top_input::pop_pending(int i)
{
  int c = push_back[i];
  push_back[i] = -1;
  // Held characters all come from the start of a line, and the first one taken ends that state;
  // otherwise a later "." could be mistaken for a line start.
  bol = 0;
  return c;
}

int top_input::get()
{
  if (eof)
    return -1;
  // Held characters come before fp, since they were read from it earlier.
  int i = pending();
  if (i >= 0)
    return pop_pending(i);
  int c = read_valid();
  // A result of -1 means the picture is over; otherwise the "." on top of the slots is taken at
  // once, leaving the rest for later calls.
  if (bol && c == '.')
    return read_dot_line() < 0 ? -1 : pop_pending(pending());
  if (c == '\n') {
    bol = 1;
    current_lineno++;
    return c;
  }
  bol = 0;
  if (c == EOF) {
    eof = 1;
    error("end of file before .PE or .PF");
    // The second message points at the opening line, since the end of the file says little about
    // which picture was left open.
    error_with_file_and_line(current_filename, start_lineno - 1, ".PS was here");
    return -1;
  }
  return c;
}

int top_input::peek()
{
  if (eof)
    return -1;
  int i = pending();
  if (i >= 0)
    return push_back[i];
  int c = read_valid();
  // The characters stay in the slots, so the following get() returns the same "." without testing
  // the line again.
  if (bol && c == '.')
    return read_dot_line();
  // get() meets the end again, reports it and sets eof, so the message appears once whichever of
  // the two functions gets there first.
  if (c == EOF)
    return get();
  ungetc(c, fp);
  return c;
}

void usage(FILE* stream)
{
  fprintf(stream, "usage: %s [ -nvCSU ] [ filename ... ]\n", program_name);
  fprintf(stream, "       %s -t [ -cvzCSU ] [ filename ... ]\n", program_name);
}

void do_file(const char* filename);

int skip_blanks(FILE* fp)
{
  int c;
  do
    c = getc(fp);
  while (c == ' ');
  return c;
}

// Skips the rest of a line, counting its newline.
void skip_line(FILE* fp)
{
  int c;
  do
    c = getc(fp);
  while (c != EOF && c != '\n');
  if (c == '\n')
    current_lineno++;
}

// A ".PS <file" line: the file is scanned in place as a document.
void do_included_picture(FILE* fp)
{
  int c = skip_blanks(fp);
  string name;
  while (c != EOF && c != ' ' && c != '\n') {
    name += char(c);
    c = getc(fp);
  }
  // Text after the name is ignored, but its newline still has to be counted here, before the line
  // number is saved below.
  if (c == ' ')
    skip_line(fp);
  else if (c == '\n')
    current_lineno++;
  if (name.empty())
    error("missing filename after `<'");
  else {
    // sscanf-style C functions need a terminated string, and this class is given its terminator by
    // hand.
    name += '\0';
    // do_file overwrites both location variables, so they are kept here and restored for the rest
    // of the including document.
    const char* old_filename = current_filename;
    int old_lineno = current_lineno;
    do_file(symbol(name.contents()).contents());
    current_filename = old_filename;
    current_lineno = old_lineno;
  }
  out->set_location(current_filename, current_lineno);
}

void do_picture(FILE* fp)
{
  flyback_flag = 0;
  delete[] graphname;
  graphname = strsave("graph");
  int c = skip_blanks(fp);
  if (c == '<') {
    do_included_picture(fp);
    return;
  }
  out->set_location(current_filename, current_lineno);
  string args;
  for (; c != EOF && c != '\n'; c = getc(fp))
    args += char(c);
  if (c == EOF)
    return;
  current_lineno++;
  args += '\0';
  double wid, ht;
  // ".PS 3 2" gives width 3 and height 2, ".PS 3" gives height 0, and a line with no leading
  // number, or an empty one, gives 0 for both.
  switch (sscanf(args.contents(), "%lf %lf", &wid, &ht)) {
  case 1:
    ht = 0;
    break;
  case 2:
    break;
  default:
    wid = ht = 0;
    break;
  }
  // "%lf" also accepts words such as "inf" and "nan", which would spoil later arithmetic. The
  // newline is already counted, hence the line number less one.
  if (!isfinite(wid) || !isfinite(ht)) {
    error_with_file_and_line(current_filename, current_lineno - 1,
                             "picture size on the .PS line is not a finite number: ignored");
    wid = ht = 0;
  }
  out->set_desired_width_height(wid, ht);
  out->set_args(args.contents());
  // The input must be created after the line count moves past ".PS", because its constructor
  // records current_lineno.
  lex_init(new top_input(fp));
  // A picture fails if parsing fails or if print_picture refuses its size; an empty object list is
  // a success that prints nothing.
  if (yyparse() != 0 || (olist.head != nullptr && !print_picture(olist.head))) {
    had_parse_error = 1;
    lex_error("giving up on this picture");
  }
  // Clean-up runs after success and failure alike, so the next picture starts afresh.
  parse_cleanup();
  lex_cleanup();
  skip_line(fp);
  out->set_location(current_filename, current_lineno);
}

// Each HAD_ state stands for a prefix seen at the start of a line but not yet written.
enum scan_state { START, MIDDLE, HAD_DOT, HAD_P, HAD_PS, HAD_l, HAD_lf };

// The text that a state has held back, written as it stood.
const char* held_text(scan_state state)
{
  switch (state) {
  case HAD_DOT: return ".";
  case HAD_P: return ".P";
  case HAD_PS: return ".PS";
  case HAD_l: return ".l";
  case HAD_lf: return ".lf";
  default: return "";
  }
}

// Writes c after what the state held back and gives the next state.
scan_state copy_char(scan_state state, int c)
{
  // For ".PQ" the state is HAD_P when "Q" arrives, so ".P" is written first, then "Q", and the
  // line goes on as MIDDLE.
  fputs(held_text(state), stdout);
  putchar(c);
  if (c == '\n') {
    current_lineno++;
    return START;
  }
  return MIDDLE;
}

void do_lf_line(FILE* fp, int c)
{
  string line;
  line += char(c);
  // c may already be the newline that followed ".lf", in which case nothing more is read.
  while (c != '\n' && (c = getc(fp)) != EOF)
    line += char(c);
  // The newline is counted before the arguments are interpreted, so a line number set by them is
  // not raised afterwards.
  if (c == '\n')
    current_lineno++;
  line += '\0';
  interpret_lf_args(line.contents());
  printf(".lf%s", line.contents());
}

void do_file(const char* filename)
{
  FILE* fp;
  if (strcmp(filename, "-") == 0)
    fp = stdin;
  else {
    fp = open_input_file(filename);
    if (fp == nullptr) {
      delete out;
      out = nullptr;
      fatal("can't open `%1': %2", filename, strerror(errno));
    }
  }
  out->set_location(filename, 1);
  current_filename = filename;
  current_lineno = 1;
  scan_state state = START;
  int c;
  while ((c = getc(fp)) != EOF) {
    int separator = c == ' ' || c == '\n' || compatible_flag;
    switch (state) {
    case START:
      if (c == '.')
        state = HAD_DOT;
      else
        state = copy_char(START, c);
      break;
    case MIDDLE:
      state = copy_char(MIDDLE, c);
      break;
    case HAD_DOT:
      // With lf_flag off, HAD_l is never entered and ".lf" lines pass through as plain text.
      state = c == 'P' ? HAD_P : c == 'l' && lf_flag ? HAD_l : copy_char(state, c);
      break;
    case HAD_P:
      state = c == 'S' ? HAD_PS : copy_char(state, c);
      break;
    case HAD_l:
      state = c == 'f' ? HAD_lf : copy_char(state, c);
      break;
    case HAD_PS:
    case HAD_lf:
      if (!separator) {
        state = copy_char(state, c);
        break;
      }
      if (state == HAD_PS) {
        // The separator goes back because do_picture needs to see a newline directly after ".PS"
        // as the end of an empty argument list.
        ungetc(c, fp);
        do_picture(fp);
      } else
        do_lf_line(fp, c);
      state = START;
      break;
    }
  }
  if (ferror(fp)) {
    // Deleting the back-end may change errno, so the read error is saved first.
    int err = errno;
    delete out;
    out = nullptr;
    fatal("can't read `%1': %2", filename, strerror(err));
  }
  // A file without a final newline gets one, so that the next file starts on a fresh line; a held
  // prefix such as ".P" is written out too.
  if (state == MIDDLE)
    putchar('\n');
  else if (state != START)
    printf("%s\n", held_text(state));
  if (fp != stdin)
    fclose(fp);
}

} // namespace

int main(int argc, char** argv)
{
  // Keeps the decimal point a "." when sizes are scanned or numbers printed.
  setlocale(LC_NUMERIC, "C");
  program_name = argv[0];
  // The buffer is static because stderr uses it until the program exits, after main's own
  // variables are gone; it must be set before anything is written there.
  static char stderr_buf[1024];
  setvbuf(stderr, stderr_buf, _IOFBF, sizeof stderr_buf);
  static const option long_options[] = {
    { "help", no_argument, nullptr, CHAR_MAX + 1 },
    { "version", no_argument, nullptr, 'v' },
    { nullptr, 0, nullptr, 0 },
  };
  int tex_flag = 0;
  int tpic_flag = 0;
  int opt;
  while ((opt = getopt_long(argc, argv, "T:CDSUtcvnxzpf", long_options, nullptr)) != EOF)
    switch (opt) {
    case 'T':
    case 'D':
      break;
    case 'C':
      compatible_flag = 1;
      break;
    case 'S':
      safer_flag = 1;
      break;
    case 'U':
      safer_flag = 0;
      break;
    case 't':
      tex_flag++;
      break;
    case 'c':
      tpic_flag++;
      break;
    case 'n':
      driver_extension_flag = 0;
      break;
    case 'z':
      zero_length_line_flag++;
      break;
    case 'p':
    case 'x':
      warning("-%1 option is obsolete", char(opt));
      break;
    case 'f':
      fatal("fig support not included");
    case 'v':
      printf("ZEB vux (vemta) version %s\n", Version_string);
      exit(0);
    case CHAR_MAX + 1:
      usage(stdout);
      exit(0);
    default:
      usage(stderr);
      exit(1);
    }
  parse_init();
  // The tpic output wins if both -c and -t are given, and then command_char stays ".".
  if (tpic_flag) {
    out = make_tpic_output();
    lf_flag = 0;
  } else if (tex_flag) {
    out = make_tex_output();
    command_char = '\\';
    lf_flag = 0;
  } else
    out = make_kazel_output();
  if (optind >= argc)
    do_file("-");
  else
    for (int i = optind; i < argc; i++)
      do_file(argv[i]);
  delete out;
  out = nullptr;
  delete[] graphname;
  graphname = nullptr;
  parse_exit();
  input_exit();
  // Buffered output may fail only when flushed, for example on a full disk, so both the earlier
  // error state and the flush are checked.
  if (ferror(stdout) || fflush(stdout) < 0)
    fatal("output error");
  // A failed picture doesn't stop the run: later ones are still processed, and the exit status
  // becomes 1.
  return had_parse_error;
}
