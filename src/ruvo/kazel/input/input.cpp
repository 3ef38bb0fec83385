// The input stack, file sources and the requests that work on them.
#include "input.h"

#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "env.h"
#include "errarg.h"
#include "expr.h"
#include "font.h"
#include "kmessages.h"
#include "lib.h"
#include "mtsm.h"
#include "output.h"
#include "startup.h"
#include "token.h"

int escape_char = '\\';
int saved_escape_char = '\\';

namespace {

input_iterator nil_iterator;

class input_boundary : public input_iterator {
public:
  int is_boundary() override { return 1; }
};

class input_return_boundary : public input_iterator {
public:
  int is_boundary() override { return 2; }
};

void announce_filename(const char *filename, int popened)
{
  if (the_output == nullptr)
    init_output();
  the_output->put_filename(filename, popened);
}

}  // namespace

int input_iterator::fill(node **) { return EOF; }

int input_iterator::peek() { return EOF; }

int input_iterator::get_location(int, const char **, int *) { return 0; }

file_iterator::file_iterator(FILE *f, const char *fn, int po)
  : fp(f), in(f), lineno(1), filename(fn), popened(po), newline_flag(0)
{
  if (device_desc.use_charnames_in_special && fn != nullptr)
    announce_filename(fn, po);
}

file_iterator::~file_iterator() { close(); }

void file_iterator::close()
{
  if (fp == stdin)
    clearerr(stdin);
  else if (popened)
    pclose(fp);
  else
    fclose(fp);
}

int file_iterator::next_file(FILE *f, const char *s)
{
  close();
  filename = s;
  fp = f;
  in.reset(f);
  lineno = 1;
  newline_flag = 0;
  popened = 0;
  ptr = eptr = nullptr;
  return 1;
}

// The next byte that may come from input; invalid ones are dropped with
// a warning and never reach the token reader. A stream that cannot be
// read (a directory, a closed descriptor) is not taken for an empty one.
int file_iterator::read_valid_char()
{
  return checked_char(in.get());
}

// Byte c just read, or the next valid one after it.
int file_iterator::checked_char(int c)
{
  for (;;) {
    if (c == EOF && ferror(fp)) {
      int err = errno;
      const char *name;
      int line;
      get_location(0, &name, &line);
      fatal("can't read `%1': %2", name, strerror(err));
    }
    if (c == EOF || !invalid_input_char(c))
      return c;
    warning(WARN_INPUT, "invalid input character code %1", c);
    c = in.get();
  }
}

namespace {

// The top bit of each of the eight bytes of w that lies outside printable
// ASCII (0x20 to 0x7e), and maybe of bytes after the first such: taking
// 0x20 from a byte below 0x20 sets its top bit (a byte that had it set is
// left out), adding 1 to a byte above 0x7e sets it or finds it set.  A
// borrow or carry between bytes comes only from a byte found, and goes
// toward the later bytes.
inline uint64_t unprintable_tops(uint64_t w)
{
  const uint64_t ones = 0x0101010101010101ull;
  const uint64_t tops = 0x8080808080808080ull;
  return (((w - 0x20 * ones) & ~w) | (w + ones) | w) & tops;
}

#ifdef __SSE2__
// The first byte in [p, p + 16) that is not printable ASCII, or p + 16:
// the bytes compared as signed ones (those above 0x7f are negative).
inline const unsigned char *skip_printable16(const unsigned char *p)
{
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
  __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(0x1f)),
                                    _mm_cmplt_epi8(v, _mm_set1_epi8(0x7f)));
  unsigned found = ~unsigned(_mm_movemask_epi8(printable)) & 0xffffu;
  return found ? p + std::countr_zero(found) : p + 16;
}
#endif

// The first byte in [p, limit) that is not printable ASCII, or limit:
// sixteen bytes at a time with SSE2, else eight (on a little-endian machine
// the first byte found is the lowest top bit), the last few one by one.
const unsigned char *skip_printable(const unsigned char *p,
                                    const unsigned char *limit)
{
#ifdef __SSE2__
  for (; limit - p >= 16; p += 16) {
    const unsigned char *q = skip_printable16(p);
    if (q != p + 16)
      return q;
  }
#endif
  for (; limit - p >= 8; p += 8) {
    uint64_t w;
    memcpy(&w, p, 8);
    if (uint64_t found = unprintable_tops(w)) {
      if constexpr (std::endian::native == std::endian::little)
        return p + std::countr_zero(found) / 8;
      break;
    }
  }
  while (p < limit && *p >= ' ' && *p <= '~')
    ++p;
  return p;
}

}  // namespace

// Makes the window the next piece of input in place in the bytes read
// ahead, when they hold it whole and it needs no check: printable ASCII
// and tabs up to a newline, or BUF_SIZE of them, the pieces fill makes.
bool file_iterator::take_line_ahead()
{
  const unsigned char *start = in.ahead();
  const unsigned char *limit = in.ahead_end();
  if (limit - start > BUF_SIZE)
    limit = start + BUF_SIZE;
  const unsigned char *p = start;
  for (;;) {
    p = skip_printable(p, limit);
    if (p == limit || *p != '\t')
      break;
    ++p;
  }
  if (p < limit && *p == '\n') {
    newline_flag = 1;
    ++p;
  }
  else if (p - start < BUF_SIZE)
    return false;
  in.take_to(p);
  ptr = start;
  eptr = p;
  return true;
}

