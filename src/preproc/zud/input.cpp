// The stack of sources an equation is read through (its own text, macro
// bodies, macro calls with arguments, included files), the definition
// table with its predefined macros, and the commands that change them.

#include <errno.h>
#include <string.h>

#include "box.h"
#include "ptable.h"
#include "readable_file.h"
#include "zud.h"
#include "zud_parse.h"

// Supplies the parser with one stream of characters, drawn from a stack of sources, and keeps the
// table of keywords and macros. get_char reads the top source and pops it at its end, so text
// pushed by a macro call or an include is read before the rest of what called it. The commands
// read their operands from the same stream and share token_buffer with the lexer. init_table has
// to fill the table before words are looked up; init_lex empties the stack for a new equation,
// while definitions stay.
declare_ptable(definition);
implement_ptable(definition);

namespace {

// Every word of the equation language that means something: keywords and
// macros share this one namespace.
definition_ptable macro_table;

class input {
public:
  input* next = nullptr;
  input() = default;
  input(const input&) = delete;
  input& operator=(const input&) = delete;
  // Virtual because pop_input and clear_input delete sources through input pointers.
  virtual ~input() = default;
  // Here and in peek, characters come back as unsigned values, and EOF marks the end of this
  // source alone. peek does not consume.
  virtual int get() = 0;
  virtual int peek() = 0;
  // 0 means that the source has no position of its own, and the search goes on with the one below
  // it.
  virtual int get_location(const char**, int*) { return 0; }
};

input* current_input = nullptr;

class file_input : public input {
  FILE* fp;
  char* filename;
  int lineno = 0;
  string line;
  // Points into line once a line is read; the empty string makes the first get or peek read one.
  const char* ptr = "";

  int read_line();

public:
  file_input(FILE* f, const char* name) : fp(f), filename(strsave(name)) {}
  ~file_input() override
  {
    fclose(fp);
    delete[] filename;
  }
  int get() override;
  int peek() override;
  int get_location(const char** fnp, int* lnp) override
  {
    *fnp = filename;
    *lnp = lineno;
    return 1;
  }
};

// A start or end line of an included stand-alone equation.
int is_equation_frame(const string& line)
{
  // The length is tested before any index is used. Normally `.EQ' must be followed by a space or
  // the end of the line; with compatible_flag `.EQx' counts as well.
  return line.length() >= 3 && line[0] == '.' && line[1] == 'E' &&
         (line[2] == 'Q' || line[2] == 'N') &&
         (line.length() == 3 || compatible_flag || line[3] == ' ' ||
          line[3] == '\n');
}

int file_input::read_line()
{
  for (;;) {
    line.clear();
    // Counted before reading, so that a message about a bad character names its own line. Skipped
    // frame lines count too.
    lineno++;
    int c;
    while ((c = getc(fp)) != EOF) {
      if (invalid_input_char(c))
        lex_error("invalid input character code %1", c);
      else {
        line += char(c);
        if (c == '\n')
          break;
      }
    }
    // An empty line string means the end of the file; a last line without a newline still holds
    // characters and is delivered.
    if (line.length() == 0)
      return 0;
    if (!is_equation_frame(line))
      break;
  }
  // get and peek recognise the end of the line by this NUL. ptr is taken only after the last
  // change to line.
  line += '\0';
  ptr = line.contents();
  return 1;
}

int file_input::get()
{
  if (*ptr == '\0' && !read_line())
    return EOF;
  // The cast keeps a byte of 0xFF distinct from EOF.
  return (unsigned char)*ptr++;
}

int file_input::peek()
{
  if (*ptr == '\0' && !read_line())
    return EOF;
  return (unsigned char)*ptr;
}

class macro_input : public input {
  // A copy of its own, so that the macro can be redefined, which frees the table's text, while
  // this body is still being read.
  char* s;
  const char* p;

public:
  explicit macro_input(const char* str) : s(strsave(str)), p(s) {}
  ~macro_input() override { delete[] s; }
  int get() override { return *p == '\0' ? EOF : (unsigned char)*p++; }
  int peek() override { return *p == '\0' ? EOF : (unsigned char)*p; }
};

class top_input : public macro_input {
  char* filename;
  int lineno;

public:
  top_input(const char* str, const char* fn, int ln)
    : macro_input(str), filename(strsave(fn)), lineno(ln)
  {
  }
  ~top_input() override { delete[] filename; }
  int get() override
  {
    int c = macro_input::get();
    // The line number moves on when the newline is consumed, not when it is peeked at.
    if (c == '\n')
      lineno++;
    return c;
  }
  int get_location(const char** fnp, int* lnp) override
  {
    if (filename == nullptr)
      return 0;
    *fnp = filename;
    *lnp = lineno;
    return 1;
  }
};

const int MAX_ARGS = 9;
const int ARG_MARKER_BASE = 13;  // marker of argument n is 13 + n

class argument_macro_input : public input {
  char* s;
  const char* p;
  // The rest of the argument being read, or null while characters come from the body.
  const char* ap = nullptr;
  int argc;
  char* argv[MAX_ARGS];

