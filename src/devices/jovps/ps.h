// The PostScript driver: its token writer, fonts, resource manager,
// printer and the program switches.
#ifndef VEMTA_JOVPS_PS_H
#define VEMTA_JOVPS_PS_H

#include <stdio.h>
#include <string.h>

#include "driver.h"
#include "searchpath.h"
#include "stringclass.h"

// A sum or product of positions, sizes and drawing arguments, kept in the
// range of int: bad input can reach its ends.
inline int clip(long long n)
{
  if (n == static_cast<int>(n)) [[likely]]
    return int(n);
  return n > 0 ? 2147483647 : -2147483647 - 1;
}

// The cost of a byte in a literal string: 1 as itself, 2 escaped, 4 in
// octal; a table, since every byte of every text run is counted.
struct literal_cost_table {
  unsigned char cost[256];

  constexpr literal_cost_table() : cost()
  {
    for (int c = 0; c < 256; c++)
      cost[c] = c == '(' || c == ')' || c == '\\' ? 2
                : c >= ' ' && c <= '~'           ? 1
                                                 : 4;
  }
};

inline constexpr literal_cost_table literal_costs;

inline int literal_cost(unsigned char c) { return literal_costs.cost[c]; }

// Writes PostScript tokens within a line width, with a blank only where
// two tokens would run together (ps_output.cpp).
class ps_output {
public:
  ps_output(FILE *f, int n);
  // With hold_bytes, the bytes are kept in memory and handed to f in
  // blocks: for the temporary file of the pages, which nothing reads
  // before the document ends (the standard output gets every byte at once,
  // so that a fatal error leaves what was written).
  ps_output &set_file(FILE *f, bool hold_bytes = false);
  // Hands the bytes held to the file; get_file does too, for writers that
  // go to the stream themselves.
  ps_output &release();
  FILE *get_file()
  {
    release();
    return fp;
  }
  ps_output &copy_file(FILE *infp);
  ps_output &end_line();
  ps_output &special(const char *s);
  ps_output &simple_comment(const char *s);
  ps_output &begin_comment(const char *s);
  ps_output &comment_arg(const char *s);
  ps_output &end_comment();
  ps_output &set_fixed_point(int n);
  ps_output &put_delimiter(char c);
  ps_output &put_string(const char *s, int n);
  ps_output &put_number(int n);
  ps_output &put_fix_number(int i)
  {
    const fixed_text &t = fixed_text_of(i);
    return put_token(t.text, t.len);
  }
  ps_output &put_float(double d);
  ps_output &put_symbol(const char *s);
  ps_output &put_symbol(char c) { return put_token(&c, 1); }  // one letter
  ps_output &put_color(unsigned c);
  ps_output &put_literal_symbol(const char *s);

  class run_writer;

private:
  static constexpr size_t HOLD_SIZE = 8192;

  // The text of a fixed-point number (at most 12 bytes); len 0 for none.
  struct fixed_text {
    int value;
    unsigned char len = 0;
    char text[16];
  };
  // The numbers written last, by a hash of their value: a document's
  // kerns, word spaces and motions repeat (a few thousand values in some
  // hundred thousand numbers), and most are found here.
  static constexpr int FIXED_TEXT_BITS = 12;
  fixed_text fixed_texts[1 << FIXED_TEXT_BITS];
  const fixed_text &fixed_text_of(int i)
  {
    fixed_text &t =
      fixed_texts[(unsigned(i) * 2654435761u) >> (32 - FIXED_TEXT_BITS)];
    if (t.len == 0 || t.value != i)
      remember_fixed_text(&t, i);
    return t;
  }

  FILE *fp;
  bool hold = false;     // bytes are held in memory first
  char held[HOLD_SIZE];  // the bytes held
  size_t nheld = 0;
  int col;
  int max_line_length;
  int need_space;
  int fixed_point;

