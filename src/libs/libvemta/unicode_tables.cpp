// Look-ups in the fixed tables between glyph names, Unicode values and
// canonical decompositions.
#include <string_view>
#include <unordered_map>

#include "unicode.h"
#include "unicode_data.h"

namespace {

// A table filled once, on first use, from a constant list of pairs; a key
// given twice keeps its later value.  The texts are constants of the
// generated lists, so the table only points at them.
class unicode_table {
public:
  unicode_table(const unicode_pair *list, int count)
  {
    table.reserve(size_t(count));
    for (int i = 0; i < count; i++)
      table[list[i].key] = list[i].value;
  }
  const char *lookup(const char *key) const
  {
    auto it = table.find(key);
    return it == table.end() ? nullptr : it->second;
  }

private:
  std::unordered_map<std::string_view, const char *> table;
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
