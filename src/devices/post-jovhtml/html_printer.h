// The HTML driver's printer: collects each page as text globs and writes
// the document when it is destroyed.
#ifndef VEMTA_POST_JOVHTML_HTML_PRINTER_H
#define VEMTA_POST_JOVHTML_HTML_PRINTER_H

#include <memory>
#include <utility>
#include <vector>

#include "driver.h"
#include "html_assert.h"
#include "html_docs.h"
#include "html_options.h"
#include "html_output.h"
#include "html_page.h"
#include "html_table.h"

// The device's horizontal step in basic units: the only one the printer
// takes.
constexpr int HORIZONTAL_STEP = 24;

// Where the next image goes.
enum TAG_ALIGNMENT { CENTERED = 0, LEFT = 1, RIGHT = 2, INLINE = 3 };

// Column source of a line, for the table detection.
enum colType { col_tag = 0, tab_tag = 1, tab0_tag = 2, none = 3 };

// The height in device units of a type size in points, clipped like a
// position so that the arithmetic on it cannot overflow.
inline int size_height(int points)
{
  return clip_coordinate(static_cast<long long>(points) * device_desc.res / 72);
}

class html_printer : public printer {
public:
  html_printer();
  ~html_printer() override;

  void set_numbered_char(int n, const environment *env,
                         int *widthp = 0) override;
  void draw(int code, int *p, int np, const environment *env) override;
  void begin_page(int n) override;
  void end_page(int length) override;
  font *make_font(const char *nm) override;
  void end_of_line() override;
  void special(char *arg, const environment *env, char type) override;
  void devtag(char *arg, const environment *env, char type) override;

private:
  files file_list;
  simple_output html;
  page *page_contents;
  html_text *current_paragraph = nullptr;
  int page_number = 0;
  title_desc title;
  header_desc header;
  color *background;
  assert_state as;
  int space_width;

  // Layout state, carried across pages.
  int fill_on = 1;
  int end_center = 0;
  int next_center = 0;
  int seen_center = 0;  // a centring or right-justifying count arrived
  int end_right = 0;    // the right-justifying count in effect: a run is open
  int next_right = 0;
  int end_tempindent = 0;
  int temp_indent = 0;
  int kazel_indent = 0;
  int next_indent = 0;
  int seen_indent = 0;
  int pageoffset = 0;
  int next_pageoffset = 0;
  int seen_pageoffset = 0;
  int linelength;
  int next_linelength = 0;
  int seen_linelength = 0;
  int max_linelength = -1;
  int device_indent = 0;
  int pointsize;
  int seen_space = 0;
  int seen_break = 0;
  int supress_sub_sup = 1;
  TAG_ALIGNMENT next_tag = INLINE;
  int output_hpos = -1;
  int output_vpos = -1;
  int output_vpos_max = -1;
  // The table being written: taken from its ".tab-ts" glob, so that it
  // outlives the globs of its page that a title or heading consumes; it is
  // finished at the end of its page at the latest.
  std::unique_ptr<html_table> table;
  int current_column = 0;
  int row_space = 0;
  int cutoff_heading = 100;
  int line_number = 0;

  // The word being collected and the style last written.
  string sbuf;
  style sbuf_style;
  int sbuf_start_hpos = -1;
  int sbuf_end_hpos = -1;
  int sbuf_prev_hpos = -1;
  int sbuf_vpos = -1;
  int last_sbuf_length = 0;
  // The word's last glyph and where it starts: the one an overstrike
  // takes back.
  glyph *last_glyph = nullptr;
  int last_glyph_hpos = 0;
  int overstrike_detected = 0;
  // The glob written last ended in a hyphen and is joined to this one.
  int hyphen_join = 0;
  style output_style;
  // The size that stands for no bigger or smaller element, for the whole
  // document: the base size (-s or ".ps" before the first text), else the
  // formatter's body size (".body-size", from its first page), else the
  // size of most of the first page's text.
  int size_reference = 0;
  int body_size_tag = 0;
  int page_text_size = 0;
  int page_begun = 0;  // a page was ever begun
  int text_written = 0;  // a text glob was ever written
  // The page is being written: state assertions apply (the table
  // detection walks the page before, and must not apply them twice).
  int emitting = 0;

  // The style of the glyphs set last, with what it was worked out from,
  // and the number of its working out (that of the word's style when the
  // word's was taken from it, else 0).
  style env_style;
  unsigned long long env_style_stamp = 0;
  unsigned long long sbuf_style_stamp = 0;
  const environment *styled_env = nullptr;
  unsigned long long styled_state = 0;
  font *styled_font = nullptr;

  // What a glyph of a font becomes in the word: its text (a character or
  // a reference), nothing when the font lacks it, or, LOOKED_UP, a form
  // looked up every time (one with a message).
  struct glyph_form {
    enum { UNKNOWN, ABSENT, LOOKED_UP, TEXT };
    unsigned char kind = UNKNOWN;
    unsigned char length = 0;
    char text[14];
  };
  // The forms of each font's glyphs by glyph index, and the font's table
  // used last.
  std::vector<std::pair<const font *, std::vector<glyph_form>>> font_forms;
  const font *formed_font = nullptr;
  std::vector<glyph_form> *forms = nullptr;

