// Device controls: recording them as globs of the page, and the tag
// handlers that shape paragraphs, breaks, indentation, centring, images,
// tables, links and the document head.

#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "cset.h"
#include "html_entities.h"
#include "html_printer.h"
#include "int_range.h"
#include "tmpfile.h"

namespace {

const char MATH_START[] = "<math>";
const char MATHML_NAMESPACE[] = "http://www.w3.org/1998/Math/MathML";
const char DISPLAY_BLOCK[] = "display=\"block\"";

bool begins(const char *s, const char *prefix)
{
  return strncmp(s, prefix, strlen(prefix)) == 0;
}

bool exists(const char *filename)
{
  FILE *f = fopen(filename, "r");
  if (f == nullptr)
    return false;
  fclose(f);
  return true;
}

// A job name becomes the stem of output file names in the current
// directory: a plain file name, not a path nor a hidden file.
bool is_plain_file_name(const char *name)
{
  return *name != '\0' && *name != '.' && strchr(name, '/') == nullptr;
}

}  // namespace

const char *alignment_attribute(TAG_ALIGNMENT t)
{
  switch (t) {
  case CENTERED:
    return dialect == xhtml ? "class=\"center\"" : "align=\"center\"";
  case LEFT:
    return dialect == xhtml ? "class=\"left\"" : "align=\"left\"";
  case RIGHT:
    return dialect == xhtml ? "class=\"right\"" : "align=\"right\"";
  default:
    return "";
  }
}

string generate_img_src(const char *filename)
{
  while (*filename == ' ')
    filename++;
  string s;
  if (!exists(filename))
    return s;
  int n = int(strlen(filename));
  s += "<img src=\"";
  s += file_name_uri(filename, n);
  s += "\" alt=\"Image ";
  s += escape_attribute(filename, n);
  s += "\">";
  if (dialect == xhtml)
    s += "</img>";
  return s;
}

namespace {

// A math start tag that names no namespace of its own gets MathML's, with
// its attributes or without, so that a reader takes it for MathML.
string with_namespace(const char *arg)
{
  const char *tag = arg + 9;  // behind "math<?p>:"
  size_t n = strlen(MATH_START) - 1;  // "<math"
  const char *end = strchr(tag, '>');
  if (strncmp(tag, MATH_START, n) != 0 || (tag[n] != '>' && tag[n] != ' ')
      || end == nullptr || memmem(tag, size_t(end - tag), "xmlns", 5) != nullptr)
    return string(arg);
  string text(arg, int(tag - arg) + int(n));
  text += " xmlns=\"";
  text += MATHML_NAMESPACE;
  text += "\"";
  text += tag + n;
  return text;
}

// A block equation: its start tag says display="block".
bool is_display_math(const char *math, int length)
{
  const void *end = memchr(math, '>', size_t(length));
  if (end == nullptr)
    return false;
  size_t n = size_t(static_cast<const char *>(end) - math);
  return memmem(math, n, DISPLAY_BLOCK, strlen(DISPLAY_BLOCK)) != nullptr;
}

}  // namespace

// Arrival of controls.

void html_printer::record_control(const environment *env, int *minv,
                                  int *maxv)
{
  flush_sbuf();
  if (env->fontno >= 0) {
    sbuf_style = style(get_font_from_index(env->fontno), env->size,
                       env->height, env->slant, env->fontno, *env->col);
    sbuf_style_stamp = 0;
  }
  *minv = clamp_to_int((long long)env->vpos - size_height(env->size));
  *maxv = env->vpos;
}

void html_printer::devtag(char *arg, const environment *env, char type)
{
  if (type != 'p' || arg == nullptr)
    return;
  int minv, maxv;
  record_control(env, &minv, &maxv);
  if (begins(arg, "devtag:"))
    page_contents->add_tag(&sbuf_style, string(arg), line_number, minv,
                           env->hpos, maxv, env->hpos);
}

