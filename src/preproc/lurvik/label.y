/* The grammar of label specifications, and their compilation. */

%code requires {
#include "label.h"
}

%{
#include <string.h>

#include "cset.h"
#include "label.h"
#include "lurvik.h"

// The bison stack holds at most this many states.
#define YYMAXDEPTH 500
#define YYINITDEPTH 200

namespace {

// The expression being compiled: its text, the lexer's position and the
// start of the last token (for messages).
const char* spec_ptr;
const char* spec_end;
const char* spec_cur;

// The texts of the quoted literals of the compilation.
string literals;

expression* parse_result;

int yylex();
void yyerror(const char* message);

// n followed by the digit d, held at the largest int.
int append_digit(int n, int d)
{
  return n > (0x7fffffff - d) / 10 ? 0x7fffffff : n * 10 + d;
}

}  // namespace
%}

%union {
  int num;
  struct { int start; int len; } str;
  struct { int ndigits; int val; } dig;
  expression* expr;
}

%token <num> TOKEN_LETTER
%token <str> TOKEN_LITERAL
%token <num> TOKEN_DIGIT

%type <expr> conditional optional_conditional alternative list substitute primary
%type <num> number optional_number flag
%type <dig> digits

%destructor { delete $$; } <expr>

%%

expr:
  optional_conditional
    { parse_result = $1 != nullptr ? make_analyzed_expr($1) : nullptr; }
  ;

conditional:
  alternative
    { $$ = $1; }
  | alternative '?' optional_conditional ':' conditional
    { $$ = make_conditional_expr($1, $3, $5); }
  ;

optional_conditional:
  %empty
    { $$ = nullptr; }
  | conditional
    { $$ = $1; }
  ;

alternative:
  list
    { $$ = $1; }
  | alternative '|' list
    { $$ = make_alternative_expr($1, $3); }
  | alternative '&' list
    { $$ = make_conditional_expr($1, $3, nullptr); }
  ;

list:
  substitute
    { $$ = $1; }
  | list substitute
    { $$ = make_list_expr($1, $2); }
  ;

substitute:
  primary
    { $$ = $1; }
  | substitute '~' primary
    { $$ = make_substitute_expr($1, $3); }
  ;

primary:
  '@'
    { $$ = make_at_expr(); }
  | TOKEN_LITERAL
    { $$ = make_literal_expr(literals.contents() + $1.start, $1.len); }
  | TOKEN_LETTER
    { $$ = make_field_expr(char($1), 0); }
  | TOKEN_LETTER number
    { $$ = make_field_expr(char($1), $2 - 1); }
  | '%' TOKEN_LETTER
    {
      switch ($2) {
      case 'a':
      case 'A':
      case 'i':
      case 'I':
        $$ = make_format_expr(char($2));
        break;
      default:
        command_error("unrecognized format `%1'", char($2));
        $$ = make_format_expr('a');
        break;
      }
    }
  | '%' digits
    { $$ = make_format_expr('0', $2.ndigits, $2.val); }
  | primary '.' flag TOKEN_LETTER optional_number
    {
      switch ($4) {
      case 'l':
        $$ = make_map_expr($1, lowercase);
        break;
      case 'u':
        $$ = make_map_expr($1, uppercase);
        break;
      case 'c':
        $$ = make_map_expr($1, capitalize);
        break;
      case 'r':
        $$ = make_map_expr($1, reverse_name);
        break;
      case 'a':
        $$ = make_map_expr($1, abbreviate_name);
        break;
      case 'y':
        $$ = make_extractor_expr($1, find_year, $3);
        break;
      case 'n':
        $$ = make_extractor_expr($1, find_last_name, $3);
        break;
      default:
        command_error("unknown function `%1'", char($4));
        $$ = $1;
        break;
      }
    }
  | primary '+' number
    { $$ = make_truncate_expr($1, $3); }
  | primary '-' number
    { $$ = make_truncate_expr($1, -$3); }
  | primary '*'
    { $$ = make_star_expr($1); }
  | '(' optional_conditional ')'
    { $$ = $2; }
  | '<' optional_conditional '>'
    { $$ = make_separator_expr($2); }
  ;

optional_number:
  %empty
    { $$ = -1; }
  | number
    { $$ = $1; }
  ;

number:
  TOKEN_DIGIT
    { $$ = $1; }
  | number TOKEN_DIGIT
    { $$ = append_digit($1, $2); }
  ;

digits:
  TOKEN_DIGIT
    { $$.ndigits = 1; $$.val = $1; }
  | digits TOKEN_DIGIT
    { $$.ndigits = $1.ndigits + 1;
      $$.val = append_digit($1.val, $2); }
  ;

flag:
  %empty
    { $$ = MATCH; }
  | '+'
    { $$ = BEFORE; }
  | '-'
    { $$ = AFTER; }
  ;

%%

namespace {

int yylex()
{
  while (spec_ptr < spec_end && csspace(static_cast<unsigned char>(*spec_ptr)))
    spec_ptr++;
  spec_cur = spec_ptr;
  if (spec_ptr >= spec_end)
    return 0;
  unsigned char c = static_cast<unsigned char>(*spec_ptr++);
  if (csalpha(c)) {
    yylval.num = c;
    return TOKEN_LETTER;
  }
  if (csdigit(c)) {
    yylval.num = c - '0';
    return TOKEN_DIGIT;
  }
  if (c == '\'') {
    yylval.str.start = literals.length();
    for (; spec_ptr < spec_end; spec_ptr++) {
      if (*spec_ptr == '\'') {
        if (spec_ptr + 1 < spec_end && spec_ptr[1] == '\'')
          spec_ptr++;
        else {
          spec_ptr++;
          break;
        }
      }
      literals += *spec_ptr;
    }
    yylval.str.len = literals.length() - yylval.str.start;
    return TOKEN_LITERAL;
  }
  return c;
}

void yyerror(const char* message)
{
  if (strcmp(message, "memory exhausted") == 0)
    message = "yacc stack overflow";
  if (spec_cur < spec_end) {
    char* rest = string(spec_cur, int(spec_end - spec_cur)).extract();
    command_error("label specification %1 before `%2'", message, rest);
    delete[] rest;
  } else
    command_error("label specification %1 at end of string", message);
}

// Compiles spec into *pp, replacing the tree there; 0 after a syntax error.
int parse_label_spec(const char* spec, expression** pp)
{
  spec_ptr = spec;
  spec_end = spec + strlen(spec);
  spec_cur = spec;
  literals.clear();
  parse_result = nullptr;
  if (yyparse() != 0) {
    // The whole expression may have been reduced before the error
    // after it was seen.
    delete parse_result;
    parse_result = nullptr;
    return 0;
  }
  delete *pp;
  *pp = parse_result;
  return 1;
}

}  // namespace

int set_label_spec(const char* spec)
{
  return parse_label_spec(spec, &parsed_label);
}

int set_short_label_spec(const char* spec)
{
  return parse_label_spec(spec, &parsed_short_label);
}

int set_date_label_spec(const char* spec)
{
  return parse_label_spec(spec, &parsed_date_label);
}
