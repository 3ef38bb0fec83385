// The tokeniser: keywords, names, numbers, strings, operators and dot
// forms; macro expansion, "define" and "undef"; delimited bodies; and the
// messages located at the input.

#include <math.h>
#include <string.h>

#include "cset.h"
#include "error.h"
#include "lib.h"
#include "stringclass.h"
#include "vux.h"
#include "vux_parser.hpp"

// Turns the characters of the input stack into tokens for the parser, which calls yylex. get_token
// reads one raw token into shared buffers; on a macro name it pushes the body on the input stack
// and reads on from there. yylex settles words whose meaning hangs on the next token, carries out
// define and undef itself, and fills yylval. At most one token is held ahead, and the buffers then
// describe that later token, so whatever is needed of the earlier one must be kept first. A
// nonzero delim_flag makes the next yylex call read a whole body instead.
int delim_flag = 0;

namespace {

const int MAX_ARG = 32;

string token_buffer;        // the text of the last name, string, line or body
string context_buffer;      // the last token as it stood in the input
string old_context_buffer;  // the token before a pending lookahead token
double token_double;        // the value of the last number
int token_int;              // the value of the last ordinal
int lookahead_token = -1;   // a token read ahead, or -1

// lookup_keyword returns 0 for a word it does not find, so no entry may have 0 as its token.
struct keyword {
  const char* name;
  int token;
};

// Sorted by byte value for the halving search.
const keyword keywords[] = {
  { "Here", HERE },         { "above", ABOVE },       { "aligned", ALIGNED },
  { "and", AND },           { "arc", ARC },           { "arrow", ARROW },
  { "at", AT },             { "atan2", ATAN2 },       { "below", BELOW },
  { "between", BETWEEN },   { "bottom", BOTTOM },     { "box", BOX },
  { "by", BY },             { "ccw", CCW },           { "center", CENTER },
  { "chop", CHOP },         { "circle", CIRCLE },     { "color", COLORED },
  { "colored", COLORED },   { "colour", COLORED },    { "coloured", COLORED },
  { "command", COMMAND },   { "copy", COPY },         { "cos", COS },
  { "cw", CW },             { "dashed", DASHED },     { "define", DEFINE },
  { "diam", DIAMETER },     { "diameter", DIAMETER }, { "do", DO },
  { "dotted", DOTTED },     { "down", DOWN },         { "east", EAST },
  { "ellipse", ELLIPSE },   { "else", ELSE },         { "end", END },
  { "exp", EXP },           { "figname", FIGNAME },   { "fill", FILL },
  { "filled", FILL },       { "for", FOR },           { "from", FROM },
  { "height", HEIGHT },     { "ht", HEIGHT },         { "if", IF },
  { "int", INT },           { "invis", INVISIBLE },   { "invisible", INVISIBLE },
  { "last", LAST },         { "left", LEFT },         { "line", LINE },
  { "ljust", LJUST },       { "log", LOG },           { "lower", LOWER },
  { "max", MAX },           { "min", MIN },           { "move", MOVE },
  { "north", NORTH },       { "of", OF },             { "outline", OUTLINED },
  { "outlined", OUTLINED }, { "plot", PLOT },         { "print", PRINT },
  { "rad", RADIUS },        { "radius", RADIUS },     { "rand", RAND },
  { "reset", RESET },       { "right", RIGHT },       { "rjust", RJUST },
  { "same", SAME },         { "sh", SH },             { "shaded", SHADED },
  { "sin", SIN },           { "solid", SOLID },       { "south", SOUTH },
  { "spline", SPLINE },     { "sprintf", SPRINTF },   { "sqrt", SQRT },
  { "srand", SRAND },       { "start", START },       { "the", THE },
  { "then", THEN },         { "thick", THICKNESS },   { "thickness", THICKNESS },
  { "thru", THRU },         { "to", TO },             { "top", TOP },
  { "undef", UNDEF },       { "until", UNTIL },       { "up", UP },
  { "upper", UPPER },       { "way", WAY },           { "west", WEST },
  { "wid", WIDTH },         { "width", WIDTH },       { "with", WITH },
  { "xslanted", XSLANTED }, { "yslanted", YSLANTED },
};

// Compares by bytes, then by length, so a word sorts before its own extensions: sh against shaded
// gives 2 - 6 = -4. The lengths are passed because the text being looked up is not terminated.
int docmp(const char* s1, int n1, const char* s2, int n2)
{
  int r = memcmp(s1, s2, n1 < n2 ? n1 : n2);
  if (r != 0)
    return r;
  return n1 - n2;
}

// Halves the range until the word is found or the range is empty. An entry out of byte order could
// be missed; Here comes first because capitals sort before small letters.
int lookup_keyword(const char* str, int len)
{
  int lo = 0, hi = int(sizeof keywords / sizeof keywords[0]) - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int cmp = docmp(str, len, keywords[mid].name, int(strlen(keywords[mid].name)));
    if (cmp == 0)
      return keywords[mid].token;
    if (cmp < 0)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return 0;
}

int get_char()
{
  return input_stack::get_char();
}

int peek_char()
{
  return input_stack::peek_char();
}

// Consumes the characters of `rest' when they all follow; otherwise puts
// back what it read.
int try_suffix(const char* rest)
{
  int i = 0;
  while (rest[i] != '\0' && peek_char() == (unsigned char)rest[i]) {
    get_char();
    i++;
  }
  if (rest[i] == '\0') {
    context_buffer += rest;
    return 1;
  }
  // The last character goes back first, so that the input is read again in its old order.
  while (--i >= 0)
    input_stack::push_back((unsigned char)rest[i]);
  return 0;
}

// c has only been peeked at. It is consumed if it can begin a form; otherwise it stays for the
// next token and the dot is returned alone.
int get_token_after_dot(int c)
{
  context_buffer = '.';
  int first = c;
  switch (c) {
  case 'x': case 'y': case 'h': case 'w': case 'r': case 'n': case 't':
  case 's': case 'b': case 'e': case 'l': case 'c':
    get_char();
    context_buffer += char(c);
    break;
  default:
    return '.';
  }
  switch (first) {
  case 'x':
    return DOT_X;
  case 'y':
    return DOT_Y;
  case 'h':
    if (try_suffix("t") || try_suffix("eight"))
      return DOT_HT;
    // The letter h alone is no form, so it goes back to be read as part of the next token.
    input_stack::push_back('h');
    context_buffer.clear();
    return '.';
  case 'w':
    // The longer spelling has to be tried first: id also matches the start of idth and would leave
    // th in the input.
    if (try_suffix("idth") || try_suffix("id"))
      return DOT_WID;
    return DOT_W;
  case 'r':
    if (try_suffix("ad"))
      return DOT_RAD;
    // The result does not matter: .r and .right mean the same, and a failed try_suffix leaves the
    // input as it was.
    try_suffix("ight");
    return DOT_E;
  case 'n':
    if (try_suffix("e"))
      return DOT_NE;
    if (try_suffix("w"))
      return DOT_NW;
    return DOT_N;
  case 't':
    try_suffix("op");
    return DOT_N;
  case 's':
    if (try_suffix("tart"))
      return DOT_START;
    if (try_suffix("e"))
      return DOT_SE;
    if (try_suffix("w"))
      return DOT_SW;
    return DOT_S;
  case 'b':
    // Again the longer one first, since ot is also the start of ottom.
    if (!try_suffix("ottom"))
      try_suffix("ot");
    return DOT_S;
  case 'e':
    if (try_suffix("nd"))
      return DOT_END;
    return DOT_E;
  case 'l':
    try_suffix("eft");
    return DOT_W;
  default:  // 'c'
    try_suffix("enter");
    return DOT_C;
  }
}

// An "i" or "I" after a number is the unit and changes nothing.
void skip_inch_suffix()
{
  int c = peek_char();
  if (c == 'i' || c == 'I') {
    get_char();
    context_buffer += char(c);
  }
}

// Called with the e still unread. If no exponent follows, the letter goes back and the number ends
// before it: 2em gives the number 2 and then the name em.
int read_exponent()
{
  int e = get_char();
  int c = peek_char();
  int sign = 0;
  if (c == '+' || c == '-') {
    sign = get_char();
    if (!csdigit(peek_char())) {
      // The sign goes back before the e, so that the e is read first again.
      input_stack::push_back(sign);
      input_stack::push_back(e);
      return NUMBER;
    }
  } else if (!csdigit(c)) {
    input_stack::push_back(e);
    return NUMBER;
  }
  context_buffer += char(e);
  if (sign)
    context_buffer += char(sign);
  int n = 0;
  while (csdigit(peek_char())) {
    c = get_char();
    context_buffer += char(c);
    // Further digits are consumed but no longer added, which keeps n from overflowing; a power of
    // this size is already beyond the range of a double.
    if (n < 100000)
      n = n * 10 + (c - '0');
  }
  if (sign == '-')
    n = -n;
  skip_inch_suffix();
  // For 1.5e-3 the value is 1.5 and n is -3, giving 0.0015.
  token_double *= pow(10.0, n);
  return NUMBER;
}

// Adds to token_double, so the caller must first set it to the whole part, or to 0 when the number
// starts with the dot. 2.75 is built as 2 + 0.7 + 0.05, and 3. without further digits stays 3.
int read_fraction()
{
  double factor = 1;
  while (csdigit(peek_char())) {
    int c = get_char();
    context_buffer += char(c);
    factor /= 10;
    token_double += factor * (c - '0');
  }
  int c = peek_char();
  if (c == 'e' || c == 'E')
    return read_exponent();
  skip_inch_suffix();
  return NUMBER;
}

// A number whose first digit c has been read.
int read_number(int c)
{
  context_buffer += char(c);
  int n = c - '0';
  int big = 0;
  while (csdigit(peek_char())) {
    c = get_char();
    context_buffer += char(c);
    // Up to 214748363 one more digit fits in an int, giving 2147483639 at most. Above that the sum
    // moves to token_double and n is left alone.
    if (!big && n > 214748363) {
      big = 1;
      token_double = n;
    }
    if (big)
      token_double = token_double * 10 + (c - '0');
    else
      n = n * 10 + (c - '0');
  }
  // Here n matters only for an ordinal and is held at the largest int when the number is bigger;
  // token_double keeps the full value.
  if (big)
    n = token_double > 2147483647.0 ? 2147483647 : int(token_double);
  else
    token_double = n;
  c = peek_char();
  switch (c) {
  case 'i':
  case 'I':
    skip_inch_suffix();
    return NUMBER;
  case 'e':
  case 'E':
    return read_exponent();
  case '.':
    get_char();
    context_buffer += '.';
    return read_fraction();
  case 'n': case 'r': case 's': case 't': {
    static const char* const suffixes[] = { "nd", "rd", "st", "th" };
    // The first letter must be consumed to see the second. 3rd becomes the ordinal 3, while in 3to
    // the t goes back and 3 is a plain number. The suffix is not matched to the number, so 1th is
    // accepted too.
    get_char();
    int d = peek_char();
    for (const char* sfx : suffixes)
      if (sfx[0] == c && sfx[1] == d) {
        get_char();
        context_buffer += sfx;
        token_int = n;
        return ORDINAL;
      }
    input_stack::push_back(c);
    return NUMBER;
  }
  default:
    return NUMBER;
  }
}

// token_buffer gets the string's value and context_buffer its spelling. Only a backslash before a
// quote is dropped from the value; any other backslash is kept. A string cut off by a newline or
// the end of input is reported but still returned as TEXT with what was read.
int read_string()
{
  token_buffer.clear();
  context_buffer = '"';
  for (;;) {
    int c = get_char();
    if (c == '\\') {
      context_buffer += '\\';
      if (peek_char() == '"') {
        get_char();
        token_buffer += '"';
        context_buffer += '"';
      } else
        token_buffer += '\\';
      continue;
    }
    if (c == '"') {
      context_buffer += '"';
      break;
    }
    if (c == -1) {
      lex_error("missing `\"'");
      break;
    }
    if (c == '\n') {
      lex_error("newline in string");
      break;
    }
    token_buffer += char(c);
    context_buffer += char(c);
  }
  return TEXT;
}

// An operator of two or three characters, or its first character alone.
int read_operator(int c)
{
  context_buffer = char(c);
  int d = peek_char();
  int tok = 0;
  switch (c) {
  case '!': if (d == '=') tok = NOTEQUAL; break;
  case '&': if (d == '&') tok = ANDAND; break;
  case '-': if (d == '>') tok = RIGHT_ARROW_HEAD; break;
  case '=': if (d == '=') tok = EQUALEQUAL; break;
  case '>': if (d == '=') tok = GREATEREQUAL; break;
  case '|': if (d == '|') tok = OROR; break;
  case '<':
    // The arrow <- is complete only once the character after it is known not to be >, which would
    // make it <->.
    if (d == '-') {
      get_char();
      context_buffer += '-';
      if (peek_char() == '>') {
        get_char();
        context_buffer += '>';
        return DOUBLE_ARROW_HEAD;
      }
      return LEFT_ARROW_HEAD;
    }
    if (d == '=')
      tok = LESSEQUAL;
    break;
  case '\'':
    if (d == 't') {
      get_char();
      // Only the whole of 'th is a token. A t without the h goes back, and the quote is returned
      // by itself.
      if (peek_char() == 'h') {
        get_char();
        context_buffer += "th";
        return TH;
      }
      input_stack::push_back('t');
    }
    return c;
  }
  if (tok == 0)
    return c;
  get_char();
  context_buffer += char(d);
  return tok;
}

// Called after the opening parenthesis has been read. Commas and parentheses inside nested
// parentheses or strings belong to the argument: m(a,(b,c),"d,e") has three, and the last keeps
// its quotes.
void interpolate_macro_with_args(const char* body, int depth)
{
  char* argv[MAX_ARG] = {};
  int argc = 0;
  int level = 0;
  enum { NORMAL, IN_STRING, IN_STRING_QUOTED } state = NORMAL;
  int warned = 0;
  int c;
  do {
    token_buffer.clear();
    for (;;) {
      c = get_char();
      if (c == -1) {
        lex_error("end of input while scanning macro arguments");
        break;
      }
      if (state == NORMAL && level == 0 && (c == ',' || c == ')')) {
        if (argc < MAX_ARG) {
          // An empty argument is counted but stays null in argv, so m() passes one null argument.
          if (token_buffer.length() > 0) {
            token_buffer += '\0';
            argv[argc] = strsave(token_buffer.contents());
          }
          argc++;
        } else if (token_buffer.length() > 0 && !warned) {
          // Arguments beyond the limit are read and dropped, with one warning for the whole call.
          lex_warning("only %1 macro arguments supported", MAX_ARG);
          warned = 1;
        }
        break;
      }
      token_buffer += char(c);
      switch (state) {
      case NORMAL:
        if (c == '"')
          state = IN_STRING;
        else if (c == '(')
          level++;
        else if (c == ')')
          level--;
        break;
      case IN_STRING:
        if (c == '"')
          state = NORMAL;
        else if (c == '\\')
          state = IN_STRING_QUOTED;
        break;
      case IN_STRING_QUOTED:
        state = IN_STRING;
        break;
      }
    }
  } while (c != ')' && c != -1);
  // The copies in argv are handed over here and not freed in this function. After an early end of
  // input the body is still pushed, with the arguments completed so far.
  push_macro_with_args(body, argc, argv, depth);
}

// Reads the next raw token; names of macros are expanded when lookup_flag is set.
int get_token(int lookup_flag);

// The name after "define" or "undef", as a new[] copy; null after an error.
char* read_macro_name()
{
  // Macro lookup is off, so that a name already defined is returned and not expanded, and can be
  // defined again or removed. Keywords come back as other tokens and are refused.
  int t = get_token(0);
  if (t != VARIABLE && t != LABEL) {
    lex_error("can only define variable or placename");
    return nullptr;
  }
  return token_buffer.extract();
}

void do_define()
{
  char* name = read_macro_name();
  // The name had to be copied out first, because get_delimited reuses token_buffer for the body.
  if (name != nullptr && get_delimited()) {
    char* body = token_copy();
    define_macro(name, body);
    delete[] body;
  }
  delete[] name;
}

void do_undef()
{
  char* name = read_macro_name();
  if (name != nullptr)
    undefine_macro(name);
  delete[] name;
}

int get_token(int lookup_flag)
{
  context_buffer.clear();
  for (;;) {
    // Asked before reading, because it is about the position of the character to come.
    int bol = input_stack::bol();
    int c = get_char();
    // The depth goes with the character just read; finishing the name may already take the input
    // past the end of the macro body.
    int depth = input_stack::last_depth();
    if (bol && c == command_char) {
      token_buffer = char(c);
      for (;;) {
        // The newline is only peeked at, so it comes back afterwards as a token of its own.
        c = peek_char();
        if (c == -1 || c == '\n')
          break;
        token_buffer += char(get_char());
      }
      context_buffer = token_buffer;
      return COMMAND_LINE;
    }
    switch (c) {
    case -1:
      return -1;
    case ' ':
    case '\t':
      continue;
    case '\\':
      // A backslash at the end of a line hides the newline, so the statement goes on in the next
      // line.
      if (peek_char() == '\n') {
        get_char();
        continue;
      }
      context_buffer = '\\';
      return '\\';
    case '#':
      // The newline that ends a comment is returned as the token, so a comment still ends its
      // statement.
      do
        c = get_char();
      while (c != '\n' && c != -1);
      if (c == '\n')
        context_buffer = '\n';
      return c;
    case '"':
      return read_string();
    case '!': case '&': case '-': case '<': case '=': case '>': case '|': case '\'':
      return read_operator(c);
    case '.':
      c = peek_char();
      // The next character decides: .5 is a number and .n a corner.
      if (c != -1 && csdigit(c)) {
        context_buffer = '.';
        token_double = 0;
        return read_fraction();
      }
      return get_token_after_dot(c);
    default:
      break;
    }
    if (csdigit(c)) {
      context_buffer.clear();
      return read_number(c);
    }
    if (!csalpha(c)) {
      context_buffer = char(c);
      return c;
    }
    token_buffer = char(c);
    for (;;) {
      int d = peek_char();
      if (d == -1 || !(csalnum(d) || d == '_'))
        break;
      token_buffer += char(get_char());
    }
    // Keywords are looked up before macros, so a keyword is never expanded.
    int tok = lookup_keyword(token_buffer.contents(), token_buffer.length());
    context_buffer = token_buffer;
    if (tok != 0)
      return tok;
    if (lookup_flag) {
      // The lookup and the message need a terminated string. The null is taken off again below, so
      // that it does not count as part of the name.
      token_buffer += '\0';
      const char* body = lookup_macro(token_buffer.contents());
      // A macro that calls itself is stopped here, even where its own body
      // has been read to the end and is gone from the stack.
      if (body != nullptr && depth >= MAX_MACRO_DEPTH) {
        lex_error("macro `%1' nested more than %2 deep", token_buffer.contents(),
                  MAX_MACRO_DEPTH);
        input_stack::abandon();
        return -1;
      }
      token_buffer.set_length(token_buffer.length() - 1);
      if (body != nullptr) {
        context_buffer.clear();
        // Arguments are recognised only when the parenthesis touches the name; after a blank the
        // body is pushed without them and the parenthesis is read later as a token.
        if (peek_char() == '(') {
          get_char();
          interpolate_macro_with_args(body, depth + 1);
        } else
          push_macro(body, depth + 1);
        // Reading goes on in the pushed body, so the first token of the expansion is returned in
        // place of the name.
        continue;
      }
    }
    // A capital first letter makes a place name, any other a variable.
    return csupper(token_buffer[0]) ? LABEL : VARIABLE;
  }
}

// Reads the token after a word whose meaning depends on it.
int read_ahead()
{
  // get_token overwrites context_buffer, and yyerror still needs the spelling of the current
  // token.
  old_context_buffer = context_buffer;
  lookahead_token = get_token(1);
  return lookahead_token;
}

// A corner word is a corner only before "of"; otherwise it is a variable.
int corner_word(int tok, const char* word)
{
  if (read_ahead() == OF)
    return tok;
  // token_buffer may by now hold the text of the token read ahead, so the word comes from the
  // caller.
  yylval.str = strsave(word);
  return VARIABLE;
}

} // namespace

