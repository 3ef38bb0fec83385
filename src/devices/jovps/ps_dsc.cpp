// Copying PostScript files through the parser of their structuring
// comments: Include comments become the resources, Begin and End comments
// take the Resource form, previews are skipped, binary data is copied
// untouched.

#include <stdlib.h>
#include <string.h>

#include "ps_resource.h"

namespace {

bool is_white(int c)
{
  return c == '\n' || c == '\r' || c == ' ' || c == '\t' || c == '\f';
}

const char *skip_white(const char *p)
{
  while (is_white(static_cast<unsigned char>(*p)))
    p++;
  return p;
}

// Tab, newline, form feed, carriage return and everything from 27 up except 127 pass.
// ps_get_line() reports the others but still keeps them.
bool is_valid_char(int c)
{
  return c == 9 || c == 10 || c == 12 || c == 13 || (c >= 27 && c <= 126)
         || c >= 128;
}

// An unsigned decimal argument in *result; false after a message, with
// *result 0.
bool read_uint_arg(const char **ptr, unsigned *result)
{
  *result = 0;
  const char *p = skip_white(*ptr);
  if (*p == '\0') {
    error("missing argument");
    return false;
  }
  char *end;
  long n = strtol(p, &end, 10);
  if (end == p) {
    error("not an integer");
    return false;
  }
  *ptr = end;
  if (n < 0) {
    error("argument must not be negative");
    return false;
  }
  *result = unsigned(n);
  return true;
}

// A text argument: a word, or a text in balanced parentheses with
// escapes.  False after a message.
bool read_text_arg(const char **ptr, string &result)
{
  result.clear();
  const char *p = skip_white(*ptr);
  if (*p == '\0') {
    error("missing argument");
    return false;
  }
  // A bare word ends at white space and is taken literally; escapes count only inside parentheses.
  if (*p != '(') {
    while (*p != '\0' && !is_white(static_cast<unsigned char>(*p)))
      result += *p++;
    *ptr = p;
    return true;
  }
  // level counts the nested parentheses still open, which stay in the text; only a ")" met at
  // level 0 ends it, so (a(b)c) gives a(b)c.
  int level = 0;
  for (p++;; p++) {
    if (*p == '\0' || *p == '\n' || *p == '\r') {
      error("missing ')'");
      return false;
    }
    if (*p == ')' && level == 0) {
      *ptr = p + 1;
      return true;
    }
    if (*p == '(')
      level++;
    else if (*p == ')')
      level--;
    if (*p != '\\') {
      result += *p;
      continue;
    }
    p++;
    switch (*p) {
    case 'n': result += '\n'; break;
    case 'r': result += '\r'; break;
    case 't': result += '\t'; break;
    case 'b': result += '\b'; break;
    case 'f': result += '\f'; break;
    // Steps back so that the p++ of the loop lands on the NUL again and the missing ")" is
    // reported, instead of running past the end of the text.
    case '\0': p--; break;
    default:
      // Up to three octal digits, cut to one byte: \101 gives 65, the letter A.
      if (*p >= '0' && *p <= '7') {
        int v = *p - '0';
        for (int i = 1; i < 3 && p[1] >= '0' && p[1] <= '7'; i++)
          v = v * 8 + (*++p - '0');
        result += char(v & 0xff);
      }
      else
        result += *p;
      break;
    }
  }
}

// The name of a resource of the given type: a text argument that is not
// empty.  False after a message.
bool read_name_arg(const char **ptr, resource_type type, string &result)
{
  if (!read_text_arg(ptr, result))
    return false;
  if (result.empty()) {
    error("empty %1 name", resource_table[type]);
    return false;
  }
  return true;
}

// The index of the next word in the table, or -1.
int read_one_of(const char **ptr, const char *const *table, int n)
{
  const char *p = skip_white(*ptr);
  if (*p == '\0')
    return -1;
  const char *end = p;
  while (*end != '\0' && !is_white(static_cast<unsigned char>(*end)))
    end++;
  // The whole word must equal an entry. *ptr moves only on a match, so after -1 the caller still
  // stands before the word.
  for (int i = 0; i < n; i++)
    if (strlen(table[i]) == size_t(end - p)
        && strncmp(table[i], p, end - p) == 0) {
      *ptr = end;
      return i;
    }
  return -1;
}

// Bit i of the result stands for names[i], so "CMYK FileSystem" gives 2 | 8 = 10. An unknown word
// is reported and skipped, and the words after it still count.
unsigned parse_extensions(const char *ptr)
{
  static const char *const names[] = {"DPS", "CMYK", "Composite",
                                      "FileSystem"};
  unsigned result = 0;
  for (;;) {
    ptr = skip_white(ptr);
    if (*ptr == '\0')
      break;
    const char *end = ptr;
    while (*end != '\0' && !is_white(static_cast<unsigned char>(*end)))
      end++;
    int i = read_one_of(&ptr, names, 4);
    if (i >= 0)
      result |= 1U << i;
    else {
      string word(ptr, int(end - ptr));
      word += '\0';
      error("unknown extension `%1'", word.contents());
      ptr = end;
    }
  }
  return result;
}

// A line end of binary data: a newline, or a carriage return not followed
// by one (which is pushed back).
bool copy_byte(int c, FILE *fp, FILE *outfp)
{
  if (outfp != nullptr)
    putc(c, outfp);
  if (c == '\n')
    return true;
  if (c != '\r')
    return false;
  // One byte of look-ahead: in CR LF the CR is not a line end but the LF, read next, is, so the
  // pair counts once. A CR that ends the file counts as a line end.
  int d = getc(fp);
  if (d != EOF)
    ungetc(d, fp);
  return d != '\n';
}

// Consumes at most one line end, be it CR, LF or CR LF; any other character is pushed back, as it
// begins the next line.
void skip_possible_newline(FILE *fp, FILE *outfp)
{
  int c = getc(fp);
  if (c == '\r') {
    current_lineno++;
    if (outfp != nullptr)
      putc('\r', outfp);
    int d = getc(fp);
    if (d == '\n') {
      if (outfp != nullptr)
        putc('\n', outfp);
    }
    else if (d != EOF)
      ungetc(d, fp);
  }
  else if (c == '\n') {
    current_lineno++;
    if (outfp != nullptr)
      putc('\n', outfp);
  }
  else if (c != EOF)
    ungetc(c, fp);
}

// Copies count bytes, or count line ends with lines; false at the end of
// the file.
bool copy_data(unsigned count, bool lines, FILE *fp, FILE *outfp)
{
  while (count > 0) {
    int c = getc(fp);
    if (c == EOF)
      return false;
    bool line_end = copy_byte(c, fp, outfp);
    if (line_end)
      current_lineno++;
    // By bytes, each one counts; by lines, only the byte that completes a line end does. The bytes
    // a, LF, b, CR, LF are five bytes or two lines.
    if (!lines || line_end)
      count--;
  }
  return true;
}

// Writes a line of ps_get_line, NUL bytes included.
void put_line(const string &buf, FILE *outfp)
{
  // The last character is the NUL that ps_get_line() adds; it is not part of the line.
  fwrite(buf.contents(), 1, size_t(buf.length() - 1), outfp);
}

bool starts_with(const string &buf, const char *s)
{
  size_t n = strlen(s);
  return size_t(buf.length()) >= n && memcmp(buf.contents(), s, n) == 0;
}

}  // namespace

