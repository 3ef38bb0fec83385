// Look-ups in the fixed tables between glyph names, Unicode values and
// canonical decompositions and compositions.
#include <string.h>

#include <vector>

#include "ptable.h"
#include "unicode.h"
#include "unicode_data.h"

namespace {

// A table filled once, on first use, from a constant list of pairs; a key
// given twice keeps its later value.  The texts are constants of the
// generated lists, so the table only points at them: one array, probed
// from the key's hash (a node a key, as a standard map makes, cost more
// to build than the formatter's whole use of the tables).
class unicode_table {
public:
  unicode_table(const unicode_pair *list, int count)
  {
    size_t n = 64;
    while (n < size_t(count) * 2)
      n *= 2;
    slots.resize(n);
    mask = n - 1;
    for (int i = 0; i < count; i++)
      slots[slot_of(list[i].key)] = list[i];
  }
  const char *lookup(const char *key) const
  {
    return slots[slot_of(key)].value;
  }

private:
  // The slot of key, or the empty slot where it belongs.
  size_t slot_of(const char *key) const
  {
    size_t i = hash_string(key) & mask;
    while (slots[i].key != nullptr && strcmp(slots[i].key, key) != 0)
      i = (i + 1) & mask;
    return i;
  }

  std::vector<unicode_pair> slots;  // empty slots hold null texts
  size_t mask;
};

} // namespace

const char *glyph_name_to_unicode(const char *name)
{
  static const unicode_table table(glyph_to_unicode_list,
                                   glyph_to_unicode_count);
  return table.lookup(name);
}

const char *unicode_to_glyph_name(const char *code)
{
  static const unicode_table table(unicode_to_glyph_list,
                                   unicode_to_glyph_count);
  return table.lookup(code);
}

const char *decompose_unicode(const char *code)
{
  static const unicode_table table(unicode_decompose_list,
                                   unicode_decompose_count);
  return table.lookup(code);
}

const char *compose_unicode(const char *decomposition)
{
  static const unicode_table table(unicode_compose_list,
                                   unicode_compose_count);
  return table.lookup(decomposition);
}
