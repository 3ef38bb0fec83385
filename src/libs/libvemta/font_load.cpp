// Reading a font description file into a font.
#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include "desc_words.h"
#include "error.h"
#include "font.h"
#include "font_metric.h"
#include "int_range.h"
#include "lib.h"
#include "textfile.h"

// Reads one font description file into f; each method returns 0 after
// reporting an error through the text_file.
class font_file_reader {
public:
  font_file_reader(font &fnt, text_file &file, int head)
    : f(fnt), t(file), head_only(head)
  {
  }
  int read();

private:
  font &f;
  text_file &t;
  int head_only;
  const char *section = nullptr;  // the current section command
  bool saw_charset = false;
  char last_kern_name[32];         // the first glyph of the last kern pair
  glyph *last_kern_glyph = nullptr;  // and its glyph, or null

  int read_header();
  int read_header_line(char *line);
  int read_ligatures(char *rest);
  int read_sections();
  int read_kernpairs();
  glyph *kern_glyph(const char *nm);
  int read_charset();
  int read_charset_entry(const char *nm, char *metrics, char *rest,
                         glyph **last);
  bool next_section_line(char **first, char **second, char **rest);
  static bool is_section_command(const char *w);
  void set_default_space_width();
};

// Whether two words are the same: compared here, as the words of these
// files are a few bytes (a call of the library's strcmp costs more).
static bool same(const char *a, const char *b)
{
  for (; *a == *b; a++, b++)
    if (*a == '\0')
      return true;
  return false;
}

bool font_file_reader::is_section_command(const char *w)
{
  return same(w, "kernpairs") || same(w, "charset");
}

int font_file_reader::read_ligatures(char *rest)
{
  static const struct {
    const char *name;
    int bit;
  } ligature_names[] = {
    {"ff", font::LIG_ff}, {"fi", font::LIG_fi}, {"fl", font::LIG_fl},
    {"ffi", font::LIG_ffi}, {"ffl", font::LIG_ffl},
  };
  for (char *w; (w = next_word(&rest)) && !same(w, "0");) {
    int bit = 0;
    for (const auto &l : ligature_names)
      if (same(w, l.name))
        bit = l.bit;
    if (!bit) {
      t.error("unrecognised ligature `%1'", w);
      return 0;
    }
    f.ligatures |= unsigned(bit);
  }
  return 1;
}

int font_file_reader::read_header_line(char *line)
{
  char *arg;
  char *command = split_command(line, &arg);
  char *rest = arg;
  if (same(command, "name"))
    return 1;
  if (same(command, "spacewidth")) {
    char *w = next_word(&rest);
    int n;
    if (!w || !scan_int(w, &n) || n <= 0) {
      t.error("bad argument for `spacewidth' command");
      return 0;
    }
    f.space_width = n;
    return 1;
  }
  if (same(command, "slant")) {
    char *w = next_word(&rest);
    char *end;
    double s = w ? strtod(w, &end) : 0;
    if (!w || end == w || !(s > -90 && s < 90)) {
      t.error("bad argument for `slant' command");
      return 0;
    }
    f.slant = s;
    return 1;
  }
  if (same(command, "ligatures"))
    return read_ligatures(rest);
  if (same(command, "internalname")) {
    char *w = next_word(&rest);
    if (!w) {
      t.error("`internalname' command requires argument");
      return 0;
    }
    delete[] f.internalname;
    f.internalname = strsave(w);
    return 1;
  }
  if (same(command, "special")) {
    f.special = 1;
    return 1;
  }
  if (is_section_command(command)) {
    section = command;
    return 1;
  }
  f.handle_unknown_font_command(command, arg, t.path, t.lineno);
  return 1;
}

int font_file_reader::read_header()
{
  while (!section && t.next())
    if (!read_header_line(t.buf))
      return 0;
  return 1;
}

// Reads the next line of a section into its first two words and the rest.
// False at the end of the file, and at a line of one word, which ends the
// section and becomes the next section command.
bool font_file_reader::next_section_line(char **first, char **second,
                                         char **rest)
{
  section = nullptr;
  if (!t.next())
    return false;
  *rest = t.buf;
  *first = next_word(rest);
  *second = next_word(rest);
  if (!*second) {
    section = *first;
    return false;
  }
  return true;
}

// The glyph of the first name of a kern pair: the pairs of one glyph come
// in a row, so the last one is kept.
glyph *font_file_reader::kern_glyph(const char *nm)
{
  if (last_kern_glyph != nullptr && same(nm, last_kern_name))
    return last_kern_glyph;
  glyph *g = name_to_glyph(nm);
  if (strlen(nm) < sizeof last_kern_name) {
    strcpy(last_kern_name, nm);
    last_kern_glyph = g;
  }
  else
    last_kern_glyph = nullptr;
  return g;
}

int font_file_reader::read_kernpairs()
{
  char *n1, *n2, *rest;
  while (next_section_line(&n1, &n2, &rest)) {
    // With an amount after it, the second name ended at a blank, which
    // became its NUL: rest is past that NUL.
    const char *names_end = rest;
    char *amount = next_word(&rest);
    if (!amount) {
      t.error("missing kern amount");
      return 0;
    }
    int n;
    if (!scan_int(amount, &n)) {
      t.error("bad kern amount `%1'", amount);
      return 0;
    }
    if (font::kern_pairs_on_demand)
      f.add_pending_kern(n1, names_end, n);
    else {
      glyph *g1 = kern_glyph(n1);
      f.add_kern(g1, name_to_glyph(n2), n);
    }
  }
  return 1;
}

