// Macro bodies (bytes with embedded nodes, shared copy-on-write) and the
// request name space.
#include "request.h"

#include <climits>
#include <cstdio>

#include "errarg.h"
#include "input.h"
#include "input_codes.h"
#include "kmessages.h"
#include "lib.h"
#include "node.h"
#include "token.h"
#include "word_node.h"

// The table lives for the run and is never destroyed, so that what it holds
// stays reachable until exit.
object_dictionary &request_dictionary = *new object_dictionary(501);

// Null tells callers such as print_macros that the entry is a request and has no body to show.
macro *request_or_macro::to_macro() { return nullptr; }

void request::invoke(symbol, int) { p(); }

char_list::~char_list()
{
  while (head != nullptr) {
    char_block *b = head->next;
    delete head;
    head = b;
  }
}

// A new block is made when a byte needs it, not when the last one fills, so after 128 bytes ptr
// stands one past the end of tail.
void char_list::append(unsigned char c)
{
  if (tail == nullptr) {
    head = tail = new char_block;
    ptr = tail->s;
  }
  else if (ptr >= tail->s + char_block::SIZE) {
    tail->next = new char_block;
    tail = tail->next;
    ptr = tail->s;
  }
  *ptr++ = c;
  len++;
}

static unsigned char *char_list_address(const char_list &cl, int i)
{
  vemta_assert(i >= 0 && i < cl.len);
  // A partly filled last block is reached through tail without walking the chain. With 300 bytes
  // the tail starts at 256, so index 260 is its byte 4. With exactly 256 bytes the remainder is 0
  // and the walk from head is used.
  int tail_start = cl.len - cl.len % char_block::SIZE;
  if (i >= tail_start && cl.len % char_block::SIZE != 0)
    return cl.tail->s + (i - tail_start);
  char_block *b = cl.head;
  for (int n = i / char_block::SIZE; n > 0; n--)
    b = b->next;
  return b->s + i % char_block::SIZE;
}

void char_list::set(unsigned char c, int i)
{
  *char_list_address(*this, i) = c;
}

unsigned char char_list::get(int i) const
{
  return *char_list_address(*this, i);
}

node_list::~node_list() { delete_node_list(head); }

// The list takes over the single node n. Its old next link is overwritten, so a caller going
// through a chain must save that link first.
void node_list::append(node *n)
{
  n->next = nullptr;
  if (tail == nullptr)
    head = tail = n;
  else {
    tail->next = n;
    tail = n;
  }
}

int node_list::length() const
{
  int n = 0;
  for (node *p = head; p != nullptr; p = p->next)
    n++;
  return n;
}

// Hands the chain to the caller, who then owns it. Emptying the list keeps the destructor from
// deleting those nodes.
node *node_list::extract()
{
  node *n = head;
  head = tail = nullptr;
  return n;
}

// Copies the first n bytes and the nodes that belong to them: a zero byte stands for the next node
// in nl, so both lists are walked in step. The new header starts with a count of 1, held by the
// caller.
macro_header *macro_header::copy(int n) const
{
  macro_header *h = new macro_header;
  char_block *bp = cl.head;
  unsigned char *p = bp != nullptr ? bp->s : nullptr;
  node *nd = nl.head;
  for (int i = 0; i < n; i++) {
    // Tested before a read and not after it, so a body that ends exactly at a block's end does not
    // follow a null next.
    if (p >= bp->s + char_block::SIZE) {
      bp = bp->next;
      p = bp->s;
    }
    unsigned char c = *p++;
    h->cl.append(c);
    if (c == 0) {
      h->nl.append(nd->copy());
      nd = nd->next;
    }
  }
  return h;
}

int macro_length_limit = INT_MAX;

macro::macro() : macro(0) {}

macro::macro(int is_div)
  : filename(nullptr), lineno(0), len(0), empty_macro(1),
    is_a_diversion(is_div), is_a_string(1), p(nullptr)
{
  if (!input_stack::get_location(1, &filename, &lineno)) {
    filename = nullptr;
    lineno = 0;
  }
}

macro::macro(const macro &m)
  : request_or_macro(), filename(m.filename), lineno(m.lineno), len(m.len),
    empty_macro(m.empty_macro), is_a_diversion(m.is_a_diversion),
    is_a_string(m.is_a_string), p(m.p)
{
  if (p != nullptr)
    p->count++;
}

// Gives up this macro's share of the body and deletes the body with the last share. The macro's
// len is left as it was, so callers set p and len to match afterwards.
void macro::release_body()
{
  if (p != nullptr && --p->count <= 0)
    delete p;
  p = nullptr;
}

macro &macro::operator=(const macro &m)
{
  // Counting the new body before releasing the old one makes self-assignment work: a count of 1
  // goes to 2 and back to 1 instead of reaching 0 and freeing the body.
  if (m.p != nullptr)
    m.p->count++;
  release_body();
  p = m.p;
  filename = m.filename;
  lineno = m.lineno;
  len = m.len;
  empty_macro = m.empty_macro;
  is_a_diversion = m.is_a_diversion;
  is_a_string = m.is_a_string;
  return *this;
}

