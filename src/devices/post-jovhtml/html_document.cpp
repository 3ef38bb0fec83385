// The printer's life: construction, the page cycle and the assembly of the
// document (head, title, table of contents, body, split files, foot).

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "html_entities.h"
#include "html_printer.h"
#include "tmpfile.h"

namespace {

// Turns the pages into one document, or several when the body is split. The constructor points the
// writer at a temporary file, so that the body can be held back until the destructor runs;
// begin_page and end_page bracket each page in between. The destructor then writes head, title and
// headings to standard output, and do_file_components copies the temporary files after them in
// order. At a split it puts another file under standard output, so the writing functions need not
// know which document they are in. The dialect decides the order of the head's parts and the form
// of empty tags.
const char HTML4_DTD[] = "http://www.w3.org/TR/html4/loose.dtd";
const char XHTML_MATHML_DTD[] =
  "http://www.w3.org/Math/DTD/mathml2/xhtml-math11-f.dtd";
const char MATHML_NAMESPACE[] = "http://www.w3.org/1998/Math/MathML";
const char XHTML_NAMESPACE[] = "http://www.w3.org/1999/xhtml";
const char SYSTEM_SITE[] = "https://vemta.example.org/";
const char VALIDATOR[] = "http://validator.w3.org/check?uri=referer";
const char HTML4_ICON[] = "http://www.w3.org/Icons/valid-html401";
const char XHTML_ICON[] = "http://www.w3.org/Icons/valid-xhtml11";

// The line length of the driver's writer.
const int MAX_LINE_LENGTH = 60;

const char *extension()
{
  return dialect == xhtml ? ".xhtml" : ".html";
}

// Opens a file to write without following a symbolic link at its name, so
// that a link planted where a split file goes cannot make the driver
// overwrite what it points at; -1 with errno set otherwise.
int create_without_following(const char *path)
{
  // O_NOFOLLOW makes the open fail with ELOOP when the last part of the path is a symbolic link;
  // O_TRUNC empties a split file left by an earlier run.
  return open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
              0666);
}

// Uses lstat, which looks at the link itself where stat would look at its target. ELOOP can also
// come from a loop among the directories of the path, so open_split_file asks here before it names
// the cause.
bool is_symlink(const char *path)
{
  struct stat st;
  return lstat(path, &st) == 0 && S_ISLNK(st.st_mode);
}

void write_common_style_rules()
{
  fputs("       p       { margin-top: 0; margin-bottom: 0; "
        "vertical-align: top }\n"
        "       pre     { margin-top: 0; margin-bottom: 0; "
        "vertical-align: top }\n"
        "       table   { margin-top: 0; margin-bottom: 0; "
        "vertical-align: top }\n"
        "       h1      { text-align: center }\n",
        stdout);
}

}  // namespace

// The default line is six and a half inches: the product is taken before the integer division, so
// a resolution of 240 gives 3120 / 2 = 1560, where 13 / 2 on its own would drop the half.
html_printer::html_printer()
  : html(nullptr, MAX_LINE_LENGTH), page_contents(new page),
    background(default_background), space_width(device_desc.hor),
    linelength(device_desc.res * 13 / 2), pointsize(base_point_size)
{
  // The writer starts without a file. Adding one to the list also makes it the current one, which
  // get_file then returns, so these two steps must keep their order.
  file_list.add_new_file(xtmpfile());
  html.set_file(file_list.get_file(), 1);
  if (device_desc.hor != HORIZONTAL_STEP)
    fatal("horizontal resolution must be 24");
  if (device_desc.vert != 40)
    fatal("vertical resolution must be 40");
}

html_printer::~html_printer()
{
  // Pending text belongs to the body, so it is flushed and its line ended while the writer still
  // points at a temporary file; after set_file it would land ahead of the head.
  if (current_paragraph != nullptr)
    current_paragraph->flush_text();
  html.end_line();
  html.set_file(stdout);
  // An XML declaration must be the very first thing in its document, so XHTML gets its head before
  // the comments; HTML 4 has no declaration and takes the comments first.
  if (dialect == xhtml)
    writeHeadMetaStyle();
  write_comments();
  if (dialect == html4)
    writeHeadMetaStyle();
  write_title(1);
  put_string(head_info, stdout);
  fputs("</head>\n", stdout);
  do_body();
  write_title(0);
  if (auto_links)
    header.write_headings(stdout, 0);
  write_rule();
  html.end_line();
  do_file_components();
  delete current_paragraph;
  delete page_contents;
}

void html_printer::write_comments()
{
  html.begin_comment("Creator     : ")
    .put_string("vemta ")
    .put_string("version ")
    .put_string(Version_string)
    .end_comment();
  time_t t = time(nullptr);
  // ctime ends its text with a newline, which is cut off to keep the comment on one line, and may
  // return null, which leaves the date empty. The NUL is added because contents() is passed on as
  // a C string.
  char *when = ctime(&t);
  string date(when != nullptr ? when : "");
  if (!date.empty() && date[date.length() - 1] == '\n')
    date.set_length(date.length() - 1);
  date += '\0';
  html.begin_comment("CreationDate: ")
    .put_string(date.contents())
    .end_comment();
}

