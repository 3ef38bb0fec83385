// The glyph table of every program but the formatter, which defines
// name_to_glyph, number_to_glyph and glyph_to_name itself.
#include <errno.h>
#include <stdlib.h>

#include <memory>
#include <new>
#include <vector>

#include "glyph.h"
#include "itable.h"
#include "lib.h"
#include "ptable.h"

namespace {

// A glyph of this table, with its name (null for a numbered glyph).
struct charinfo : glyph {
  const char *name;

  charinfo(int index, int number, const char *nm)
    : glyph(index, number), name(nm)
  {
  }
};

declare_ptable(charinfo);
declare_itable(charinfo);

// Room for one glyph in a block of them.
struct charinfo_storage {
  alignas(charinfo) unsigned char bytes[sizeof(charinfo)];
};
const size_t BLOCK = 256;

// Numbers below NSMALL are found by index (fonts number most glyphs
// below a thousand), the others in tables.
enum { NSMALL = 65536 };

class character_indexer {
public:
  glyph *ascii_char_glyph(unsigned char c);
  glyph *named_char_glyph(const char *s);
  glyph *numbered_char_glyph(int n);

private:
  int next_index = 0;
  // The tables own their values in name only: the indexer is never
  // destroyed, and no entry is ever replaced, so none deletes a glyph.
  charinfo_ptable table{2003};  // a device's fonts name about 1,200
  charinfo *ascii_glyph[256] = {};
  charinfo_itable ntable;           // numbers from NSMALL on
  charinfo_itable negative_ntable;  // numbers below 0, keyed by -n - 1
  std::vector<charinfo *> small_number_glyph;  // grown as numbers come
  char ascii_names[256][8] = {};    // "char" and the byte's decimal value
  // The glyphs live as long as the program: they are carved from blocks.
  std::vector<std::unique_ptr<charinfo_storage[]>> blocks;
  size_t block_used = BLOCK;

  charinfo *make(int number, const char *nm);
  charinfo *make_numbered(int n) { return make(n, nullptr); }
};

charinfo *character_indexer::make(int number, const char *nm)
{
  if (block_used == BLOCK) {
    blocks.push_back(std::make_unique<charinfo_storage[]>(BLOCK));
    block_used = 0;
  }
  void *cell = &blocks.back()[block_used++];
  return new (cell) charinfo(next_index++, number, nm);
}

glyph *character_indexer::ascii_char_glyph(unsigned char c)
{
  if (!ascii_glyph[c]) {
    char *nm = ascii_names[c];
    nm[0] = 'c', nm[1] = 'h', nm[2] = 'a', nm[3] = 'r';
    const char *digits = i_to_a(c);
    for (int i = 0; digits[i]; i++)
      nm[4 + i] = digits[i];
    ascii_glyph[c] = make(-1, nm);
  }
  return ascii_glyph[c];
}

// The byte of a name "char" + a decimal number from 0 to 255, or -1.
int char_name_byte(const char *s)
{
  if (s[0] != 'c' || s[1] != 'h' || s[2] != 'a' || s[3] != 'r' || !s[4])
    return -1;
  char *end;
  errno = 0;
  long n = strtol(s + 4, &end, 10);
  if (*end != '\0' || errno == ERANGE || n < 0 || n > 255)
    return -1;
  return int(n);
}

glyph *character_indexer::named_char_glyph(const char *s)
{
  int byte = char_name_byte(s);
  if (byte >= 0)
    return ascii_char_glyph(static_cast<unsigned char>(byte));
  charinfo *ci = table.lookup(s);
  if (!ci) {
    ci = make(-1, nullptr);
    ci->name = table.define(s, ci);
  }
  return ci;
}

glyph *character_indexer::numbered_char_glyph(int n)
{
  if (n >= 0 && n < NSMALL) {
    if (size_t(n) >= small_number_glyph.size())
      small_number_glyph.resize(size_t(n) + size_t(n) / 2 + 256);
    if (!small_number_glyph[n])
      small_number_glyph[n] = make_numbered(n);
    return small_number_glyph[n];
  }
  charinfo_itable &t = n >= 0 ? ntable : negative_ntable;
  int key = n >= 0 ? n : -(n + 1);
  charinfo *ci = t.lookup(key);
  if (!ci) {
    ci = make_numbered(n);
    t.define(key, ci);
  }
  return ci;
}

// Made on first use, so that start-up code of any unit may use it, and
// never destroyed: its glyphs live as long as the program (freeing them
// one by one at the exit cost a driver a tenth of its start).
character_indexer &indexer()
{
  static character_indexer &the_indexer = *new character_indexer;
  return the_indexer;
}

} // namespace

glyph *name_to_glyph(const char *name)
{
  vemta_assert(name != nullptr && name[0] != '\0' && name[0] != ' ');
  if (name[1] == '\0')
    return indexer().ascii_char_glyph(static_cast<unsigned char>(name[0]));
  return indexer().named_char_glyph(name);
}

glyph *number_to_glyph(int n)
{
  return indexer().numbered_char_glyph(n);
}

const char *glyph_to_name(glyph *g)
{
  return static_cast<charinfo *>(g)->name;
}
