// The numeric expression reader.
#include "expr.h"

#include <limits.h>

#include "div.h"
#include "env.h"
#include "kmessages.h"
#include "token.h"

namespace {

// Evaluates numeric expressions by recursive descent, reading straight from the global tok and
// leaving it at the first token not used. The public readers skip leading spaces with start_number
// and hand over to parse_expr, which folds terms strictly left to right with no precedence, so
// 2+3*4 is 20. parse_term deals with signs and scaled numbers and recurses through parentheses and
// `|'. The parsers return 0 to abandon the whole expression, and the caller's result is written
// only on success. The relative readers take one leading sign as an instruction to change the
// previous value.
bool is_scale_letter(int c)
{
  switch (c) {
  case 'i':
  case 'c':
  case 'f':
  case 'P':
  case 'm':
  case 'n':
  case 'p':
  case 'u':
  case 'v':
  case 'M':
  case 's':
  case 'z':
    return true;
  default:
    return false;
  }
}

// Spaces belong to an expression only inside parentheses; outside them a space is left current and
// ends the expression.
void skip_spaces_if(int parenthesised)
{
  if (parenthesised)
    while (tok.space())
      tok.next();
}

// The em (or en, with `half') of the current type size in basic units.
units em_units(bool half)
{
  units size = curenv->get_size();
  if (half)
    size /= 2;
  units em = hunits(size).to_units();
  // A tiny size can come to zero units; the horizontal resolution then stands in, so that 1m does
  // not vanish.
  return em == 0 ? device_desc.hor : em;
}

// The letter that scales the number just read: the term's own letter when
// the context allows it, else the context's default.
int take_scale_indicator(unsigned char si)
{
  int c = tok.ch();
  if (!is_scale_letter(c))
    return si;
  int used = si;
  // With no default the letter is reported and dropped, so 3i reads as plain 3.
  if (si == 0)
    warning(WARN_SCALE, "scale indicator invalid in this context");
  else if (si == 'z') {
    if (c == 'u' || c == 'z')
      used = c;
    else
      warning(WARN_SCALE,
              "only `z' and `u' scale indicators valid in this context");
  }
  else if (si != 'u' && c == 'z')
    warning(WARN_SCALE, "`z' scale indicator invalid in this context");
  else
    used = c;
  tok.next();
  return used;
}

// The number read is v / divisor: 1.5i arrives as v 15 and divisor 10. Keeping the two apart until
// here lets a fraction be scaled before it is rounded.
units apply_scale(units v, int divisor, int letter)
{
  switch (letter) {
  case 'i':
    return scale(v, device_desc.res, divisor);
  case 'c':
    return scale(v, device_desc.res * 100, divisor * 254);
  case 'p':
    return scale(v, device_desc.res, divisor * 72);
  case 'P':
    return scale(v, device_desc.res, divisor * 6);
  case 'f':
    return scale(v, 65536, divisor);
  case 'm':
    return scale(v, em_units(false), divisor);
  case 'n':
    return scale(v, em_units(true), divisor);
  case 'M':
    return scale(v, em_units(false), divisor * 100);
  case 'v':
    return scale(v, curenv->get_vertical_spacing().to_units(), divisor);
  case 's': {
    int ss = device_desc.sizescale > 0 ? device_desc.sizescale : 1;
    // Cuts divisor and v down together until divisor * ss * 72 fits an int, giving up low digits
    // of v: with ss 1000 a divisor of 1000000 drops to 10000.
    while (divisor > INT_MAX / (72 * ss)) {
      divisor /= 10;
      v /= 10;
    }
    return scale(v, device_desc.res, divisor * ss * 72);
  }
  case 'z':
    return scale(v, device_desc.sizescale, divisor);
  default:
    // Plain units: the fraction is cut off, so 1.9u gives 1.
    return divisor == 1 ? v : v / divisor;
  }
}

// Reads the digits of a number into *v; 0 on overflow.
int read_integer_part(units *v)
{
  units n = 0;
  while (tok.ch() >= '0' && tok.ch() <= '9') {
    int digit = tok.ch() - '0';
    // The first test keeps 10 * n itself within int, the second leaves room for the digit:
    // 214748364 may be followed by 7 but not by 8.
    if (n > 214748364 || 10 * n > INT_MAX - digit) {
      error("numeric overflow");
      return 0;
    }
    n = 10 * n + digit;
    tok.next();
  }
  *v = n;
  return 1;
}

// Reads a fraction after a ".", taking at most six digits into *v.
int read_fraction(units *v)
{
  int divisor = 1;
  if (tok.ch() != '.')
    return divisor;
  tok.next();
  while (tok.ch() >= '0' && tok.ch() <= '9') {
    // The bounds keep 10 * *v + 9 here and divisor * 254 in apply_scale within int. Digits past
    // them are still consumed, but do not count.
    if (divisor <= 845466 && *v <= 214748363) {
      *v = 10 * *v + (tok.ch() - '0');
      divisor *= 10;
    }
    tok.next();
  }
  return divisor;
}

int parse_expr(units *v, int si, int parenthesised, int rigid);
int parse_term(units *v, int si, int parenthesised, int rigid);

int negate(units *v, int negative)
{
  if (!negative)
    return 1;
  if (*v == INT_MIN) {
    error("numeric overflow");
    return 0;
  }
  *v = -*v;
  return 1;
}

// The term after a "|": its distance from the current position.
int parse_absolute_term(units *v, int si, int parenthesised, int rigid)
{
  tok.next();
  units x;
  if (!parse_term(&x, si, parenthesised, rigid))
    return 0;
  // The default scale picks the axis: `v' measures from the vertical position of curdiv, anything
  // else from the position on the input line. At 720, |1000u gives 280.
  long long pos = si == 'v' ? curdiv->get_vertical_position().to_units()
                            : curenv->get_input_line_position().to_units();
  long long r = x - pos;
  if (r < INT_MIN || r > INT_MAX) {
    error("numeric overflow");
    return 0;
  }
  *v = units(r);
  return 1;
}

int parse_parenthesised_term(units *v, int si, int rigid)
{
  tok.next();
  int c = tok.ch();
  if (c == ')') {
    if (rigid)
      return 0;
    warning(WARN_SYNTAX, "empty parentheses");
    tok.next();
    *v = 0;
    return 1;
  }
  // A group may name its own default scale: (c;2+3) reads both numbers as centimetres, and (;2+3)
  // drops the default. si is a copy, so the outer default returns after the group.
  if (is_scale_letter(c)) {
    tok.next();
    if (tok.ch() != ';') {
      error("expected `;' after scale-indicator (got %1)", tok.description());
      return 0;
    }
    tok.next();
    si = c;
  }
  else if (c == ';') {
    tok.next();
    si = 0;
  }
  if (!parse_expr(v, si, 1, rigid))
    return 0;
  tok.skip();
  if (tok.ch() == ')')
    tok.next();
  else {
    if (rigid)
      return 0;
    warning(WARN_SYNTAX, "missing `)' (got %1)", tok.description());
  }
  return 1;
}

int parse_number(units *v, int si)
{
  units x = 0;
  // .5 has no integer part, so x stays 0 and read_fraction appends to it. 12.34 gives x 1234 and
  // divisor 100.
  if (tok.ch() != '.' && !read_integer_part(&x))
    return 0;
  int divisor = read_fraction(&x);
  *v = apply_scale(x, divisor, take_scale_indicator(si));
  return 1;
}

// Terms nest through parentheses and "|"; deeper nesting than this is
// refused rather than exhausting the stack.
const int max_term_depth = 1000;
int term_depth = 0;

// Counts one level for as long as parse_term runs; the destructor takes it off on each return,
// failures included.
struct term_nesting {
  term_nesting() { ++term_depth; }
  ~term_nesting() { --term_depth; }
};

int parse_term(units *v, int si, int parenthesised, int rigid)
{
  if (term_depth >= max_term_depth) {
    error("numeric expression nested too deeply");
    return 0;
  }
  term_nesting nesting;
  int negative = 0;
  // Signs pile up, each - flipping the last, so --5 is 5.
  for (;;) {
    if (parenthesised && tok.space())
      tok.next();
    else if (tok.ch() == '+')
      tok.next();
    else if (tok.ch() == '-') {
      negative = !negative;
      tok.next();
    }
    else
      break;
  }
  int c = tok.ch();
  units x;
  switch (c) {
  case '|':
    if (!parse_absolute_term(&x, si, parenthesised, rigid))
      return 0;
    break;
  case '(':
    if (!parse_parenthesised_term(&x, si, rigid))
      return 0;
    break;
  case '.':
  case '0':
  case '1':
  case '2':
  case '3':
  case '4':
  case '5':
  case '6':
  case '7':
  case '8':
  case '9':
    if (!parse_number(&x, si))
      return 0;
    break;
  case '%':
  case '&':
  case '*':
  case '/':
  case ':':
  case '<':
  case '=':
  case '>':
    // The operator is left current for parse_expr to read, so <5 is taken as 0<5 and gives 1.
    // Rigid reading fails instead.
    warning(WARN_SYNTAX, "empty left operand");
    *v = 0;
    return !rigid;
  default:
    warning(WARN_NUMBER, "numeric expression expected (got %1)",
            tok.description());
    return 0;
  }
  if (!negate(&x, negative))
    return 0;
  *v = x;
  return 1;
}

enum operator_kind {
  OP_NONE,
  OP_PLUS,
  OP_MINUS,
  OP_TIMES,
  OP_DIVIDE,
  OP_MODULUS,
  OP_AND,
  OP_OR,
  OP_LESS,
  OP_LESS_EQUAL,
  OP_MIN,
  OP_GREATER,
  OP_GREATER_EQUAL,
  OP_MAX,
  OP_EQUAL
};

// Recognises and consumes the operator at the current token.
operator_kind read_operator()
{
  operator_kind op;
  switch (tok.ch()) {
  case '+':
    op = OP_PLUS;
    break;
  case '-':
    op = OP_MINUS;
    break;
  case '*':
    op = OP_TIMES;
    break;
  case '/':
    op = OP_DIVIDE;
    break;
  case '%':
    op = OP_MODULUS;
    break;
  case '&':
    op = OP_AND;
    break;
  case ':':
    op = OP_OR;
    break;
  // The cases for <, > and = have already moved past the operator, so they return at once: the
  // shared tok.next() below would swallow the start of the right operand.
  case '<':
    tok.next();
    if (tok.ch() == '=') {
      tok.next();
      return OP_LESS_EQUAL;
    }
    if (tok.ch() == '?') {
      tok.next();
      return OP_MIN;
    }
    return OP_LESS;
  case '>':
    tok.next();
    if (tok.ch() == '=') {
      tok.next();
      return OP_GREATER_EQUAL;
    }
    if (tok.ch() == '?') {
      tok.next();
      return OP_MAX;
    }
    return OP_GREATER;
  case '=':
    tok.next();
    if (tok.ch() == '=')
      tok.next();
    return OP_EQUAL;
  // Nothing is consumed, so the caller still sees the token that ended the expression, such as a
  // closing delimiter or bracket.
  default:
    return OP_NONE;
  }
  tok.next();
  return op;
}

int overflow(const char *what)
{
  error(what);
  return 0;
}

// *v = *v op r; 0 after reporting an overflow or a division by zero.
int apply_operator(operator_kind op, units *v, units r)
{
  units l = *v;
  switch (op) {
  case OP_LESS:
    *v = l < r;
    break;
  case OP_LESS_EQUAL:
    *v = l <= r;
    break;
  case OP_GREATER:
    *v = l > r;
    break;
  case OP_GREATER_EQUAL:
    *v = l >= r;
    break;
  case OP_EQUAL:
    *v = l == r;
    break;
  case OP_MIN:
    *v = l < r ? l : r;
    break;
  case OP_MAX:
    *v = l > r ? l : r;
    break;
  // Only values above zero count as true, so -1 & 1 gives 0.
  case OP_AND:
    *v = l > 0 && r > 0;
    break;
  case OP_OR:
    *v = l > 0 || r > 0;
    break;
  // The overflow built-ins store a wrapped result even when they report failure; v is parse_expr's
  // local x, so the caller never sees it.
  case OP_PLUS:
    if (__builtin_add_overflow(l, r, v))
      return overflow("addition overflow");
    break;
  case OP_MINUS:
    if (__builtin_sub_overflow(l, r, v))
      return overflow("subtraction overflow");
    break;
  case OP_TIMES:
    if (__builtin_mul_overflow(l, r, v))
      return overflow("multiplication overflow");
    break;
  case OP_DIVIDE:
    if (r == 0) {
      error("division by zero");
      return 0;
    }
    if (l == INT_MIN && r == -1)
      return overflow("division overflow");
    *v = l / r;
    break;
  case OP_MODULUS:
    if (r == 0) {
      error("modulus by zero");
      return 0;
    }
    // The remainder would be 0, but C++ leaves this case undefined because the quotient does not
    // fit.
    if (l == INT_MIN && r == -1)
      return overflow("modulus overflow");
    *v = l % r;
    break;
  case OP_NONE:
    break;
  }
  return 1;
}

int parse_expr(units *v, int si, int parenthesised, int rigid)
{
  units x;
  if (!parse_term(&x, si, parenthesised, rigid))
    return 0;
  for (;;) {
    skip_spaces_if(parenthesised);
    operator_kind op = read_operator();
    if (op == OP_NONE)
      break;
    units r;
    if (!parse_term(&r, si, parenthesised, rigid))
      return 0;
    if (!apply_operator(op, &x, r))
      return 0;
  }
  *v = x;
  return 1;
}

int read_expression(units *res, unsigned char si, int rigid)
{
  if (!start_number())
    return 0;
  units x;
  if (!parse_expr(&x, si, 0, rigid))
    return 0;
  *res = x;
  return 1;
}

}  // namespace

