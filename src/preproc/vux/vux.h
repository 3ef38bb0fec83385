// What the parts of vux share: the program settings, the parse state with
// its name tables, object descriptions and paths, and the tokeniser's and
// the input stack's entry points.
#ifndef VUX_VUX_H
#define VUX_VUX_H

#include <stdint.h>
#include <stdio.h>

#include "errarg.h"
#include "object.h"

// Settings of the command line (main.cpp).
extern int compatible_flag;       // -C: ".PS" and friends need no blank after them
extern int safer_flag;            // "sh" refused unless -U
extern int driver_extension_flag; // 0 with -n: no thickness, fill or colour
extern int zero_length_line_flag; // -z: TeX dots as zero-length lines
extern int command_char;          // lines starting with it pass through
extern int flyback_flag;          // the picture ended with ".PF"
extern char* graphname;           // the TeX box of the picture

enum direction { RIGHT_DIRECTION, UP_DIRECTION, LEFT_DIRECTION, DOWN_DIRECTION };

struct graphics_state {
  double x, y;
  direction dir;
};

// An open bracket block.
struct saved_state : graphics_state {
  saved_state* prev;
  place_ptable* label_table;
};

// The parse state (statements.cpp).
extern position current_position;
extern direction current_direction;
extern place_ptable* current_table;
extern saved_state* current_saved_state;
extern object_list olist;

place* lookup_label(const char* name);
void define_label(const char* name, const place* pl);
int lookup_variable(const char* name, double* val);
void define_variable(const char* name, double val);
void reset(const char* name);
void reset_all();
void parse_init();
void parse_cleanup();
void parse_exit();
const char* ordinal_postfix(int n);
const char* object_type_name(object_type type);
char* format_number(const char* form, double n);
char* do_sprintf(const char* form, const double* v, int nv);

struct segment {
  int is_absolute;
  position pos;
  segment* next;
  segment(const position& p, int abs, segment* n) : is_absolute(abs), pos(p), next(n) {}
};

struct string_list {
  string_list* next = nullptr;
  char* str;
  explicit string_list(char* s) : str(s) {}
  ~string_list() { delete[] str; }
};

// A place inside an object: block labels to descend through, then a corner;
// or a fixed position.
class path {
public:
  explicit path(corner c = nullptr);
  explicit path(const position& p);
  path(char* label, corner c);
  path(const path&) = delete;
  path& operator=(const path&) = delete;
  ~path();
  void append(corner c);
  void append(char* label);
  void set_ypath(path* p);
  int follow(const place& pl, place* result) const;

private:
  position pos;
  corner crn;
  string_list* label_list = nullptr;
  path* ypath = nullptr;
  int is_position = 0;
};

enum : uint64_t {
  IS_DOTTED = 1 << 0,
  IS_DASHED = 1 << 1,
  IS_CLOCKWISE = 1 << 2,
  IS_INVISIBLE = 1 << 4,
  HAS_LEFT_ARROW_HEAD = 1 << 5,
  HAS_RIGHT_ARROW_HEAD = 1 << 6,
  HAS_SEGMENT = 1 << 7,
  IS_SAME = 1 << 8,
  HAS_FROM = 1 << 9,
  HAS_AT = 1 << 10,
  HAS_WITH = 1 << 11,
  HAS_HEIGHT = 1 << 12,
  HAS_WIDTH = 1 << 13,
  HAS_RADIUS = 1 << 14,
  HAS_TO = 1 << 15,
  IS_CHOPPED = 1 << 16,
  IS_DEFAULT_CHOPPED = 1 << 17,
  HAS_THICKNESS = 1 << 18,
  IS_FILLED = 1 << 19,
  IS_DEFAULT_FILLED = 1 << 20,
  IS_ALIGNED = 1 << 21,
  IS_SHADED = 1 << 22,
  IS_OUTLINED = 1 << 23,
  IS_XSLANTED = 1 << 24,
  IS_YSLANTED = 1 << 25,
};

