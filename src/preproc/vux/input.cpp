// The stack of sources the tokeniser reads from: the picture, macro bodies
// with their arguments, loop bodies, copied files and copy-thru data; and
// the macro table.

#include <errno.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "cset.h"
#include "error.h"
#include "lib.h"
#include "readable_file.h"
#include "stringclass.h"
#include "symbol.h"
#include "vux.h"

namespace {

// Feeds the tokeniser characters from a linked stack of sources and keeps the macro table. The top
// source is read until it returns -1, then destroyed, and reading goes on in the one below; the
// bottom source stays until the stack is cleared. Bodies with argument references go through
// process_body(), whose marker bytes are replaced by the arguments while reading. The depth of the
// last character read is handed on to sources pushed after it. A picture is read between
// lex_init() and lex_cleanup(), and input_exit() comes last.
const int MAX_ARG = 32;
// In a prepared body, ARG1 + N - 1 stands for $N.
const int ARG1 = 128;

input* current_input = nullptr;  // the top of the stack of sources
int bol_flag = 1;                // the next character read starts a line
int read_depth = 0;              // the depth of the source of the last character
int body_depth = 0;              // the depth of the body read last
int abandoned_flag = 0;          // the picture is given up: nothing more is read

struct macro_body {
  char* s;
  explicit macro_body(const char* t) : s(strsave(t)) {}
  // A copied object would share s, and both destructors would delete it.
  macro_body(const macro_body&) = delete;
  macro_body& operator=(const macro_body&) = delete;
  ~macro_body() { delete[] s; }
};
declare_ptable(macro_body);

// The macros of the run, name to body.
macro_body_ptable* macro_table = new macro_body_ptable;

// c must come from an unsigned char: where char is signed, a marker byte would read as negative
// and be missed.
int is_arg_marker(int c) { return c >= ARG1 && c < ARG1 + MAX_ARG; }

// The next character of the sources from *top down, consumed or not; the
// sources that are used up are destroyed, but never the last one.
int read_sources(input** top, int consume)
{
  // Peeking also drops used-up sources, so whenever a character is returned, *top is the source it
  // came from. get_char() relies on this for the depth.
  while (*top != nullptr) {
    int c = consume ? (*top)->get() : (*top)->peek();
    if (c != -1 || (*top)->next == nullptr)
      return c;
    input* used = *top;
    *top = used->next;
    delete used;
  }
  return -1;
}

class macro_input : public input {
public:
  // Reads from its own copy, so the macro can be redefined while its body is being read.
  explicit macro_input(const char* body) : s(strsave(body)), p(s) {}
  ~macro_input() override { delete[] s; }
  // Without the cast, a byte of 255 could read as -1 and end the source early.
  int get() override { return *p ? (unsigned char)*p++ : -1; }
  int peek() override { return *p ? (unsigned char)*p : -1; }

private:
  char* s;
  const char* p;
};

class argument_macro_input : public input {
public:
  // Takes over the strings it stores from av, which the destructor deletes, but not the array
  // itself.
  argument_macro_input(const char* body, int ac, char** av)
    : s(process_body(body)), p(s), argc(ac)
  {
    for (int i = 0; i < MAX_ARG; i++)
      argv[i] = i < ac ? av[i] : nullptr;
  }
  ~argument_macro_input() override
  {
    for (char* a : argv)
      delete[] a;
    delete[] s;
  }
  int get() override
  {
    if (!advance())
      return -1;
    // Argument text goes out as it stands: only the body is searched for markers.
    if (ap != nullptr)
      return (unsigned char)*ap++;
    return (unsigned char)*p++;
  }
  int peek() override
  {
    if (!advance())
      return -1;
    return (unsigned char)(ap != nullptr ? *ap : *p);
  }

private:
  // Must stay ahead of p, which is initialised from it.
  char* s;
  const char* p;
  const char* ap = nullptr;
  int argc;
  char* argv[MAX_ARG];
  // Steps over finished arguments and into the next non-empty one; 0 at
  // the end of the body.
  int advance()
  {
    for (;;) {
      if (ap != nullptr) {
        if (*ap)
          return 1;
        ap = nullptr;
      }
      if (!*p)
        return 0;
      int c = (unsigned char)*p;
      if (!is_arg_marker(c))
        return 1;
      // The marker is passed before ap is set, so reading resumes behind it once the argument
      // ends. A missing or empty argument leaves ap null, and the loop goes on with the next body
      // character.
      p++;
      int i = c - ARG1;
      if (i < argc && argv[i] != nullptr && *argv[i])
        ap = argv[i];
    }
  }
};

class char_input : public input {
public:
  explicit char_input(int ch) : c(ch) {}
  // Gives the character once; the -1 left behind marks the source as used up.
  int get() override { int t = c; c = -1; return t; }
  int peek() override { return c; }

private:
  int c;
};

// Drops invalid bytes of a file's text with a message.
int valid_char(int c, int via_lex)
{
  // EOF passes as valid so that the reading loops stop at the end of the file.
  if (c == EOF || !invalid_input_char(c))
    return 1;
  if (via_lex)
    lex_error("invalid input character code %1", c);
  else
    error("invalid input character code %1", c);
  return 0;
}

// A file read by "copy": its own picture delimiters are skipped.
class file_input : public input {
public:
  file_input(FILE* f, const char* fn) : fp(f), filename(symbol(fn).contents()) {}
  ~file_input() override { fclose(fp); }
  int get() override
  {
    if (!fill())
      return -1;
    return (unsigned char)line[ptr++];
  }
  int peek() override
  {
    if (!fill())
      return -1;
    return (unsigned char)line[ptr];
  }
  int get_location(const char** fn, int* ln) override
  {
    *fn = filename;
    *ln = lineno;
    return 1;
  }

private:
  FILE* fp;
  const char* filename;
  int lineno = 0;
  string line;
  int ptr = 0;
  int fill()
  {
    while (ptr >= line.length())
      if (!read_line())
        return 0;
    return 1;
  }
  static int is_delimiter_line(const string& l)
  {
    // A space or newline must follow the name, so ".PS 3" is a delimiter and ".PSX" is not, unless
    // compatible_flag is set.
    if (l.length() < 3 || l[0] != '.' || l[1] != 'P')
      return 0;
    if (l[2] != 'S' && l[2] != 'E' && l[2] != 'F')
      return 0;
    return l.length() == 3 || l[3] == ' ' || l[3] == '\n' || compatible_flag;
  }
  int read_line()
  {
    // Goes round until there is a line to hand out. Delimiter lines, and lines left empty by
    // dropped bytes, are passed over but still counted.
    for (;;) {
      line.clear();
      ptr = 0;
      int c = getc(fp);
      // Only an end of file at the start of a line ends the source; a last line without a newline
      // is still handed out.
      if (c == EOF)
        return 0;
      lineno++;
      for (; c != EOF; c = getc(fp)) {
        if (invalid_input_char(c)) {
          lex_error("invalid input character code %1", c);
          continue;
        }
        line += char(c);
        if (c == '\n')
          break;
      }
      if (!line.empty() && !is_delimiter_line(line))
        return 1;
    }
  }
};

// The data file of "copy ... thru".
class simple_file_input : public input {
public:
  simple_file_input(FILE* f, const char* fn) : filename(symbol(fn).contents()), fp(f) {}
  ~simple_file_input() override { fclose(fp); }
  int get() override
  {
    int c;
    do
      c = getc(fp);
    while (!valid_char(c, 0));
    // Lines are counted when the newline is consumed; peek() puts it back and leaves the count
    // alone.
    if (c == '\n')
      lineno++;
    return c == EOF ? -1 : c;
  }
  int peek() override
  {
    int c;
    do
      c = getc(fp);
    while (!valid_char(c, 0));
    if (c == EOF)
      return -1;
    ungetc(c, fp);
    return c;
  }
  int get_location(const char** fn, int* ln) override
  {
    *fn = filename;
    *ln = lineno;
    return 1;
  }

private:
  const char* filename;
  int lineno = 1;
  FILE* fp;
};

class for_input : public input {
public:
  // Takes over v and bd. The variable already has its first value from do_for(), so reading starts
  // with the body.
  for_input(char* v, double f, double t, int mult, double b, char* bd)
    : var(v), body(bd), from(f), to(t), by_is_multiplicative(mult), by(b), p(bd) {}
  ~for_input() override
  {
    delete[] var;
    delete[] body;
  }
  int get() override
  {
    if (p == nullptr)
      return -1;
    for (;;) {
      if (*p)
        return (unsigned char)*p++;
      // The newline keeps the last word of one pass from running into the first word of the next.
      if (!done_newline) {
        done_newline = 1;
        return '\n';
      }
      double val;
      // The value is looked up after each pass, so an assignment in the body affects the loop.
      if (!lookup_variable(var, &val)) {
        lex_error("body of `for' terminated enclosing block");
        p = nullptr;
        return -1;
      }
      // From 1 to 3 by 1 the body runs with 1, 2 and 3; then 4 is above the end and stops the
      // loop.
      double next_val = step(val);
      define_variable(var, next_val);
      if (ends(next_val)) {
        p = nullptr;
        return -1;
      }
      // No test ends a loop whose value is not a number, or is infinite
      // beyond a finite end, or has stopped changing.
      if (!isfinite(next_val)) {
        lex_error("`for' variable `%1' is not a finite number", var);
        p = nullptr;
        return -1;
      }
      // A step can be lost in rounding: in double, 1e16 + 1 is 1e16 again, and the loop would go
      // on for ever.
      if (next_val == val) {
        lex_error("`for' variable `%1' stopped changing at %2", var, val);
        p = nullptr;
        return -1;
      }
      p = body;
      done_newline = 0;
    }
  }
  int peek() override
  {
    if (p == nullptr)
      return -1;
    if (*p)
      return (unsigned char)*p;
    if (!done_newline)
      return '\n';
    // Foretells what get() will do without setting the variable or giving a message. The tests
    // must agree with those in get(), because read_sources() destroys a source whose peek()
    // returns -1.
    double val;
    if (!lookup_variable(var, &val))
      return -1;
    double next_val = step(val);
    if (ends(next_val) || !isfinite(next_val) || next_val == val)
      return -1;
    return *body ? (unsigned char)*body : '\n';
  }

private:
  char* var;
  char* body;
  double from, to;
  int by_is_multiplicative;
  double by;
  const char* p;
  int done_newline = 0;
  double step(double val) const { return by_is_multiplicative ? val * by : val + by; }
  int ends(double val) const
  {
    // The direction comes from the two ends, not from the step. If they are equal, both tests
    // apply and any change ends the loop after one pass.
    return (from <= to && val > to) || (from >= to && val < to);
  }
};

// Feeds lines of data through a prepared body, word N for $N.
class copy_thru_input : public input {
public:
  copy_thru_input(const char* b, const char* u)
    : body(process_body(b)), until(u != nullptr ? strsave(u) : nullptr) {}
  ~copy_thru_input() override
  {
    delete[] body;
    delete[] until;
  }
  int get() override
  {
    if (!advance())
      return -1;
    if (ap != nullptr)
      return (unsigned char)*ap++;
    if (*p)
      return (unsigned char)*p++;
    // A null p makes advance() fetch the next line of data and start the body again.
    p = nullptr;  // the newline after the body
    return '\n';
  }
  int peek() override
  {
    if (!advance())
      return -1;
    if (ap != nullptr)
      return (unsigned char)*ap;
    return *p ? (unsigned char)*p : '\n';
  }

protected:
  // Returns the next character of the data, or -1 when there is no more.
  virtual int inget() = 0;

private:
  int done = 0;
  char* body;
  char* until;
  const char* p = nullptr;
  const char* ap = nullptr;
  // Offsets into line rather than pointers, since line may move its text as it grows.
  int argv[MAX_ARG];
  int argc = 0;
  string line;