// Writes s in a form that read_text_arg() reads back. A printable word with balanced parentheses
// and no leading "(" goes out bare, so ab(c) is unchanged; anything else is put in parentheses
// with escapes. An empty string becomes (), since a bare one would vanish.
void print_ps_string(const string &s, FILE *outfp)
{
  int len = s.length();
  const char *str = s.contents();
  // Parentheses are balanced when level ends at 0; it stops at -1 at the
  // first ")" without its "(".
  int level = 0;
  for (int i = 0; i < len; i++)
    if (str[i] == '(')
      level++;
    else if (str[i] == ')' && --level < 0)
      break;
  bool plain = len > 0 && str[0] != '(' && level == 0;
  for (int i = 0; plain && i < len; i++)
    if (static_cast<unsigned char>(str[i]) <= 0x20
        || static_cast<unsigned char>(str[i]) > 0x7e)
      plain = false;
  if (plain) {
    fwrite(str, 1, len, outfp);
    return;
  }
  putc('(', outfp);
  for (int i = 0; i < len; i++) {
    unsigned char c = static_cast<unsigned char>(str[i]);
    switch (c) {
    case '(':
    case ')':
      // Balanced parentheses can stand unescaped inside a string. Otherwise each one gets a
      // backslash: a)b leaves level at -1 and becomes (a\)b).
      if (level != 0)
        putc('\\', outfp);
      putc(c, outfp);
      break;
    case '\\': fputs("\\\\", outfp); break;
    case '\n': fputs("\\n", outfp); break;
    case '\r': fputs("\\r", outfp); break;
    case '\t': fputs("\\t", outfp); break;
    case '\b': fputs("\\b", outfp); break;
    case '\f': fputs("\\f", outfp); break;
    default:
      // The escape has three digits at all times, so that a digit following it in the text is not
      // taken as part of it.
      if (c < 0x20 || c > 0x7e)
        fprintf(outfp, "\\%03o", c);
      else
        putc(c, outfp);
      break;
    }
  }
  putc(')', outfp);
}

