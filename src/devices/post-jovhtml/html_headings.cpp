// Titles, headings with their anchors and table of contents entries, and
// the split files that headings begin.

#include <stdlib.h>
#include <string.h>

#include "html_printer.h"
#include "int_range.h"
#include "tmpfile.h"

namespace {

const int AUTO_IMAGE_LENGTH = 18;  // "devtag:.auto-image"
// HTML has heading elements down to h6; deeper headings are written as h6.
const int MAX_HEADING_LEVEL = 6;

string image_of(const text_glob *g)
{
  return generate_img_src(g->text_string + AUTO_IMAGE_LENGTH);
}

// The title element of the head holds text only: the elements of the
// title (images, markup passed through) are left out of it.
string without_elements(const string &s)
{
  string r;
  bool in_element = false;
  for (int i = 0; i < s.length(); i++) {
    if (s[i] == '<')
      in_element = true;
    else if (s[i] == '>' && in_element)
      in_element = false;
    else if (!in_element)
      r += s[i];
  }
  return r;
}

}  // namespace

void html_printer::do_title()
{
  list &l = page_contents->glyphs;
  if (page_number != 1 || l.is_empty())
    return;
  // Once the walk has gone round the list it takes globs the page has
  // already written: an end tag found there leaves the page's walk at its
  // end, so that they are not written twice.
  bool went_round = l.is_equal_to_tail();
  l.sub_move_right();
  while (!l.is_empty()) {
    text_glob *g = l.get_data();
    if (g->is_eo_tl()) {
      title.has_been_found = 1;
      if (went_round)
        l.start_from_tail();
      return;
    }
    if (g->is_auto_img()) {
      string img = image_of(g);
      if (!img.empty()) {
        if (!title.text.empty())
          title.text += ' ';
        title.text += img;
        title.has_been_found = 1;
      }
    }
    else if (g->is_a_tag())
      handle_tag_within_title(g);
    else if (!g->is_a_line()) {
      if (!title.text.empty())
        title.text += ' ';
      title.text.append(g->text_string, int(g->text_length));
      title.has_been_found = 1;
    }
    went_round = went_round || l.is_equal_to_tail();
    l.sub_move_right();
  }
}

void html_printer::handle_tag_within_title(text_glob *g)
{
  if (g->is_in() || g->is_ti() || g->is_po() || g->is_ce() || g->is_ll()
      || g->is_fi() || g->is_nf())
    kazel_tag(g);
}

void html_printer::write_title(int in_head)
{
  if (in_head) {
    if (title.has_been_found)
      html.put_string("<title>")
        .put_string(without_elements(title.text))
        .put_string("</title>")
        .end_line()
        .end_line();
    else
      html.put_string("<title></title>").end_line();
    return;
  }
  if (!title.has_been_found)
    return;
  title.has_been_written = 1;
  if (title.with_h1)
    html.put_string(dialect == html4 ? "<h1 align=\"center\">" : "<h1>")
      .put_string(title.text)
      .put_string("</h1>")
      .end_line()
      .end_line();
}

void html_printer::do_heading(char *arg)
{
  // A number beyond int reads as its end, never as what is left of it.
  int level = clamp_to_int(strtoll(arg, nullptr, 10));
  string &text = header.header_buffer;
  text.clear();
  list &l = page_contents->glyphs;
  l.move_right();
  if (!l.is_equal_to_head()) {
    int column = l.get_data()->minh;
    do {
      text_glob *g = l.get_data();
      if (g->is_eo_h())
        break;
      if (g->is_auto_img()) {
        string img = image_of(g);
        if (!img.empty()) {
          simple_anchors = 1;
          if (column < g->minh)
            text += ' ';
          text += img;
        }
      }
      else if (g->is_in() || g->is_ti() || g->is_po() || g->is_ce()
               || g->is_ll())
        kazel_tag(g);
      else if (g->is_fi())
        fill_on = 1;
      else if (g->is_nf())
        fill_on = 0;
      else if (!g->is_a_tag() && !g->is_a_line()) {
        if (column < g->minh)
          text += ' ';
        column = g->maxh;
        text.append(g->text_string, int(g->text_length));
      }
      l.move_right();
    } while (!l.is_equal_to_head());
  }
  determine_header_level(level);
  write_header();
  output_style.f = nullptr;
  l.move_left();
}