  // The marker of a missing or empty argument is passed over.
  void skip_empty_markers();

public:
  argument_macro_input(const char* body, int ac, char** av);
  ~argument_macro_input() override;
  int get() override;
  int peek() override;
};

// Stores the body with each of $1 to $9 reduced to one marker character: `$1+$2' becomes 14, `+',
// 15. The copy therefore never outgrows the body. The strings in av now belong to this object, and
// arguments beyond ac are null.
argument_macro_input::argument_macro_input(const char* body, int ac, char** av)
  : s(new char[strlen(body) + 1]), p(s), argc(ac)
{
  for (int i = 0; i < MAX_ARGS; i++)
    argv[i] = i < ac ? av[i] : nullptr;
  char* q = s;
  for (const char* b = body; *b; b++)
    if (b[0] == '$' && b[1] >= '1' && b[1] <= '9')
      *q++ = char(ARG_MARKER_BASE + (*++b - '0'));
    else if (b[0] == '$' && b[1] == '0')
      ;
    else
      *q++ = *b;
  *q = '\0';
}

argument_macro_input::~argument_macro_input()
{
  delete[] s;
  for (char* a : argv)
    delete[] a;
}

void argument_macro_input::skip_empty_markers()
{
  // Stops at an ordinary character or at a marker with text behind it. peek relies on that when it
  // returns an argument's first character without a check.
  while (*p > ARG_MARKER_BASE && *p <= ARG_MARKER_BASE + MAX_ARGS) {
    int n = *p - ARG_MARKER_BASE;
    if (n <= argc && argv[n - 1] != nullptr)
      return;
    p++;
  }
}

int argument_macro_input::get()
{
  for (;;) {
    // Argument text is delivered as it stands; a `$1' inside it is not replaced.
    if (ap != nullptr) {
      if (*ap != '\0')
        return (unsigned char)*ap++;
      ap = nullptr;
    }
    skip_empty_markers();
    if (*p == '\0')
      return EOF;
    int c = (unsigned char)*p++;
    if (c > ARG_MARKER_BASE && c <= ARG_MARKER_BASE + MAX_ARGS) {
      ap = argv[c - ARG_MARKER_BASE - 1];
      // The next round returns the argument's first character.
      continue;
    }
    return c;
  }
}

int argument_macro_input::peek()
{
  // An argument read to its end falls through to the body, just as get would do.
  if (ap != nullptr && *ap != '\0')
    return (unsigned char)*ap;
  skip_empty_markers();
  if (*p == '\0')
    return EOF;
  int c = (unsigned char)*p;
  if (c > ARG_MARKER_BASE && c <= ARG_MARKER_BASE + MAX_ARGS)
    return (unsigned char)argv[c - ARG_MARKER_BASE - 1][0];
  return c;
}

// A call cut off by the end of input is still expanded; but a body that
// calls its macro again would then do so for ever, with the input used up.
// Once the equation's own text is at its end, everything left to read comes
// from such calls, so they are counted per equation: after this many the
// next one is dropped.
const int MAX_CALLS_AT_END_OF_INPUT = 100;
int calls_at_end_of_input = 0;

// More sources than this on the stack is a macro that expands itself (or
// a file that includes itself) without end.
const int MAX_INPUT_DEPTH = 1000;
int input_depth = 0;

// Afterwards get_char returns EOF until a new source is pushed.
void clear_input()
{
  while (current_input != nullptr) {
    input* tem = current_input;
    current_input = current_input->next;
    delete tem;
  }
  input_depth = 0;
}

// Takes over the source in every case, even when the stack is full, so the caller must not use it
// afterwards.
void push_input(input* in)
{
  if (input_depth >= MAX_INPUT_DEPTH) {
    lex_error("macros or included files nested more than %1 deep: the rest "
              "of the equation is dropped",
              MAX_INPUT_DEPTH);
    delete in;
    // Dropping the new source alone would let the runaway macro go on; with the stack empty the
    // equation ends at the next read.
    clear_input();
    return;
  }
  in->next = current_input;
  current_input = in;
  input_depth++;
}

// The stack must not be empty.
void pop_input()
{
  input* tem = current_input;
  current_input = current_input->next;
  delete tem;
  input_depth--;
}

void define_macro(const char* name, const char* body, int is_simple)
{
  definition* def = new definition;
  def->is_simple = char(is_simple);
  // Copied, so define_greek can pass arrays that live for one round of its loop.
  def->contents = strsave(body);
  macro_table.define(name, def);
}

// The definitions every run starts with.
const char* const common_definitions[][2] = {
  {"max", "{type \"operator\" roman \"max\"}"},
  {"min", "{type \"operator\" roman \"min\"}"},
  {"lim", "{type \"operator\" roman \"lim\"}"},
  {"sin", "{type \"operator\" roman \"sin\"}"},
  {"cos", "{type \"operator\" roman \"cos\"}"},
  {"tan", "{type \"operator\" roman \"tan\"}"},
  {"sinh", "{type \"operator\" roman \"sinh\"}"},
  {"cosh", "{type \"operator\" roman \"cosh\"}"},
  {"tanh", "{type \"operator\" roman \"tanh\"}"},
  {"arc", "{type \"operator\" roman \"arc\"}"},
  {"log", "{type \"operator\" roman \"log\"}"},
  {"ln", "{type \"operator\" roman \"ln\"}"},
  {"exp", "{type \"operator\" roman \"exp\"}"},
  {"Re", "{type \"operator\" roman \"Re\"}"},
  {"Im", "{type \"operator\" roman \"Im\"}"},
  {"det", "{type \"operator\" roman \"det\"}"},
  {"and", "{roman \"and\"}"},
  {"if", "{roman \"if\"}"},
  {"for", "{roman \"for\"}"},
  {"times", "type \"binary\" \\(mu"},
  {"ldots", "type \"inner\" { . . . }"},
  {"half", "{1 smallover 2}"},
  {"hat_def", "roman \"^\""},
  {"hat", "accent { hat_def }"},
  {"tilde_def", "\"~\""},
  {"tilde", "accent { tilde_def }"},
  {"==", "type \"relation\" \\(=="},
  {"!=", "type \"relation\" \\(!="},
  {"+-", "type \"binary\" \\(+-"},
  {"->", "type \"relation\" \\(->"},
  {"<-", "type \"relation\" \\(<-"},
  {"<<", "type \"relation\" \\(<<"},
  {">>", "type \"relation\" \\(>>"},
  {"prime", "'"},
  {"approx", "type \"relation\" \"\\(~=\""},
  {"grad", "\\(gr"},
  {"del", "\\(gr"},
  {"cdot", "type \"binary\" \\(md"},
  {"cdots", "type \"inner\" { \\(md \\(md \\(md }"},
  {"dollar", "$"},
  {"inf", "\\(if"},
  {"partial", "\\(pd"},
  {"nothing", "\"\""},
};

const char* const kazel_definitions[][2] = {
  {"sum", "{type \"operator\" vcenter size +5 \\(*S}"},
  {"prod", "{type \"operator\" vcenter size +5 \\(*P}"},
  {"int", "{type \"operator\" vcenter size +8 \\(is}"},
  {"union", "{type \"operator\" vcenter size +5 \\(cu}"},
  {"inter", "{type \"operator\" vcenter size +5 \\(ca}"},
  {"dot_def", "up 52 back 15 \".\""},
  {"dot", "accent { dot_def }"},
  {"dotdot_def", "up 52 back 25 \"..\""},
  {"dotdot", "accent { dotdot_def }"},
  {"utilde_def", "down 75 \"~\""},
  {"utilde", "uaccent { utilde_def }"},
  {"vec_def", "up 52 size -5 \\(->"},
  {"vec", "accent { vec_def }"},
  {"dyad_def", "up 52 size -5 { \\(<> }"},
  {"dyad", "accent { dyad_def }"},
  {"...", "type \"inner\" vcenter { . . . }"},
};

// In MathML the sum and the product are the n-ary operators, not the
// Greek capitals the formatter draws them with.
const char* const mathml_definitions[][2] = {
  {"sum", "{type \"operator\" size big \\[sum]}"},
  {"prod", "{type \"operator\" size big \\[product]}"},
  {"int", "{type \"operator\" size big \\(is}"},
  {"union", "{type \"operator\" size big \\(cu}"},
  {"inter", "{type \"operator\" size big \\(ca}"},
  {"dot", "accent { \".\" }"},
  {"dotdot", "accent { \"..\" }"},
  {"utilde", "uaccent { \"~\" }"},
  {"vec", "accent { \\(-> }"},
  {"dyad", "accent { \\(<> }"},
  {"...", "type \"inner\" { . . . }"},
};

struct greek {
  const char* name;
  // The letter behind \(* in the formatter's name for the character: chi has x, giving \(*x and
  // \(*X.
  char letter;
};

const greek greek_letters[] = {
  {"alpha", 'a'}, {"beta", 'b'},    {"chi", 'x'},     {"delta", 'd'},
  {"epsilon", 'e'}, {"eta", 'y'},   {"gamma", 'g'},   {"iota", 'i'},
  {"kappa", 'k'}, {"lambda", 'l'},  {"mu", 'm'},      {"nu", 'n'},
  {"omega", 'w'}, {"omicron", 'o'}, {"phi", 'f'},     {"pi", 'p'},
  {"psi", 'q'},   {"rho", 'r'},     {"sigma", 's'},   {"tau", 't'},
  {"theta", 'h'}, {"upsilon", 'u'}, {"xi", 'c'},      {"zeta", 'z'},
};

// Gives each letter three names: DELTA and Delta stand for \(*D, delta for \(*d.
void define_greek()
{
  for (const greek& g : greek_letters) {
    char upper_body[] = {'\\', '(', '*', char(g.letter - 'a' + 'A'), '\0'};
    char lower_body[] = {'\\', '(', '*', g.letter, '\0'};
    char name[16];
    int n = int(strlen(g.name));
    // i runs up to n so that the closing NUL is copied as well; being below 'a', it passes
    // unchanged. The longest names have 7 letters, so 16 bytes are enough.
    for (int i = 0; i <= n; i++)
      name[i] = char(g.name[i] >= 'a' ? g.name[i] - 'a' + 'A' : g.name[i]);
    define_macro(name, upper_body, 1);
    name[0] = char(g.name[0] - 'a' + 'A');
    for (int i = 1; i <= n; i++)
      name[i] = g.name[i];
    define_macro(name, upper_body, 1);
    define_macro(g.name, lower_body, 1);
  }
}

// N comes from the array itself, so a table can gain rows without a count to update.
template <size_t N>
void define_all(const char* const (&defs)[N][2])
{
  for (const auto& d : defs)
    define_macro(d[0], d[1], 1);
}

// Reads a plain word with no macro expansion; 0 for anything else.
int read_name()
{
  return get_token(0) == TEXT;
}

}  // namespace

