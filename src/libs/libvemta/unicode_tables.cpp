// Look-ups in the fixed tables between glyph names, Unicode values and
// canonical decompositions.
#include "ptable.h"
#include "unicode.h"
#include "unicode_data.h"

namespace {

// One value of a table; the text is a constant of the generated lists.
struct unicode_value {
  const char *value;
};

declare_ptable(unicode_value);

// A table filled once, on first use, from a constant list of pairs; a key
// given twice keeps its later value.
class unicode_table {
public:
  unicode_table(const unicode_pair *list, int count)
  {
    for (int i = 0; i < count; i++)
      table.define(list[i].key, new unicode_value{list[i].value});
  }
  const char *lookup(const char *key) const
  {
    const unicode_value *v = table.lookup(key);
    return v ? v->value : nullptr;
  }

private:
  unicode_value_ptable table;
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
