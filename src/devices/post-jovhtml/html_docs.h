// The parts of one HTML document kept across pages: the temporary files
// of its body, its title, its headings and table of contents.
#ifndef VEMTA_POST_JOVHTML_HTML_DOCS_H
#define VEMTA_POST_JOVHTML_HTML_DOCS_H

#include <stdio.h>

#include <memory>
#include <vector>

#include "html_page.h"
#include "stringclass.h"

// The HTML device's fonts: the description's own commands only.
class html_font : public font {
public:
  static html_font *load_html_font(const char *name);
  ~html_font() override = default;

private:
  explicit html_font(const char *name) : font(name) {}
};

struct file {
  FILE *fp;
  file *next;
  int new_output_file;    // begins an output file of its own
  int require_links;      // the table of contents goes before it
  string output_file_name;
  // The stream's buffer: the body goes out in large writes.
  std::unique_ptr<char[]> buffer;

  explicit file(FILE *f)
    : fp(f), next(nullptr), new_output_file(0), require_links(0) {}
};

// The temporary files that receive the body, in order.
class files {
public:
  files() = default;
  ~files();
  files(const files &) = delete;
  files &operator=(const files &) = delete;

  FILE *get_file() const { return ptr ? ptr->fp : nullptr; }
  void start_of_list() { ptr = head; }
  void move_next() { ptr = ptr ? ptr->next : nullptr; }
  void add_new_file(FILE *f);
  void set_file_name(const string &name);
  void set_links_required();
  int are_links_required() const { return ptr ? ptr->require_links : 0; }
  int is_new_output_file() const { return ptr ? ptr->new_output_file : 0; }
  string file_name() const;
  string next_file_name() const;
  void close_current();

private:
  file *head = nullptr;
  file *tail = nullptr;
  file *ptr = nullptr;
};

struct title_desc {
  int has_been_written = 0;
  int has_been_found = 0;
  int with_h1 = 0;
  string text;
};

// Headings of the document and the table of contents made from them.
struct header_desc {
  int no_of_level_one_headings = 0;
  int no_of_headings = 0;
  char_buffer headings;
  list headers;
  list header_filename;
  // For each entry of headers, whether its heading was written with a
  // numbered anchor: an image in a later heading turns them on, and the
  // headings before it keep the anchors they were written with.
  std::vector<bool> simple_anchor;
  int header_level = 2;
  string header_buffer;

  void write_headings(FILE *f, int force);
};

#endif
