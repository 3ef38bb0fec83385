// Macro bodies read back as input, temporary texts, and macro calls with
// their arguments.
#include "macro_input.h"

#include <climits>
#include <cstring>
#include <new>

#include "input_codes.h"
#include "kmessages.h"
#include "lib.h"
#include "mainloop.h"
#include "node.h"
#include "startup.h"
#include "token.h"

// The window starts out empty at the head of the first block, so the first read goes through
// fill(). From then on count holds the bytes not yet handed to a window, not the bytes still
// unread. For an empty macro bp is not set here, which is why fill() and peek() test count before
// they touch it.
string_iterator::string_iterator(const macro &m, const char *how, symbol s)
  : input_iterator(m.is_a_diversion), mac(m), how_invoked(how), count(mac.len),
    with_break(input_stack::get_break_flag()), nm(s)
{
  if (count != 0) {
    bp = mac.p->cl.head;
    nd = mac.p->nl.head;
    ptr = eptr = bp->s;
  }
}

string_iterator::string_iterator()
  : how_invoked(nullptr), count(0), with_break(input_stack::get_break_flag())
{}

int string_iterator::fill(node **np)
{
  // The line number moves on one fill late. A window ends with its newline, so while that window
  // is being read, the location still names the line the newline belongs to.
  if (newline_flag) {
    lineno++;
    newline_flag = 0;
  }
  if (count <= 0)
    return EOF;
  const unsigned char *p = eptr;
  // The move to the next block waits until count shows that more bytes follow, so bp->next is
  // there to be used.
  if (p >= bp->s + char_block::SIZE) {
    bp = bp->next;
    p = bp->s;
  }
  // A zero byte in the text stands for a node, and the nodes wait in nd in the same order. The
  // caller gets a copy to own. With a null np no copy is made, but nd must still advance or later
  // zero bytes would be paired with the wrong nodes.
  if (*p == 0) {
    if (np != nullptr) {
      *np = nd->copy();
      (*np)->div_nest_level = is_diversion ? input_stack::get_div_level() : 0;
    }
    nd = nd->next;
    ptr = eptr = p + 1;
    count--;
    return 0;
  }
  const unsigned char *e = bp->s + char_block::SIZE;
  // The last block may be only partly filled. With 5 bytes left, the scan stops at p + 5 rather
  // than at the end of the block.
  if (e - p > count)
    e = p + count;
  ptr = p;
  while (p < e) {
    unsigned char c = *p++;
    if (c == '\n' || c == ESCAPE_NEWLINE) {
      newline_flag = 1;
      break;
    }
    if (c == 0) {
      // The zero byte stays outside the window, since get() would hand it out without its node.
      // The next fill() starts on it.
      --p;
      break;
    }
  }
  eptr = p;
  count -= int(eptr - ptr);
  return *ptr++;
}

// Looks at the byte after the window, not at ptr, so the answer is the next byte only once the
// window is used up. Nothing is advanced; a node shows as 0.
int string_iterator::peek()
{
  if (count <= 0)
    return EOF;
  const unsigned char *p = eptr;
  if (p >= bp->s + char_block::SIZE)
    p = bp->next->s;
  return *p;
}

// The line of the definition that the byte being read came from; it
// stays at the largest int rather than overflow.
int string_iterator::body_line_number() const
{
  long long n = (long long)mac.lineno + lineno - 1;
  return n > INT_MAX ? INT_MAX : int(n);
}

int string_iterator::get_location(int allow_macro, const char **fnp, int *lnp)
{
  if (!allow_macro || mac.filename == nullptr)
    return 0;
  *fnp = mac.filename;
  *lnp = body_line_number();
  return 1;
}

void string_iterator::backtrace()
{
  if (mac.filename == nullptr)
    return;
  errprint("%1:%2: backtrace", mac.filename, body_line_number());
  if (how_invoked == nullptr)
    errprint("\n");
  else if (nm.is_null())
    errprint(": %1\n", how_invoked);
  else
    errprint(": %1 `%2'\n", how_invoked, nm.contents());
}