// A line may end in LF, CR, CR LF or at the end of the file; whichever it was, buf ends in one
// newline and a NUL. The result is 0 only when no character is left. After a lone CR the character
// read ahead is pushed back for the next call.
int ps_get_line(string &buf, FILE *fp)
{
  buf.clear();
  int c = getc_unlocked(fp);
  if (c == EOF)
    return 0;
  current_lineno++;
  while (c != '\r' && c != '\n' && c != EOF) {
    if (!is_valid_char(c))
      error("invalid input character code %1", c);
    buf += char(c);
    c = getc_unlocked(fp);
  }
  buf += '\n';
  buf += '\0';
  if (c == '\r') {
    c = getc_unlocked(fp);
    if (c != '\n' && c != EOF)
      ungetc(c, fp);
  }
  return 1;
}

// The result points into buf, just after the name, and holds only while buf is unchanged. A name
// with a colon may be followed by anything; one without must end there, so EndFile does not match
// a line starting with %%EndFileList.
const char *matches_comment(string &buf, const char *comment)
{
  size_t n = strlen(comment);
  // n + 3 covers the two percent signs, the name and the closing NUL, so the character after the
  // name can be read below.
  if (size_t(buf.length()) < n + 3)
    return nullptr;
  const char *s = buf.contents();
  if (s[0] != '%' || s[1] != '%' || memcmp(s + 2, comment, n) != 0)
    return nullptr;
  const char *p = s + 2 + n;
  if (comment[n - 1] == ':' || *p == '\0' || is_white(*p))
    return p;
  return nullptr;
}

// The three End entries turn the older closing comments into %%EndResource, to pair with the
// %%BeginResource that the handlers for procsets, fonts and files write.
const resource_manager::comment_info resource_manager::comment_table[] = {
  {"BeginResource:", &resource_manager::do_begin_resource},
  {"IncludeResource:", &resource_manager::do_include_resource},
  {"BeginDocument:", &resource_manager::do_begin_document},
  {"IncludeDocument:", &resource_manager::do_include_document},
  {"BeginProcSet:", &resource_manager::do_begin_procset},
  {"IncludeProcSet:", &resource_manager::do_include_procset},
  {"BeginFont:", &resource_manager::do_begin_font},
  {"IncludeFont:", &resource_manager::do_include_font},
  {"BeginFile:", &resource_manager::do_begin_file},
  {"IncludeFile:", &resource_manager::do_include_file},
  {"EndProcSet", &resource_manager::change_to_end_resource},
  {"EndFont", &resource_manager::change_to_end_resource},
  {"EndFile", &resource_manager::change_to_end_resource},
  {"BeginPreview:", &resource_manager::do_begin_preview},
  {"BeginData:", &resource_manager::do_begin_data},
  {"BeginBinary:", &resource_manager::do_begin_binary},
};

// Argument readers: the resource named, or null after a message.

resource *resource_manager::read_file_arg(const char **ptr)
{
  string arg;
  if (!read_name_arg(ptr, RESOURCE_FILE, arg))
    return nullptr;
  return lookup_resource(RESOURCE_FILE, arg);
}

resource *resource_manager::read_font_arg(const char **ptr)
{
  string arg;
  if (!read_name_arg(ptr, RESOURCE_FONT, arg))
    return nullptr;
  return lookup_resource(RESOURCE_FONT, arg);
}

