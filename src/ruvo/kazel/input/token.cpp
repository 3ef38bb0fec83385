// The token reader: input codes and escape sequences become tokens, nodes,
// environment changes or pushed input.
#include "token.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "charinfo.h"
#include "env.h"
#include "escapes.h"
#include "expr.h"
#include "definitions.h"
#include "fonttable.h"
#include "input.h"
#include "input_codes.h"
#include "kmessages.h"
#include "mainloop.h"
#include "motion.h"
#include "request.h"
#include "special.h"
#include "startup.h"
#include "token_node.h"
#include "unicode.h"
#include "wrapper.h"

// Turns the codes that the input stack delivers into tokens, above all the single global one
// declared here. A plain character is settled at once; other codes go through a loop that
// classifies them or reads an escape, and a code that yields no token, such as a change of font,
// sends the loop on to the next code. Escapes act directly on the current environment, the loop
// state or the compatible flag, or build a node that the token then owns. Some argument readers
// move the same global token, so a result is stored in it only after they return.
token tok;

// The token owns its node. Code that takes the node over must set nd to null, as the main loop
// does, or it would be deleted twice.
token::~token() { delete nd; }

// Copies the node too, so that both tokens can delete their own.
token::token(const token &t)
  : nm(t.nm), nd(t.nd != nullptr ? t.nd->copy() : nullptr), c(t.c), val(t.val),
    dim(t.dim), type(t.type)
{}

token &token::operator=(const token &t)
{
  // Without this test the node would be deleted first and then copied from freed memory.
  if (this == &t)
    return *this;
  delete nd;
  nm = t.nm;
  nd = t.nd != nullptr ? t.nd->copy() : nullptr;
  c = t.c;
  val = t.val;
  dim = t.dim;
  type = t.type;
  return *this;
}