namespace {

// Keeps its own copy of the text, because the caller's may be gone before it is read:
// interpolate_arg() passes the buffer of a local string. The whole text is the window from the
// start.
class temp_iterator : public input_iterator {
  unsigned char *base;

public:
  temp_iterator(const char *s, int len) : base(new unsigned char[len])
  {
    memcpy(base, s, size_t(len));
    ptr = base;
    eptr = base + len;
  }
  ~temp_iterator() override { delete[] base; }
};

// Short texts come from a pool of fixed-size sources.
class small_temp_iterator : public input_iterator {
  enum { SIZE = 12 };
  unsigned char buf[SIZE];

public:
  small_temp_iterator(const char *s, int len)
  {
    memcpy(buf, s, size_t(len));
    ptr = buf;
    eptr = buf + len;
  }
  ~small_temp_iterator() override = default;
  // No terminator is stored, so a text of exactly 12 bytes still fits.
  static bool fits(int len) { return len <= SIZE; }
  static void *operator new(size_t n);
  static void operator delete(void *p);
};

// A free slot of the pool holds only the link to the next one.
struct free_slot {
  free_slot *next;
};
static_assert(sizeof(free_slot) <= sizeof(small_temp_iterator));

free_slot *small_temp_free_list = nullptr;

void *small_temp_iterator::operator new(size_t n)
{
  // All slots have one size, so a derived class with more members could not be served from this
  // pool.
  vemta_assert(n == sizeof(small_temp_iterator));
  if (small_temp_free_list == nullptr) {
    const int BLOCK = 16;
    char *chunk = static_cast<char *>(::operator new(BLOCK *n));
    // Linking from the last slot down leaves the lowest one at the head of the list.
    for (int i = BLOCK - 1; i >= 0; i--) {
      auto *slot = reinterpret_cast<free_slot *>(chunk + i * n);
      slot->next = small_temp_free_list;
      small_temp_free_list = slot;
    }
  }
  free_slot *p = small_temp_free_list;
  small_temp_free_list = p->next;
  return p;
}

// The slot goes back to the pool, not to the heap. Deleting through an input_iterator pointer also
// ends up here, because the destructor is virtual.
void small_temp_iterator::operator delete(void *p)
{
  if (p == nullptr)
    return;
  auto *slot = static_cast<free_slot *>(p);
  slot->next = small_temp_free_list;
  small_temp_free_list = slot;
}

}  // namespace

input_iterator *make_temp_iterator(const char *s)
{
  if (s == nullptr)
    s = "";
  int n = int(strlen(s));
  if (small_temp_iterator::fits(n))
    return new small_temp_iterator(s, n);
  return new temp_iterator(s, n);
}

// Copies the whole chain, not just one link, so that shifting or destroying one list leaves the
// other's links alone.
arg_list::arg_list(const arg_list *al)
  : mac(al->mac), space_follows(al->space_follows)
{
  arg_list **pp = &next;
  for (const arg_list *p = al->next; p != nullptr; p = p->next) {
    *pp = new arg_list(p->mac, p->space_follows);
    pp = &(*pp)->next;
  }
}

macro_iterator::macro_iterator(symbol s, macro &m, const char *how,
                               int init_args)
  : string_iterator(m, how, s), with_break(loop.break_flag)
{
  // The new source is not yet on the stack, so these are the arguments of the call now being read.
  // A macro invoked as a string thus sees its caller's arguments, and shifts its own copy of them.
  if (init_args) {
    arg_list *al = input_stack::get_arg_list();
    if (al != nullptr) {
      args = new arg_list(al);
      argc = input_stack::nargs();
    }
  }
}

macro_iterator::macro_iterator() : with_break(loop.break_flag) {}

macro_iterator::~macro_iterator()
{
  while (args != nullptr) {
    arg_list *p = args->next;
    delete args;
    args = p;
  }
}

void macro_iterator::add_arg(const macro &m, int s)
{
  arg_list **pp = &args;
  while (*pp != nullptr)
    pp = &(*pp)->next;
  *pp = new arg_list(m, s);
  argc++;
}

// Counts from 1 and does no range check; callers first compare i with argc, which must therefore
// match the length of the list.
static arg_list *nth_arg(arg_list *p, int i)
{
  for (; i > 1; i--)
    p = p->next;
  return p;
}

input_iterator *macro_iterator::get_arg(int i)
{
  if (i == 0)
    return make_temp_iterator(nm.contents());
  if (i > 0 && i <= argc)
    return new string_iterator(nth_arg(args, i)->mac);
  return nullptr;
}

int macro_iterator::space_follows_arg(int i)
{
  if (i > 0 && i <= argc)
    return nth_arg(args, i)->space_follows;
  return 0;
}

// With three arguments, shift(2) turns the third into the first. A larger n empties the list, and
// a negative one does nothing.
void macro_iterator::shift(int n)
{
  while (n > 0 && argc > 0) {
    arg_list *p = args;
    args = args->next;
    delete p;
    argc--;
    n--;
  }
}

