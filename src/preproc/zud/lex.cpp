// The tokeniser: words, quoted texts, keywords and single-character tokens,
// macro expansion, the commands carried out while reading, the ring of the
// last tokens shown after a syntax error, and the input side's messages.

#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include "box.h"
#include "zud.h"
#include "zud_parse.h"

// Splits the equation text from get_char and peek_char into tokens for the parser. get_token reads
// one token, expanding macros on the way, and leaves the text of a word or quoted text in
// token_buffer; yylex calls it in a loop and carries out commands such as define or delim itself,
// so that those never reach the parser. Commands that read arguments through get_token overwrite
// token_buffer, so a text needed later has to be copied first. Finished tokens also go into a
// small ring that yyerror prints after its message.
string token_buffer;

const keyword token_table[] = {
  {"over", OVER},         {"smallover", SMALLOVER}, {"sqrt", SQRT},
  {"sub", SUB},           {"sup", SUP},             {"lpile", LPILE},
  {"rpile", RPILE},       {"cpile", CPILE},         {"pile", PILE},
  {"left", LEFT},         {"right", RIGHT},         {"to", TO},
  {"from", FROM},         {"size", SIZE},           {"font", FONT},
  {"roman", ROMAN},       {"bold", BOLD},           {"italic", ITALIC},
  {"fat", FAT},           {"bar", BAR},             {"under", UNDER},
  {"accent", ACCENT},     {"uaccent", UACCENT},     {"above", ABOVE},
  {"fwd", FWD},           {"back", BACK},           {"down", DOWN},
  {"up", UP},             {"matrix", MATRIX},       {"col", COL},
  {"lcol", LCOL},         {"rcol", RCOL},           {"ccol", CCOL},
  {"mark", MARK},         {"lineup", LINEUP},       {"space", SPACE},
  {"gfont", GFONT},       {"gsize", GSIZE},         {"define", DEFINE},
  {"sdefine", SDEFINE},   {"ndefine", NDEFINE},     {"tdefine", TDEFINE},
  {"undef", UNDEF},       {"ifdef", IFDEF},         {"include", INCLUDE},
  {"copy", INCLUDE},      {"delim", DELIM},         {"chartype", CHARTYPE},
  {"type", TYPE},         {"vcenter", VCENTER},     {"set", SET},
  {"opprime", PRIME},     {"grfont", GRFONT},       {"gbfont", GBFONT},
  {"split", SPLIT},       {"nosplit", NOSPLIT},     {"special", SPECIAL},
};

const int token_table_size = int(sizeof token_table / sizeof token_table[0]);