namespace {

// Escapes whose effect is a change of state count as input on the line,
// except in compatible mode.
void note_input()
{
  if (!settings.compatible_flag)
    loop.have_input = 1;
}

// A null symbol means that no name could be read, an empty one that the name had no characters;
// escapes that need a real name refuse both.
bool usable(symbol s) { return !s.is_null() && !s.is_empty(); }

bool all_digits(const char *s)
{
  // An empty string is not a number: an empty font name must reach set_font() as a name, not as
  // position 0 from atoi().
  if (*s == '\0')
    return false;
  for (; *s != '\0'; s++)
    if (*s < '0' || *s > '9')
      return false;
  return true;
}

// A bracketed Unicode name becomes its glyph name when there is one, or
// its canonical decomposition written as a Unicode name.
symbol canonical_special_name(symbol s)
{
  // A name that is not in the Unicode form comes back unchanged, which the caller relies on when
  // it compares the result with its argument.
  const char *code = check_unicode_name(s.contents());
  if (code == nullptr)
    return s;
  const char *decomposed = decompose_unicode(code);
  // The text used from here on begins after the first character of the decomposition.
  if (decomposed != nullptr)
    code = decomposed + 1;
  const char *glyph_name = unicode_to_glyph_name(code);
  if (glyph_name != nullptr)
    return symbol(glyph_name);
  if (decomposed == nullptr)
    return s;
  // Two more than the code needs, for the leading `u' and the terminator: a code of 4 characters
  // takes 6 bytes.
  char *buf = new char[strlen(code) + 2];
  buf[0] = 'u';
  strcpy(buf + 1, code);
  symbol result(buf);
  delete[] buf;
  return result;
}

node *motion_node_h(hunits h)
{
  return new hmotion_node(h, curenv->get_fill_color());
}

node *motion_node_v(vunits v)
{
  return new vmotion_node(v, curenv->get_fill_color());
}

node *line_node(int vertical)
{
  units n;
  // Stays null when the argument names no character of its own; the line is then drawn with `br'
  // if vertical and `ru' if horizontal.
  charinfo *ci = nullptr;
  if (!get_line_arg(&n, vertical ? 'v' : 'm', &ci))
    return nullptr;
  if (ci == nullptr)
    ci = get_charinfo(symbol(vertical ? "br" : "ru"));
  node *glyph = curenv->make_char_node(ci);
  if (glyph == nullptr)
    return nullptr;
  if (vertical)
    return new vline_node(vunits(n), glyph);
  return new hline_node(hunits(n), glyph);
}

node *zero_width_of_next_token()
{
  tok.next();
  if (tok.type == TOKEN_NODE) {
    // The node moves from the global token into the new zero-width node; clearing nd keeps the
    // next read from deleting it.
    node *n = tok.nd;
    tok.nd = nullptr;
    return new zero_width_node(n);
  }
  // Any other token must stand for a character; when it does not, the null result makes no token,
  // and reading goes on behind it.
  charinfo *ci = tok.get_char(1);
  if (ci == nullptr)
    return nullptr;
  node *gn = curenv->make_char_node(ci);
  return gn != nullptr ? new zero_width_node(gn) : nullptr;
}

node *transparent_macro_node()
{
  symbol s = read_escape_name(NO_ARGS);
  if (!usable(s))
    return nullptr;
  // Only a macro has contents to pass through; the name of a built-in request gives null here.
  macro *m = lookup_request(s)->to_macro();
  if (m == nullptr) {
    error("can't transparently throughput a request");
    return nullptr;
  }
  return new special_node(*m);
}

node *narrow_space() { return motion_node_h(curenv->get_narrow_space_width()); }

node *half_narrow_space()
{
  return motion_node_h(curenv->get_half_narrow_space_width());
}

// \E reads as the escape character itself: both readers handle it first.
const simple_escape simple_escapes[] = {
  {' ', ESCAPE_SPACE, TOKEN_UNSTRETCHABLE_SPACE, nullptr, nullptr},
  {'!', ESCAPE_BANG, TOKEN_TRANSPARENT, nullptr, nullptr},
  {'%', ESCAPE_PERCENT, TOKEN_HYPHEN_INDICATOR, nullptr, nullptr},
  {'&', ESCAPE_AMPERSAND, TOKEN_DUMMY, nullptr, nullptr},
  {'\'', ESCAPE_RIGHT_QUOTE, TOKEN_SPECIAL, "aa", nullptr},
  {')', ESCAPE_RIGHT_PARENTHESIS, TOKEN_TRANSPARENT_DUMMY, nullptr, nullptr},
  {'-', ESCAPE_HYPHEN, TOKEN_SPECIAL, "-", nullptr},
  {':', ESCAPE_COLON, TOKEN_ZERO_WIDTH_BREAK, nullptr, nullptr},
  {'?', ESCAPE_QUESTION, TOKEN_NODE, nullptr, do_non_interpreted},
  {'E', ESCAPE_E, TOKEN_EMPTY, nullptr, nullptr},
  {'^', ESCAPE_CIRCUMFLEX, TOKEN_NODE, nullptr, half_narrow_space},
  {'_', ESCAPE_UNDERSCORE, TOKEN_SPECIAL, "ul", nullptr},
  {'`', ESCAPE_LEFT_QUOTE, TOKEN_SPECIAL, "ga", nullptr},
  {'c', ESCAPE_c, TOKEN_INTERRUPT, nullptr, nullptr},
  {'e', ESCAPE_e, TOKEN_ESCAPE, nullptr, nullptr},
  {'{', ESCAPE_LEFT_BRACE, TOKEN_LEFT_BRACE, nullptr, nullptr},
  {'|', ESCAPE_BAR, TOKEN_NODE, nullptr, narrow_space},
  {'}', ESCAPE_RIGHT_BRACE, TOKEN_RIGHT_BRACE, nullptr, nullptr},
  {'~', ESCAPE_TILDE, TOKEN_STRETCHABLE_SPACE, nullptr, nullptr},
};

// The table indexed by a byte: the escape characters or the codes.
struct simple_escape_index {
  const simple_escape *entry[256] = {};
  // One table serves both lookups: by the character typed after the escape character, or by the
  // code that stands for the whole escape. Slots without an escape stay null.
  explicit simple_escape_index(bool by_code)
  {
    for (const simple_escape &e : simple_escapes)
      entry[by_code ? e.code : e.ch] = &e;
  }
  const simple_escape *find(int i) const
  {
    // A value outside a byte, such as EOF, finds nothing instead of indexing beyond the table.
    return i >= 0 && i < 256 ? entry[i] : nullptr;
  }
};

}  // namespace