int file_iterator::fill(node **)
{
  if (newline_flag) {
    // A line count at the top of the int range stays there.
    if (lineno < INT_MAX)
      ++lineno;
    newline_flag = 0;
  }
  if (take_line_ahead())
    return *ptr++;
  unsigned char *p = buf;
  while (p < buf + BUF_SIZE) {
    int c = in.get();
    // Printable ASCII is valid input: only other codes need the check.
    if (c < ' ' || c > '~') {
      c = checked_char(c);
      if (c == EOF)
        break;
      if (c == '\n') {
        *p++ = '\n';
        newline_flag = 1;
        break;
      }
    }
    *p++ = static_cast<unsigned char>(c);
  }
  if (p == buf) {
    ptr = eptr = buf;
    return EOF;
  }
  ptr = buf + 1;
  eptr = p;
  return buf[0];
}

int file_iterator::peek()
{
  int c = read_valid_char();
  if (c != EOF)
    in.unget(c);
  return c;
}

int file_iterator::get_location(int, const char **fnp, int *lnp)
{
  *lnp = lineno;
  *fnp = strcmp(filename, "-") == 0 ? "<standard input>" : filename;
  return 1;
}

void file_iterator::backtrace()
{
  errprint("%1:%2: backtrace: %3 `%1'\n", filename, lineno,
           popened ? "process" : "file");
}

int file_iterator::set_location(const char *f, int ln)
{
  if (f != nullptr) {
    filename = f;
    announce_filename(f, 0);
  }
  lineno = ln;
  return 1;
}

input_iterator *input_stack::top = &nil_iterator;
int input_stack::level = 0;
int input_stack::limit = 1000;
int input_stack::div_level = 0;
statem *input_stack::diversion_state = nullptr;

void input_stack::check_end_diversion(input_iterator *t)
{
  if (t->is_diversion) {
    div_level--;
    if (diversion_state != nullptr)
      statem::release(diversion_state);
    diversion_state = t->diversion_state;
  }
}

void input_stack::pop_top()
{
  input_iterator *t = top;
  check_end_diversion(t);
  top = t->next;
  level -= 1 + t->quote_level;
  delete t;
}

int input_stack::finish_get(node **np)
{
  for (;;) {
    int c = top->fill(np);
    if (c != EOF || top->is_boundary())
      return c;
    if (top == &nil_iterator)
      break;
    bool was_diversion = top->is_diversion;
    pop_top();
    if (debug_state && was_diversion)
      fprintf(stderr, "in diversion level = %d\n", div_level);
    if (top->ptr < top->eptr)
      return *top->ptr++;
  }
  vemta_assert(level == 0);
  return EOF;
}

int input_stack::finish_peek()
{
  for (;;) {
    int c = top->peek();
    if (c != EOF || top->is_boundary())
      return c;
    if (top == &nil_iterator)
      break;
    pop_top();
    if (top->ptr < top->eptr)
      return *top->ptr;
  }
  vemta_assert(level == 0);
  return EOF;
}

int input_stack::peek()
{
  return top->ptr < top->eptr ? *top->ptr : finish_peek();
}

void input_stack::push(input_iterator *in)
{
  if (in == nullptr)
    return;
  if (++level > limit && limit > 0)
    fatal("input stack limit exceeded (probable infinite loop)");
#ifdef VEMTA_FUZZ
  // The fuzz build also ends a run quietly when its sources nest deeper
  // than this with the limit lifted (slimit 0): every message looks down
  // the stack for its line, so a recursion without end slows to a crawl
  // long before the bound on tokens ends it.
  if (level > 5000)
    exit(0);
#endif
  in->next = top;
  top = in;
  if (in->is_diversion) {
    div_level++;
    in->diversion_state = diversion_state;
    diversion_state = curenv->construct_diversion_state();
    if (debug_state) {
      dump_kazel_state();
      fflush(stderr);
    }
  }
  if (debug_state && top->is_diversion) {
    fprintf(stderr, "in diversion level = %d\n", div_level);
    fflush(stderr);
  }
}

void input_stack::add_boundary() { push(new input_boundary); }

void input_stack::add_return_boundary() { push(new input_return_boundary); }

int input_stack::is_return_boundary() { return top->is_boundary() == 2; }

void input_stack::remove_boundary()
{
  vemta_assert(top->is_boundary());
  pop_top();
}

static input_iterator *innermost_call(input_iterator *top)
{
  for (input_iterator *p = top; p != nullptr; p = p->next)
    if (p->has_args())
      return p;
  return nullptr;
}

input_iterator *input_stack::get_arg(int i)
{
  input_iterator *p = innermost_call(top);
  return p != nullptr ? p->get_arg(i) : nullptr;
}