int start_number()
{
  while (tok.space())
    tok.next();
  if (tok.newline()) {
    warning(WARN_MISSING, "missing number");
    return 0;
  }
  if (tok.tab()) {
    warning(WARN_TAB, "tab character where number expected");
    return 0;
  }
  if (tok.right_brace()) {
    warning(WARN_RIGHT_BRACE, "`\\}' where number expected");
    return 0;
  }
  return 1;
}

incr_number_result get_incr_number(units *res, unsigned char si)
{
  if (!start_number())
    return BAD;
  incr_number_result result = ABSOLUTE;
  // Only the first sign is taken here, before the expression is read: -5+2 is a decrement by 5+2,
  // that is 7, not the value -3. A negative absolute value can be written (-5).
  if (tok.ch() == '+') {
    tok.next();
    result = INCREMENT;
  }
  else if (tok.ch() == '-') {
    tok.next();
    result = DECREMENT;
  }
  if (!parse_expr(res, si, 0, 0))
    return BAD;
  return result;
}

int get_number(units *res, unsigned char si)
{
  return read_expression(res, si, 0);
}

// Fails where get_number warns and goes on: empty parentheses, a missing `)' and an operator with
// no left operand.
int get_number_rigidly(units *res, unsigned char si)
{
  return read_expression(res, si, 1);
}