const simple_escape *simple_escape_of_char(int c)
{
  // Built at the first call and kept; its entries point into simple_escapes.
  static const simple_escape_index by_char(false);
  return by_char.find(c);
}

const simple_escape *simple_escape_of_code(int code)
{
  static const simple_escape_index by_code(true);
  return by_code.find(code);
}

// The token of a simple escape other than \E.
bool token::read_simple_escape(const simple_escape &e)
{
  // A maker takes precedence over the type and name of the entry. If it returns null there is no
  // token, and the caller reads on.
  if (e.make != nullptr)
    return make_node(e.make());
  type = e.type;
  // Only entries of type TOKEN_SPECIAL have a name: \- becomes the special character `-', not the
  // plain input character.
  if (e.name != nullptr)
    nm = symbol(e.name);
  return true;
}

void token::skip()
{
  while (space())
    next();
}

// On the HTML device, a node of material that prints (an overstrike, a
// bracket, a zero-width piece, a line) made by an escape gets the state
// that a glyph made here gets: the state's device controls then stand
// before it, not before the glyph after it.
static node *with_html_state(node *n)
{
  // A state that the node already has is kept, and a null node passes through for make_node() to
  // turn into `no token'.
  if (n != nullptr && settings.is_html && !loop.suppress_push
      && n->state == nullptr)
    n->state = curenv->construct_state(0);
  return n;
}

// A node made by an argument reader becomes the token; readers that read
// tokens of their own may have left one behind.
bool token::make_node(node *n)
{
  // Here the token stays as it is, and false tells the reading loop to go on with the next code;
  // makers can thus report failure by returning null.
  if (n == nullptr)
    return false;
  delete nd;
  type = TOKEN_NODE;
  nd = n;
  return true;
}

// The token becomes the character ch, dropping a node that a reader of
// tokens may have left behind.
bool token::make_char(unsigned char ch)
{
  delete nd;
  nd = nullptr;
  type = TOKEN_CHAR;
  c = ch;
  return true;
}

