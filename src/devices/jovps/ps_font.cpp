// Fonts, their encoding vectors and subencodings, and the selection of a
// style through the page's cache of font definitions F0 to F49.

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "ps.h"

namespace {

constexpr double PI = 3.141592653589793;

// A new[] copy of "%s<sep>%d".
char *make_name(const char *stem, const char *sep, int n)
{
  // The 16 leaves room for a sign, the ten digits of a 32-bit int and the closing NUL.
  size_t len = strlen(stem) + strlen(sep) + 16;
  char *s = new char[len];
  snprintf(s, len, "%s%s%d", stem, sep, n);
  return s;
}

}  // namespace

double radians(double d) { return d * PI / 180.0; }
double degrees(double r) { return r * 180.0 / PI; }

// The name lives in a static buffer that the next call overwrites, so it must be used before then.
const char *make_encoding_name(int encoding_index)
{
  static char buf[3 + 3 * sizeof(int) + 1];
  snprintf(buf, sizeof buf, "ENC%d", encoding_index);
  return buf;
}

const char *make_subencoding_name(int subencoding_index)
{
  static char buf[6 + 3 * sizeof(int) + 1];
  snprintf(buf, sizeof buf, "SUBENC%d", subencoding_index);
  return buf;
}

// The newline is dropped. An empty line gives true with an empty buf, and a last line without a
// newline is still returned.
bool read_whole_line(FILE *fp, string &buf)
{
  buf.clear();
  int c;
  while ((c = getc_unlocked(fp)) != EOF && c != '\n')
    buf += char(c);
  return c != EOF || !buf.empty();
}

ps_font::ps_font(const char *nm)
  : font(nm), encoding_index(-1), encoding(nullptr), reencoded_name(nullptr)
{
}

ps_font::~ps_font()
{
  delete[] encoding;
  delete[] reencoded_name;
}

ps_font *ps_font::load_ps_font(const char *s)
{
  ps_font *f = new ps_font(s);
  if (f->load())
    return f;
  delete f;
  return nullptr;
}

void ps_font::handle_unknown_font_command(const char *command,
                                          const char *arg,
                                          const char *filename, int lineno)
{
  if (strcmp(command, "encoding") != 0)
    return;
  if (arg == nullptr) {
    error_with_file_and_line(filename, lineno,
                             "`encoding' command requires an argument");
    return;
  }
  // A second encoding line replaces the first. The copy made here belongs to the font and is freed
  // by its destructor.
  delete[] encoding;
  encoding = strsave(arg);
}

subencoding::subencoding(font *f, unsigned n, int i, subencoding *s)
  : p(f), num(n), idx(i), subfont(nullptr), glyphs(), next(s)
{
}

subencoding::~subencoding() { delete[] subfont; }

font *ps_printer::make_font(const char *nm)
{
  return ps_font::load_ps_font(nm);
}

// Fonts that name the same encoding share one index, so encode_fonts() writes that vector once.
// f->encoding must not be null, which set_style() checks before it calls this.
int ps_printer::set_encoding_index(ps_font *f)
{
  if (f->encoding_index >= 0)
    return f->encoding_index;
  for (font_pointer_list *p = font_list; p != nullptr; p = p->next)
    if (p->p != f) {
      ps_font *g = static_cast<ps_font *>(p->p);
      if (g->encoding != nullptr && g->encoding_index >= 0
          && strcmp(g->encoding, f->encoding) == 0)
        return f->encoding_index = g->encoding_index;
    }
  return f->encoding_index = next_encoding_index++;
}

subencoding *ps_printer::set_subencoding(font *f, glyph *g, unsigned code)
{
  // The high part of code picks the subencoding and the low byte the slot in it: 321 is 1 * 256 +
  // 65, so slot 65 of number 1. Each font has subencodings of its own.
  unsigned num = code >> 8;
  subencoding *p = subencodings;
  while (p != nullptr && (p->p != f || p->num != num))
    p = p->next;
  if (p == nullptr)
    p = subencodings =
      new subencoding(f, num, next_subencoding_index++, subencodings);
  p->glyphs[code & 0xff] = f->get_special_device_encoding(g);
  return p;
}

char *ps_printer::get_subfont(subencoding *sub, const char *stem)
{
  // The name is made once and kept: stem T and idx 3 give T@@3. It belongs to sub, whose
  // destructor frees it.
  if (sub->subfont == nullptr)
    sub->subfont = make_name(stem, "@@", sub->idx);
  return sub->subfont;
}

