// The document reader: text copied one line late, citations replaced by
// label markers and reference requests, command blocks run; and the
// bibliography reader of -B and the bibliography command.

#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include "cset.h"
#include "error.h"
#include "lf.h"
#include "lib.h"
#include "lurvik.h"

namespace {

string pending_line;
string pending_lf_lines;
int need_syncing = 0;

// The next byte of a document, without the bytes the formatter forbids
// (reported at line `lineno') and without form feeds, which stand for a
// label marker in lurvik's held-back text.
int get_byte(FILE* fp, int lineno)
{
  for (;;) {
    int c = getc(fp);
    if (c == EOF)
      return c;
    if (invalid_input_char(c))
      error_with_file_and_line(current_filename, lineno,
                               "invalid input character code %1", c);
    else if (c == POST_LABEL_MARKER)
      warning_with_file_and_line(current_filename, lineno,
                                 "form feed character dropped");
    else
      return c;
  }
}

// Reads one line with its newline (supplied at the end of the input);
// false at the end.
bool read_line(FILE* fp, string& line)
{
  line.clear();
  for (int c; (c = get_byte(fp, current_lineno + 1)) != EOF;) {
    line += char(c);
    if (c == '\n')
      return true;
  }
  if (line.empty())
    return false;
  line += '\n';
  return true;
}

bool begins(const string& line, const char* s)
{
  int n = int(strlen(s));
  return line.length() >= n && memcmp(line.contents(), s, size_t(n)) == 0;
}

// The byte after a three-byte request name allows it: a blank, a newline,
// or anything in compatible mode.
bool name_ends(const string& line)
{
  return compatible_flag || line[3] == '\n' || line[3] == ' '
         || line[3] == '\t';
}

bool is_list(const string& s)
{
  const char* p = s.contents();
  const char* end = p + s.length();
  while (p < end && csspace(static_cast<unsigned char>(*p)))
    p++;
  while (end > p && csspace(static_cast<unsigned char>(end[-1])))
    end--;
  return end - p == 6 && memcmp(p, "$LIST$", 6) == 0;
}

void output_pending_line()
{
  if (label_in_text && !accumulate && citations_waiting())
    process_pending_line(pending_line);
  else
    put_string(pending_line, outfp);
  pending_line.clear();
  if (!pending_lf_lines.empty()) {
    put_string(pending_lf_lines, outfp);
    pending_lf_lines.clear();
  }
  if (!accumulate)
    immediately_output_references();
  if (need_syncing) {
    fprintf(outfp, ".lf %d %s\n", current_lineno, current_filename);
    need_syncing = 0;
  }
}

// Reads the rest of a line up to its newline into s (when given).
void read_rest_of_line(FILE* fp, string* s)
{
  for (int c; (c = get_byte(fp, current_lineno)) != EOF && c != '\n';)
    if (s != nullptr)
      *s += char(c);
}

// Reads a citation's body up to its ".]" line, whose rest is the post-text.
void read_citation(FILE* fp, int start_lineno, string& body, string& post)
{
  bool at_bol = true;
  for (;;) {
    int c = get_byte(fp, current_lineno + (at_bol ? 1 : 0));
    if (c == EOF) {
      error_with_file_and_line(current_filename, start_lineno,
                               "missing `.]' line");
      return;
    }
    if (at_bol) {
      current_lineno++;
      if (c == '.') {
        int d = get_byte(fp, current_lineno);
        if (d == ']') {
          read_rest_of_line(fp, &post);
          return;
        }
        body += '.';
        if (d == EOF) {
          error_with_file_and_line(current_filename, start_lineno,
                                   "missing `.]' line");
          return;
        }
        c = d;
      }
    }
    body += char(c);
    at_bol = c == '\n';
  }
}

// Puts a citation's markers, with its pre- and post-text, at the end of
// the pending line.
void attach_label(unsigned flags, const string& pre, const string& post)
{
  if (accumulate && outfp == stdout)
    divert_to_temporary_file();
  if (pending_line.empty())
    warning("can't attach citation to previous line");
  else
    pending_line.set_length(pending_line.length() - 1);
  string punct;
  if (move_punctuation)
    split_punct(pending_line, punct);
  bool have_text = !pre.empty() || !post.empty();
  if ((flags & FORCE_PRE_MARKER) || !have_text)
    pending_line += char(PRE_LABEL_MARKER);
  pending_line += pre;
  pending_line += char(LABEL_MARKER + int(flags & 3));
  pending_line += post;
  if ((flags & FORCE_POST_MARKER) || !have_text)
    pending_line += char(POST_LABEL_MARKER);
  pending_line += punct;
  pending_line += '\n';
}

void do_citation(FILE* fp, const string& line)
{
  string pre(line.contents() + 2, line.length() - 3);
  string body;
  string post;
  read_citation(fp, current_lineno, body, post);
  if (is_list(body)) {
    output_pending_line();
    if (accumulate)
      output_references();
    else
      error("found `$LIST$' but not accumulating references");
  } else {
    unsigned flags = accumulate ? store_reference(body)
                                : immediately_handle_reference(body);
    if (label_in_text)
      attach_label(flags, pre, post);
  }
  need_syncing = 1;
}

void do_command_block(FILE* fp)
{
  int start_lineno = current_lineno;
  string text;
  bool at_bol = true;
  for (;;) {
    int c = get_byte(fp, current_lineno + (at_bol ? 1 : 0));
    if (c != EOF && at_bol) {
      current_lineno++;
      if (c == '.') {
        c = get_byte(fp, current_lineno);
        if (c == 'R') {
          c = get_byte(fp, current_lineno);
          if (c == '2') {
            c = get_byte(fp, current_lineno);
            if (compatible_flag || c == ' ' || c == '\t' || c == '\n'
                || c == EOF) {
              if (c != '\n' && c != EOF)
                read_rest_of_line(fp, nullptr);
              break;
            }
            text += ".R2";
          } else
            text += ".R";
        } else
          text += '.';
      }
    }
    if (c == EOF) {
      error_with_file_and_line(current_filename, start_lineno,
                               "missing `.R2' line");
      break;
    }
    text += char(c);
    at_bol = c == '\n';
  }
  output_pending_line();
  if (accumulate)
    output_references();
  else
    nreferences = 0;
  process_commands(text, current_filename, start_lineno + 1);
  need_syncing = 1;
}

void trim_blanks(string& s)
{
  int n = s.length();
  while (n > 0 && s[n - 1] != '\n' && csspace(static_cast<unsigned char>(s[n - 1])))
    n--;
  s.set_length(n);
}

void do_ref(string& body)
{
  if (accumulate)
    store_reference(body);
  else {
    immediately_handle_reference(body);
    immediately_output_references();
  }
  body.clear();
}

// Standard input for "-", else the file opened (null after a message).
FILE* open_input(const char* filename)
{
  if (strcmp(filename, "-") == 0)
    return stdin;
  FILE* fp = fopen(filename, "r");
  if (fp == nullptr)
    error("can't open `%1': %2", filename, strerror(errno));
  return fp;
}

// The states of the bibliography reader: outside references, inside a
// line outside them, inside a reference, at the start of one of its
// lines, on a line of white space so far, after a "." at a line's start.
enum bib_state { BIB_START, BIB_MIDDLE, BODY, BODY_START, BODY_BLANK, BODY_DOT };

// One byte of a bibliography: the reference collected in body, handed on
// when it ends; the next state.
bib_state bib_step(bib_state state, int c, string& body)
{
  switch (state) {
  case BIB_START:
    if (c == '%') {
      body = "%";
      return BODY;
    }
    return c == '\n' ? BIB_START : BIB_MIDDLE;
  case BIB_MIDDLE:
    return c == '\n' ? BIB_START : BIB_MIDDLE;
  case BODY:
    body += char(c);
    return c == '\n' ? BODY_START : BODY;
  case BODY_START:
    if (c == '\n') {
      do_ref(body);
      return BIB_START;
    }
    if (c == '.')
      return BODY_DOT;
    body += char(c);
    return csspace(static_cast<unsigned char>(c)) ? BODY_BLANK : BODY;
  case BODY_BLANK:
    if (c == '\n') {
      trim_blanks(body);
      do_ref(body);
      return BIB_START;
    }
    body += char(c);
    return csspace(static_cast<unsigned char>(c)) ? BODY_BLANK : BODY;
  case BODY_DOT:
    if (c == ']') {
      do_ref(body);
      return BIB_MIDDLE;
    }
    body += '.';
    body += char(c);
    return c == '\n' ? BODY_START : BODY;
  }
  return state;
}

// The end of a bibliography: the reference being read, if any.
void bib_end(bib_state state, string& body)
{
  switch (state) {
  case BODY:
    body += '\n';
    do_ref(body);
    break;
  case BODY_START:
  case BODY_DOT:
    do_ref(body);
    break;
  case BODY_BLANK:
    trim_blanks(body);
    do_ref(body);
    break;
  default:
    break;
  }
}

}  // namespace

