/*
 * Brings up the formatter's global tables and builds characters, fonts and glyph lists out of
 * them. setup_formatter has to run first, because the other functions read the tables it fills.
 */
#include "formatter_setup.h"

#include <gtest/gtest.h>

#include "font.h"
#include "fonttable.h"
#include "nodes.h"
#include "symbol.h"
#include "units.h"

void setup_formatter()
{
  static bool done = false;
  if (done)
    return;
  // Set before the work is done, so a setup that fails halfway is not tried again by the next
  // test.
  done = true;
  font::command_line_font_dir(KAZEL_TEST_FONT_DIR);
  device = "kn";
  init_charset_table();
  ASSERT_TRUE(font::load_desc());
  font_size::init_size_table(device_desc.sizes);
  ASSERT_TRUE(mount_font(1, symbol("R")));
  ASSERT_TRUE(mount_font(2, symbol("B")));
  ASSERT_TRUE(mount_font(3, symbol("S")));
  init_node_requests();
}

tfont *font_at(int pos)
{
  font_size ten(10 * device_desc.sizescale);
  return font_table[pos]->get_tfont(ten, 0, 0, pos);
}

charinfo *ch(const char *name)
{
  return name[1] == '\0' ? charset_table[(unsigned char)name[0]]
                         : get_charinfo(symbol(name));
}

node *line_of_glyphs(const std::vector<const char *> &names, color *col)
{
  node *head = new line_start_node;
  for (const char *nm : names) {
    glyph_node *g = new glyph_node(ch(nm), font_at(1), col, col);
    // A non-null result is the new head with g already taken in; otherwise g is linked in front,
    // since the last glyph leads the list.
    node *merged = g->merge_self(head);
    if (merged)
      head = merged;
    else {
      g->next = head;
      head = g;
    }
  }
  return head;
}