resource *resource_manager::read_procset_arg(const char **ptr)
{
  string arg, version;
  // The name must not be empty, but the version may be, provided it is written as ().
  if (!read_name_arg(ptr, RESOURCE_PROCSET, arg)
      || !read_text_arg(ptr, version))
    return nullptr;
  // A revision that does not read is reported and taken as 0.
  unsigned revision;
  read_uint_arg(ptr, &revision);
  return lookup_resource(RESOURCE_PROCSET, arg, version, revision);
}

resource *resource_manager::read_resource_arg(const char **ptr)
{
  const char *p = skip_white(*ptr);
  if (*p == '\0') {
    error("missing resource type");
    return nullptr;
  }
  // The index in resource_table is used directly as a resource_type, so the table and the
  // enumeration must keep the same order.
  int type = read_one_of(ptr, resource_table, 6);
  if (type < 0) {
    error("unknown resource type");
    return nullptr;
  }
  if (type == RESOURCE_PROCSET)
    return read_procset_arg(ptr);
  string arg;
  if (!read_name_arg(ptr, resource_type(type), arg))
    return nullptr;
  return lookup_resource(resource_type(type), arg);
}

// Handlers of the comment table: 1 when the comment line is to be copied.

int resource_manager::do_begin_resource(const char *ptr, int, FILE *, FILE *)
{
  // An argument that cannot be read marks no resource, yet the line is still copied as it stands.
  resource *r = read_resource_arg(&ptr);
  if (r != nullptr)
    r->flags |= SUPPLIED;
  return 1;
}

void resource_manager::include_font(resource *r, int rank, FILE *outfp)
{
  // With a rank of 0 or more the font is supplied one rank above the one passed in; with a
  // negative rank it is only marked as needed.
  if (rank >= 0)
    supply_resource(r, rank + 1, outfp);
  else
    r->flags |= FONT_NEEDED;
}

int resource_manager::do_include_resource(const char *ptr, int rank, FILE *,
                                          FILE *outfp)
{
  resource *r = read_resource_arg(&ptr);
  if (r == nullptr)
    return 0;
  if (r->type == RESOURCE_FONT)
    include_font(r, rank, outfp);
  else
    supply_resource(r, rank, outfp);
  return 0;
}

int resource_manager::do_begin_document(const char *ptr, int, FILE *, FILE *)
{
  resource *r = read_file_arg(&ptr);
  if (r != nullptr)
    r->flags |= SUPPLIED;
  return 1;
}

int resource_manager::do_include_document(const char *ptr, int rank, FILE *,
                                          FILE *outfp)
{
  resource *r = read_file_arg(&ptr);
  if (r != nullptr)
    supply_resource(r, rank, outfp, 1);
  return 0;
}

void resource_manager::begin_resource_form(resource *r, FILE *outfp)
{
  // The flag is set even without outfp, so a pass that only scans the file still learns what it
  // supplies. The older Begin comment goes out in the Resource form.
  r->flags |= SUPPLIED;
  if (outfp != nullptr) {
    fputs("%%BeginResource: ", outfp);
    r->print_type_and_name(outfp);
    putc('\n', outfp);
  }
}

int resource_manager::do_begin_procset(const char *ptr, int, FILE *,
                                       FILE *outfp)
{
  resource *r = read_procset_arg(&ptr);
  if (r != nullptr)
    begin_resource_form(r, outfp);
  return 0;
}

int resource_manager::do_include_procset(const char *ptr, int rank, FILE *,
                                         FILE *outfp)
{
  resource *r = read_procset_arg(&ptr);
  if (r != nullptr)
    supply_resource(r, rank, outfp);
  return 0;
}

int resource_manager::do_begin_font(const char *ptr, int, FILE *,
                                    FILE *outfp)
{
  resource *r = read_font_arg(&ptr);
  if (r != nullptr)
    begin_resource_form(r, outfp);
  return 0;
}

int resource_manager::do_include_font(const char *ptr, int rank, FILE *,
                                      FILE *outfp)
{
  resource *r = read_font_arg(&ptr);
  if (r != nullptr)
    include_font(r, rank, outfp);
  return 0;
}

int resource_manager::do_begin_file(const char *ptr, int, FILE *,
                                    FILE *outfp)
{
  resource *r = read_file_arg(&ptr);
  if (r != nullptr)
    begin_resource_form(r, outfp);
  return 0;
}

