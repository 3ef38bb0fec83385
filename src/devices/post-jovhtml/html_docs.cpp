// HTML fonts, the body's temporary files and the table of contents.

#include <string.h>

#include "html_docs.h"
#include "html_entities.h"
#include "html_options.h"
#include "utf8.h"

html_font *html_font::load_html_font(const char *name)
{
  html_font *f = new html_font(name);
  if (!f->load()) {
    delete f;
    return nullptr;
  }
  return f;
}

files::~files()
{
  while (head != nullptr) {
    file *next = head->next;
    if (head->fp != nullptr)
      fclose(head->fp);
    delete head;
    head = next;
  }
}

void files::add_new_file(FILE *f)
{
  file *n = new file(f);
  const size_t buffer_size = 65536;
  n->buffer = std::make_unique<char[]>(buffer_size);
  setvbuf(f, n->buffer.get(), _IOFBF, buffer_size);
  if (tail == nullptr)
    head = n;
  else
    tail->next = n;
  tail = ptr = n;
}

void files::set_file_name(const string &name)
{
  if (ptr != nullptr) {
    ptr->output_file_name = name;
    ptr->new_output_file = 1;
  }
}

void files::set_links_required()
{
  if (ptr != nullptr)
    ptr->require_links = 1;
}

string files::file_name() const
{
  return ptr ? ptr->output_file_name : string();
}

string files::next_file_name() const
{
  return ptr && ptr->next ? ptr->next->output_file_name : string();
}

void files::close_current()
{
  if (ptr != nullptr && ptr->fp != nullptr) {
    fclose(ptr->fp);
    ptr->fp = nullptr;
  }
}

namespace {

void put(FILE *f, const char *s, int n)
{
  if (s != nullptr && n > 0)
    fwrite(s, 1, size_t(n), f);
}

void put_escaped(FILE *f, unsigned char c)
{
  if (c <= ' ' || c >= 127 || strchr("\"%&<>[\\]^`{|}", c) != nullptr)
    fprintf(f, "%%%02X", c);
  else
    fputc(c, f);
}

// A heading's text (HTML, with character references) as the fragment of
// a link: every character that a URI may not hold as it stands (blanks
// and references among them) is written as % escapes of its UTF-8 bytes,
// which the browser undoes before it looks for the anchor of that name.
void put_fragment(FILE *f, const char *s, int n)
{
  for (int i = 0; i < n; i++) {
    int length = 0;
    unsigned int code =
      s[i] == '&' ? read_character_reference(s + i, n - i, &length) : 0;
    if (code == 0) {
      put_escaped(f, static_cast<unsigned char>(s[i]));
      continue;
    }
    i += length - 1;
    unsigned char bytes[UTF8_MAX_BYTES];
    int nbytes = utf8_encode(code, bytes);
    for (int k = 0; k < nbytes; k++)
      put_escaped(f, bytes[k]);
  }
}

}  // namespace

void header_desc::write_headings(FILE *f, int force)
{
  if (!(auto_links || force) || headers.is_empty())
    return;
  headers.start_from_head();
  header_filename.start_from_head();
  bool with_files = multiple_files && !header_filename.is_empty();
  int n = 1;
  if (dialect == xhtml)
    fputs("<p>", f);
  do {
    text_glob *g = headers.get_data();
    fputs("<a href=\"", f);
    if (with_files) {
      text_glob *name = header_filename.get_data();
      put_string(file_name_uri(name->text_string, int(name->text_length)), f);
    }
    fputc('#', f);
    if (simple_anchor[size_t(n - 1)])
      fprintf(f, "heading%d", n);
    else
      put_fragment(f, g->text_string, int(g->text_length));
    fputs("\">", f);
    put(f, g->text_string, int(g->text_length));
    fputs("</a>", f);
    fputs(dialect == xhtml ? "<br/>\n" : "<br>\n", f);
    n++;
    headers.move_right();
    if (with_files)
      header_filename.move_right();
  } while (!headers.is_equal_to_head());
  fputc('\n', f);
  if (dialect == xhtml)
    fputs("</p>\n", f);
}