  // The tokens of text runs are written inline: they are most of the
  // output, a few bytes each.
  ps_output &put_token(const char *s, size_t len)
  {
    int n = int(len);
    if (col > 0 && col + n + need_space > max_line_length) {
      newline();
      need_space = 0;
    }
    if (need_space) {
      put_byte(' ');
      col++;
    }
    put_bytes(s, len);
    col += n;
    need_space = 1;
    return *this;
  }
  // Byte by byte is cheaper than a call of the block writer.
  void put_bytes(const char *s, size_t len)
  {
    if (!hold || len > HOLD_SIZE - nheld) {
      write_through(s, len);
      return;
    }
    char *p = held + nheld;
    for (size_t i = 0; i < len; i++)
      p[i] = s[i];
    nheld += len;
  }
  void put_byte(char c) { put_bytes(&c, 1); }
  void put_text(const char *s) { put_bytes(s, strlen(s)); }
  // Hands the bytes held to the file unless n more fit after them.
  void make_room(size_t n)
  {
    if (HOLD_SIZE - nheld < n)
      release();
  }
  // Writes s after the bytes held, holding it when it fits.
  void write_through(const char *s, size_t len);
  void newline();
  void remember_fixed_text(fixed_text *t, int i);
};

// The tokens of one text run (numbers, a string, a one-letter operator),
// each written as the token writer writes it, straight into the bytes held
// with the writer's column and spacing kept at hand meanwhile; most runs
// take no other way.  Without holding (the standard output), and for a
// string that needs escapes or a line of its own, the tokens go through
// the writer itself.
class ps_output::run_writer {
public:
  // A run's string is copied in blocks of this many bytes.
  static constexpr int STRING_BLOCK = 16;

  // For runs of at most `most' string bytes.
  run_writer(ps_output &o, int most) : out(o), direct(o.hold)
  {
    if (direct)
      load(size_t(most));
  }
  ~run_writer()
  {
    if (direct)
      store();
  }
  run_writer(const run_writer &) = delete;
  run_writer &operator=(const run_writer &) = delete;

  void put_fix_number(int i)
  {
    if (!direct) {
      out.put_fix_number(i);
      return;
    }
    const fixed_text &t = out.fixed_text_of(i);
    begin_token(t.len);
    memcpy(p, t.text, sizeof t.text);
    p += t.len;
    col += t.len;
  }
  // The string of n bytes at s, which must be readable up to the next
  // multiple of STRING_BLOCK; `plain' when none of them needs an escape.
  void put_string(const char *s, int n, bool plain)
  {
    if (!direct || !plain || n + 2 > out.max_line_length) {
      put_string_by_writer(s, n);
      return;
    }
    if (col + n + 2 > out.max_line_length) {
      *p++ = '\n';
      col = 0;
    }
    *p++ = '(';
    for (int i = 0; i < n; i += STRING_BLOCK)
      memcpy(p + i, s + i, STRING_BLOCK);
    p += n;
    *p++ = ')';
    col += n + 2;
    need_space = 0;
  }
  void put_symbol(char c)
  {
    if (!direct) {
      out.put_symbol(c);
      return;
    }
    begin_token(1);
    *p++ = c;
    col++;
  }

private:
  // Room for four numbers and the operator, each after a line break or a
  // blank, a number's whole text array copied at once, and the string's
  // parentheses and line break, and its bytes copied in whole blocks.
  static constexpr size_t TOKEN_ROOM =
    4 * (2 + sizeof(fixed_text::text)) + 8 + STRING_BLOCK;

  ps_output &out;
  bool direct;  // writing into the bytes held
  char *p = nullptr;
  int col = 0;
  int need_space = 0;

  // Takes the writer's state, with room for string_bytes more.
  void load(size_t string_bytes)
  {
    out.make_room(TOKEN_ROOM + string_bytes);
    p = out.held + out.nheld;
    col = out.col;
    need_space = out.need_space;
  }