void html_printer::special(char *arg, const environment *env, char type)
{
  if (type != 'p' || arg == nullptr)
    return;
  int minv, maxv;
  record_control(env, &minv, &maxv);
  int minh = env->hpos;
  int maxh = env->hpos;
  int is_tag = 0;
  string text;
  if (begins(arg, "html:"))
    text = arg + 5;
  else if (begins(arg, "html</p>:") || begins(arg, "html<?p>:")) {
    text = arg;
    is_tag = 1;
  }
  else if (begins(arg, "math<?p>:")) {
    is_tag = 1;
    text = with_namespace(arg);
  }
  else if (begins(arg, "index:")) {
    cutoff_heading = atoi(arg + 6);
    return;
  }
  else if (begins(arg, "assertion:[")) {
    handle_assertion(minv, minh, maxv, maxh, arg);
    return;
  }
  else
    return;
  if (sbuf_style.f != nullptr) {
    page_contents->add_and_encode(&sbuf_style, text, line_number, minv, minh,
                                  maxv, maxh, is_tag);
    return;
  }
  style s = sbuf_style;
  s.f = make_font("TR");
  if (s.f == nullptr)
    return;
  font_list = new font_pointer_list(s.f, font_list);
  page_contents->add_and_encode(&s, text, line_number, minv, minh, maxv, maxh,
                                is_tag);
}

// Dispatch.

void html_printer::kazel_tag(text_glob *g)
{
  const char *t = g->text_string;
  if (begins(t, "html</p>:")) {
    do_end_para(g);
    return;
  }
  if (begins(t, "math<?p>:")) {
    do_math(g);
    return;
  }
  if (begins(t, "html<?p>:")) {
    if (current_paragraph->emitted_text())
      html.put_string(t + 9, int(g->text_length) - 9);
    else
      do_end_para(g);
    return;
  }
  if (g->is_eol()) {
    do_eol();
    return;
  }
  if (g->is_eol_ce()) {
    do_eol_ce();
    return;
  }
  if (strlen(t) < 7)
    return;
  char *w = const_cast<char *>(t) + 7;
  if (begins(w, ".sp"))
    do_space(w + 3);
  else if (begins(w, ".br")) {
    seen_break = 1;
    as.check_br(1);
    do_break();
  }
  else if (strcmp(w, ".centered-image") == 0)
    next_tag = CENTERED;
  else if (strcmp(w, ".right-image") == 0)
    next_tag = RIGHT;
  else if (strcmp(w, ".left-image") == 0)
    next_tag = LEFT;
  else if (begins(w, ".auto-image"))
    do_auto_image(g, w + strlen(".auto-image"));
  else if (begins(w, ".ce")) {
    supress_sub_sup = 1;
    do_center(w + 3);
  }
  else if (begins(w, ".rj"))
    do_right_justify(w + 3);
  else if (g->is_tl()) {
    supress_sub_sup = 1;
    title.with_h1 = 1;
    do_title();
  }
  else if (begins(w, ".html-tl")) {
    supress_sub_sup = 1;
    title.with_h1 = 0;
    do_title();
  }
  else if (begins(w, ".fi"))
    do_fill(g, w + 3);
  else if (begins(w, ".SH") || begins(w, ".NH"))
    do_heading(w + 3);
  else if (begins(w, ".ll"))
    do_linelength(w + 3);
  else if (begins(w, ".po"))
    do_pageoffset(w + 3);
  else if (begins(w, ".in"))
    do_indentation(w + 3);
  else if (begins(w, ".ti"))
    do_tempindent(w + 3);
  else if (begins(w, ".vs"))
    do_verticalspacing(w + 3);
  else if (begins(w, ".ps"))
    do_pointsize(w + 3);
  else if (begins(w, ".body-size"))
    body_size_tag = std::max(0, atoi(w + strlen(".body-size")));
  else if (strcmp(w, ".links") == 0)
    do_links();
  else if (begins(w, ".job-name"))
    do_job_name(w + strlen(".job-name"));
  else if (begins(w, ".head"))
    do_head(w + strlen(".head"));
  else if (strcmp(w, ".no-auto-rule") == 0)
    auto_rule = 0;
  else if (strcmp(w, ".tab-ts") == 0)
    do_tab_ts(g);
  else if (strcmp(w, ".tab-te") == 0)
    do_tab_te();
  else if (begins(w, ".col "))
    do_col(w + 4);
  else if (begins(w, "tab "))
    do_tab(w + 3);
  else if (begins(w, "tab0"))
    do_tab0();
}