void html_printer::writeHeadMetaStyle()
{
  if (dialect == html4) {
    fputs("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"\n",
          stdout);
    printf("\"%s\">\n", HTML4_DTD);
    fputs("<html>\n<head>\n", stdout);
    printf("<meta name=\"generator\" content=\"vemta -Thtml, see %s\">\n",
           SYSTEM_SITE);
    fputs("<meta http-equiv=\"Content-Type\" content=\"text/html; "
          "charset=US-ASCII\">\n"
          "<meta name=\"Content-Style\" content=\"text/css\">\n"
          "<style type=\"text/css\">\n",
          stdout);
  }
  else {
    fputs("<?xml version=\"1.0\" encoding=\"us-ascii\"?>\n"
          "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1 plus MathML 2.0//EN\"\n",
          stdout);
    printf(" \"%s\"\n", XHTML_MATHML_DTD);
    printf(" [<!ENTITY mathml \"%s\">]>\n", MATHML_NAMESPACE);
    printf("<html xmlns=\"%s\" xml:lang=\"en\">\n<head>\n", XHTML_NAMESPACE);
    printf("<meta name=\"generator\" content=\"vemta -Txhtml, see %s\"/>\n",
           SYSTEM_SITE);
    fputs("<meta http-equiv=\"Content-Type\" content=\"text/html; "
          "charset=US-ASCII\"/>\n"
          "<meta name=\"Content-Style\" content=\"text/css\"/>\n"
          "<style type=\"text/css\">\n"
          "       .center { text-align: center }\n"
          "       .right  { text-align: right }\n",
          stdout);
  }
  write_common_style_rules();
  fputs("</style>\n", stdout);
}

void html_printer::do_body()
{
  if (background == nullptr) {
    fputs("<body>\n\n", stdout);
    return;
  }
  unsigned r, g, b;
  background->get_rgb(&r, &g, &b);
  // Scales 16-bit colour components to the two hex digits of HTML: 0xFFFF / 0x101 is 0xFF and
  // 0x8080 / 0x101 is 0x80.
  printf("<body bgcolor=\"#%.2X%.2X%.2X\">\n\n", r / 0x101, g / 0x101,
         b / 0x101);
}

void html_printer::write_rule()
{
  if (auto_rule)
    fputs(dialect == xhtml ? "<hr/>\n" : "<hr>\n", stdout);
}

// Makes the split file name the standard output; false (after a message)
// when it cannot be written, and its part goes to the current output.
int html_printer::open_split_file(const string &name)
{
  string path(name);
  path += '\0';
  // Text still buffered belongs to the document being left; without the flush it would come out in
  // the new file once the descriptor changes.
  fflush(stdout);
  int fd = create_without_following(path.contents());
  if (fd < 0) {
    if (errno == ELOOP && is_symlink(path.contents()))
      error("refusing to write split file `%1': it is a symbolic link",
            path.contents());
    else
      error("can't open split file `%1': %2", path.contents(),
            strerror(errno));
    output_failed = 1;
    return 0;
  }
  // Only the descriptor beneath stdout is replaced, so both stdio calls and the writer go on using
  // the same stream. The duplicate stays open when fd is closed.
  if (dup2(fd, fileno(stdout)) < 0) {
    error("can't write split file `%1': %2", path.contents(),
          strerror(errno));
    output_failed = 1;
    close(fd);
    return 0;
  }
  close(fd);
  return 1;
}

// For parts "", a and b, next and current both start as a. At the first split prev, current and
// next become a, a and b, and at the second a, b and empty. The first split file thus has prev
// equal to current, which write_navigation takes as no previous part.
void html_printer::do_file_components()
{
  string top = job_name;
  top += extension();
  file_list.start_of_list();
  string next = file_list.next_file_name();
  string current = next;
  string prev;
  int fragment_no = 1;
  while (file_list.get_file() != nullptr) {
    FILE *f = file_list.get_file();
    // The file was just written and stands at its end; the seek also allows the change from
    // writing to reading.
    if (fseek(f, 0L, SEEK_SET) < 0)
      fatal("fseek on temporary file failed");
    html.copy_file(f);
    file_list.close_current();
    file_list.move_next();
    // Asked after the move, so it concerns the part about to be copied. Past the last part it
    // gives 0, the loop ends, and the last document is closed below.
    if (file_list.is_new_output_file()) {
      // The document being left ends: the top one after the text before
      // the first split, a split one after its navigation bar.
      if (fragment_no > 1)
        write_navigation(top, prev, next, current);
      end_document();
      prev = current;
      current = next;
      next = file_list.next_file_name();
      string split_name = file_list.file_name();
      open_split_file(split_name);
      fragment_no++;
      if (dialect == xhtml)
        writeHeadMetaStyle();
      write_comments();
      if (dialect == html4)
        writeHeadMetaStyle();
      html.put_string("<title>").put_string(escape_attribute(split_name))
        .put_string("</title>").end_line().end_line();
      put_string(head_info, stdout);
      fputs("</head>\n<body>\n", stdout);
      write_navigation(top, prev, next, current);
    }
    // Forced, so a table of contents requested at this part appears even when auto_links is off.
    // It goes out before the part itself, which the next turn copies.
    if (file_list.are_links_required())
      header.write_headings(stdout, 1);
  }
  // No split took place, so the single document gets a plain foot instead of a navigation bar.
  if (fragment_no < 2) {
    if (current_paragraph != nullptr)
      current_paragraph->done_para();
    write_rule();
    if (valid_flag) {
      if (vemta_sig)
        write_signature_start();
      handle_valid_flag(1);
      if (vemta_sig) {
        printf("</td><td class=\"right\"><i><small>This document was "
               "produced using <a href=\"%s\">vemta-%s</a>.</small></i>"
               "</td></tr></table>\n",
               SYSTEM_SITE, Version_string);
      }
      write_rule();
    }
  }
  else
    write_navigation(top, prev, next, current);
  end_document();
}