// Reads the metrics "width[,height[,depth[,italic[,left[,subscript]]]]]".
static bool scan_metrics(const char *s, font_char_metric *m)
{
  int *fields[] = {&m->width, &m->height, &m->depth, &m->italic_correction,
                   &m->pre_math_space, &m->subscript_correction};
  for (int *field : fields)
    *field = 0;
  s = scan_int(s, &m->width);
  if (!s)
    return false;
  for (int i = 1; i < 6 && *s == ','; i++) {
    s = scan_int(s + 1, fields[i]);
    if (!s)
      break;
  }
  return true;
}

// Reads an integer in C syntax (decimal, 0x hexadecimal, leading-0 octal),
// clamped to the range of int; false when the word begins with no number.
static bool scan_code(const char *w, int *code)
{
  // Most codes are a few decimal digits without a leading zero.
  if (w[0] >= '1' && w[0] <= '9') {
    int n = 0;
    int i = 0;
    for (; i < 9 && w[i] >= '0' && w[i] <= '9'; i++)
      n = n * 10 + (w[i] - '0');
    if (w[i] == '\0') {
      *code = n;
      return true;
    }
  }
  char *end;
  errno = 0;
  long n = strtol(w, &end, 0);
  if (end == w)
    return false;
  *code = clamp_to_int((long long)n);
  return true;
}

int font_file_reader::read_charset_entry(const char *nm, char *metrics,
                                         char *rest, glyph **last)
{
  font_char_metric m;
  if (!scan_metrics(metrics, &m)) {
    t.error("bad width for `%1'", nm);
    return 0;
  }
  char *type = next_word(&rest);
  if (!type) {
    t.error("missing character type for `%1'", nm);
    return 0;
  }
  int type_value;
  if (!scan_int(type, &type_value)) {
    t.error("bad character type for `%1'", nm);
    return 0;
  }
  if (type_value < 0 || type_value > 255) {
    t.error("character type `%1' out of range", type_value);
    return 0;
  }
  m.type = static_cast<signed char>(type_value);
  char *code = next_word(&rest);
  if (!code) {
    t.error("missing code for `%1'", nm);
    return 0;
  }
  if (!scan_code(code, &m.code)) {
    t.error("bad code `%1' for character `%2'", code, nm);
    return 0;
  }
  char *device_name = next_word(&rest);
  m.special_device_coding = nullptr;
  if (device_name && !same(device_name, "--")) {
    if (!f.texts)
      f.texts = new font_text_store;
    m.special_device_coding = f.texts->save(device_name);
  }
  if (same(nm, "---")) {
    *last = number_to_glyph(m.code);
    f.add_entry(*last, m);
  }
  else {
    *last = name_to_glyph(nm);
    f.add_entry(*last, m);
    f.copy_entry(number_to_glyph(m.code), *last);
  }
  return 1;
}

int font_file_reader::read_charset()
{
  saw_charset = true;
  glyph *last = nullptr;
  char *nm, *second, *rest;
  while (next_section_line(&nm, &second, &rest)) {
    if (second[0] == '"') {
      if (!last) {
        t.error("first charset entry is duplicate");
        return 0;
      }
      if (same(nm, "---")) {
        t.error("unnamed character cannot be duplicate");
        return 0;
      }
      f.copy_entry(name_to_glyph(nm), last);
    }
    else if (!read_charset_entry(nm, second, rest, &last))
      return 0;
  }
  if (!last) {
    t.error("I didn't seem to find any characters");
    return 0;
  }
  return 1;
}

int font_file_reader::read_sections()
{
  t.skip_comments = 0;
  while (section) {
    if (!is_section_command(section)) {
      t.error("unrecognised command `%1' after `kernpairs' or `charset' "
              "command",
              section);
      return 0;
    }
    if (head_only)
      return 1;
    if (!(same(section, "kernpairs") ? read_kernpairs() : read_charset()))
      return 0;
  }
  return 1;
}

void font_file_reader::set_default_space_width()
{
  if (f.space_width != 0)
    return;
  int em_third = 216 * device_desc.sizescale;
  int uw = device_desc.unitwidth;
  f.space_width = f.zoom ? scale_round(uw, device_desc.res, em_third, f.zoom)
                         : scale_round(uw, device_desc.res, em_third);
}

int font_file_reader::read()
{
  if (!read_header())
    return 0;
  if (!section) {
    if (!device_desc.is_unicode) {
      t.error("missing charset command");
      return 0;
    }
  }
  else {
    if (!read_sections())
      return 0;
    if (head_only)
      return 1;
    f.compact();
    if (!saw_charset && !device_desc.is_unicode) {
      t.error("missing `charset' command");
      return 0;
    }
  }
  set_default_space_width();
  return 1;
}

int font::load(int *not_found, int head_only)
{
  if (strcmp(name, "DESC") == 0) {
    if (not_found)
      *not_found = 1;
    else
      error("`DESC' is not a valid font file name");
    return 0;
  }
  char *path;
  FILE *fp = open_file(name, &path);
  if (!fp) {
    if (not_found)
      *not_found = 1;
    else
      error("can't find font file `%1'", name);
    return 0;
  }
  text_file t(fp, path);
  t.skip_comments = 1;
  t.silent = head_only;
  return font_file_reader(*this, t, head_only).read();
}

font *font::load_font(const char *s, int *not_found, int head_only)
{
  font *f = new font(s);
  if (!f->load(not_found, head_only)) {
    delete f;
    return nullptr;
  }
  return f;
}