// One object description while it is parsed.
struct object_spec {
  uint64_t flags = 0;
  object_type type;
  object_list oblist;
  place_ptable* label_table = nullptr;
  double dash_width = 0;
  position from, to, at;
  path* with = nullptr;
  text_item* text = nullptr;
  double height = 0, radius = 0, width = 0;
  double segment_width = 0, segment_height = 0;
  double start_chop = 0, end_chop = 0;
  double thickness = 0;
  double fill = 0;
  double xslanted = 0, yslanted = 0;
  char* shaded = nullptr;
  char* outlined = nullptr;
  direction dir = RIGHT_DIRECTION;
  segment* segment_list = nullptr;
  position segment_pos;
  int segment_is_absolute = 0;

  explicit object_spec(object_type t) : type(t) {}
  object_spec(const object_spec&) = delete;
  object_spec& operator=(const object_spec&) = delete;
  ~object_spec();
  object* make_object(position* curpos, direction* dirp);

private:
  graphic_object* make_box(position* curpos, direction* dirp);
  graphic_object* make_block(position* curpos, direction* dirp);
  graphic_object* make_text(position* curpos, direction* dirp);
  graphic_object* make_ellipse(position* curpos, direction* dirp);
  graphic_object* make_circle(position* curpos, direction* dirp);
  graphic_object* make_move(position* curpos, direction* dirp);
  graphic_object* make_linear(position* curpos, direction* dirp);
  linear_object* make_line(position* curpos, direction* dirp);
  linear_object* make_arc(position* curpos, direction* dirp);
  int position_rectangle(rectangle_object* p, position* curpos, direction* dirp);
  void decorate(graphic_object* obj);
  void close_segments();
};

object* make_command_object(char* s, const char* filename, int lineno);
object* make_mark_object();

// The tokeniser (lex.cpp).
extern int delim_flag;  // 1: a delimited body is next; 2: a thru argument
void do_lookahead();
int yylex();
void yyerror(const char* s);
void lex_error(const char* message, const errarg& a1 = empty_errarg,
               const errarg& a2 = empty_errarg, const errarg& a3 = empty_errarg);
void lex_warning(const char* message, const errarg& a1 = empty_errarg,
                 const errarg& a2 = empty_errarg, const errarg& a3 = empty_errarg);
int get_delimited();
char* token_copy();  // a copy of the last name or body (new[])

// The input stack (input.cpp).
class input {
public:
  input* next = nullptr;
  int depth = 0;  // how many macro expansions deep its text lies

  input() = default;
  input(const input&) = delete;
  input& operator=(const input&) = delete;
  virtual ~input();
  virtual int get() = 0;
  virtual int peek() = 0;
  virtual int get_location(const char** filename, int* lineno);
};

struct input_stack {
  static void push(input* in);
  static int get_char();
  static int peek_char();
  static void push_back(int c, int was_bol = 0);
  static int get_location(const char** filename, int* lineno);
  static int bol();
  static void clear();
  // The macro depth of the source that gave the last character read.
  static int last_depth();
  // Notes the depth of the body of an "if", "for" or "copy thru" being
  // read: the source that later hands its text out lies as deep.
  static void mark_body(int depth);
  // Gives up the picture: every source above the picture's own text is
  // dropped and nothing more is read until the picture is cleaned up.
  static void abandon();
  static int abandoned();
};

// Macros expanded more than this deep inside one another give up the picture.
const int MAX_MACRO_DEPTH = 1000;

void lex_init(input* top);
void lex_cleanup();
void do_for(char* var, double from, double to, int by_is_multiplicative, double by, char* body);
void do_copy(const char* filename);
void copy_file_thru(const char* filename, const char* body, const char* until);
void copy_rest_thru(const char* body, const char* until);
void push_body(const char* s);
char* get_thru_arg();
char* process_body(const char* body);
const char* lookup_macro(const char* name);
void define_macro(const char* name, const char* body);
void undefine_macro(const char* name);
void push_macro(const char* body, int depth);
void push_macro_with_args(const char* body, int argc, char** argv, int depth);
void input_exit();
// Opens a file to read; null, errno set, when it cannot be opened or is a
// directory or a device.
FILE* open_input_file(const char* filename);

#endif
