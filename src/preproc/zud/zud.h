// zud's program-wide settings and the interfaces between its units: the
// document scanner, the input stack and tokeniser, the grammar and the
// box layer.
#ifndef ZUD_ZUD_H
#define ZUD_ZUD_H

#include <stdio.h>

#include "errarg.h"
#include "error.h"
#include "lib.h"
#include "stringclass.h"

class box;

// Settings of the command line and of the delim command (settings.cpp).
enum zudmode_t { kazel = 0, mathml = 1 };
extern zudmode_t output_format;
extern int html;                      // inline equations get image markers
extern int xhtml;                     // MathML for XHTML output
extern int compatible_flag;           // .EQ/.EN/.lf whatever follows them
extern int no_newline_in_delim_flag;  // an inline equation ends on its line
extern char start_delim;              // 0: inline equations off
extern char end_delim;
extern int one_size_reduction_flag;   // scripts of scripts keep their size
extern int inline_flag;               // 1 while an inline equation is parsed
extern int non_empty_flag;            // the parsed equation held something

// Input stack, definitions and the commands that change them (input.cpp).
void init_table(const char* device);
void init_lex(const char* str, const char* filename, int lineno);
int get_char();
int peek_char();
int get_location(const char** filename, int* lineno);
void interpolate_macro_with_args(const char* body);
void get_delimited_text();
void do_definition(int is_simple);
void ignore_definition();
void do_undef();
void do_ifdef();
void do_include();
void push_macro_text(const char* text);

// What a word of the definition table stands for.
struct definition {
  char is_macro = 1;   // 0: a keyword
  char is_simple = 0;  // takes no arguments; invisible to ifdef
  char* contents = nullptr;
  int tok = 0;
  ~definition() { delete[] contents; }
};
definition* lookup_definition(const char* name);

// Tokeniser (lex.cpp).
extern string token_buffer;
int get_token(int lookup_flag);
int yylex();
void yyerror(const char* message);
void lex_error(const char* message, const errarg& a1 = empty_errarg,
               const errarg& a2 = empty_errarg,
               const errarg& a3 = empty_errarg);
void flush_context();
void add_context(const string& s);
void add_context(char c);
void add_quoted_context(const string& s);
struct keyword {
  const char* name;
  int token;
};
extern const keyword token_table[];
extern const int token_table_size;

// The parser generated from zud.y, and the parse of one equation that
// writes it when it was accepted.
int yyparse();
int parse_equation();

// Global typesetting settings (params.cpp).
extern int gsize;
extern int script_size_reduction;
extern int minimum_size;
extern int positive_space;
extern int negative_space;
extern const char* current_roman_font;

extern int fat_offset, over_hang, accent_width, delimiter_factor,
    delimiter_shortfall, null_delimiter_space, script_space, thin_space,
    medium_space, thick_space, num1, num2, denom1, denom2, axis_height, sup1,
    sup2, sup3, default_rule_thickness, sub1, sub2, sup_drop, sub_drop,
    x_height, big_op_spacing1, big_op_spacing2, big_op_spacing3,
    big_op_spacing4, big_op_spacing5, baseline_sep, shift_down, column_sep,
    matrix_side_sep, draw_flag, body_height, body_depth, dasim;

void set_param(const char* name, int value);
void set_space(int n);
int set_gsize(const char* s);
void set_script_reduction(int n);
void set_minimum_size(int n);
const char* get_gfont();
const char* get_grfont();
const char* get_gbfont();
void set_gfont(const char* s);
void set_grfont(const char* s);
void set_gbfont(const char* s);
void set_script_size();

// The result string around each equation (params.cpp).
void start_string();
void do_text(const char* s);
void restore_compatibility();
void output_string();

// MathML text with "<", ">" and "&" written as entities; with
// MATHML_KEEP_REFERENCES the references the text already holds ("&alpha;")
// stay as they are, MATHML_ATTRIBUTE also escapes the apostrophe that
// quotes an attribute value, and with MATHML_CHARACTERS the formatter's
// character escapes ("\(*a", "\[u03B1]", "\e") become the characters.
const unsigned MATHML_KEEP_REFERENCES = 1;
const unsigned MATHML_ATTRIBUTE = 2;
const unsigned MATHML_CHARACTERS = 4;
void put_mathml_text(const char* s, unsigned flags = 0);
// An merror element holding the message and, escaped, the name it is about.
void put_mathml_error(const char* message, const char* name = nullptr);

// Characters and character types (text.cpp).
void init_char_table();
void free_char_table();
box* split_text(char* text);
// The end of the name of an escape that takes one, at s: one character,
// "(" and two, or "[" up to "]"; null when the text ends first.
const char* skip_escape_name(const char* s);
void set_char_type(const char* type, char* ch);
int lookup_spacing_type(const char* name);
int lookup_font_type(const char* name);
const char* special_to_entity(const char* name);
// The MathML reference of a special character: its entity, or else the
// numeric references of its Unicode value (in a buffer that the next call
// overwrites); null for a name of no known character.
const char* special_to_reference(const char* name);
int get_char_spacing_type(unsigned char c);
int get_char_font_type(unsigned char c);
void set_char_types(unsigned char c, int st, int ft);
void set_special_char_type(const char* name, int st, int ft);
int get_special_char_spacing_type(const char* name);
int get_special_char_font_type(const char* name);

#endif
