// Tokens: the units in which the main loop and the request handlers read
// their input, the copy-mode reader and the readers of names.
#ifndef KAZEL_TOKEN_H
#define KAZEL_TOKEN_H

#include "input.h"
#include "input_codes.h"
#include "symbol.h"
#include "units.h"

class node;
class charinfo;
class macro;

enum token_type {
  TOKEN_BACKSPACE,
  TOKEN_BEGIN_TRAP,
  TOKEN_CHAR,
  TOKEN_DUMMY,
  TOKEN_EMPTY,
  TOKEN_END_TRAP,
  TOKEN_ESCAPE,
  TOKEN_HYPHEN_INDICATOR,
  TOKEN_INTERRUPT,
  TOKEN_ITALIC_CORRECTION,
  TOKEN_LEADER,
  TOKEN_LEFT_BRACE,
  TOKEN_MARK_INPUT,
  TOKEN_NEWLINE,
  TOKEN_NODE,
  TOKEN_NUMBERED_CHAR,
  TOKEN_PAGE_EJECTOR,
  TOKEN_REQUEST,
  TOKEN_RIGHT_BRACE,
  TOKEN_SPACE,
  TOKEN_SPECIAL,
  TOKEN_SPREAD,
  TOKEN_STRETCHABLE_SPACE,
  TOKEN_UNSTRETCHABLE_SPACE,
  TOKEN_TAB,
  TOKEN_TRANSPARENT,
  TOKEN_TRANSPARENT_DUMMY,
  TOKEN_ZERO_WIDTH_BREAK,
  TOKEN_EOF,
};

struct simple_escape;

class token {
  void next_any();
  void next_from(int cc, node *n);
  bool read_simple_escape(const simple_escape &e);
  bool next_escape_done();
  bool classify_plain(int cc, node *n);
  bool make_node(node *n);
  bool make_char(unsigned char ch);

public:
  symbol nm;
  node *nd = nullptr;
  unsigned char c = 0;
  int val = 0;
  units dim = 0;
  token_type type = TOKEN_EMPTY;

  token() = default;
  ~token();
  token(const token &);
  token &operator=(const token &);

  // A code that is a printable character and nothing else.
  static bool is_plain_code(int cc)
  {
    return cc > ' ' && cc < TITLE_REQUEST && cc != escape_char;
  }
  // Reads the next token.  Most are printable characters or spaces
  // already in the input's window, which need no further look.
  void next()
  {
#ifdef VEMTA_FUZZ
    count_for_fuzzing();
#endif
    int cc = nd == nullptr ? input_stack::window_peek() : -1;
    if (is_plain_code(cc)) {
      input_stack::window_skip();
      type = TOKEN_CHAR;
      c = static_cast<unsigned char>(cc);
      return;
    }
    if (cc == ' ' && escape_char != ' ') {
      input_stack::window_skip();
      type = TOKEN_SPACE;
      return;
    }
    next_any();
  }
  void skip();
  void make_space() { type = TOKEN_SPACE; }
  void make_newline() { type = TOKEN_NEWLINE; }