// Breaks, indentation and centring.

int html_printer::get_kazel_indent()
{
  return end_tempindent > 0 ? temp_indent : kazel_indent;
}

void html_printer::do_break()
{
  hyphen_join = 0;
  current_paragraph->do_break();
  if (end_tempindent > 0)
    end_tempindent--;
  apply_pending_layout(end_tempindent > 0);
  output_hpos = get_kazel_indent() + pageoffset;
  supress_sub_sup = 1;
}

// The indent, page offset, line length and centring asked for since the
// last break take effect; temp_active tells that a temporary indent holds
// for the line.
void html_printer::apply_pending_layout(int temp_active)
{
  if (seen_indent || seen_pageoffset || seen_linelength || temp_active) {
    if (seen_indent && !temp_active)
      kazel_indent = next_indent;
    if (!seen_pageoffset)
      next_pageoffset = pageoffset;
    if (!seen_linelength)
      next_linelength = linelength;
    do_indent(get_kazel_indent(), next_pageoffset, next_linelength);
  }
  seen_indent = temp_active;
  seen_linelength = 0;
  seen_pageoffset = 0;
  do_check_center();
}

void html_printer::do_indent(int in, int pageoff, int linelen)
{
  if (pageoffset + device_indent == in + pageoff)
    return;
  int space = current_paragraph->retrieve_para_space() || seen_space;
  current_paragraph->done_para();
  device_indent = in;
  pageoffset = pageoff;
  if (linelen <= max_linelength)
    linelength = linelen;
  current_paragraph->do_para(&html, "", device_indent, max_linelength,
                             space);
}

void html_printer::do_center(char *arg)
{
  next_center = atoi(arg);
  seen_center = 1;
}

void html_printer::do_right_justify(char *arg)
{
  next_right = atoi(arg);
  seen_center = 1;
}

// The centring or right-justifying asked for since the last break takes
// effect: a run of such lines is one paragraph of that alignment, with a
// line break after each line.
void html_printer::do_check_center()
{
  if (!seen_center)
    return;
  seen_center = 0;
  const int lines = next_center > 0 ? next_center : next_right;
  const char *align = alignment_attribute(next_center > 0 ? CENTERED : RIGHT);
  if (lines > 0) {
    if ((end_center == 0 && end_right == 0)
        || strcmp(current_paragraph->get_alignment(), align) != 0) {
      int space = current_paragraph->retrieve_para_space() || seen_space;
      current_paragraph->done_para();
      supress_sub_sup = 1;
      current_paragraph->do_para(align, space);
    }
    else if (current_paragraph->emitted_text())
      current_paragraph->do_break();
  }
  else if (end_center > 0 || end_right > 0) {
    seen_space = seen_space || current_paragraph->retrieve_para_space();
    current_paragraph->done_para();
    supress_sub_sup = 1;
    current_paragraph->do_para("", seen_space);
  }
  end_center = std::max(next_center, 0);
  end_right = next_center > 0 ? 0 : std::max(next_right, 0);
}

void html_printer::do_eol_ce()
{
  if (end_center <= 0)
    return;
  if (end_center > 1 && current_paragraph->emitted_text())
    current_paragraph->do_break();
  end_center--;
  if (end_center == 0) {
    current_paragraph->done_para();
    supress_sub_sup = 1;
  }
}

void html_printer::do_eol()
{
  if (!fill_on && current_paragraph->ever_emitted_text()) {
    current_paragraph->do_newline();
    current_paragraph->do_break();
  }
  output_hpos = get_kazel_indent() + pageoffset;
}

// A change of filling at g.  It is the start of a line, unless g stands
// on the baseline of the text written last, right of its end (diverted text
// brings its own filling into a line): the gap before the next word is
// then kept, a word space if it is one.
void html_printer::do_fill(const text_glob *g, char *arg)
{
  int on = atoi(arg);
  if (g->minv != output_vpos || g->minh < output_hpos)
    output_hpos = get_kazel_indent() + pageoffset;
  supress_sub_sup = 1;
  if (on != fill_on) {
    if (on)
      current_paragraph->do_para("", seen_space);
    fill_on = on;
  }
}