// Sets the token for plain code cc (a node n with code 0); false when the
// code produces no token.
bool token::classify_plain(int cc, node *n)
{
  switch (cc) {
  case EOF:
    type = TOKEN_EOF;
    return true;
  case 0: {
    // Code 0 says that a node came instead of a character; without a node there is nothing to make
    // a token of.
    if (n == nullptr)
      return false;
    // A node pushed by push_token() holds a whole token. It is unpacked here, so that the reader
    // gets back the token that was pushed, with its type and values, and not a TOKEN_NODE around
    // it.
    token_node *tn = n->get_token_node();
    if (tn != nullptr) {
      *this = tn->tk;
      // The assignment above copied the token with its node, so the wrapper can go.
      delete n;
    }
    else
      make_node(n);
    return true;
  }
  case '\n':
    type = TOKEN_NEWLINE;
    return true;
  case ' ':
    type = TOKEN_SPACE;
    return true;
  case TAB_CODE:
    type = TOKEN_TAB;
    return true;
  case BACKSPACE_CODE:
    type = TOKEN_BACKSPACE;
    return true;
  case LEADER_CODE:
    type = TOKEN_LEADER;
    return true;
  case BEGIN_TRAP:
    type = TOKEN_BEGIN_TRAP;
    return true;
  case END_TRAP:
    type = TOKEN_END_TRAP;
    return true;
  case LAST_PAGE_EJECTOR:
    // Noted as soon as the code is read, before the main loop acts on the token; from here on it
    // is an ordinary page ejector.
    loop.seen_last_page_ejector = 1;
    // fall through
  case PAGE_EJECTOR:
    type = TOKEN_PAGE_EJECTOR;
    return true;
  case ESCAPE_NEWLINE:
    // An escaped newline ends an input line without making a token, so the next line starts as one
    // that has given no material.
    loop.have_input = 0;
    return false;
  case PUSH_VEMTA_MODE:
    // The old mode is kept with the input being read, not in the token, and POP_VEMTACOMP_MODE
    // fetches it from there. Changing the mode first would save the new value.
    input_stack::save_compatible_flag(settings.compatible_flag);
    settings.compatible_flag = 0;
    return false;
  case PUSH_COMP_MODE:
    input_stack::save_compatible_flag(settings.compatible_flag);
    settings.compatible_flag = 1;
    return false;
  case POP_VEMTACOMP_MODE:
    settings.compatible_flag = input_stack::get_compatible_flag();
    return false;
  case BEGIN_QUOTE:
    // Quote marks give no token but change the input level, so each BEGIN_QUOTE needs its
    // END_QUOTE to bring the level back.
    input_stack::increase_level();
    return false;
  case END_QUOTE:
    input_stack::decrease_level();
    return false;
  case DOUBLE_QUOTE:
    return false;
  case TITLE_REQUEST:
  case COPY_FILE_REQUEST:
  case TRANSPARENT_FILE_REQUEST:
    type = TOKEN_REQUEST;
    // The code itself travels in c, where the main loop looks to choose which request to carry on
    // with.
    c = static_cast<unsigned char>(cc);
    return true;
  default:
    // Codes that stand for an escape are found here and give the same token as the escape typed
    // out; what is left is a character.
    if (const simple_escape *e = simple_escape_of_code(cc))
      return read_simple_escape(*e);
    type = TOKEN_CHAR;
    c = static_cast<unsigned char>(cc);
    return true;
  }
}

#ifdef VEMTA_FUZZ
// A run ends after this many tokens, so that the loops the language allows
// (.while 1, traps that spring themselves) end and the fuzzer looks for
// crashes instead.
void token::count_for_fuzzing()
{
  // Counts across the whole run. The main loop adds the characters it takes directly from the
  // input window, so the call after the 500000th ends the run whichever way the text was read.
  static long tokens;
  if (++tokens > 500000)
    exit(0);
}
#endif

// The general way of next().
void token::next_any()
{
  // Frees a node that nobody took from the previous token.
  if (nd != nullptr) {
    delete nd;
    nd = nullptr;
  }
  node *n = nullptr;
  int cc = input_stack::get(&n);
  // Plain characters end here, without the nesting guard and the loop that the other codes need.
  if (is_plain_code(cc)) {
    type = TOKEN_CHAR;
    c = static_cast<unsigned char>(cc);
    return;
  }
  next_from(cc, n);
}

// Reads the token that begins with code cc (and node n).
void token::next_from(int cc, node *n)
{
  // An escape can lead back here through tok.next(), as each \z in \z\z\z does; the guard lives as
  // long as its level of reading.
  reader_nesting guard;
  for (;;) {
    // The test for > 0 matters when the escape character is switched off as 0: code 0 is that of a
    // node and must not start an escape. ESCAPE_E starts one whatever the current escape character
    // is.
    if (cc == ESCAPE_E || (cc == escape_char && escape_char > 0)) {
      if (next_escape_done())
        return;
    }
    else if (classify_plain(cc, n))
      return;
    // The last node has been handed on by now; a stale pointer must not go with the next code.
    n = nullptr;
    cc = input_stack::get(&n);
  }
}

