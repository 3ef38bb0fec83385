// The HTML driver's line writer and the stack of open HTML elements.
#ifndef VEMTA_POST_JOVHTML_HTML_OUTPUT_H
#define VEMTA_POST_JOVHTML_HTML_OUTPUT_H

#include <stdio.h>

#include <string>

#include "color.h"
#include "stringclass.h"

enum html_dialect { xhtml = 0, html4 = 1 };

// Collects pieces into an unbreakable run and writes each run with a blank
// or a line break before it, keeping lines within max_line_length columns
// where line breaking is on.
class simple_output {
public:
  simple_output(FILE *f, int n);

  // Writes to f from now on; with own, f is the writer's alone (nothing
  // else writes to it or reads it before the next set_file), and gets its
  // bytes in large pieces.
  simple_output &set_file(FILE *f, int own = 0);
  simple_output &copy_file(FILE *f);
  simple_output &put_string(const char *s, int n);
  simple_output &put_string(const char *s);
  simple_output &put_string(const string &s);
  simple_output &put_number(int n);
  simple_output &space_or_newline();
  simple_output &nl();
  simple_output &force_nl();
  simple_output &check_newline(int n);
  simple_output &enable_newlines(int flag);
  simple_output &flush_last_word();
  simple_output &end_line();
  simple_output &begin_comment(const char *s);
  simple_output &end_comment();
  FILE *get_file() const { return fp; }

private:
  FILE *fp;
  int max_line_length;
  int col;        // bytes written on the current line
  int newlines;   // the writer may break lines
  // The pending run, behind a byte of room for the blank or line break
  // that goes before it, so that both are written at once.
  std::string run = std::string(1, ' ');

  // The file is the writer's own: its bytes are held here and handed over
  // in large pieces; any other file gets each at once.
  int own_file;
  std::string held;
  static constexpr size_t HELD_LIMIT = 65536;

  int run_length() const { return int(run.size()) - 1; }
  // Writes the run (after the byte before, unless it is 0) and empties it.
  void write_run(char before);
  void hand_over();
  void write_bytes(const char *s, size_t n);
};

enum HTML_TAG {
  I_TAG, B_TAG, P_TAG, SUB_TAG, SUP_TAG, TT_TAG, PRE_TAG, SMALL_TAG,
  BIG_TAG, BREAK_TAG, COLOR_TAG
};

// The left margin of a paragraph or preformatted block, in device units.
class html_indent {
public:
  // The margin is the indent alone: a browser has no page offset.
  html_indent(simple_output *op, int ind, int linelen)
    : out(op), in(ind), ll(linelen) {}
  // Writes the margin attribute (and a top margin when space is set).
  void begin(int space);

private:
  simple_output *out;
  int in;
  int ll;
};

struct tag_definition {
  HTML_TAG type;
  const char *arg1;     // attribute text of the start tag; not owned
  int text_emitted;     // the start tag has been written
  color col;            // of a COLOR_TAG
  html_indent *indent;  // of a P_TAG or PRE_TAG; owned
  tag_definition *next; // the element below
};

// The open HTML elements of one page: opens them in front of the next
// text, closes and reopens them so that the HTML stays nested.
class html_text {
public:
  html_text(simple_output *op, html_dialect d);
  ~html_text();
  html_text(const html_text &) = delete;
  html_text &operator=(const html_text &) = delete;

  void do_italic();
  void do_bold();
  void do_tt();
  void do_pre();
  void do_small();
  void do_big();
  void do_sup();
  void do_sub();
  void do_color(const color *c);
  void done_italic() { shutdown(I_TAG); }
  void done_bold() { shutdown(B_TAG); }
  void done_tt() { shutdown(TT_TAG); }
  void done_pre() { shutdown(PRE_TAG); }
  void done_small() { shutdown(SMALL_TAG); }
  void done_big() { shutdown(BIG_TAG); }
  void done_sup() { shutdown(SUP_TAG); }
  void done_sub() { shutdown(SUB_TAG); }
  void done_color() { shutdown(COLOR_TAG); }

  void do_para(const char *arg, html_indent *in, int space);
  void do_para(const char *arg, int space);
  void do_para(simple_output *op, const char *arg, int indentation,
               int line_length, int space);
  const char *done_para();
  void remove_para_space() { start_space = 0; }
  int retrieve_para_space();
  const char *get_alignment();
  html_indent *remove_indent(HTML_TAG t);

  void do_emittext(const char *s, int length);
  void emit_space();
  void do_space();
  void do_break();
  void do_newline();

  int is_present(HTML_TAG t) const;
  int is_in_pre() const { return is_present(PRE_TAG); }
  // Whether a preformatted block is open (its start tag written).
  bool pre_is_open() const;
  int emitted_text() const { return !space_emitted; }
  int ever_emitted_text() const { return !blank_para; }

  const char *shutdown(HTML_TAG t);
  void flush_text();

private:
  tag_definition *stackptr;  // top
  tag_definition *lastptr;   // bottom
  simple_output *out;
  html_dialect dialect;
  int space_emitted;
  int blank_para;
  int start_space;
  // Line ends in a preformatted block not yet written: they are, before
  // the block's next text, and never after its last.
  int pending_newlines = 0;

  void push_tag(HTML_TAG t, const char *arg = "", html_indent *in = nullptr,
                const color *c = nullptr);
  void push_element(tag_definition *p);
  tag_definition *pop_top();
  void open_pending(tag_definition *t);
  void start_tag(tag_definition *t);
  void end_tag(tag_definition *t);
  tag_definition *unlink_topmost(HTML_TAG t);
  void remove_topmost(HTML_TAG t);
  int remove_break();
};

#endif