void html_printer::do_space(char *arg)
{
  int n = atoi(arg);
  // Space taken back (the negative space of a hanging tag) or none at all
  // leaves the text where it is: no top margin.
  seen_space = n > 0 ? n : 0;
  hyphen_join = 0;
  as.check_sp(n);
  // Beyond a page of blank lines more space shows nothing new.
  const int max_spaces = 100;
  for (int i = 0; i < n && i < max_spaces; i++)
    current_paragraph->do_space();
  supress_sub_sup = 1;
}

void html_printer::do_indentation(char *arg)
{
  next_indent = layout_number(arg);
  seen_indent = 1;
}

void html_printer::do_tempindent(char *arg)
{
  if (!fill_on)
    return;
  temp_indent = layout_number(arg);
  end_tempindent = 2;
}

void html_printer::do_pageoffset(char *arg)
{
  next_pageoffset = layout_number(arg);
  seen_pageoffset = 1;
}

void html_printer::do_linelength(char *arg)
{
  next_linelength = layout_number(arg);
  seen_linelength = 1;
  if (max_linelength == -1)
    max_linelength = next_linelength;
}

void html_printer::do_verticalspacing(char *)
{
}

void html_printer::do_pointsize(char *arg)
{
  list &l = page_contents->glyphs;
  if (l.is_empty())
    return;
  text_glob *start = l.get_data();
  bool ignore = false;
  text_glob *g = start;
  while (g != nullptr && g->is_a_tag() && !ignore) {
    if (g->is_tl())
      ignore = true;
    g = l.move_right_get_data();
  }
  l.move_to(start);
  if (!ignore)
    pointsize = atoi(arg);
}

void html_printer::restore_kazel_indent()
{
  kazel_indent = next_indent;
  if (kazel_indent > 0) {
    device_indent = 0;
    do_indent(get_kazel_indent(), pageoffset, linelength);
  }
}

// Images.

void html_printer::do_auto_image(text_glob *g, const char *filename)
{
  string img = generate_img_src(filename);
  if (img.empty()) {
    next_tag = INLINE;
    return;
  }
  text_glob copy;
  copy.text_glob_html(&g->text_style, img.contents(), img.length(), g->minv,
                      g->minh, g->maxv, g->maxh);
  emit_raw(&copy);
}

// An image element: a word of the paragraph, or, placed, a paragraph of its
// own, which takes no font (the text after it starts its own, a
// preformatted block included); a centred one with more on its line, a row
// with the rest of the line.
void html_printer::emit_raw(text_glob *g)
{
  if (next_tag == INLINE) {
    do_font(g);
    determine_space(g);
    current_paragraph->do_emittext(g->text_string, int(g->text_length));
    written_up_to(g);
    return;
  }
  if (next_tag == CENTERED
      && emit_display_row(g->text_string, int(g->text_length)))
    return;
  int space = current_paragraph->retrieve_para_space() || seen_space;
  current_paragraph->done_para();
  shutdown_table();
  if (next_tag == CENTERED)
    current_paragraph->do_para(alignment_attribute(CENTERED), space);
  else
    current_paragraph->do_para(&html, alignment_attribute(next_tag),
                               get_kazel_indent(), linelength, space);
  current_paragraph->do_emittext(g->text_string, int(g->text_length));
  current_paragraph->done_para();
  end_display();
}

void html_printer::shutdown_table()
{
  if (table == nullptr)
    return;
  current_paragraph->done_para();
  table->emit_finish_table();
  table.reset();
}

// An equation is text of the paragraph: one at its start opens it (with
// its top margin), one after text stands apart from it by a blank where
// there is a gap on the line or it begins a line, as a word does.  What
// follows is measured from where it stands (it has no width here): a word
// after a space stands apart, a comma right behind it does not.  A block
// equation with more on its line is a row with the rest of the line.
void html_printer::do_math(text_glob *g)
{
  const char *math = g->text_string + 9;
  int length = int(g->text_length) - 9;
  if (is_display_math(math, length) && emit_display_row(math, length))
    return;
  do_font(g);
  if (current_paragraph->emitted_text())
    determine_space(g);
  current_paragraph->do_emittext(math, length);
  written_up_to(g);
}