int get_integer(int *res) { return read_expression(res, 0, 0); }

namespace {

// T is hunits or vunits.
template <typename T>
int get_distance(T *res, unsigned char si)
{
  units x;
  if (!read_expression(&x, si, 0))
    return 0;
  *res = T(x);
  return 1;
}

}  // namespace

int get_hunits(hunits *res, unsigned char si) { return get_distance(res, si); }

int get_vunits(vunits *res, unsigned char si) { return get_distance(res, si); }

namespace {

// These overloads let get_relative serve units, hunits and vunits with one body.
units add(units a, units b) { return wrapping_add(a, b); }
units subtract(units a, units b) { return wrapping_sub(a, b); }
hunits add(hunits a, hunits b) { return a + b; }
hunits subtract(hunits a, hunits b) { return a - b; }
vunits add(vunits a, vunits b) { return a + b; }
vunits subtract(vunits a, vunits b) { return a - b; }

// The value of a relative argument: absolute, or added to or subtracted
// from `prev'.  T is units, hunits or vunits; the sums are unchecked.
template <typename T>
int get_relative(T *res, unsigned char si, T prev)
{
  units x;
  switch (get_incr_number(&x, si)) {
  case BAD:
    return 0;
  case ABSOLUTE:
    *res = T(x);
    break;
  case INCREMENT:
    *res = add(prev, T(x));
    break;
  case DECREMENT:
    *res = subtract(prev, T(x));
    break;
  }
  return 1;
}

}  // namespace

// With prev_value 10, 4 gives 4, +4 gives 14 and -4 gives 6.
int get_number(units *res, unsigned char si, units prev_value)
{
  return get_relative(res, si, prev_value);
}

int get_integer(int *res, int prev_value)
{
  return get_relative(res, 0, prev_value);
}

int get_hunits(hunits *res, unsigned char si, hunits prev_value)
{
  return get_relative(res, si, prev_value);
}

int get_vunits(vunits *res, unsigned char si, vunits prev_value)
{
  return get_relative(res, si, prev_value);
}