  int eof() const { return type == TOKEN_EOF; }
  int newline() const { return type == TOKEN_NEWLINE; }
  int space() const { return type == TOKEN_SPACE; }
  int white_space() const { return type == TOKEN_SPACE || type == TOKEN_TAB; }
  int special() const { return type == TOKEN_SPECIAL; }
  int nspaces() const { return type == TOKEN_SPACE; }
  int backspace() const { return type == TOKEN_BACKSPACE; }
  int leader() const { return type == TOKEN_LEADER; }
  int tab() const { return type == TOKEN_TAB; }
  int zero_width_break() const { return type == TOKEN_ZERO_WIDTH_BREAK; }
  int hyphen_indicator() const { return type == TOKEN_HYPHEN_INDICATOR; }
  int unstretchable_space() const { return type == TOKEN_UNSTRETCHABLE_SPACE; }
  int stretchable_space() const { return type == TOKEN_STRETCHABLE_SPACE; }
  int transparent_dummy() const { return type == TOKEN_TRANSPARENT_DUMMY; }
  int dummy() const { return type == TOKEN_DUMMY; }
  int left_brace() const { return type == TOKEN_LEFT_BRACE; }
  int right_brace() const { return type == TOKEN_RIGHT_BRACE; }
  int page_ejector() const { return type == TOKEN_PAGE_EJECTOR; }
  int transparent() const { return type == TOKEN_TRANSPARENT; }
  int is_node() const { return type == TOKEN_NODE; }
  int request() const { return type == TOKEN_REQUEST; }
  int begin_trap() const { return type == TOKEN_BEGIN_TRAP; }
  int end_trap() const { return type == TOKEN_END_TRAP; }
  int mark_input() const { return type == TOKEN_MARK_INPUT; }
  int italic_correction() const { return type == TOKEN_ITALIC_CORRECTION; }
  int spread() const { return type == TOKEN_SPREAD; }
  int interrupt() const { return type == TOKEN_INTERRUPT; }
  int escape() const { return type == TOKEN_ESCAPE; }
  int numbered_char() const { return type == TOKEN_NUMBERED_CHAR; }
  unsigned char ch() const { return type == TOKEN_CHAR ? c : 0; }

#ifdef VEMTA_FUZZ
  // The fuzz build ends a run quietly after a bound on the tokens read.
  static void count_for_fuzzing();
#endif

  int operator==(const token &) const;
  int operator!=(const token &t) const { return !(*this == t); }
  int delimiter(int report = 0);
  const char *description();

  // Character handling, implemented with the character tables.
  charinfo *get_char(int required = 0);
  int add_to_node_list(node **);
  void process();
};

extern token tok;  // the current token of the input (defined in token.cpp)

// Copy mode: returns a character or internal code, 0 for a node (stored
// through nd), or EOF.
int get_copy(node **nd, int defining = 0, int handle_escape_E = 0);

enum read_mode { ALLOW_EMPTY, WITH_ARGS, NO_ARGS };

// The name of a string escape just read ended in a blank: arguments follow
// (defined in copy_mode.cpp).
extern int have_string_arg;

void skip_line();
int has_arg();
symbol get_name(int required = 0);
symbol get_long_name(int required = 0);
symbol do_get_long_name(int required, char end);
void empty_name_warning(int required);
void non_empty_name_warning();

int get_char_for_escape_name(int allow_space = 0);
symbol read_two_char_escape_name();
symbol read_long_escape_name(read_mode mode = NO_ARGS);
symbol read_escape_name(read_mode mode = NO_ARGS);
symbol read_increment_and_escape_name(int *incp);

// A name collected one character at a time: 16 bytes in place, then a
// heap buffer that doubles.
class name_buffer {
  char small[16];
  char *buf = small;
  int size = sizeof small;
  int len = 0;

public:
  name_buffer() = default;
  ~name_buffer();
  name_buffer(const name_buffer &) = delete;
  name_buffer &operator=(const name_buffer &) = delete;
  void add(char c);
  int length() const { return len; }
  symbol get();  // the empty symbol when nothing was added
};

// The string escape once its name is read: with arguments when the
// bracketed name ended with a space.
void interpolate_string_escape(symbol nm);

// The escapes that push input in both reading modes (\$ \* \g \n \V),
// once the character after the escape character is read.
void interpolate_escape(int c);

// Escapes of one character without an argument, which copy mode stores as
// an internal code: an escape read at once and its code read back from a
// macro body give the same token (one table in token.cpp).
struct simple_escape {
  unsigned char ch;  // the character after the escape character
  int code;          // the internal code copy mode stores for it
  token_type type;   // the token it reads as, unless make is given
  const char *name;  // for TOKEN_SPECIAL: the special character's name
  node *(*make)();   // the node it reads as, or null
};

// The entry of the escape whose character is c, or of the internal code;
// null when there is none.
const simple_escape *simple_escape_of_char(int c);
const simple_escape *simple_escape_of_code(int code);

// The printable text of an input code (escape codes as their escape).
const char *asciify(int c);
// A description of an input character for messages.
const char *input_char_description(int c);

void compatible();  // the `cp' request

#endif