// The copy belongs to the caller, who frees it with delete[].
char* token_copy()
{
  return token_buffer.extract();
}

// Does nothing when a token is already held, since a second read would overwrite it.
void do_lookahead()
{
  if (lookahead_token == -1) {
    old_context_buffer = context_buffer;
    lookahead_token = get_token(1);
  }
}

// Takes the first character that is not blank as the delimiter and leaves the body in token_buffer
// without its delimiters. A brace nests and closes with its partner; any other character closes at
// its next appearance outside a string. In { a { b } "}" } the level goes 1, 0, the quoted brace
// is ignored, and the last one takes it to -1 and ends the body. Returns 0 if the input ends
// first.
int get_delimited()
{
  token_buffer.clear();
  int c = get_char();
  while (c == ' ' || c == '\t' || c == '\n')
    c = get_char();
  if (c == -1) {
    lex_error("missing delimiter");
    return 0;
  }
  input_stack::mark_body(input_stack::last_depth());
  context_buffer = char(c);
  int had_newline = 0;
  int start = c;
  int level = 0;
  enum { NORMAL, IN_STRING, IN_STRING_QUOTED } state = NORMAL;
  for (;;) {
    c = get_char();
    if (c == -1) {
      lex_error("missing closing delimiter");
      return 0;
    }
    // Only the first line of the body is kept for messages.
    if (c == '\n')
      had_newline = 1;
    else if (!had_newline)
      context_buffer += char(c);
    switch (state) {
    case NORMAL:
      if (start == '{') {
        if (c == '{')
          level++;
        else if (c == '}' && --level < 0)
          return 1;
      } else if (c == start)
        return 1;
      if (c == '"')
        state = IN_STRING;
      break;
    case IN_STRING:
      // A newline ends the string state as well, so a stray quote hides a closing delimiter only
      // up to the end of its line.
      if (c == '"' || c == '\n')
        state = NORMAL;
      else if (c == '\\')
        state = IN_STRING_QUOTED;
      break;
    case IN_STRING_QUOTED:
      if (c == '\n')
        state = NORMAL;
      else
        state = IN_STRING;
      break;
    }
    token_buffer += char(c);
  }
}