void html_printer::written_up_to(const text_glob *g)
{
  output_vpos = g->minv;
  output_hpos = g->maxh;
  output_vpos_max = g->maxv;
}

// Tables.

void html_printer::do_tab_ts(text_glob *g)
{
  // A table never holds another: one still open ends here.
  shutdown_table();
  table.reset(g->take_table());
  if (table == nullptr)
    return;
  // A table that is the document's first line follows no break: the
  // layout asked for before it takes effect with it.
  if (!text_written) {
    apply_pending_layout(end_tempindent > 0);
    text_written = 1;
  }
  current_column = 0;
  current_paragraph->done_pre();
  current_paragraph->done_para();
  current_paragraph->remove_para_space();
  // The columns stand where the glyphs do, after the page offset.
  table->set_linelength(
    clamp_to_int((long long)max_linelength + pageoffset));
  table->add_indent(pageoffset);
  table->emit_table_header(0);
  row_space = current_paragraph->retrieve_para_space() || seen_space;
  seen_space = 0;
}

void html_printer::do_tab_te()
{
  if (table != nullptr) {
    current_paragraph->done_para();
    current_paragraph->remove_para_space();
    table->emit_finish_table();
  }
  table.reset();
  restore_kazel_indent();
}

void html_printer::do_tab(char *s)
{
  if (table == nullptr)
    return;
  while (*s != '\0' && csspace(*s))
    s++;
  if (*s != '\0')
    s++;
  start_tab_column(layout_number(s) + pageoffset + get_kazel_indent());
}

// The column of a tab position; a position left of every column opens
// the first one when no cell is open.
void html_printer::start_tab_column(int pos)
{
  int col = table->find_column(pos);
  if (col > 0 || table->needs_cell()) {
    current_paragraph->done_para();
    table->emit_col(col);
  }
}

void html_printer::do_tab0()
{
  if (table == nullptr)
    return;
  start_tab_column(pageoffset + get_kazel_indent());
}

void html_printer::do_col(char *s)
{
  if (table == nullptr)
    return;
  int n = atoi(s);
  if (n < current_column)
    row_space = seen_space;
  current_column = n;
  current_paragraph->done_para();
  table->emit_col(current_column);
  current_paragraph->do_para("", row_space);
}

// Links, job name, head, rules.

// The table of contents goes between two temporary files: an open table
// ends first, so that the contents do not land in one of its rows.
void html_printer::do_links()
{
  shutdown_table();
  html.end_line();
  auto_links = 0;
  file_list.add_new_file(xtmpfile());
  file_list.set_links_required();
  html.set_file(file_list.get_file(), 1);
}

void html_printer::do_job_name(char *name)
{
  if (multiple_files)
    return;
  while (*name == ' ')
    name++;
  if (!is_plain_file_name(name)) {
    error("invalid job name `%1': the name of split files must be a plain "
          "file name",
          name);
    return;
  }
  multiple_files = 1;
  job_name = name;
}

void html_printer::do_head(char *name)
{
  head_info += name;
  head_info += '\n';
}

void html_printer::emit_line(text_glob *)
{
  html.put_string(dialect == xhtml ? "<hr/>" : "<hr>");
}

int html_printer::is_courier_until_eol()
{
  list &l = page_contents->glyphs;
  if (l.is_equal_to_tail())
    return 1;
  text_glob *orig = l.get_data();
  int result = 1;
  l.move_right();
  for (;;) {
    text_glob *g = l.get_data();
    if (!g->is_a_tag()) {
      const char *name = g->text_style.f ? g->text_style.f->get_name() : "";
      if (name[0] != 'C') {
        result = 0;
        break;
      }
    }
    if (g->is_fi() || g->is_eol())
      break;
    l.move_right();
    if (l.is_equal_to_head())
      break;
  }
  l.move_to(orig);
  return result;
}
