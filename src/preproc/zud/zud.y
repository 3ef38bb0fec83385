/* The equation grammar: tokens of one equation into a box tree, written
   out by the box layer when the whole equation has been read. */

%code requires {
class box;
class pile_box;
class matrix_box;
class column;
}

%{
#include <limits.h>
#include <stdio.h>
#include <string.h>

#include "box.h"
#include "zud.h"

/* The parser's stack holds 500 entries and never grows.  The generated
   parser counts the stack full as soon as its last slot is taken, so it
   gets one slot more than the entries it may use. */
#define YYINITDEPTH 501
#define YYMAXDEPTH 501

/* The parser's own messages, with the stack overflow named as ours. */
static const char* parser_message(const char* msgid)
{
  return strcmp(msgid, "memory exhausted") == 0 ? "yacc stack overflow"
                                                : msgid;
}
#define YY_(msgid) parser_message(msgid)

/* The tree of the equation, written only once the whole equation has been
   accepted: the parser may reduce the top rule before it sees an error. */
static box* parsed_equation = nullptr;

/* The leading number of a text, 0 when it has none, and never the least
   int, so that it can be negated; frees the text. */
static int text_number(char* s)
{
  int n = 0;
  if (sscanf(s, "%d", &n) != 1 || n == INT_MIN)
    n = n == INT_MIN ? -INT_MAX : 0;
  delete[] s;
  return n;
}
%}

%union {
  char* str;
  box* b;
  pile_box* pb;
  matrix_box* mb;
  int n;
  column* col;
}

%token OVER 257
%token SMALLOVER 258
%token SQRT 259
%token SUB 260
%token SUP 261
%token LPILE 262
%token RPILE 263
%token CPILE 264
%token PILE 265
%token LEFT 266
%token RIGHT 267
%token TO 268
%token FROM 269
%token SIZE 270
%token FONT 271
%token ROMAN 272
%token BOLD 273
%token ITALIC 274
%token FAT 275
%token ACCENT 276
%token BAR 277
%token UNDER 278
%token ABOVE 279
%token <str> TEXT 280
%token <str> QUOTED_TEXT 281
%token FWD 282
%token BACK 283
%token DOWN 284
%token UP 285
%token MATRIX 286
%token COL 287
%token LCOL 288
%token RCOL 289
%token CCOL 290
%token MARK 291
%token LINEUP 292
%token TYPE 293
%token VCENTER 294
%token PRIME 295
%token SPLIT 296
%token NOSPLIT 297
%token UACCENT 298
%token SPECIAL 299
%token SPACE 300
%token GFONT 301
%token GSIZE 302
%token DEFINE 303
%token NDEFINE 304
%token TDEFINE 305
%token SDEFINE 306
%token UNDEF 307
%token IFDEF 308
%token INCLUDE 309
%token DELIM 310
%token CHARTYPE 311
%token SET 312
%token GRFONT 313
%token GBFONT 314

/* Grouping, loosest first: an unclosed left runs to the end of its list;
   limits group to the right; sqrt binds tighter than over; scripts group
   to the right; a prefix operator takes a postfix one into its operand;
   an accent construct takes everything after it as a whole. */
%right LEFT
%precedence RIGHT
%precedence LPILE RPILE CPILE PILE TEXT QUOTED_TEXT MATRIX MARK LINEUP '^' '~' '\t' '{' SPLIT NOSPLIT
%right FROM TO
%left SQRT OVER SMALLOVER
%precedence SUB SUP
%precedence ROMAN BOLD ITALIC FAT FONT SIZE FWD BACK DOWN UP TYPE VCENTER SPECIAL
%precedence BAR UNDER PRIME
%left ACCENT UACCENT

%type <b> eq_list eq_item eq_limits eq_fraction eq_sup eq_sub eq_primary
%type <n> eq_number
%type <str> eq_text eq_delim
%type <pb> pile_items pile_group
%type <mb> matrix_columns
%type <col> matrix_column column_group column_items

%destructor { delete $$; } <b> <pb> <mb> <col>
%destructor { delete[] $$; } <str>

%%

eq_whole:
    %empty
  | eq_list
      { parsed_equation = $1; }
  ;

eq_list:
    eq_item
  | eq_list eq_item
      {
        list_box* list = $1->to_list_box();
        if (list == nullptr)
          list = new list_box($1);
        list->append($2);
        $$ = list;
      }
  ;

eq_item:
    eq_limits
  | MARK eq_item
      { $$ = make_mark_box($2); }
  | LINEUP eq_item
      { $$ = make_lineup_box($2); }
  ;

/* A list inside an unclosed left goes on past any operator: the unit
   rules below never close the left early. */
eq_limits:
    eq_fraction %prec LEFT
  | eq_fraction TO eq_limits
      { $$ = make_limit_box($1, nullptr, $3); }
  | eq_fraction FROM eq_fraction
      { $$ = make_limit_box($1, $3, nullptr); }
  | eq_fraction FROM eq_fraction TO eq_limits
      { $$ = make_limit_box($1, $3, $5); }
  | eq_fraction FROM eq_fraction FROM eq_limits
      { $$ = make_limit_box($1, make_limit_box($3, $5, nullptr), nullptr); }
  ;