void ps_printer::define_encoding(const char *encoding, int encoding_index)
{
  const char *vec[256] = {};
  char *path;
  FILE *fp = font::open_file(encoding, &path);
  if (fp == nullptr)
    fatal("can't open encoding file `%1'", encoding);
  string line;
  int lineno = 0;
  while (read_whole_line(fp, line)) {
    lineno++;
    line += '\0';
    // strtok() cuts the line up in place, hence the cast; the next pass fills line afresh, so the
    // names kept must be copies.
    char *p = const_cast<char *>(line.contents());
    while (*p == ' ' || *p == '\t' || *p == '\r')
      p++;
    if (*p == '\0' || *p == '#')
      continue;
    static const char white[] = " \t\r\n";
    char *name = strtok(p, white);
    char *num = strtok(nullptr, white);
    // As "%d" reads it: a long kept in an int.
    char *end = num;
    // A line holds a name and a code: "A 65" fills slot 65. With no second field, end and num are
    // both null and fail the same test as a field without digits.
    int n = num == nullptr ? 0 : int(strtol(num, &end, 10));
    if (end == num || n < 0 || n > 255)
      fatal_with_file_and_line(path, lineno, "bad second field");
    // A code given twice keeps the later name.
    delete[] vec[n];
    vec[n] = strsave(name);
  }
  fclose(fp);
  delete[] path;
  out.put_literal_symbol(make_encoding_name(encoding_index))
     .put_delimiter('[');
  for (int i = 0; i < 256; i++) {
    out.put_literal_symbol(vec[i] != nullptr ? vec[i] : ".notdef");
    delete[] vec[i];
  }
  out.put_delimiter(']').put_symbol("def");
}

void ps_printer::reencode_font(ps_font *f)
{
  out.put_literal_symbol(f->reencoded_name)
     .put_symbol(make_encoding_name(f->encoding_index))
     .put_literal_symbol(f->get_internal_name())
     .put_symbol("RE");
}

void ps_printer::encode_fonts()
{
  if (next_encoding_index == 0)
    return;
  char *done = new char[next_encoding_index]();
  for (font_pointer_list *p = font_list; p != nullptr; p = p->next) {
    ps_font *f = static_cast<ps_font *>(p->p);
    // set_style() gives a font its index and its reencoded_name together, so a font that passes
    // this test has a name for RE to define.
    if (f->encoding_index < 0)
      continue;
    vemta_assert(f->encoding_index < next_encoding_index);
    if (!done[f->encoding_index]) {
      done[f->encoding_index] = 1;
      define_encoding(f->encoding, f->encoding_index);
    }
    reencode_font(f);
  }
  delete[] done;
}

void ps_printer::encode_subfont(subencoding *sub)
{
  out.put_literal_symbol(make_subencoding_name(sub->idx)).put_delimiter('[');
  for (const char *name : sub->glyphs)
    out.put_literal_symbol(name != nullptr ? name : ".notdef");
  out.put_delimiter(']').put_symbol("def");
}

void ps_printer::encode_subfonts()
{
  // Each subencoding is unlinked and deleted once written, so the list ends up empty.
  while (subencodings != nullptr) {
    subencoding *sub = subencodings;
    encode_subfont(sub);
    out.put_literal_symbol(sub->subfont)
       .put_symbol(make_subencoding_name(sub->idx))
       .put_literal_symbol(sub->p->get_internal_name())
       .put_symbol("RE");
    subencodings = sub->next;
    delete sub;
  }
}

void ps_printer::set_style(const style &sty)
{
  char buf[1 + 3 * sizeof(int) + 1];
  for (int i = 0; i < ndefined_styles; i++)
    if (sty == defined_styles[i]) {
      snprintf(buf, sizeof buf, "F%d", i);
      out.put_symbol(buf);
      return;
    }
  // When the cache is full the count starts again at 0: the older entries are no longer found, and
  // F0 is defined anew.
  if (ndefined_styles >= MAX_DEFINED_STYLES)
    ndefined_styles = 0;
  snprintf(buf, sizeof buf, "F%d", ndefined_styles);
  out.put_literal_symbol(buf);
  const char *psname = sty.f->get_internal_name();
  if (psname == nullptr)
    fatal("no internalname specified for font `%1'", sty.f->get_name());
  ps_font *f = static_cast<ps_font *>(sty.f);
  // A subencoding takes precedence over the font's own encoding; with neither, the internal name
  // is used as it is.
  if (sty.sub != nullptr)
    psname = get_subfont(sty.sub, psname);
  else if (f->encoding != nullptr) {
    if (f->reencoded_name == nullptr)
      f->reencoded_name = make_name(psname, "@", set_encoding_index(f));
    psname = f->reencoded_name;
  }
  const int unit = device_desc.res / (72 * device_desc.sizescale);
  out.put_fix_number(clip((long long)unit * sty.point_size));
  // Height 0 stands for the point size. An h of 10000 with a slant of 12 degrees gives c = 2126,
  // the sideways shift over that height. With neither height nor slant the shorter SF form does.
  if (sty.height != 0 || sty.slant != 0) {
    int h = clip((long long)(sty.height == 0 ? sty.point_size : sty.height)
                 * unit);
    int c = clip((long long)(h * tan(radians(sty.slant)) + .5));
    out.put_fix_number(c).put_fix_number(h).put_literal_symbol(psname)
       .put_symbol("MF");
  }
  else
    out.put_literal_symbol(psname).put_symbol("SF");
  // The count rises only here, so the entry lands in the slot whose F number was written above.
  defined_styles[ndefined_styles++] = sty;
}