  // A line break or a blank before a token of len bytes, as put_token.
  void begin_token(int len)
  {
    if (col > 0 && col + len + need_space > out.max_line_length) {
      *p++ = '\n';
      col = 0;
      need_space = 0;
    }
    if (need_space) {
      *p++ = ' ';
      col++;
    }
    need_space = 1;
  }
  // Hands the state back to the writer.
  void store()
  {
    out.nheld = size_t(p - out.held);
    out.col = col;
    out.need_space = need_space;
  }
  void put_string_by_writer(const char *s, int n)
  {
    if (direct)
      store();
    out.put_string(s, n);
    if (direct)
      load(0);
  }
};

class ps_font : public font {
public:
  static ps_font *load_ps_font(const char *s);
  ~ps_font() override;

  int encoding_index;     // ENCn of the document; -1 until first selected
  char *encoding;         // the `encoding' file, or null
  char *reencoded_name;   // internal name + "@" + encoding_index, or null

private:
  explicit ps_font(const char *nm);
  void handle_unknown_font_command(const char *command, const char *arg,
                                   const char *filename,
                                   int lineno) override;
};

// The glyphs of one font whose codes share the high byte `num' (not 0),
// reached through a font derived with their own encoding vector.
struct subencoding {
  font *p;
  unsigned num;
  int idx;
  char *subfont;
  const char *glyphs[256];
  subencoding *next;

  subencoding(font *f, unsigned n, int i, subencoding *s);
  ~subencoding();
  subencoding(const subencoding &) = delete;
  subencoding &operator=(const subencoding &) = delete;
};

// Font, size, height and slant of a text run; f null means none.
struct style {
  font *f = nullptr;
  subencoding *sub = nullptr;
  int point_size = 0;
  int height = 0;
  int slant = 0;

  style() = default;
  style(font *fp, subencoding *s, int size, int h, int sl)
    : f(fp), sub(s), point_size(size), height(h), slant(sl) {}
  bool operator==(const style &s) const
  {
    return f == s.f && sub == s.sub && point_size == s.point_size
           && height == s.height && slant == s.slant;
  }
  bool operator!=(const style &s) const { return !(*this == s); }
};

enum resource_type {
  RESOURCE_FONT,
  RESOURCE_PROCSET,
  RESOURCE_FILE,
  RESOURCE_ENCODING,
  RESOURCE_FORM,
  RESOURCE_PATTERN
};

struct resource;

// The resources a document needs or carries: the prologue, downloaded
// fonts and embedded files, copied through one parser of the structuring
// comments (ps_resource.cpp, ps_dsc.cpp).
class resource_manager {
public:
  resource_manager();
  ~resource_manager();
  resource_manager(const resource_manager &) = delete;
  resource_manager &operator=(const resource_manager &) = delete;

  void import_file(const char *filename, ps_output &out);
  void need_font(const char *name);
  void print_header_comments(ps_output &out);
  void document_setup(ps_output &out);
  void output_prolog(ps_output &out);

private:
  unsigned extensions;
  unsigned language_level;
  resource *procset_resource;
  resource *resource_list;

  resource *lookup_resource(resource_type type, string &name,
                            string &version, unsigned revision = 0);
  resource *lookup_resource(resource_type type, string &name);
  resource *lookup_font(const char *name);
  void read_download_file();
  void supply_resource(resource *r, int rank, FILE *outfp,
                       int is_document = 0);
  FILE *open_resource_file(resource *r, char **path);
  void process_file(int rank, FILE *fp, const char *filename, FILE *outfp);
  bool copy_dsc_line(string &buf, int rank, FILE *fp, FILE *outfp,
                     bool *in_header, bool *interesting, bool *saw_ext,
                     bool *saw_level);
  void read_header_comment(const char *line, bool *interesting,
                           bool *saw_ext, bool *saw_level);
  resource *read_file_arg(const char **ptr);
  resource *read_font_arg(const char **ptr);
  resource *read_procset_arg(const char **ptr);
  resource *read_resource_arg(const char **ptr);
  void print_resources_comment(unsigned flag, FILE *outfp);
  void print_extensions_comment(FILE *outfp);
  void print_language_level_comment(FILE *outfp);