definition* lookup_definition(const char* name)
{
  return macro_table.lookup(name);
}

void init_table(const char* device)
{
  for (int i = 0; i < token_table_size; i++) {
    definition* def = new definition;
    // A keyword's entry carries a token number instead of text.
    def->is_macro = 0;
    def->tok = token_table[i].token;
    macro_table.define(token_table[i].name, def);
  }
  define_greek();
  define_all(common_definitions);
  if (output_format == mathml)
    define_all(mathml_definitions);
  else
    define_all(kazel_definitions);
  // Defined as not simple, so that ifdef accepts the device's name; it ignores the simple macros
  // defined above.
  define_macro(device, "1", 0);
}

void init_lex(const char* str, const char* filename, int lineno)
{
  // Drops whatever an earlier equation left unread, as after an error.
  clear_input();
  calls_at_end_of_input = 0;
  // Without a text the stack stays empty, and the first get_char returns EOF.
  if (str != nullptr)
    push_input(new top_input(str, filename, lineno));
  flush_context();
}

int get_char()
{
  if (current_input == nullptr)
    return EOF;
  int c = current_input->get();
  if (c != EOF)
    return c;
  // The end of a source reads as a newline, so a word cannot run on from a macro body into the
  // text behind the call. The text `ab' as the only source gives a, b, a newline and then EOF.
  pop_input();
  return '\n';
}