// Reads the escape after the escape character; false when it produced no
// token.
bool token::next_escape_done()
{
  // Goes round again only when an \E follows the escape character: it stands for that character,
  // so the code after it is read as the escape.
  for (;;) {
    node *n = nullptr;
    int cc = input_stack::get(&n);
    units x;
    symbol s;
    switch (cc) {
    case EOF:
      error("end of input after escape character");
      type = TOKEN_EOF;
      return true;
    // An escaped newline vanishes, and the next input line continues this one.
    case '\n':
      return false;
    // The comment ends before its newline, which becomes the token, so the line still ends. With
    // \# the newline is swallowed as well and the next line joins on.
    case '"':
      do
        cc = input_stack::get(nullptr);
      while (cc != '\n' && cc != EOF);
      type = cc == EOF ? TOKEN_EOF : TOKEN_NEWLINE;
      return true;
    case '#':
      do
        cc = input_stack::get(nullptr);
      while (cc != '\n' && cc != EOF);
      if (cc == EOF) {
        type = TOKEN_EOF;
        return true;
      }
      return false;
    // Gives no token itself: the loop reads on from whatever the input holds after the
    // interpolation. The same goes for \*, \g, \n and \V.
    case '$':
      interpolate_escape(cc);
      return false;
    case '(':
      s = read_two_char_escape_name();
      if (!usable(s))
        return false;
      type = TOKEN_SPECIAL;
      nm = s;
      return true;
    case '*':
      interpolate_escape(cc);
      return false;
    case ',':
      return make_node(new left_italic_corrected_node);
    case '.':
      type = TOKEN_CHAR;
      c = '.';
      return true;
    case '/':
      type = TOKEN_ITALIC_CORRECTION;
      return true;
    case '0':
      return make_node(motion_node_h(env_digit_width(curenv)));
    // The tests read tokens of their own: the digit is set after them.
    case 'A':
      return make_char(do_name_test() ? '1' : '0');
    case 'B':
      return make_char(do_expr_test() ? '1' : '0');
    case 'b':
      return make_node(with_html_state(do_bracket()));
    case 'C':
      s = get_delim_name();
      if (s.is_null())
        return false;
      type = TOKEN_SPECIAL;
      nm = s;
      return true;
    case 'D':
      return make_node(read_draw_node());
    case 'd':
      return make_node(motion_node_v(vunits(curenv->get_size() / 2)));
    case 'E':
      continue;
    case 'F':
      s = read_escape_name(ALLOW_EMPTY);
      if (s.is_null())
        return false;
      curenv->set_family(s);
      // Set directly and not through note_input(), so a change of family counts as input in
      // compatible mode too.
      loop.have_input = 1;
      return false;
    case 'f':
      s = read_escape_name(ALLOW_EMPTY);
      if (s.is_null())
        return false;
      // A name made of digits only is a font position: \f3 selects position 3, \fB the font B. An
      // empty name goes the second way.
      if (all_digits(s.contents()))
        curenv->set_font(atoi(s.contents()));
      else
        curenv->set_font(s);
      note_input();
      return false;
    case 'g':
      interpolate_escape(cc);
      return false;
    case 'H': {
      int prev = curenv->get_char_height();
      // The base for a relative height. With no height set, or in compatible mode, it is the
      // requested point size instead of the last height.
      if (prev == 0 || settings.compatible_flag)
        prev = curenv->get_requested_point_size();
      if (get_delim_number(&x, 'z', prev))
        curenv->set_char_height(x);
      note_input();
      return false;
    }
    case 'h':
      if (!get_delim_number(&x, 'm'))
        return false;
      return make_node(motion_node_h(hunits(x)));
    case 'k':
      s = read_escape_name(NO_ARGS);
      if (!usable(s))
        return false;
      type = TOKEN_MARK_INPUT;
      nm = s;
      return true;
    case 'L':
      return make_node(with_html_state(line_node(1)));
    case 'l':
      return make_node(with_html_state(line_node(0)));
    case 'M':
      s = read_escape_name(ALLOW_EMPTY);
      // A name that could not be read leaves the colour alone, but the escape still counts as
      // input; the same holds for \m.
      if (!s.is_null())
        select_color(s, FILL_COLOR);
      note_input();
      return false;
    case 'm':
      s = read_escape_name(ALLOW_EMPTY);
      if (!s.is_null())
        select_color(s, GLYPH_COLOR);
      note_input();
      return false;
    case 'N':
      if (!get_delim_number(&x, 0))
        return false;
      // Character numbers start at 0; \N'-1' gives a warning and no token.
      if (x < 0) {
        warning(WARN_CHAR, "invalid numbered character %1", x);
        return false;
      }
      type = TOKEN_NUMBERED_CHAR;
      val = x;
      return true;
    case 'n':
      interpolate_escape(cc);
      return false;
    case 'O':
      s = read_escape_name(NO_ARGS);
      if (s.is_null())
        return false;
      return make_node(do_suppress(s));
    case 'o':
      return make_node(with_html_state(do_overstrike()));
    case 'p':
      type = TOKEN_SPREAD;
      return true;
    case 'R':
      do_register();
      note_input();
      return false;
    case 'r':
      return make_node(motion_node_v(vunits(-curenv->get_size())));
    case 'S':
      if (get_delim_number(&x, 0))
        curenv->set_char_slant(x);
      note_input();
      return false;
    case 's':
      if (read_size(&x))
        curenv->set_size(x);
      note_input();
      return false;
    case 't':
      // A tab that is a node, not a TOKEN_TAB, so the reader does not treat it as a tab token; \a
      // does the same for the leader.
      return make_node(new non_interpreted_char_node(TAB_CODE));
    case 'u':
      return make_node(motion_node_v(vunits(-curenv->get_size() / 2)));
    case 'V':
      interpolate_escape(cc);
      return false;
    case 'v':
      if (!get_delim_number(&x, 'v'))
        return false;
      return make_node(motion_node_v(vunits(x)));
    case 'w':
      do_width();
      return false;
    case 'X':
      return make_node(do_special());
    case 'x':
      if (!get_delim_number(&x, 'v'))
        return false;
      return make_node(new extra_size_node(vunits(x)));
    case 'Y':
      return make_node(transparent_macro_node());
    case 'Z':
      return make_node(with_html_state(do_zero_width()));
    case 'z':
      return make_node(with_html_state(zero_width_of_next_token()));
    case '[':
      // Compatible mode has no long names: \[ is just the character `[', and what follows is read
      // as text.
      if (settings.compatible_flag) {
        type = TOKEN_CHAR;
        c = '[';
        return true;
      }
      s = read_long_escape_name(WITH_ARGS);
      if (!usable(s))
        return false;
      // Set when the name came with arguments, as in \[a b]. It must be cleared here, or the next
      // bracketed name would be taken for a composite too.
      if (have_string_arg) {
        have_string_arg = 0;
        s = composite_glyph_name(s);
      }
      else {
        symbol g = canonical_special_name(s);
        // A one-letter glyph name stands for that input character, whose
        // record is named "char" and its code; the token stays special,
        // so that it is never a control character or a delimiter.
        if (g != s && g.contents()[1] == '\0') {
          // Exactly large enough: the longest result, `char255', has 7 characters and a
          // terminator. The cast keeps a byte above 127 from printing as a negative number.
          char buf[8];
          snprintf(buf, sizeof buf, "char%d", (unsigned char)g.contents()[0]);
          g = symbol(buf);
        }
        s = g;
      }
      type = TOKEN_SPECIAL;
      nm = s;
      return true;
    case 'a':
      return make_node(new non_interpreted_char_node(LEADER_CODE));
    default:
      if (const simple_escape *e = simple_escape_of_char(cc))
        return read_simple_escape(*e);
      // The escape character doubled gives itself as an ordinary character. Simple escapes are
      // looked up first, so one that uses the same character wins.
      if (cc == escape_char) {
        type = TOKEN_CHAR;
        c = static_cast<unsigned char>(cc);
        return true;
      }
      warning(WARN_ESCAPE, "escape character ignored before %1",
              input_char_description(cc));
      if (cc == ESCAPE_E)  // read as a plain code, it is an escape again
        continue;
      // After the warning the character counts as if typed without the escape character; n goes
      // along, as the code may be that of a node.
      return classify_plain(cc, n);
    }
  }
}