  typedef int (resource_manager::*comment_proc)(const char *, int, FILE *,
                                                 FILE *);
  struct comment_info {
    const char *name;
    comment_proc proc;
  };
  static const comment_info comment_table[];

  int do_begin_resource(const char *ptr, int rank, FILE *fp, FILE *outfp);
  int do_include_resource(const char *ptr, int rank, FILE *fp, FILE *outfp);
  int do_begin_document(const char *ptr, int rank, FILE *fp, FILE *outfp);
  int do_include_document(const char *ptr, int rank, FILE *fp, FILE *outfp);
  int do_begin_procset(const char *ptr, int rank, FILE *fp, FILE *outfp);
  int do_include_procset(const char *ptr, int rank, FILE *fp, FILE *outfp);
  int do_begin_font(const char *ptr, int rank, FILE *fp, FILE *outfp);
  int do_include_font(const char *ptr, int rank, FILE *fp, FILE *outfp);
  int do_begin_file(const char *ptr, int rank, FILE *fp, FILE *outfp);
  int do_include_file(const char *ptr, int rank, FILE *fp, FILE *outfp);
  int change_to_end_resource(const char *ptr, int rank, FILE *fp,
                             FILE *outfp);
  int do_begin_preview(const char *ptr, int rank, FILE *fp, FILE *outfp);
  int do_begin_data(const char *ptr, int rank, FILE *fp, FILE *outfp);
  int do_begin_binary(const char *ptr, int rank, FILE *fp, FILE *outfp);
  void include_font(resource *r, int rank, FILE *outfp);
  void begin_resource_form(resource *r, FILE *outfp);
};

// Reads one line of fp whole into buf, line end dropped; false at the end
// of the file.  For the device's encoding and download lists.
bool read_whole_line(FILE *fp, string &buf);

class ps_printer : public printer {
public:
  explicit ps_printer(double pl);
  ~ps_printer() override;

  void draw(int code, int *p, int np, const environment *env) override;
  void begin_page(int n) override;
  void end_page(int page_length) override;
  font *make_font(const char *nm) override;
  void end_of_line() override;
  void special(char *arg, const environment *env, char type) override;
  void set_word(const char *s, size_t n, int kern, environment *env) override;
  void word_space(const environment *env) override;

private:
  static constexpr int SBUF_SIZE = 256;
  static constexpr int MAX_DEFINED_STYLES = 50;
  enum motion { NONE, RELATIVE_H, RELATIVE_V, RELATIVE_HV, ABSOLUTE };

  FILE *tempfp;
  ps_output out;
  int res;
  glyph *space_glyph;
  int pages_output;
  int paper_length;
  int equalise_spaces;
  // The run's bytes, readable up to a whole block of the string writer.
  char sbuf[SBUF_SIZE + ps_output::run_writer::STRING_BLOCK] = {};
  unsigned sbuf_escapes = 0;  // nonzero when a byte of sbuf needs an escape
  int sbuf_len;
  int sbuf_start_hpos;
  int sbuf_vpos;
  int sbuf_end_hpos;
  int sbuf_space_width;
  int sbuf_space_count;
  int sbuf_space_diff_count;
  int sbuf_space_code;
  int sbuf_kern;
  style sbuf_style;
  color sbuf_color;
  style output_style;
  subencoding *subencodings;
  int output_hpos;
  int output_vpos;
  int output_draw_point_size;
  int line_thickness;
  int output_line_thickness;
  unsigned char output_space_code;
  style defined_styles[MAX_DEFINED_STYLES];
  int ndefined_styles;
  int next_encoding_index;
  int next_subencoding_index;
  string defs;
  int ndefs;
  resource_manager rm;
  int invis_count;
  // The width of the space in the font and size asked for last: every run
  // with blanks needs it.
  font *space_width_font = nullptr;
  int space_width_size = -1;
  int space_width_value = 0;
  // What the words of one text state of the environment (environment::
  // text_state) need, worked out at its first word: the byte metrics of
  // its font and size, the style of its glyphs, and whether set_word's own
  // loop may print them (not when the slant is silly).
  unsigned long long word_state = 0;
  const byte_metrics *word_metrics = nullptr;
  style word_style;
  bool word_plain = false;
  // The text state whose style and colour the run is known to have; 0
  // when unknown (a run started by set_char, or a colour set meanwhile):
  // then the run's style and colour are compared in full.
  unsigned long long run_state = 0;
  // The text state whose words' style output_style is; 0 when unknown.
  unsigned long long output_style_state = 0;
  // Whether the font asked for last has a space, and its code: a run's
  // first blank needs them.
  font *space_code_font = nullptr;
  bool space_code_found = false;
  int space_code_value = 0;
  // A word marker met since the last glyph: the gap up to the next glyph
  // is a word space of the document, and becomes a blank byte, the one
  // kind of gap that does (readers of the text take blanks for word
  // spaces).  Where it began, for a run that starts with its blank.
  bool word_space_pending = false;
  int word_space_hpos = 0;
  int word_space_vpos = 0;