int resource_manager::do_include_file(const char *ptr, int rank, FILE *,
                                      FILE *outfp)
{
  resource *r = read_file_arg(&ptr);
  if (r != nullptr)
    supply_resource(r, rank, outfp);
  return 0;
}

int resource_manager::change_to_end_resource(const char *, int, FILE *,
                                             FILE *outfp)
{
  if (outfp != nullptr)
    fputs("%%EndResource\n", outfp);
  return 0;
}

int resource_manager::do_begin_preview(const char *, int, FILE *fp, FILE *)
{
  string buf;
  // Lines are dropped up to and including EndPreview, and the 0 returned keeps the Begin line out
  // too.
  do {
    if (!ps_get_line(buf, fp)) {
      error("end of file in preview section");
      break;
    }
  } while (!matches_comment(buf, "EndPreview"));
  return 0;
}

int resource_manager::do_begin_data(const char *ptr, int, FILE *fp,
                                    FILE *outfp)
{
  static const char *const types[] = {"Binary", "Hex", "ASCII"};
  static const char *const units[] = {"Bytes", "Lines"};
  const char *start = skip_white(ptr);
  ptr = start;
  unsigned count;
  if (!read_uint_arg(&ptr, &count))
    return 0;
  // Both words may be left out: 512 alone means 512 Binary Bytes. A unit can be given only after a
  // type.
  int type = 0;
  int unit = 0;
  if (*skip_white(ptr) != '\0') {
    type = read_one_of(&ptr, types, 3);
    if (type < 0) {
      error("bad data type");
      return 0;
    }
    if (*skip_white(ptr) != '\0') {
      unit = read_one_of(&ptr, units, 2);
      if (unit < 0) {
        error("expected `Bytes' or `Lines'");
        return 0;
      }
    }
  }
  // For Hex and ASCII the 1 lets copy_dsc_line() copy this comment, and the data then passes as
  // ordinary lines. Binary data cannot go that way, because ps_get_line() would turn a CR into a
  // newline.
  if (type != 0)
    return 1;
  if (outfp != nullptr) {
    fputs("%%BeginData: ", outfp);
    // start still ends in the newline that ps_get_line() stored, so this completes the comment
    // line.
    fputs(start, outfp);
  }
  // The data is read even without outfp; otherwise its bytes would be taken for lines of the file.
  if (!copy_data(count, unit == 1, fp, outfp)) {
    error("end of file within data section");
    return 0;
  }
  // A line end may stand between the counted data and %%EndData. Left unread, it would make
  // ps_get_line() return an empty line.
  skip_possible_newline(fp, outfp);
  string buf;
  if (!ps_get_line(buf, fp)) {
    error("missing %%%%EndData line");
    return 0;
  }
  if (!matches_comment(buf, "EndData"))
    error("bad %%%%EndData line");
  if (outfp != nullptr)
    put_line(buf, outfp);
  return 0;
}

int resource_manager::do_begin_binary(const char *ptr, int, FILE *fp,
                                      FILE *outfp)
{
  if (outfp == nullptr)
    return 0;
  unsigned count;
  if (!read_uint_arg(&ptr, &count))
    return 0;
  // The older Binary form is rewritten as BeginData with type and unit spelled out, so the
  // EndBinary that closes it goes out as EndData below.
  fprintf(outfp, "%%%%BeginData: %u Binary Bytes\n", count);
  if (!copy_data(count, false, fp, outfp)) {
    error("end of file within binary section");
    return 0;
  }
  skip_possible_newline(fp, outfp);
  string buf;
  if (!ps_get_line(buf, fp)) {
    error("missing %%%%EndBinary line");
    return 0;
  }
  if (!matches_comment(buf, "EndBinary")) {
    error("bad %%%%EndBinary line");
    put_line(buf, outfp);
  }
  else
    fputs("%%EndData\n", outfp);
  return 0;
}