  int get_line();
  // Positions p (and ap) on the next character to hand out; 0 at the end.
  int advance()
  {
    for (;;) {
      if (ap != nullptr) {
        if (*ap)
          return 1;
        ap = nullptr;
      }
      if (p == nullptr) {
        if (!get_line())
          return 0;
        p = body;
      }
      // The NUL at the end of the body is no marker, so it stops here and get() turns it into a
      // newline.
      int c = (unsigned char)*p;
      if (!is_arg_marker(c))
        return 1;
      p++;
      int i = c - ARG1;
      // Each word has a NUL after it in line, so ap stops at the end of its word. A marker without
      // a word adds nothing.
      if (i < argc)
        ap = line.contents() + argv[i];
    }
  }
};

int copy_thru_input::get_line()
{
  if (done)
    return 0;
  // The line "ab c" is stored as ab, NUL, c, NUL, with offsets 0 and 3.
  line.clear();
  argc = 0;
  int c = inget();
  for (;;) {
    while (c == ' ')
      c = inget();
    if (c == -1 || c == '\n')
      break;
    // A body can name only MAX_ARG words, so the rest of the line is read and dropped.
    if (argc == MAX_ARG) {
      do
        c = inget();
      while (c != '\n' && c != -1);
      break;
    }
    argv[argc++] = line.length();
    do {
      line += char(c);
      c = inget();
    } while (c != ' ' && c != '\n' && c != -1);
    line += '\0';
  }
  // The comparison stops at the first NUL, so only the first word counts. The matching line is
  // used up without running the body.
  if (until != nullptr && argc > 0 && strcmp(until, line.contents()) == 0) {
    done = 1;
    return 0;
  }
  // An empty line still runs the body once, without words; only the end of the data with no word
  // read stops here.
  if (argc > 0 || c == '\n')
    return 1;
  done = 1;
  return 0;
}

class copy_file_thru_input : public copy_thru_input {
public:
  // Takes over i, which is read directly and is not on the stack.
  copy_file_thru_input(input* i, const char* b, const char* u) : copy_thru_input(b, u), in(i) {}
  ~copy_file_thru_input() override { delete in; }

protected:
  int inget() override { return in != nullptr ? in->get() : -1; }

private:
  input* in;
};

// Its data is whatever lies below it on the stack. Passing next by address keeps the link right
// when a source below is destroyed.
class copy_rest_thru_input : public copy_thru_input {
public:
  using copy_thru_input::copy_thru_input;

protected:
  // Reads the sources below, dropping those that are used up.
  int inget() override { return read_sources(&next, 1); }
};

FILE* open_for_copy(const char* filename)
{
  FILE* fp = open_input_file(filename);
  if (fp == nullptr)
    lex_error("can't open `%1': %2", filename, strerror(errno));
  return fp;
}

} // namespace