namespace {

const int NCONTEXT = 4;
string context_ring[NCONTEXT];
int context_index = 0;

void show_context()
{
  fputs(" context is\n\t", stderr);
  // context_index is the slot written next and, in a full ring, the oldest. After the tokens a to
  // e the ring holds e b c d with context_index 1, so this prints b c d and then e between the
  // arrows. Slots are empty while fewer than four tokens have been read.
  for (int i = 0; i < NCONTEXT - 1; i++) {
    const string& s = context_ring[(context_index + i) % NCONTEXT];
    if (s.length() > 0) {
      put_string(s, stderr);
      putc(' ', stderr);
    }
  }
  fputs(">>> ", stderr);
  put_string(context_ring[(context_index + NCONTEXT - 1) % NCONTEXT], stderr);
  fputs(" <<<\n", stderr);
}

// Called with the opening quote already read. An unfinished text is reported, but what was read so
// far still counts as the token.
void read_quoted_text()
{
  token_buffer.clear();
  int escaped = 0;
  for (;;) {
    int c = get_char();
    if (c == EOF) {
      lex_error("missing \"");
      break;
    }
    if (c == '\n') {
      lex_error("newline before end of quoted text");
      break;
    }
    if (escaped) {
      if (c == '"')
        token_buffer.set_length(token_buffer.length() - 1);
      token_buffer += char(c);
      escaped = 0;
    } else if (c == '"')
      break;
    else {
      token_buffer += char(c);
      escaped = c == '\\';
    }
  }
  add_quoted_context(token_buffer);
}

// Reads the rest of a word whose first character is c.  0 when the word
// was dropped for a macro call with arguments.
int read_word(int c, int lookup_flag)
{
  token_buffer.clear();
  // A backslash is held back until the next character is known: before a quote it is dropped, and
  // before a newline, a tab or the end it is reported and ignored.
  int in_escape = c == '\\';
  if (!in_escape)
    token_buffer += char(c);
  for (;;) {
    c = peek_char();
    if (in_escape) {
      in_escape = 0;
      if (c == EOF) {
        lex_error("`\\' ignored at end of equation");
        return 1;
      }
      if (c == '\n') {
        lex_error("`\\' ignored because followed by newline");
        return 1;
      }
      if (c == '\t') {
        lex_error("`\\' ignored because followed by tab");
        return 1;
      }
      get_char();
      if (c != '"')
        token_buffer += '\\';
      token_buffer += char(c);
      continue;
    }
    // Only a macro that takes arguments ends the word here; otherwise the parenthesis becomes part
    // of it, so f(x) stays one word. The end byte is added just for the lookup and taken off
    // again.
    if (c == '(' && lookup_flag != 0) {
      token_buffer += '\0';
      definition* def = lookup_definition(token_buffer.contents());
      token_buffer.set_length(token_buffer.length() - 1);
      if (def != nullptr && def->is_macro && !def->is_simple) {
        get_char();
        interpolate_macro_with_args(def->contents);
        return 0;
      }
    }
    if (c == EOF || c == ' ' || c == '\t' || c == '\n' || c == '"' ||
        c == '{' || c == '}' || c == '^' || c == '~')
      return 1;
    get_char();
    if (c == '\\')
      in_escape = 1;
    else
      token_buffer += char(c);
  }
}

// Whether the next token is a text argument of a command.
int text_argument(int lookup_flag)
{
  // The token is consumed even when it is not a text. Flag 2 still expands macros but returns
  // keywords as plain text; flag 0 looks up nothing.
  int t = get_token(lookup_flag);
  return t == TEXT || t == QUOTED_TEXT;
}

// The pointer goes into token_buffer and holds only until the next token is read.
const char* argument_text()
{
  token_buffer += '\0';
  return token_buffer.contents();
}

// Works on characters, not tokens, and the two delimiters must stand together: `delim $$' sets
// both to $. `delim off' sets both to 0, which makes do_file skip the search for inline equations.
void do_delim()
{
  int c;
  while ((c = get_char()) == ' ' || c == '\n')
    ;
  int d;
  if (c == EOF || (d = get_char()) == EOF) {
    lex_error("end of file while reading argument to `delim'");
    return;
  }
  if (c == 'o' && d == 'f' && peek_char() == 'f') {
    get_char();
    start_delim = end_delim = 0;
  } else {
    start_delim = char(c);
    end_delim = char(d);
  }
}

// The first of two text arguments as a copy (the second stays in
// token_buffer), or null after reporting `message'.
char* two_text_arguments(const char* message)
{
  if (!text_argument(2)) {
    lex_error(message);
    return nullptr;
  }
  // Reading the second argument overwrites token_buffer, hence the copy, which the caller has to
  // delete.
  char* first = strsave(argument_text());
  if (!text_argument(0)) {
    lex_error(message);
    delete[] first;
    return nullptr;
  }
  argument_text();
  return first;
}

void do_chartype()
{
  char* type = two_text_arguments("bad chartype");
  if (type == nullptr)
    return;
  set_char_type(type, strsave(token_buffer.contents()));
  delete[] type;
}

void do_set()
{
  char* name = two_text_arguments("bad set");
  if (name == nullptr)
    return;
  int n;
  if (sscanf(token_buffer.contents(), "%d", &n) == 1)
    set_param(name, n);
  else
    lex_error("bad number `%1'", token_buffer.contents());
  delete[] name;
}

void do_gsize()
{
  if (!text_argument(2)) {
    lex_error("bad argument to gsize command");
    return;
  }
  if (!set_gsize(argument_text()))
    lex_error("invalid size `%1'", token_buffer.contents());
}

void do_font_command(void (*set)(const char*), const char* message)
{
  if (!text_argument(2)) {
    lex_error(message);
    return;
  }
  set(argument_text());
}

void do_space()
{
  if (!text_argument(2)) {
    lex_error("bad argument to space command");
    return;
  }
  const char* s = argument_text();
  char* end;
  long n = strtol(s, &end, 10);
  // A result of 0 is an error only when strtol consumed nothing, so a written 0 is accepted. Other
  // values are clamped to the int range without INT_MIN, so that the number can be negated.
  if (n == 0 && end == s)
    lex_error("bad argument `%1' to space command", s);
  else
    set_space(int(n < -INT_MAX ? -INT_MAX : n > INT_MAX ? INT_MAX : n));
}

}  // namespace