int peek_char()
{
  if (current_input == nullptr)
    return EOF;
  int c = current_input->peek();
  // Has to agree with get_char, which would return a newline here; popping is left to it.
  return c == EOF ? '\n' : c;
}

int get_location(const char** filename, int* lineno)
{
  // Searches from the innermost source outwards. Macro bodies have no position, so an error inside
  // one is reported at the place in the equation or file that is being read beneath it.
  for (input* p = current_input; p != nullptr; p = p->next)
    if (p->get_location(filename, lineno))
      return 1;
  return 0;
}

void push_macro_text(const char* text) { push_input(new macro_input(text)); }

void interpolate_macro_with_args(const char* body)
{
  char* argv[MAX_ARGS] = {};
  int argc = 0;
  int excess = 0;
  int level = 0;
  int c;
  // Reading starts behind the opening parenthesis, at level 0. `a,(b,c))' gives the arguments `a'
  // and `(b,c)', because commas and parentheses at a deeper level are plain text.
  do {
    token_buffer.clear();
    for (;;) {
      c = get_char();
      if (c == EOF) {
        // The unfinished argument is dropped; those completed before it are kept for the call.
        lex_error("end of input while scanning macro arguments");
        break;
      }
      if (level == 0 && (c == ',' || c == ')')) {
        if (argc < MAX_ARGS) {
          // An empty argument stays null but is counted, so the ones after it keep their numbers.
          if (token_buffer.length() > 0) {
            token_buffer += '\0';
            argv[argc] = strsave(token_buffer.contents());
          }
          argc++;
        } else
          excess++;
        break;
      }
      token_buffer += char(c);
      if (c == '(')
        level++;
      else if (c == ')')
        level--;
    }
  } while (c != ')' && c != EOF);
  if (excess > 0)
    lex_error("more than %1 macro arguments: %2 ignored", MAX_ARGS, excess);
  if (c == EOF && ++calls_at_end_of_input > MAX_CALLS_AT_END_OF_INPUT) {
    // No source takes over the arguments in this case, so they are freed here.
    for (int i = 0; i < argc && i < MAX_ARGS; i++)
      delete[] argv[i];
    return;
  }
  push_input(new argument_macro_input(body, argc, argv));
}