FILE* open_input_file(const char* filename)
{
  // Cleared so that an error left from an earlier call is not reported for this file.
  errno = 0;
  return fopen_readable(filename);
}

input::~input() = default;

int input::get_location(const char**, int*) { return 0; }

void input_stack::push(input* in)
{
  // The stack takes over the source. A caller that wants another depth must set it after the push.
  in->depth = read_depth;
  in->next = current_input;
  current_input = in;
}

namespace {

// Pushes the source that reads a body: it lies as deep as the body's text
// did, whether or not its source is still on the stack.
void push_body_source(input* in)
{
  input_stack::push(in);
  if (in->depth < body_depth)
    in->depth = body_depth;
}

} // namespace

int input_stack::get_char()
{
  if (abandoned_flag)
    return -1;
  int c = read_sources(&current_input, 1);
  if (c != -1) {
    bol_flag = c == '\n';
    read_depth = current_input->depth;
  }
  return c;
}

int input_stack::peek_char()
{
  return abandoned_flag ? -1 : read_sources(&current_input, 0);
}

void input_stack::push_back(int c, int was_bol)
{
  // Each character becomes a source of its own, so the one pushed last is read first.
  push(new char_input(c));
  bol_flag = was_bol;
}

int input_stack::get_location(const char** filename, int* lineno)
{
  // The nearest source that knows its place answers; a macro or loop body is reported at the place
  // of the text below it.
  for (input* in = current_input; in != nullptr; in = in->next)
    if (in->get_location(filename, lineno))
      return 1;
  return 0;
}