// The header comments that a copied file declares.
void resource_manager::read_header_comment(const char *line,
                                           bool *interesting, bool *saw_ext,
                                           bool *saw_level)
{
  // Only the presence of these comments matters here: their arguments are not read, but
  // *interesting keeps a scan without output going beyond the header.
  static const char *const document_comments[] = {
    "DocumentNeededResources:", "DocumentSuppliedResources:",
    "DocumentNeededFonts:", "DocumentSuppliedFonts:",
    "DocumentNeededProcSets:", "DocumentSuppliedProcSets:",
    "DocumentNeededFiles:", "DocumentSuppliedFiles:",
  };
  // The closing NUL is added because matches_comment() counts it in the length and stops at it.
  string buf(line);
  buf += '\0';
  const char *p;
  // Within a file only the first comment of each of these two kinds counts. Extensions are added
  // to those already collected, while the language level only ever rises.
  if (!*saw_ext && (p = matches_comment(buf, "Extensions:")) != nullptr) {
    *saw_ext = true;
    extensions |= parse_extensions(p);
  }
  else if (!*saw_level
           && (p = matches_comment(buf, "LanguageLevel:")) != nullptr) {
    *saw_level = true;
    unsigned n;
    if (read_uint_arg(&p, &n) && n > language_level)
      language_level = n;
  }
  else
    for (const char *c : document_comments)
      if (matches_comment(buf, c) != nullptr)
        *interesting = true;
}

// Handles one line after the first of a structured file; false when the
// rest of the file is not to be read.
bool resource_manager::copy_dsc_line(string &buf, int rank, FILE *fp,
                                     FILE *outfp, bool *in_header,
                                     bool *interesting, bool *saw_ext,
                                     bool *saw_level)
{
  int copy_this_line = 1;
  const char *s = buf.contents();
  if (s[0] == '%' && s[1] == '%') {
    bool matched = false;
    for (const comment_info &c : comment_table) {
      const char *p = matches_comment(buf, c.name);
      if (p != nullptr) {
        copy_this_line = (this->*c.proc)(p, rank, fp, outfp);
        matched = true;
        break;
      }
    }
    if (!matched && *in_header) {
      if (matches_comment(buf, "EndComments"))
        *in_header = false;
      else
        read_header_comment(s, interesting, saw_ext, saw_level);
    }
    if ((broken_flags & STRIP_STRUCTURE_COMMENTS)
        && (matches_comment(buf, "EndProlog") || matches_comment(buf, "Page:")
            || matches_comment(buf, "Trailer")))
      copy_this_line = 0;
  }
  else if (s[0] == '%' && s[1] == '!') {
    if (broken_flags & STRIP_PERCENT_BANG)
      copy_this_line = 0;
  }
  else if (s[0] != '%')
    *in_header = false;
  // Without outfp the file is read just for what it declares. Once the header is over and has
  // listed no resources, the rest can be left; if it has listed some, the body must still be
  // searched for Begin and Include comments.
  if (outfp == nullptr && !*in_header && !*interesting)
    return false;
  if (copy_this_line && outfp != nullptr)
    put_line(buf, outfp);
  return true;
}

void resource_manager::process_file(int rank, FILE *fp, const char *filename,
                                    FILE *outfp)
{
  // These globals give the position for error messages. They are put back at the end, so that a
  // caller in the middle of another file reports its own lines again.
  const char *saved_filename = current_filename;
  int saved_lineno = current_lineno;
  const char *saved_source = current_source_filename;
  current_filename = filename;
  current_lineno = 0;
  current_source_filename = nullptr;
  string buf;
  if (ps_get_line(buf, fp)) {
    // Only a file that begins this way is parsed. Any other is copied line by line, less its %!
    // lines under STRIP_PERCENT_BANG, and without outfp it is not read beyond the first line.
    if (starts_with(buf, "%!PS-Adobe-")) {
      if (outfp != nullptr && !(broken_flags & STRIP_PERCENT_BANG))
        put_line(buf, outfp);
      bool in_header = true, interesting = false;
      bool saw_ext = false, saw_level = false;
      while (ps_get_line(buf, fp))
        if (!copy_dsc_line(buf, rank, fp, outfp, &in_header, &interesting,
                           &saw_ext, &saw_level))
          break;
    }
    else if (outfp != nullptr) {
      do {
        if (!((broken_flags & STRIP_PERCENT_BANG) && starts_with(buf, "%!")))
          put_line(buf, outfp);
      } while (ps_get_line(buf, fp));
    }
  }
  current_filename = saved_filename;
  current_lineno = saved_lineno;
  current_source_filename = saved_source;
}