int html_printer::determine_header_level(int level)
{
  if (level == 0) {
    const string &text = header.header_buffer;
    for (int i = 0; i < text.length(); i++) {
      char c = text[i];
      if (c == '.')
        level++;
      else if (c < '0' || c > '9')
        break;
    }
  }
  header.header_level = level < INT_MAX ? level + 1 : INT_MAX;
  if (header.header_level >= 2 && header.header_level <= split_level) {
    header.no_of_level_one_headings++;
    insert_split_file();
  }
  return header.header_level;
}

void html_printer::insert_split_file()
{
  if (!multiple_files)
    return;
  current_paragraph->done_para();
  html.end_line();
  file_list.add_new_file(xtmpfile());
  string name = job_name;
  name += '-';
  name += as_string(header.no_of_level_one_headings);
  name += dialect == xhtml ? ".xhtml" : ".html";
  file_list.set_file_name(name);
  html.set_file(file_list.get_file(), 1);
}

// The anchor name of the heading whose entry is h.
static string anchor_name(const text_glob *h, int number)
{
  if (simple_anchors) {
    string s("heading");
    s += as_string(number);
    return s;
  }
  return string(h->text_string, int(h->text_length));
}

void html_printer::write_html_anchor(text_glob *h)
{
  if (dialect != html4 || h == nullptr)
    return;
  html.put_string("<a name=\"")
    .put_string(anchor_name(h, header.no_of_headings))
    .put_string("\"></a>")
    .end_line();
}

void html_printer::write_xhtml_anchor(text_glob *h)
{
  if (dialect != xhtml || h == nullptr)
    return;
  html.put_string(" id=\"")
    .put_string(anchor_name(h, header.no_of_headings))
    .put_string("\"");
}

void html_printer::write_header()
{
  string &text = header.header_buffer;
  if (text.empty())
    return;
  int space = current_paragraph->retrieve_para_space() || seen_space;
  if (header.header_level > MAX_HEADING_LEVEL)
    header.header_level = MAX_HEADING_LEVEL;
  else if (header.header_level < 1)
    header.header_level = 1;
  current_paragraph->done_para();
  supress_sub_sup = 1;
  text_glob *entry = nullptr;
  if (header.header_level < cutoff_heading + 2) {
    int n = ++header.no_of_headings;
    entry = new text_glob;
    entry->text_glob_html(&output_style, header.headings.add_string(text),
                          text.length(), n, n, n, n);
    header.headers.add(entry, n, n, n, n, n);
    header.simple_anchor.push_back(simple_anchors != 0);
    string name = file_list.file_name();
    text_glob *file_entry = new text_glob;
    file_entry->text_glob_html(&output_style,
                               header.headings.add_string(name),
                               name.length(), n, n, n, n);
    header.header_filename.add(file_entry, n, n, n, n, n);
  }
  html.nl().nl();
  int level = header.header_level;
  if (manufacture_headings) {
    if (!current_paragraph->emitted_text())
      current_paragraph->do_space();
    // XHTML 1.1 holds bold text only in a block and has no font element:
    // a paragraph of its own, and a span with the bigger size as its style.
    const bool x = dialect == xhtml;
    if (x)
      html.put_string("<p>");
    if (level < 4)
      html.put_string(x ? "<b><span style=\"font-size: larger\">"
                        : "<b><font size=\"+1\">")
        .put_string(text)
        .put_string(x ? "</span>" : "</font>")
        .end_line();
    else
      html.put_string("<b>").put_string(text).end_line();
    write_html_anchor(entry);
    html.put_string(x ? "</b></p>" : "</b>").end_line();
  }
  else {
    html.put_string("<h").put_number(level);
    write_xhtml_anchor(entry);
    html.put_string(">").put_string(text).end_line();
    write_html_anchor(entry);
    html.put_string("</h").put_number(level).put_string(">").end_line();
  }
  current_paragraph->do_para(&html, "", get_kazel_indent(), linelength,
                             space);
}