macro::~macro() { release_body(); }

macro *macro::to_macro() { return this; }

// A body that another holder has grown, or that this macro has shortened,
// is replaced by a private copy of this macro's own bytes.
void macro::prepare_for_append()
{
  // If two macros share 5 bytes, the first to append grows the shared body in place to 6. The
  // second still has len 5, sees the mismatch and copies its 5 bytes before it appends.
  if (p == nullptr)
    p = new macro_header;
  else if (p->cl.length() != len) {
    // The copy comes before the release, which may delete the body being copied.
    macro_header *h = p->copy(len);
    release_body();
    p = h;
  }
}

// True when the body is full: what would go in is left out, with a
// message the first time, and the body keeps what it holds.
bool macro::refuse_growth()
{
  if (len < macro_length_limit)
    return false;
  // The flag sits in the body, so macros that share it give one message between them, while a
  // private copy starts with the flag clear.
  if (p != nullptr && !p->growth_refused) {
    p->growth_refused = 1;
    error("a macro, string or diversion holds at most %1 characters: "
          "the rest of what was added to it is left out",
          macro_length_limit);
  }
  return true;
}

void macro::append(unsigned char c)
{
  // Zero is reserved as the mark of an embedded node.
  vemta_assert(c != 0);
  if (refuse_growth())
    return;
  prepare_for_append();
  p->cl.append(c);
  ++len;
  // A body of nothing but these mode codes still counts as empty.
  if (c != PUSH_VEMTA_MODE && c != PUSH_COMP_MODE && c != POP_VEMTACOMP_MODE)
    empty_macro = 0;
}

void macro::append(node *n)
{
  vemta_assert(n != nullptr);
  // A word goes in as the nodes it stands for, so that a macro reads back
  // the same nodes, one at a time, as a line would have held them.
  if (n->kind() == node_kind::word_node) {
    n->next = nullptr;
    n = reverse_node_list(static_cast<word_node *>(n)->take_apart());
    while (n) {
      // Saved first, because the nested append either relinks the node or deletes it.
      node *next = n->next;
      append(n);
      n = next;
    }
    return;
  }
  if (refuse_growth()) {
    // Cutting the link limits the deletion to this node; whatever followed it in the caller's
    // chain is untouched.
    n->next = nullptr;
    delete_node_list(n);
    return;
  }
  prepare_for_append();
  // The zero byte and the node go in together, since copy pairs the zeros with the nodes by their
  // order.
  p->cl.append(0);
  p->nl.append(n);
  ++len;
  empty_macro = 0;
}

void macro::append_str(const char *s)
{
  if (s == nullptr)
    return;
  while (*s != '\0')
    append(static_cast<unsigned char>(*s++));
}

void macro::append_unsigned(unsigned n)
{
  char buf[16];
  int i = 0;
  // Digits come out lowest first and are appended backwards. The loop body runs once even for 0,
  // which gives "0".
  do {
    buf[i++] = char('0' + n % 10);
    n /= 10;
  } while (n != 0);
  while (i > 0)
    append(static_cast<unsigned char>(buf[--i]));
}

void macro::append_int(int n)
{
  if (n < 0) {
    append('-');
    // Negating as unsigned also works for INT_MIN, whose magnitude 2147483648 does not fit an int.
    append_unsigned(0U - unsigned(n));
  }
  else
    append_unsigned(unsigned(n));
}

void macro::set(unsigned char c, int i)
{
  vemta_assert(c != 0 && i < len);
  p->cl.set(c, i);
}

unsigned char macro::get(int i) const
{
  vemta_assert(i < len);
  return p->cl.get(i);
}

void macro::print_size() { errprint("%1", len); }

void init_request(const char *name, REQUEST_FUNCP handler)
{
  request_dictionary.define(symbol(name), new request(handler));
}

request_or_macro *lookup_request(symbol nm)
{
  vemta_assert(!nm.is_null());
  auto *p = static_cast<request_or_macro *>(request_dictionary.lookup(nm));
  if (p == nullptr) {
    warning(WARN_MAC, "macro `%1' not defined", nm.contents());
    // The undefined name becomes an empty macro, so callers get a usable object and later look-ups
    // of the name do not warn again.
    p = new macro;
    request_dictionary.define(nm, p);
  }
  return p;
}

void print_macros()
{
  object_dictionary_iterator iter(request_dictionary);
  symbol s;
  object *obj;
  while (iter.get(&s, &obj)) {
    macro *m = static_cast<request_or_macro *>(obj)->to_macro();
    if (m != nullptr) {
      errprint("%1\t", s.contents());
      m->print_size();
      errprint("\n");
    }
  }
  fflush(stderr);
  skip_line();
}