void html_printer::end_document()
{
  fputs("</body>\n</html>\n", stdout);
}

void html_printer::write_navigation(const string &top, const string &prev,
                                    const string &next,
                                    const string &current)
{
  if (!multiple_files)
    return;
  if (current_paragraph != nullptr)
    current_paragraph->done_para();
  html.end_line();
  write_rule();
  if (vemta_sig)
    write_signature_start();
  // The bar is a paragraph: XHTML holds text only in a block.
  fputs("<p>", stdout);
  handle_valid_flag(0);
  fputs("[ ", stdout);
  int links = 0;
  // A link is left out when its target is empty, is the current document or is the top one, which
  // has its own link last. The count in links puts a bar only between links that were written.
  if (!prev.empty() && prev != top && prev != current) {
    emit_link(prev, "prev");
    links++;
  }
  if (!next.empty() && next != top && next != current) {
    if (links)
      fputs(" | ", stdout);
    emit_link(next, "next");
    links++;
  }
  if (!top.empty() && top != current) {
    if (links)
      fputs(" | ", stdout);
    emit_link(top, "top");
  }
  fputs(" ]</p>\n", stdout);
  if (vemta_sig)
    printf("</td><td class=\"right\"><i><small>This document was produced "
           "using <a href=\"%s\">vemta-%s</a>.</small></i></td></tr>"
           "</table>\n",
           SYSTEM_SITE, Version_string);
  write_rule();
}

// The start of the table that holds the badge and the signature; a column
// of HTML 4 has no end tag.
void html_printer::write_signature_start()
{
  const char *end_col = dialect == xhtml ? "</col>" : "";
  printf("\n\n<table width=\"100%%\" border=\"0\" rules=\"none\"\n"
         "frame=\"void\" cellspacing=\"1\" cellpadding=\"0\">\n"
         "<colgroup><col class=\"left\">%s<col class=\"right\">%s"
         "</colgroup>\n<tr><td class=\"left\">",
         end_col, end_col);
}

void html_printer::emit_link(const string &to, const char *name)
{
  fputs("<a href=\"", stdout);
  put_string(file_name_uri(to), stdout);
  printf("\">%s</a>", name);
}

// With needs_para the badge gets a paragraph of its own; write_navigation passes 0 because it has
// already opened one, and paragraphs cannot nest.
void html_printer::handle_valid_flag(int needs_para)
{
  if (!valid_flag)
    return;
  if (needs_para)
    fputs("<p>", stdout);
  if (dialect == html4)
    printf("<a href=\"%s\"><img src=\"%s\" alt=\"Valid HTML 4.01 "
           "Transitional\" height=\"31\" width=\"88\"></a>\n",
           VALIDATOR, HTML4_ICON);
  else
    printf("<a href=\"%s\"><img src=\"%s\" alt=\"Valid XHTML 1.1 "
           "Transitional\" height=\"31\" width=\"88\" /></a>\n",
           VALIDATOR, XHTML_ICON);
  if (needs_para)
    fputs("</p>", stdout);
}

// The page cycle.

void html_printer::begin_page(int n)
{
  page_number = n;
  page_begun = 1;
  // No output position is known yet on a new page; -1 marks that.
  output_hpos = -1;
  output_vpos = -1;
  output_vpos_max = -1;
  // The element stack lives from page to page, and the style written last
  // with it: the text of a paragraph that the page break cut goes on in
  // it.
  if (current_paragraph == nullptr)
    current_paragraph = new html_text(&html, dialect);
  // A paragraph or preformatted block carried over from the page before is continued as it is;
  // opening another would break its text in two.
  if (current_paragraph->is_present(P_TAG)
      || current_paragraph->is_present(PRE_TAG))
    return;
  do_indent(get_kazel_indent(), pageoffset, linelength);
  current_paragraph->do_para("", 0);
}

void html_printer::end_page(int)
{
  // The buffered text must join the page's globs before flush_page writes them and replaces the
  // page with an empty one.
  flush_sbuf();
  flush_page();
}

void html_printer::end_of_line()
{
  flush_sbuf();
  line_number++;
}

// Returns null when the font's description fails to load.
font *html_printer::make_font(const char *nm)
{
  return html_font::load_html_font(nm);
}