int token::operator==(const token &t) const
{
  if (type != t.type)
    return 0;
  // Only characters, special characters and numbered characters are compared by value. Other
  // tokens are equal when their types are, so two node tokens match whatever nodes they hold.
  switch (type) {
  case TOKEN_CHAR:
    return c == t.c;
  case TOKEN_SPECIAL:
    return nm == t.nm;
  case TOKEN_NUMBERED_CHAR:
    return val == t.val;
  default:
    return 1;
  }
}

int token::delimiter(int report)
{
  switch (type) {
  case TOKEN_CHAR:
    // From `%' to `>' lie the digits and signs such as + - * / ( < =, which can be part of a
    // number or expression. The quote, comma and semicolon are in that range too but are allowed.
    if (c >= '%' && c <= '>' && c != '\'' && c != ',' && c != ';') {
      if (report)
        error("cannot use character `%1' as a starting delimiter", char(c));
      return 0;
    }
    return 1;
  case TOKEN_NODE:
  case TOKEN_SPACE:
  case TOKEN_STRETCHABLE_SPACE:
  case TOKEN_UNSTRETCHABLE_SPACE:
  case TOKEN_TAB:
  case TOKEN_NEWLINE:
    if (report)
      error("cannot use %1 as a starting delimiter", description());
    return 0;
  default:
    return 1;
  }
}