int input_stack::bol() { return bol_flag; }

int input_stack::last_depth() { return read_depth; }

void input_stack::mark_body(int depth) { body_depth = depth; }

namespace {

// Drops the sources above the bottom one, or all of them.
void drop_sources(int keep_bottom)
{
  while (current_input != nullptr && (!keep_bottom || current_input->next != nullptr)) {
    input* used = current_input;
    current_input = used->next;
    delete used;
  }
}

} // namespace

void input_stack::clear()
{
  drop_sources(0);
  bol_flag = 1;
  read_depth = body_depth = 0;
  abandoned_flag = 0;
}

void input_stack::abandon()
{
  // The bottom source is kept so that lex_cleanup() can read the rest of the picture from it.
  drop_sources(1);
  abandoned_flag = 1;
}

int input_stack::abandoned() { return abandoned_flag; }

void lex_init(input* top)
{
  // Must come before the push, which gives top the current read_depth.
  input_stack::clear();
  input_stack::push(top);
}

void lex_cleanup()
{
  // Only the rest of the picture's own text is read: the passes left of a
  // loop, a macro or a copied file whose picture was given up are dropped
  // unread.
  drop_sources(1);
  // While the flag is set get_char() returns -1, and the loop below would leave the text unread.
  abandoned_flag = 0;
  while (input_stack::get_char() != -1)
    ;
}

void input_exit()
{
  // The macro functions must not be called after this, as they use macro_table without testing it.
  input_stack::clear();
  delete macro_table;
  macro_table = nullptr;
}

