// Interned C strings in an open-addressing table of their own.

#include <string.h>

#include "error.h"
#include "lib.h"
#include "ptable.h"
#include "symbol.h"

namespace {

// The formatter enters some two thousand symbols before it reads a
// document (requests, registers, glyph names): the table starts large
// enough for them, rather than being rebuilt seven times on the way.
const unsigned table_sizes[] = {
  10007, 20011, 40009, 80021, 160001, 500009, 1000003, 1500007, 2000003, 0
};

const double FULL_MAX = 0.3;  // the table is grown beyond this load
const int BLOCK = 1024;       // smallest text block

// Every empty text is this one, which is not kept in the table.
const char empty_text[] = "";

}  // namespace

struct symbol_constants {
  static constexpr symbol make(const char* p) { return symbol(symbol::raw_tag{}, p); }
};

constinit const symbol NULL_SYMBOL;
constinit const symbol EMPTY_SYMBOL = symbol_constants::make(empty_text);
const symbol default_symbol("default");

const char** symbol::table = nullptr;
int symbol::table_used = 0;
int symbol::table_size = 0;
char* symbol::block = nullptr;
int symbol::block_size = 0;

// The slot of `p' in the table, or the free slot where it belongs.
static const char** find_slot(const char** table, int size, const char* p)
{
  const char** pp = table + hash_string(p) % unsigned(size);
  while (*pp != nullptr && strcmp(p, *pp) != 0)
    pp = (pp == table ? table + size : pp) - 1;
  return pp;
}

symbol::symbol(const char* p, int how)
{
  if (p == nullptr) {
    s = nullptr;
    return;
  }
  if (*p == '\0') {
    s = empty_text;
    return;
  }
  if (table == nullptr) {
    table_size = int(table_sizes[0]);
    table = new const char*[table_size]();
  }
  const char** pp = find_slot(table, table_size, p);
  if (*pp != nullptr) {
    s = *pp;
    return;
  }
  if (how == MUST_ALREADY_EXIST) {
    s = nullptr;
    return;
  }
  if (table_used >= table_size - 1 || table_used >= FULL_MAX * table_size) {
    const char** old_table = table;
    int old_size = table_size;
    const unsigned* sizep = table_sizes + 1;
    while (*sizep != 0 && *sizep <= unsigned(old_size))
      sizep++;
    if (*sizep == 0)
      fatal("too many symbols");
    table_size = int(*sizep);
    table = new const char*[table_size]();
    table_used = 0;
    for (const char** q = old_table + old_size - 1; q >= old_table; q--)
      if (*q != nullptr)
        symbol(*q, DONT_STORE);
    delete[] old_table;
    pp = find_slot(table, table_size, p);
  }
  ++table_used;
  if (how == DONT_STORE) {
    s = *pp = p;
    return;
  }
  int len = int(strlen(p)) + 1;
  if (block == nullptr || block_size < len) {
    block_size = len > BLOCK ? len : BLOCK;
    block = new char[block_size];
  }
  memcpy(block, p, len);
  s = *pp = block;
  block += len;
  block_size -= len;
}

symbol concat(symbol s1, symbol s2)
{
  vemta_assert(!s1.is_null() && !s2.is_null());
  size_t n1 = strlen(s1.contents());
  size_t n2 = strlen(s2.contents());
  char* buf = new char[n1 + n2 + 1];
  memcpy(buf, s1.contents(), n1);
  memcpy(buf + n1, s2.contents(), n2 + 1);
  symbol result(buf);
  delete[] buf;
  return result;
}

void unused(void*) {}