  void set_char(glyph *g, font *f, const environment *env, int w,
                const char *name) override;
  // Adds a glyph at h to the run; false when it cannot join.  Inline for
  // a glyph where the run ends, most of them, and for the second glyph of
  // a run, whose gap becomes the run's kern when it is narrower than half
  // a space (a wider one reads as a space, and stays between two runs).
  // A gap is a blank of the run when it is a word space, and only then.
  bool extend_run(unsigned char code, int h, int w)
  {
    if (h == sbuf_end_hpos) {
      add_to_run(code);
      sbuf_end_hpos = clip((long long)sbuf_end_hpos + w + sbuf_kern);
      return true;
    }
    // After a word space, a glyph before the run's end (a kern that
    // narrows it) never joins.
    if (word_space_pending)
      return h > sbuf_end_hpos && extend_run_after_gap(code, h, w);
    if (sbuf_len == 1 && sbuf_kern == 0
        && (h < sbuf_end_hpos
            || is_narrow_gap((long long)h - sbuf_end_hpos))) {
      sbuf_kern = clip((long long)h - sbuf_end_hpos);
      sbuf_end_hpos = clip((long long)h + sbuf_kern + w);
      add_to_run(code);
      return true;
    }
    return false;
  }
  bool extend_run_after_gap(unsigned char code, int h, int w);
  bool is_narrow_gap(long long gap);
  bool add_blank(int h);
  // Ends the run, if any, before a glyph at h that cannot join it; a word
  // space up to h ends it with a blank when the run can take one.
  void end_run(int h)
  {
    if (word_space_pending)
      end_run_with_blank(h);
    if (sbuf_len > 0)
      flush_sbuf();
  }
  void end_run_with_blank(int h);
  void start_run_with_blank();
  // Appends a byte to the run's string.
  void add_to_run(unsigned char code)
  {
    sbuf[sbuf_len++] = char(code);
    sbuf_escapes |= literal_cost(code) - 1;
  }
  // Whether a glyph of sty at env's place and colour may join the run.
  bool run_takes(const style &sty, const environment *env)
  {
    return sbuf_len > 0 && sty == sbuf_style && sbuf_vpos == env->vpos
           && has_run_color(env->col);
  }
  void take_word_state(const environment *env);
  // Whether a word's glyph of the environment may join the run, by the
  // text state when the run is known to have it.
  bool run_takes_word(const environment *env)
  {
    if (sbuf_len == 0 || sbuf_vpos != env->vpos)
      return false;
    if (run_state == env->text_state)
      return true;
    if (!run_takes(word_style, env))
      return false;
    run_state = env->text_state;
    return true;
  }
  // Whether c is the colour of the runs; inline for the default colour,
  // which most text has.
  bool has_run_color(const color *c)
  {
    return (c->is_default() && sbuf_color.is_default()) || sbuf_color == *c;
  }
  // A new run of the glyph at env's place (inline: a run starts at about
  // every third glyph).
  void start_run(unsigned char code, const style &sty,
                 const environment *env, int w)
  {
    sbuf_len = 1;
    sbuf[0] = char(code);
    sbuf_escapes = literal_cost(code) - 1;
    sbuf_end_hpos = clip((long long)env->hpos + w);
    sbuf_start_hpos = env->hpos;
    sbuf_vpos = env->vpos;
    sbuf_style = sty;
    sbuf_space_code = -1;
    sbuf_space_width = 0;
    sbuf_space_count = 0;
    sbuf_space_diff_count = 0;
    sbuf_kern = 0;
    run_state = 0;
    if (!has_run_color(env->col))
      set_color(env->col);
  }
  // The same after the run before, if any, has ended; a run that a word
  // space leads into begins with its blank when it can.
  void begin_run(unsigned char code, const style &sty,
                 const environment *env, int w)
  {
    end_run(env->hpos);
    start_run(code, sty, env, w);
    if (word_space_pending)
      start_run_with_blank();
  }
  void flush_sbuf();
  inline int space_adjustment(bool *adjusted);  // ps_text.cpp only
  int space_width(const style &sty);
  // Whether f has a space; its code in *codep then.  Inline for the font
  // asked for last.
  bool space_code(font *f, int *codep)
  {
    if (f != space_code_font)
      look_up_space_code(f);
    if (space_code_found)
      *codep = space_code_value;
    return space_code_found;
  }
  void look_up_space_code(font *f);
  void set_style(const style &sty);
  void set_space_code(unsigned char c);
  void set_color(color *c, int fill = 0);
  void fill_path(const environment *env);
  void set_line_thickness_and_color(const environment *env);
  void stroke(const environment *env);
  void draw_spline(int *p, int np, const environment *env);
  void draw_arc(int *p, const environment *env);
  int set_encoding_index(ps_font *f);
  // The subencoding of glyph g of f, whose code has a high byte.
  subencoding *set_subencoding(font *f, glyph *g, unsigned code);
  char *get_subfont(subencoding *sub, const char *stem);
  void define_encoding(const char *encoding, int encoding_index);
  void reencode_font(ps_font *f);
  void encode_fonts();
  void encode_subfont(subencoding *sub);
  void encode_subfonts();
  void forget_output_state();
  void write_header();
  void write_setup();
  void write_defs_dict();
  int media_width();
  int media_height();
  void media_set();