  // Glyphs and words (html_glyphs.cpp).
  void set_char(glyph *g, font *f, const environment *env, int w,
                const char *name) override;
  const style &glyph_style(font *f, const environment *env);
  const style &new_glyph_style(font *f, const environment *env);
  bool same_style() const;
  const glyph_form &form_of(font *f, glyph *g);
  const glyph_form &new_form(font *f, glyph *g);
  int sbuf_continuation(glyph *g, const char *name, const environment *env,
                        int w);
  int overstrike(glyph *g, const char *name, const environment *env, int w);
  void add_to_sbuf(glyph *g, const char *name, int hpos);
  void add_looked_up(font *f, glyph *g, const char *name);
  void flush_sbuf();
  void emit_html(text_glob *g);
  void join_hyphenated(text_glob *g);
  void do_end_para(text_glob *g);
  void do_font(text_glob *g);
  bool continues_word(const text_glob *g) const;
  void determine_space(text_glob *g);
  bool typewriter_is_open();
  void start_font(const char *name);
  void end_font(const char *name);
  void start_size(int from, int to);
  void do_sup_or_sub(text_glob *g);
  int is_line_start(int nf);
  void set_style(const style &s);
  int is_bold(font *f);
  font *make_bold(font *f);
  int round_width(int w);

  // Device controls (html_controls.cpp).
  void record_control(const environment *env, int *minv, int *maxv);
  void kazel_tag(text_glob *g);
  void do_break();
  void apply_pending_layout(int temp_active);
  void do_indent(int in, int pageoff, int linelen);
  void do_center(char *arg);
  void do_right_justify(char *arg);
  void do_check_center();
  void do_eol();
  void do_eol_ce();
  void do_fill(const text_glob *g, char *arg);
  void do_space(char *arg);
  void do_indentation(char *arg);
  void do_tempindent(char *arg);
  void do_pageoffset(char *arg);
  void do_linelength(char *arg);
  void do_verticalspacing(char *arg);
  void do_pointsize(char *arg);
  void do_auto_image(text_glob *g, const char *filename);
  void emit_raw(text_glob *g);
  void do_math(text_glob *g);
  // A display with more on its output line (html_display.cpp).
  bool emit_display_row(const char *display, int length);
  string take_rest_of_line();
  void end_display();
  // The next text is measured from the end of g, written inline.
  void written_up_to(const text_glob *g);
  void do_tab_ts(text_glob *g);
  void do_tab_te();
  void do_tab(char *s);
  void do_tab0();
  void start_tab_column(int pos);
  void do_col(char *s);
  void do_links();
  void do_job_name(char *name);
  void do_head(char *name);
  void emit_line(text_glob *g);
  int is_courier_until_eol();
  int get_kazel_indent();
  void restore_kazel_indent();
  void shutdown_table();

  // Pages and tables (html_flush.cpp).
  void flush_page();
  void flush_globs();
  int body_size();
  void lookahead_for_tables();
  void insert_tag_before(text_glob *where, const char *text);
  void insert_tab_ts(text_glob *where);
  void insert_tab_te();
  void add_table_end(html_table **collected, text_glob *start_of_table);
  int calc_nf(text_glob *g, int nf);
  void calc_po_in(text_glob *g, int nf);
  void remove_courier_tabs();
  void remove_tabs();
  void insert_tab0_foreach_tab();
  void insert_tab_0(text_glob *where);
  void update_min_max(colType type_of_col, int *minimum, int *maximum,
                      text_glob *g);
  int is_line_start_tag(text_glob *g, int nf);

  // Assertions (html_assertions.cpp).
  void handle_assertion(int minv, int minh, int maxv, int maxh,
                        const char *s);
  // Applies the state assertion that g is, while the page is written.
  void handle_state_assertion(text_glob *g)
  {
    if (emitting && g != nullptr && g->is_state_assertion())
      apply_state_assertion(g);
  }
  void apply_state_assertion(text_glob *g);

  // Titles, headings and split files (html_headings.cpp).
  void do_title();
  void handle_tag_within_title(text_glob *g);
  void do_heading(char *arg);
  int determine_header_level(int level);
  void write_header();
  void write_html_anchor(text_glob *h);
  void write_xhtml_anchor(text_glob *h);
  void insert_split_file();
  void write_title(int in_head);

  // The document (html_document.cpp).
  void writeHeadMetaStyle();
  void write_comments();
  void do_body();
  void write_rule();
  void do_file_components();
  void end_document();
  void write_navigation(const string &top, const string &prev,
                        const string &next, const string &current);
  void write_signature_start();
  void emit_link(const string &to, const char *name);
  void handle_valid_flag(int needs_para);
  int open_split_file(const string &name);
};

// The image element of a file, or an empty text when it cannot be read.
string generate_img_src(const char *filename);
// The attribute that places a paragraph or cell so, in the dialect
// written.
const char *alignment_attribute(TAG_ALIGNMENT t);

#endif