void get_delimited_text()
{
  const char* filename;
  int lineno;
  // The position is taken before reading, so that the message names the start of the text. The
  // file name is copied because its source may be popped and deleted on the way to the end of
  // input.
  int have_location = get_location(&filename, &lineno);
  char* saved_filename = have_location ? strsave(filename) : nullptr;
  auto report = [&] {
    if (have_location)
      error_with_file_and_line(saved_filename, lineno,
                               "end of input while defining macro");
    else
      error("end of input while defining macro");
  };
  int start;
  // The first character that is not blank becomes the delimiter, and its next occurrence ends the
  // text: `%a b%' gives `a b'. Macros are not expanded and braces are not paired.
  while ((start = get_char()) == ' ' || start == '\t' || start == '\n')
    ;
  token_buffer.clear();
  // token_buffer is already empty, so the caller goes on with an empty text.
  if (start == EOF) {
    report();
    delete[] saved_filename;
    return;
  }
  int c;
  while ((c = get_char()) != EOF && c != start)
    token_buffer += char(c);
  // The context gets the text with its delimiters, the closing one only if it was found.
  string entry{char(start)};
  entry += token_buffer;
  if (c == EOF)
    report();
  else
    entry += char(start);
  add_context(entry);
  delete[] saved_filename;
}