  // Device controls (ps_control.cpp).
  void do_exec(char *arg, const environment *env);
  void do_def(char *arg, const environment *env);
  void do_mdef(char *arg, const environment *env);
  void do_import(char *arg, const environment *env);
  void do_file(char *arg, const environment *env);
  void do_invis(char *arg, const environment *env);
  void do_endinvis(char *arg, const environment *env);
  void add_defs(const char *code, int n);
  void forget_after_fragment();
};

// Compatibility bits of broken_flags.
enum {
  NO_SETUP_SECTION = 1,
  STRIP_PERCENT_BANG = 2,
  STRIP_STRUCTURE_COMMENTS = 4,
  USE_PS_ADOBE_2_0 = 8,
  NO_PAPERSIZE = 16
};

// Switches of the program (ps_main.cpp).
extern int broken_flags;
extern int ncopies;
extern int linewidth;
extern int landscape_flag;
extern int manual_feed_flag;
extern int guess_flag;
extern double user_paper_length;
extern double user_paper_width;
extern int cmyk_flag;
extern int safer_flag;  // refuse absolute names and `..' in embedded files
extern search_path include_search_path;

extern const char *const dict_name;
extern const char *const defs_dict_name;

const char *make_encoding_name(int encoding_index);
const char *make_subencoding_name(int subencoding_index);
double radians(double d);
double degrees(double r);

#endif