namespace {

// The argument syntax shared by macro and string calls.
struct arg_syntax {
  bool string_call;  // up to `]'; no mode or quote codes stored
  const char *tab_warning;
};

const arg_syntax macro_args = {false,
                               "tab character in unquoted macro argument"};
const arg_syntax string_args = {true,
                                "tab character in unquoted string argument"};

// Reads arguments starting with byte c into mi; returns false when a
// string call ended without its `]'.
void read_args(macro_iterator *mi, const arg_syntax &syn)
{
  node *n = nullptr;
  int c = get_copy(&n);
  for (;;) {
    while (c == ' ')
      c = get_copy(&n);
    if (c == '\n' || c == EOF)
      break;
    if (syn.string_call && c == ']')
      return;
    macro arg;
    // Records the mode in force at the call. Every way out of the loop below reaches the matching
    // POP code, so the pair stays balanced.
    if (!syn.string_call)
      arg.append(settings.compatible_flag ? PUSH_COMP_MODE : PUSH_VEMTA_MODE);
    int quote_level = 0;
    bool tab_warned = false;
    if (c == '"') {
      if (!syn.string_call)
        arg.append(DOUBLE_QUOTE);
      // A quote met at another input level, such as one from a string interpolated inside the
      // argument, does not close it. In compatible mode a macro argument is closed by a quote from
      // any level.
      quote_level = input_stack::get_level();
      c = get_copy(&n);
    }
    bool list_done = false;
    while (c != EOF && c != '\n' && !(c == ' ' && quote_level == 0)) {
      if (syn.string_call && c == ']' && quote_level == 0) {
        list_done = true;
        break;
      }
      if (quote_level > 0 && c == '"'
          && ((!syn.string_call && settings.compatible_flag)
              || input_stack::get_level() == quote_level)) {
        // Stored before it is known whether the quote is doubled. A doubled quote is thus kept as
        // DOUBLE_QUOTE and a plain quote, which \$^ turns back into the two that were written.
        if (!syn.string_call)
          arg.append(DOUBLE_QUOTE);
        c = get_copy(&n);
        // A doubled quote stands for one: "say ""hi""" gives say "hi". A single one ends the
        // argument even without a space after it, so "a"b makes two arguments.
        if (c != '"')
          break;
        arg.append('"');
        c = get_copy(&n);
        continue;
      }
      if (c == 0)
        arg.append(n);
      else {
        if (c == '\t' && quote_level == 0 && !tab_warned) {
          warning(WARN_TAB, syn.tab_warning);
          tab_warned = true;
        }
        arg.append(static_cast<unsigned char>(c));
      }
      c = get_copy(&n);
    }
    if (!syn.string_call)
      arg.append(POP_VEMTACOMP_MODE);
    mi->add_arg(arg, c == ' ');
    if (list_done)
      return;
  }
  if (syn.string_call)
    error("missing `]'");
}

}  // namespace

void decode_args(macro_iterator *mi)
{
  // The line has already ended; reading on would take the next line as arguments.
  if (tok.newline() || tok.eof())
    return;
  read_args(mi, macro_args);
}

void decode_string_args(macro_iterator *mi) { read_args(mi, string_args); }

void macro::invoke(symbol nm, int no_next)
{
  macro_iterator *mi = new macro_iterator(nm, *this);
  // Arguments must be read before the push, while the calling line is still the top source.
  // Afterwards the same reads would consume the macro's own body.
  decode_args(mi);
  input_stack::push(mi);
  if (!no_next)
    tok.next();
}

void interpolate_macro(symbol nm, int no_next)
{
  auto *p = static_cast<request_or_macro *>(request_dictionary.lookup(nm));
  if (p == nullptr) {
    bool warned = false;
    const char *s = nm.contents();
    if (strlen(s) > 2) {
      char buf[3] = {s[0], s[1], '\0'};
      auto *r =
        static_cast<request_or_macro *>(request_dictionary.lookup(symbol(buf)));
      if (r != nullptr) {
        macro *m = r->to_macro();
        // An empty macro is no sign of a missing space, as it may be just the placeholder defined
        // below. For an undefined `xyabc', a request or non-empty macro `xy' brings the hint.
        if ((m == nullptr || !m->empty())
            && warning(
              WARN_SPACE,
              "macro `%1' not defined (possibly missing space after `%2')", s,
              buf))
          warned = true;
      }
    }
    if (!warned) {
      warning(WARN_MAC, "macro `%1' not defined", s);
      // Defining the name as an empty macro keeps later calls from warning again. After the
      // missing-space hint the name stays undefined and the line is skipped.
      p = new macro;
      request_dictionary.define(nm, p);
    }
  }
  if (p != nullptr)
    p->invoke(nm, no_next);
  else
    skip_line();
}

int operator==(const macro &a, const macro &b)
{
  if (a.len != b.len)
    return 0;
  string_iterator ia(a), ib(b);
  for (int i = 0; i < a.len; i++) {
    node *na = nullptr, *nb = nullptr;
    int ca = ia.get(&na), cb = ib.get(&nb);
    bool equal = ca == cb;
    // Equal zero bytes say only that both sides have a node here. The kinds are compared before
    // same() is asked, and the copies made by get() are freed on either outcome.
    if (equal && ca == 0)
      equal = na != nullptr && nb != nullptr && na->kind() == nb->kind()
              && na->same(nb);
    delete na;
    delete nb;
    if (!equal)
      return 0;
  }
  return 1;
}
