// A display (a centred image or a block equation) that shares its output
// line with more text, such as the number that a document's macros set
// beside an equation: the line becomes one full-width row, the display
// centred in its middle cell and the rest of the line in the right one.

#include "html_options.h"
#include "html_printer.h"

namespace {

// The outer cells of a display's row, in per cent of the line: alike, so
// that the middle cell, and the display in it, stands centred.
const char SIDE_WIDTH[] = "15%";
const char MIDDLE_WIDTH[] = "70%";

// The kind of glob that the rest of a display's line consists of.
bool is_text(const text_glob *g)
{
  return !g->is_a_tag() && !g->is_a_line();
}

// Whether g stands level with the display (text after it in the same
// output line may stand lower, after a vertical motion).
bool is_beside(const text_glob *g, const text_glob *display)
{
  return is_intersection(g->minv, g->maxv, display->minv, display->maxv);
}

}  // namespace

// Writes the display as a row with the rest of its output line, when there
// is a rest; tells whether it did.  The cursor stays on the display's glob.
bool html_printer::emit_display_row(const char *display, int length)
{
  string rest = take_rest_of_line();
  if (rest.empty())
    return false;
  int space = current_paragraph->retrieve_para_space() || seen_space;
  current_paragraph->done_para();
  shutdown_table();
  const char *col_end = dialect == xhtml ? "></col>" : ">";
  html.nl()
    .put_string("<table summary=\"\" width=\"100%\" border=\"0\" "
                "rules=\"none\" frame=\"void\"")
    .nl()
    .put_string("       cellspacing=\"0\" cellpadding=\"0\"");
  if (space)
    html.put_string(" style=\"margin-top: 1em\"");
  html.put_string(">")
    .nl()
    .put_string("<colgroup><col width=\"").put_string(SIDE_WIDTH)
    .put_string("\"").put_string(col_end)
    .put_string("<col width=\"").put_string(MIDDLE_WIDTH)
    .put_string("\"").put_string(col_end)
    .put_string("<col width=\"").put_string(SIDE_WIDTH)
    .put_string("\"").put_string(col_end)
    .put_string("</colgroup>")
    .nl()
    .put_string("<tr><td></td><td ").put_string(alignment_attribute(CENTERED))
    .put_string(">")
    .nl()
    .put_string(display, length)
    .nl()
    .put_string("</td><td ").put_string(alignment_attribute(RIGHT))
    .put_string(">")
    .put_string(rest)
    .put_string("</td></tr>")
    .nl()
    .put_string("</table>")
    .nl();
  end_display();
  return true;
}

// The text after the cursor's glob on its output line, each piece apart
// from the one before by a blank where there is a gap between them.  Its
// globs leave the page (their strings stay in its store); tags and rules
// on the line stay where they are.
string html_printer::take_rest_of_line()
{
  string rest;
  list &l = page_contents->glyphs;
  text_glob *display = l.get_data();
  int line = l.cursor_line();
  int last_end = display->maxh;
  bool more = !l.is_equal_to_tail();
  if (more)
    l.move_right();
  while (more && l.cursor_line() == line && !l.get_data()->is_br()) {
    text_glob *g = l.get_data();
    more = !l.is_equal_to_tail();
    if (!is_text(g)) {
      last_end = g->maxh;
      l.move_right();
      continue;
    }
    if (!is_beside(g, display))
      break;
    if (!rest.empty() && g->minh > last_end)
      rest += ' ';
    rest += string(g->text_string, int(g->text_length));
    last_end = g->maxh;
    l.sub_move_right();
  }
  l.move_to(display);
  return rest;
}

// What follows a display placed on its own: the next text opens a
// paragraph of its own, at the document's indent.
void html_printer::end_display()
{
  next_tag = INLINE;
  supress_sub_sup = 1;
  seen_space = 0;
  restore_kazel_indent();
}