// lookup_flag 0 takes words as they are, 1 recognises macros and keywords, and 2 macros only.
// Returns 0 at the end of the input and the character itself for a single-character token.
int get_token(int lookup_flag)
{
  for (;;) {
    int c;
    while ((c = get_char()) == ' ' || c == '\n')
      ;
    switch (c) {
    case EOF:
      add_context("end of input");
      return 0;
    case '"':
      read_quoted_text();
      return QUOTED_TEXT;
    case '{':
    case '}':
    case '^':
    case '~':
    case '\t':
      add_context(char(c));
      return c;
    }
    // Nothing to return yet: either a macro call replaced the word, or the word was a lone
    // backslash that read_word reported.
    if (!read_word(c, lookup_flag) || token_buffer.length() == 0)
      continue;
    if (lookup_flag != 0) {
      token_buffer += '\0';
      definition* def = lookup_definition(token_buffer.contents());
      token_buffer.set_length(token_buffer.length() - 1);
      if (def != nullptr && def->is_macro) {
        push_macro_text(def->contents);
        continue;
      }
      if (def != nullptr && lookup_flag == 1) {
        add_context(token_buffer);
        return def->tok;
      }
    }
    add_context(token_buffer);
    return TEXT;
  }
}

int yylex()
{
  for (;;) {
    int tk = get_token(1);
    switch (tk) {
    case SPACE:
      do_space();
      break;
    case GFONT:
      do_font_command(set_gfont, "bad argument to gfont command");
      break;
    case GRFONT:
      do_font_command(set_grfont, "bad argument to grfont command");
      break;
    case GBFONT:
      do_font_command(set_gbfont, "bad argument to gbfont command");
      break;
    case GSIZE:
      do_gsize();
      break;
    case DEFINE:
      do_definition(0);
      break;
    case SDEFINE:
      do_definition(1);
      break;
    // Of ndefine and tdefine exactly one takes effect: the first when dasim is set, the second
    // when not.
    case NDEFINE:
      if (dasim)
        do_definition(0);
      else
        ignore_definition();
      break;
    case TDEFINE:
      if (!dasim)
        do_definition(0);
      else
        ignore_definition();
      break;
    case UNDEF:
      do_undef();
      break;
    case IFDEF:
      do_ifdef();
      break;
    case INCLUDE:
      do_include();
      break;
    case DELIM:
      do_delim();
      break;
    case CHARTYPE:
      do_chartype();
      break;
    case SET:
      do_set();
      break;
    case TEXT:
    case QUOTED_TEXT:
      // The parser gets a heap copy, since token_buffer changes with the next token.
      token_buffer += '\0';
      yylval.str = strsave(token_buffer.contents());
      return tk;
    default:
      return tk;
    }
  }
}

void lex_error(const char* message, const errarg& a1, const errarg& a2,
               const errarg& a3)
{
  const char* filename;
  int lineno;
  if (get_location(&filename, &lineno))
    error_with_file_and_line(filename, lineno, message, a1, a2, a3);
  else
    error(message, a1, a2, a3);
}

void yyerror(const char* message)
{
  lex_error(message);
  show_context();
  // main makes stderr fully buffered, so without the flush the message and its context could stay
  // unseen until the buffer fills or the program ends.
  fflush(stderr);
}

void add_context(const string& s)
{
  context_ring[context_index] = s;
  context_index = (context_index + 1) % NCONTEXT;
}

void add_context(char c)
{
  context_ring[context_index] = c;
  context_index = (context_index + 1) % NCONTEXT;
}

// Puts back the backslashes that read_quoted_text removed before quotes, so the text a"b is shown
// as "a\"b".
void add_quoted_context(const string& s)
{
  string& entry = context_ring[context_index];
  entry = '"';
  for (int i = 0; i < s.length(); i++) {
    if (s[i] == '"')
      entry += '\\';
    entry += s[i];
  }
  entry += '"';
  context_index = (context_index + 1) % NCONTEXT;
}

void flush_context()
{
  for (string& s : context_ring)
    s.clear();
  context_index = 0;
}