const char *token::description()
{
  // Used for TOKEN_CHAR alone. The next such call overwrites it, so two of these descriptions
  // cannot stand in one message.
  static char buf[5];
  switch (type) {
  case TOKEN_BACKSPACE:
    return "a backspace character";
  case TOKEN_CHAR:
    buf[0] = '`';
    buf[1] = static_cast<char>(c);
    buf[2] = '\'';
    buf[3] = '\0';
    return buf;
  case TOKEN_DUMMY:
    return "`\\&'";
  case TOKEN_ESCAPE:
    return "`\\e'";
  case TOKEN_HYPHEN_INDICATOR:
    return "`\\%'";
  case TOKEN_INTERRUPT:
    return "`\\c'";
  case TOKEN_ITALIC_CORRECTION:
    return "`\\/'";
  case TOKEN_LEADER:
    return "a leader character";
  case TOKEN_LEFT_BRACE:
    return "`\\{'";
  case TOKEN_MARK_INPUT:
    return "`\\k'";
  case TOKEN_NEWLINE:
    return "newline";
  case TOKEN_NODE:
    return "a node";
  case TOKEN_NUMBERED_CHAR:
    return "`\\N'";
  case TOKEN_RIGHT_BRACE:
    return "`\\}'";
  case TOKEN_SPACE:
    return "a space";
  case TOKEN_SPECIAL:
    return "a special character";
  case TOKEN_SPREAD:
    return "`\\p'";
  case TOKEN_STRETCHABLE_SPACE:
    return "`\\~'";
  case TOKEN_UNSTRETCHABLE_SPACE:
    return "`\\ '";
  case TOKEN_TAB:
    return "a tab character";
  case TOKEN_TRANSPARENT:
    return "`\\!'";
  case TOKEN_TRANSPARENT_DUMMY:
    return "`\\)'";
  case TOKEN_ZERO_WIDTH_BREAK:
    return "`\\:'";
  case TOKEN_EOF:
    return "end of input";
  default:
    return "a magic token";
  }
}

void skip_line()
{
  while (!tok.newline() && !tok.eof())
    tok.next();
  // Steps past the newline, so that tok is the first token of the next line. That is why the main
  // loop does not read another token after a control line; at the end of input tok stays where it
  // is.
  if (tok.newline())
    tok.next();
}

int has_arg()
{
  // Moves tok past the spaces, so a reader called after this starts at the argument itself.
  tok.skip();
  return !tok.newline();
}

void compatible()
{
  int n;
  // No argument, or one that is not a number, turns compatible mode on; 0 turns it off and other
  // numbers turn it on.
  if (has_arg() && get_integer(&n))
    settings.compatible_flag = n != 0;
  else
    settings.compatible_flag = 1;
  // Comes after the flag is set, because it reads the first token of the next line, which must
  // already follow the new mode.
  skip_line();
}