void do_file(const char* filename)
{
  FILE* fp = open_input(filename);
  if (fp == nullptr)
    return;
  current_filename = filename;
  fprintf(outfp, ".lf 1 %s\n", filename);
  current_lineno = 0;
  string line;
  while (read_line(fp, line)) {
    current_lineno++;
    if (begins(line, ".["))
      do_citation(fp, line);
    else if (line.length() >= 4 && begins(line, ".lf") && name_ends(line)) {
      pending_lf_lines += line;
      line += '\0';
      if (interpret_lf_args(line.contents() + 3))
        current_lineno--;
    } else if (recognize_R1_R2 && line.length() >= 4 && begins(line, ".R1")
               && name_ends(line))
      do_command_block(fp);
    else {
      output_pending_line();
      pending_line.move(line);
    }
  }
  need_syncing = 0;
  output_pending_line();
  if (fp != stdin)
    fclose(fp);
}

void do_bib(const char* filename)
{
  FILE* fp = open_input(filename);
  if (fp == nullptr)
    return;
  if (fp != stdin)
    current_filename = filename;
  bib_state state = BIB_START;
  string body;
  for (int c; (c = getc(fp)) != EOF;) {
    if (invalid_input_char(c)) {
      error("invalid input character code %1", c);
      continue;
    }
    state = bib_step(state, c, body);
    if (c == '\n')
      current_lineno++;
  }
  bib_end(state, body);
  if (fp != stdin)
    fclose(fp);
}

void possibly_load_default_database()
{
  static bool loaded = false;
  if (!search_default || loaded)
    return;
  loaded = true;
  if (const char* env = getenv("VIVUV"))
    database_list.add_file(env);
  else
    database_list.add_file("/usr/dict/papers/Ind", 1);
}