arg_list *input_stack::get_arg_list()
{
  input_iterator *p = innermost_call(top);
  return p != nullptr ? p->get_arg_list() : nullptr;
}

symbol input_stack::get_macro_name()
{
  input_iterator *p = innermost_call(top);
  return p != nullptr ? p->get_macro_name() : NULL_SYMBOL;
}

int input_stack::space_follows_arg(int i)
{
  input_iterator *p = innermost_call(top);
  return p != nullptr ? p->space_follows_arg(i) : 0;
}

int input_stack::nargs()
{
  input_iterator *p = innermost_call(top);
  return p != nullptr ? p->nargs() : 0;
}

void input_stack::shift(int n)
{
  input_iterator *p = innermost_call(top);
  if (p != nullptr)
    p->shift(n);
}

int input_stack::get_break_flag() { return top->get_break_flag(); }

int input_stack::get_location(int allow_macro, const char **fnp, int *lnp)
{
  for (input_iterator *p = top; p != nullptr; p = p->next)
    if (p->get_location(allow_macro, fnp, lnp))
      return 1;
  return 0;
}

int input_stack::set_location(const char *fn, int ln)
{
  for (input_iterator *p = top; p != nullptr; p = p->next)
    if (p->set_location(fn, ln))
      return 1;
  return 0;
}

void input_stack::backtrace()
{
  const char *f;
  int n;
  for (input_iterator *p = top; p != &nil_iterator; p = p->next) {
    if (p->get_location(0, &f, &n))
      break;
    p->backtrace();
  }
}

void input_stack::backtrace_all()
{
  for (input_iterator *p = top; p != &nil_iterator; p = p->next)
    p->backtrace();
}

void input_stack::next_file(FILE *fp, const char *s)
{
  input_iterator **pp;
  for (pp = &top; *pp != &nil_iterator; pp = &(*pp)->next)
    if ((*pp)->next_file(fp, s))
      return;
  if (++level > limit && limit > 0)
    fatal("input stack limit exceeded");
  *pp = new file_iterator(fp, s);
  (*pp)->next = &nil_iterator;
}

void input_stack::end_file()
{
  for (input_iterator **pp = &top; *pp != &nil_iterator; pp = &(*pp)->next)
    if ((*pp)->is_file()) {
      input_iterator *t = *pp;
      check_end_diversion(t);
      *pp = t->next;
      level -= 1 + t->quote_level;
      delete t;
      return;
    }
}

// Pops sources (down to the innermost macro call when asked) and puts a
// return boundary in place of every boundary popped, so that the loops
// owning them stop.
int input_stack::pop_to_boundaries(bool stop_after_macro)
{
  int nboundaries = 0;
  while (top != &nil_iterator
         && (!stop_after_macro || top->next != &nil_iterator)) {
    if (top->is_boundary())
      nboundaries++;
    bool was_macro = top->is_macro();
    pop_top();
    if (stop_after_macro && was_macro)
      break;
  }
  return nboundaries;
}

void input_stack::clear()
{
  int n = pop_to_boundaries(false);
  while (--n >= 0)
    add_return_boundary();
}

void input_stack::pop_macro()
{
  int n = pop_to_boundaries(true);
  while (--n >= 0)
    add_return_boundary();
}

statem *input_stack::get_diversion_state()
{
  if (diversion_state == nullptr)
    return nullptr;
  return new statem(diversion_state);
}

int reader_nesting::depth = 0;

void reader_nesting::too_deep()
{
  fatal("input stack limit exceeded (probable infinite loop)");
}

statem *get_diversion_state() { return input_stack::get_diversion_state(); }

int input_stack::get_compatible_flag() { return top->get_compatible_flag(); }

void input_stack::save_compatible_flag(int f) { top->save_compatible_flag(f); }

void set_escape_char()
{
  if (has_arg()) {
    if (tok.ch() == 0) {
      error("bad escape character");
      escape_char = '\\';
    }
    else
      escape_char = tok.ch();
  }
  else
    escape_char = '\\';
  skip_line();
}

void escape_off()
{
  escape_char = 0;
  skip_line();
}

void save_escape_char()
{
  saved_escape_char = escape_char;
  skip_line();
}

void restore_escape_char()
{
  escape_char = saved_escape_char;
  skip_line();
}

void backtrace_request()
{
  input_stack::backtrace_all();
  fflush(stderr);
  skip_line();
}

void next_file()
{
  symbol nm = get_long_name();
  while (!tok.newline() && !tok.eof())
    tok.next();
  if (nm.is_null())
    input_stack::end_file();
  else {
    errno = 0;
    FILE *fp = include_search_path.open_file_cautious(nm.contents());
    if (fp == nullptr)
      error("can't open `%1': %2", nm.contents(), strerror(errno));
    else
      input_stack::next_file(fp, nm.contents());
  }
  tok.next();
}

void shift()
{
  int n;
  if (!has_arg() || !get_integer(&n))
    n = 1;
  input_stack::shift(n);
  skip_line();
}