// The strings stored in yylval are fresh copies that pass to the parser, so later tokens cannot
// change them.
int yylex()
{
  if (input_stack::abandoned())
    return YYerror;
  if (delim_flag) {
    // A token held ahead would already have taken characters of the body, so the parser must not
    // ask for a body while one is pending.
    vemta_assert(lookahead_token == -1);
    // One body is read; the tokens after it are ordinary again.
    int flag = delim_flag;
    delim_flag = 0;
    // The value 2 takes the body from get_thru_arg, any other from get_delimited. If no body is
    // found, 0 tells the parser that the input has ended.
    if (flag == 2) {
      yylval.str = get_thru_arg();
      return yylval.str != nullptr ? DELIMITED : 0;
    }
    if (!get_delimited())
      return 0;
    yylval.str = token_buffer.extract();
    return DELIMITED;
  }
  for (;;) {
    int t;
    if (lookahead_token != -1) {
      t = lookahead_token;
      lookahead_token = -1;
    } else
      t = get_token(1);
    switch (t) {
    // A newline separates statements just as a semicolon does, so the grammar needs only one of
    // them.
    case '\n':
      return ';';
    case -1:
      // A picture given up ends the parse as a failure, its message given.
      return input_stack::abandoned() ? YYerror : 0;
    // Definitions are carried out here and the loop goes on, so the parser never sees them.
    case DEFINE:
      do_define();
      continue;
    case UNDEF:
      do_undef();
      continue;
    case LABEL:
    case VARIABLE:
      yylval.str = token_buffer.extract();
      return t;
    case NUMBER:
      yylval.x = token_double;
      return t;
    case ORDINAL:
      yylval.n = token_int;
      return t;
    case TEXT:
    case COMMAND_LINE:
      yylval.lstr.str = token_buffer.extract();
      // Without a known location the pair is set to null and -1, so that yylval carries no stale
      // values.
      if (!input_stack::get_location(&yylval.lstr.filename, &yylval.lstr.lineno)) {
        yylval.lstr.filename = nullptr;
        yylval.lstr.lineno = -1;
      }
      return t;
    // Before "of" the word names a corner, otherwise a direction; the token read ahead is
    // delivered by the next call.
    case LEFT:
      return read_ahead() == OF ? LEFT_CORNER : LEFT;
    case RIGHT:
      return read_ahead() == OF ? RIGHT_CORNER : RIGHT;
    case UPPER:
    case LOWER: {
      // These are keywords only before left or right. The held token passes through this switch in
      // its turn, so "upper left of" gives UPPER, LEFT_CORNER and OF.
      int next = read_ahead();
      if (next == LEFT || next == RIGHT)
        return t;
      yylval.str = strsave(t == UPPER ? "upper" : "lower");
      return VARIABLE;
    }
    case NORTH: return corner_word(t, "north");
    case SOUTH: return corner_word(t, "south");
    case EAST: return corner_word(t, "east");
    case WEST: return corner_word(t, "west");
    case TOP: return corner_word(t, "top");
    case BOTTOM: return corner_word(t, "bottom");
    case CENTER: return corner_word(t, "center");
    case START: return corner_word(t, "start");
    case END: return corner_word(t, "end");
    default:
      return t;
    }
  }
}