// Returns a new string for the caller to delete. $1 becomes the byte 128 and $12 the byte 139; a $
// with no digit after it is kept.
char* process_body(const char* body)
{
  char* s = strsave(body);
  char* q = s;
  // Rewriting in place works because a reference of two or more characters shrinks to one byte or
  // none, so q never passes p.
  for (const char* p = s; *p;) {
    if (p[0] != '$' || !csdigit(p[1])) {
      *q++ = *p++;
      continue;
    }
    const char* ref = p++;
    int n = 0;
    while (csdigit(*p)) {
      // Further digits are skipped once n is too large, so it cannot overflow: $99999 stops at 99.
      if (n <= MAX_ARG)
        n = n * 10 + (*p - '0');
      p++;
    }
    // Both $0 and a number that is too large vanish from the body, but only the latter gives a
    // message.
    if (n > MAX_ARG) {
      string text(ref, int(p - ref));
      text += '\0';
      lex_error("invalid macro argument number %1", text.contents());
    } else if (n > 0)
      *q++ = char(ARG1 + n - 1);
  }
  *q = '\0';
  return s;
}

// Takes over var and body: they go to the for_input or are deleted here.
void do_for(char* var, double from, double to, int by_is_multiplicative, double by, char* body)
{
  // The variable gets its start value even if the body is not run at all.
  define_variable(var, from);
  const char* bad = !isfinite(from) ? "start"
                    : !isfinite(to) ? "end"
                    : isfinite(by)  ? nullptr
                    : by_is_multiplicative ? "factor" : "step";
  if (bad != nullptr) {
    lex_error("`for' loop whose %1 is not a finite number", bad);
    delete[] var;
    delete[] body;
    return;
  }
  // Having nothing to run is not an error: from 5 to 3 by 1 is past its end at the start.
  if ((by_is_multiplicative && by <= 0) || (by > 0 && from > to) || (by < 0 && from < to)) {
    delete[] var;
    delete[] body;
    return;
  }
  if (by_is_multiplicative ? by == 1 : by == 0) {
    lex_error(by_is_multiplicative ? "`for' loop with a factor of 1 never ends"
                                   : "`for' loop with a step of 0 never ends");
    delete[] var;
    delete[] body;
    return;
  }
  push_body_source(new for_input(var, from, to, by_is_multiplicative, by, body));
}

void do_copy(const char* filename)
{
  FILE* fp = open_for_copy(filename);
  if (fp != nullptr)
    input_stack::push(new file_input(fp, filename));
}

void copy_file_thru(const char* filename, const char* body, const char* until)
{
  FILE* fp = open_for_copy(filename);
  if (fp != nullptr)
    push_body_source(new copy_file_thru_input(new simple_file_input(fp, filename), body, until));
}

void copy_rest_thru(const char* body, const char* until)
{
  push_body_source(new copy_rest_thru_input(body, until));
}

void push_body(const char* s)
{
  // Pushed first and so read last: the newline follows the text of s.
  push_body_source(new char_input('\n'));
  push_body_source(new macro_input(s));
}

void push_macro(const char* body, int depth)
{
  input* in = new macro_input(body);
  input_stack::push(in);
  // push() has just stored read_depth here, so the caller's depth has to be set afterwards.
  in->depth = depth;
}

void push_macro_with_args(const char* body, int argc, char** argv, int depth)
{
  input* in = new argument_macro_input(body, argc, argv);
  input_stack::push(in);
  in->depth = depth;
}

const char* lookup_macro(const char* name)
{
  macro_body* v = macro_table->lookup(name);
  // This is the table's own text, not a copy.
  return v != nullptr ? v->s : nullptr;
}

void define_macro(const char* name, const char* body)
{
  macro_table->define(name, new macro_body(body));
}

// The name is given a null body, for which lookup_macro() returns null.
void undefine_macro(const char* name) { macro_table->define(name, nullptr); }

char* get_thru_arg()
{
  int c = input_stack::peek_char();
  while (c == ' ') {
    input_stack::get_char();
    c = input_stack::peek_char();
  }
  if (c != -1 && csalpha(c)) {
    string name;
    while (c != -1 && (csalnum(c) || c == '_')) {
      name += char(input_stack::get_char());
      c = input_stack::peek_char();
    }
    name += '\0';
    const char* body = lookup_macro(name.contents());
    if (body != nullptr) {
      // The body counts as one level deeper than its name; push_body_source() applies this when
      // the body is pushed.
      input_stack::mark_body(input_stack::last_depth() + 1);
      return strsave(body);
    }
    // The name is no macro, so its characters go back last first, and get_delimited() meets them
    // in their old order. Starting at length - 2 leaves out the NUL added for the lookup.
    for (int i = name.length() - 2; i >= 0; i--)
      input_stack::push_back((unsigned char)name[i]);
  }
  if (get_delimited())
    return token_copy();
  return nullptr;
}