void do_definition(int is_simple)
{
  if (!read_name()) {
    lex_error("bad definition");
    return;
  }
  token_buffer += '\0';
  // Points into token_buffer, which get_delimited_text overwrites; the lookup and the new entry
  // therefore come first.
  const char* name = token_buffer.contents();
  definition* def = macro_table.lookup(name);
  if (def == nullptr) {
    def = new definition;
    macro_table.define(name, def);
  } else if (def->is_macro) {
    // Reached for macros alone, since a keyword's entry has no text to free.
    delete[] def->contents;
    def->contents = nullptr;
  }
  get_delimited_text();
  token_buffer += '\0';
  // This also turns a redefined keyword into a macro. If the input ended early, the text read so
  // far becomes the definition.
  def->is_macro = 1;
  def->contents = strsave(token_buffer.contents());
  def->is_simple = char(is_simple);
}

void ignore_definition()
{
  if (!read_name()) {
    lex_error("bad definition");
    return;
  }
  // Reads the text only to move past it.
  get_delimited_text();
}

void do_undef()
{
  if (!read_name()) {
    lex_error("bad undef command");
    return;
  }
  token_buffer += '\0';
  // do_definition and do_ifdef take a null lookup as undefined. Keywords are in the same table, so
  // their names can be given here too.
  macro_table.define(token_buffer.contents(), nullptr);
}

void do_ifdef()
{
  if (!read_name()) {
    lex_error("bad ifdef");
    return;
  }
  token_buffer += '\0';
  definition* def = macro_table.lookup(token_buffer.contents());
  // Settled now, because the next call overwrites the name in token_buffer. Keywords and simple
  // macros do not count as defined.
  int result = def != nullptr && def->is_macro && !def->is_simple;
  // The text is consumed in either case; otherwise a rejected one would be read as part of the
  // equation.
  get_delimited_text();
  if (result) {
    token_buffer += '\0';
    push_macro_text(token_buffer.contents());
  }
}

void do_include()
{
  int t = get_token(2);
  if (t != TEXT && t != QUOTED_TEXT) {
    lex_error("bad filename for include");
    return;
  }
  token_buffer += '\0';
  const char* name = token_buffer.contents();
  errno = 0;
  FILE* fp = fopen_readable(name);
  if (fp == nullptr) {
    lex_error("can't open included file `%1'", name);
    return;
  }
  // The file is read before the rest of the current source and is closed when its source is
  // deleted. name still points into token_buffer, so file_input keeps a copy.
  push_input(new file_input(fp, name));
}