eq_fraction:
    eq_sup %prec LEFT
  | SQRT eq_fraction
      { $$ = make_sqrt_box($2); }
  | eq_fraction OVER eq_fraction
      { $$ = make_over_box($1, $3); }
  | eq_fraction SMALLOVER eq_fraction
      { $$ = make_small_over_box($1, $3); }
  ;

eq_sup:
    eq_sub %prec LEFT
  | eq_primary SUP eq_sup
      { $$ = make_script_box($1, nullptr, $3); }
  ;

eq_sub:
    eq_primary %prec LEFT
  | eq_primary SUB eq_sub
      { $$ = make_script_box($1, $3, nullptr); }
  | eq_primary SUB eq_primary SUP eq_sup
      { $$ = make_script_box($1, $3, $5); }
  ;

eq_primary:
    TEXT
      { $$ = split_text($1); }
  | QUOTED_TEXT
      { $$ = new quoted_text_box($1); }
  | SPLIT QUOTED_TEXT
      { $$ = split_text($2); }
  | NOSPLIT TEXT
      { $$ = new quoted_text_box($2); }
  | '^'
      { $$ = new half_space_box; }
  | '~'
      { $$ = new space_box; }
  | '\t'
      { $$ = new tab_box; }
  | '{' eq_list '}'
      { $$ = $2; }
  | PILE pile_group
      { $2->set_alignment(CENTER_ALIGN); $$ = $2; }
  | LPILE pile_group
      { $2->set_alignment(LEFT_ALIGN); $$ = $2; }
  | RPILE pile_group
      { $2->set_alignment(RIGHT_ALIGN); $$ = $2; }
  | CPILE pile_group
      { $2->set_alignment(CENTER_ALIGN); $$ = $2; }
  | MATRIX '{' matrix_columns '}'
      { $$ = $3; }
  | LEFT eq_delim eq_list RIGHT eq_delim
      { $$ = make_delim_box($2, $3, $5); }
  | LEFT eq_delim eq_list
      { $$ = make_delim_box($2, $3, nullptr); }
  | eq_primary BAR
      { $$ = make_overline_box($1); }
  | eq_primary UNDER
      { $$ = make_underline_box($1); }
  | eq_primary PRIME
      { $$ = make_prime_box($1); }
  | eq_primary ACCENT eq_primary
      { $$ = make_accent_box($1, $3); }
  | eq_primary UACCENT eq_primary
      { $$ = make_uaccent_box($1, $3); }
  | ROMAN eq_primary
      { $$ = make_font_box(strsave(get_grfont()), $2); }
  | BOLD eq_primary
      { $$ = make_font_box(strsave(get_gbfont()), $2); }
  | ITALIC eq_primary
      { $$ = make_font_box(strsave(get_gfont()), $2); }
  | FAT eq_primary
      { $$ = make_fat_box($2); }
  | FONT eq_text eq_primary
      { $$ = make_font_box($2, $3); }
  | SIZE eq_text eq_primary
      { $$ = make_size_box($2, $3); }
  | FWD eq_number eq_primary
      { $$ = make_hmotion_box($2, $3); }
  | BACK eq_number eq_primary
      { $$ = make_hmotion_box(-$2, $3); }
  | UP eq_number eq_primary
      { $$ = make_vmotion_box($2, $3); }
  | DOWN eq_number eq_primary
      { $$ = make_vmotion_box(-$2, $3); }
  | TYPE eq_text eq_primary
      { $3->set_spacing_type($2); $$ = $3; }
  | VCENTER eq_primary
      { $$ = make_vcenter_box($2); }
  | SPECIAL eq_text eq_primary
      { $$ = make_special_box($2, $3); }
  ;

eq_number:
    eq_text
      { $$ = text_number($1); }
  ;

pile_items:
    eq_list
      { $$ = new pile_box($1); }
  | pile_items ABOVE eq_list
      { $1->append($3); $$ = $1; }
  ;

pile_group:
    '{' pile_items '}'
      { $$ = $2; }
  | eq_number '{' pile_items '}'
      { $3->set_space($1); $$ = $3; }
  ;

matrix_columns:
    matrix_column
      { $$ = new matrix_box($1); }
  | matrix_columns matrix_column
      { $1->append($2); $$ = $1; }
  ;

column_items:
    eq_list
      { $$ = new column($1); }
  | column_items ABOVE eq_list
      { $1->append($3); $$ = $1; }
  ;

column_group:
    '{' column_items '}'
      { $$ = $2; }
  | eq_number '{' column_items '}'
      { $3->set_space($1); $$ = $3; }
  ;

matrix_column:
    COL column_group
      { $2->set_alignment(CENTER_ALIGN); $$ = $2; }
  | LCOL column_group
      { $2->set_alignment(LEFT_ALIGN); $$ = $2; }
  | RCOL column_group
      { $2->set_alignment(RIGHT_ALIGN); $$ = $2; }
  | CCOL column_group
      { $2->set_alignment(CENTER_ALIGN); $$ = $2; }
  ;

eq_text:
    TEXT
  | QUOTED_TEXT
  ;

eq_delim:
    eq_text
  | '{'
      { $$ = strsave("{"); }
  | '}'
      { $$ = strsave("}"); }
  ;

%%

int parse_equation()
{
  parsed_equation = nullptr;
  int status = yyparse();
  if (parsed_equation == nullptr)
    return status;
  if (status == 0) {
    parsed_equation->top_level();
    non_empty_flag = 1;
  } else
    delete parsed_equation;
  parsed_equation = nullptr;
  return status;
}