// When the input stack has no location to give, the message goes out without file and line.
void lex_error(const char* message, const errarg& a1, const errarg& a2, const errarg& a3)
{
  const char* filename;
  int lineno;
  if (input_stack::get_location(&filename, &lineno))
    error_with_file_and_line(filename, lineno, message, a1, a2, a3);
  else
    error(message, a1, a2, a3);
}

void lex_warning(const char* message, const errarg& a1, const errarg& a2, const errarg& a3)
{
  const char* filename;
  int lineno;
  if (input_stack::get_location(&filename, &lineno))
    warning_with_file_and_line(filename, lineno, message, a1, a2, a3);
  else
    warning(message, a1, a2, a3);
}

void yyerror(const char* s)
{
  // While a token is held ahead, context_buffer describes that one, and the token the parser
  // stopped at is in old_context_buffer.
  const string& ctx = lookahead_token == -1 ? context_buffer : old_context_buffer;
  // Works on a copy, so that the terminating null does not end up in the shared buffer. An empty
  // context stands for the end of the picture, and a newline is named in words instead of being
  // printed.
  string context(ctx);
  context += '\0';
  if (ctx.length() == 0)
    lex_error("%1 at end of picture", s);
  else if (ctx.length() == 1 && ctx[0] == '\n')
    lex_error("%1 before newline", s);
  else
    lex_error("%1 before `%2'", s, context.contents());
}
