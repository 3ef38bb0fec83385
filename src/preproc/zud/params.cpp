// The global typesetting settings: size, fonts, the parameters of the set
// command, and the requests that open and close the result string.

#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include "cset.h"
#include "zud.h"

int gsize = 0;
int script_size_reduction = -1;
int minimum_size = 5;
int positive_space = -1;
int negative_space = -1;
const char* current_roman_font = nullptr;

namespace {

char* gfont = nullptr;
char* grfont = nullptr;
char* gbfont = nullptr;

// The fonts are owned copies; they go with the program.
struct font_names_owner {
  ~font_names_owner()
  {
    delete[] gfont;
    delete[] grfont;
    delete[] gbfont;
  }
} font_names;

}  // namespace

int fat_offset = 4;
int over_hang = 0;
int accent_width = 31;
int delimiter_factor = 900;
int delimiter_shortfall = 50;
int null_delimiter_space = 12;
int script_space = 5;
int thin_space = 17;
int medium_space = 22;
int thick_space = 28;
int num1 = 70;
int num2 = 40;
int denom1 = 70;
int denom2 = 36;
int axis_height = 26;
int sup1 = 42;
int sup2 = 37;
int sup3 = 28;
int default_rule_thickness = 4;
int sub1 = 20;
int sub2 = 23;
int sup_drop = 38;
int sub_drop = 5;
int x_height = 45;
int big_op_spacing1 = 11;
int big_op_spacing2 = 17;
int big_op_spacing3 = 20;
int big_op_spacing4 = 60;
int big_op_spacing5 = 10;
int baseline_sep = 140;
int shift_down = 26;
int column_sep = 100;
int matrix_side_sep = 17;
int draw_flag = 0;
int body_height = 85;
int body_depth = 35;
int dasim = 0;

namespace {

struct param {
  const char* name;
  int* ptr;
};

const param param_table[] = {
  {"fat_offset", &fat_offset},
  {"over_hang", &over_hang},
  {"accent_width", &accent_width},
  {"delimiter_factor", &delimiter_factor},
  {"delimiter_shortfall", &delimiter_shortfall},
  {"null_delimiter_space", &null_delimiter_space},
  {"script_space", &script_space},
  {"thin_space", &thin_space},
  {"medium_space", &medium_space},
  {"thick_space", &thick_space},
  {"num1", &num1},
  {"num2", &num2},
  {"denom1", &denom1},
  {"denom2", &denom2},
  {"axis_height", &axis_height},
  {"sup1", &sup1},
  {"sup2", &sup2},
  {"sup3", &sup3},
  {"default_rule_thickness", &default_rule_thickness},
  {"sub1", &sub1},
  {"sub2", &sub2},
  {"sup_drop", &sup_drop},
  {"sub_drop", &sub_drop},
  {"x_height", &x_height},
  {"big_op_spacing1", &big_op_spacing1},
  {"big_op_spacing2", &big_op_spacing2},
  {"big_op_spacing3", &big_op_spacing3},
  {"big_op_spacing4", &big_op_spacing4},
  {"big_op_spacing5", &big_op_spacing5},
  {"minimum_size", &minimum_size},
  {"baseline_sep", &baseline_sep},
  {"shift_down", &shift_down},
  {"column_sep", &column_sep},
  {"matrix_side_sep", &matrix_side_sep},
  {"draw_lines", &draw_flag},
  {"body_height", &body_height},
  {"body_depth", &body_depth},
  {"dasim", &dasim},
  {nullptr, nullptr},
};

void replace_font(char** slot, const char* s)
{
  delete[] *slot;
  *slot = strsave(s);
}

}  // namespace

void set_param(const char* name, int value)
{
  for (const param* p = param_table; p->name != nullptr; p++)
    if (strcmp(p->name, name) == 0) {
      *p->ptr = value;
      return;
    }
  error("unrecognised parameter `%1'", name);
}

void set_space(int n)
{
  if (n == INT_MIN)
    n = -INT_MAX;
  if (n < 0)
    negative_space = -n;
  else
    positive_space = n;
}

int set_gsize(const char* s)
{
  char sign = 0;
  if (*s == '+' || *s == '-')
    sign = *s++;
  char* end;
  errno = 0;
  long n = strtol(s, &end, 10);
  if (n <= 0 || *end != '\0' || errno == ERANGE || n > INT_MAX)
    return 0;
  if (sign == 0) {
    gsize = int(n);
    return 1;
  }
  if (gsize == 0)
    gsize = 10;
  if (sign == '+') {
    if (gsize > INT_MAX - n)
      return 0;
    gsize += int(n);
  } else {
    if (gsize - n <= 0)
      return 0;
    gsize -= int(n);
  }
  return 1;
}

void set_script_reduction(int n) { script_size_reduction = n; }
void set_minimum_size(int n) { minimum_size = n; }

const char* get_gfont() { return gfont ? gfont : "I"; }
const char* get_grfont() { return grfont ? grfont : "R"; }
const char* get_gbfont() { return gbfont ? gbfont : "B"; }

void set_gfont(const char* s) { replace_font(&gfont, s); }
void set_grfont(const char* s) { replace_font(&grfont, s); }
void set_gbfont(const char* s) { replace_font(&gbfont, s); }

void set_script_size()
{
  if (minimum_size < 0)
    minimum_size = 0;
  if (script_size_reduction >= 0)
    printf(".ps \\n[.s]-%d>?%d\n", script_size_reduction, minimum_size);
  else
    printf(".ps (u;\\n[.ps]*7+5/10>?%d)\n", minimum_size);
}

void start_string()
{
  if (output_format == kazel)
    fputs(".nr 0C \\n(.C\n.cp 0\n.ds 10\n", stdout);
}

void do_text(const char* s)
{
  if (output_format == kazel)
    printf(".eo\n.as 10 \"%s\n.ec\n", s);
  else {
    // With xhtml each piece of text is a line of its own: one that begins
    // with a control character stays text.
    if (xhtml && (*s == '.' || *s == '\''))
      fputs("\\&", stdout);
    fputs(s, stdout);
    if (xhtml && *s != '\0')
      putchar('\n');
  }
}

void restore_compatibility()
{
  if (output_format == kazel)
    fputs(".cp \\n(0C\n", stdout);
}

void output_string()
{
  if (output_format == kazel)
    fputs("\\*(10\n", stdout);
  else if (!xhtml)
    putchar('\n');
}

namespace {

// The length of the character or entity reference ("&name;", "&#n;",
// "&#xh;") at s, or 0 when s starts none.
int reference_length(const char* s)
{
  const char* p = s + 1;
  if (*p == '#') {
    p++;
    int hex = *p == 'x' || *p == 'X';
    if (hex)
      p++;
    const char* digits = p;
    while (hex ? csxdigit(*p) : csdigit(*p))
      p++;
    if (p == digits)
      return 0;
  } else {
    if (!csalpha(*p))
      return 0;
    while (csalnum(*p) || *p == '.')
      p++;
  }
  return *p == ';' ? int(p + 1 - s) : 0;
}

// A "\(xx" or "\[name]" escape at s written as the MathML reference of
// its special character; its length, or 0 (nothing written) for a name of
// no known character.
int put_special_char_escape(const char* s)
{
  const char* end = skip_escape_name(s + 1);
  if (end == nullptr)
    return 0;
  const char* name_start = s + 2;
  size_t n = size_t((s[1] == '[' ? end - 1 : end) - name_start);
  char name[64];
  if (n >= sizeof name)
    return 0;
  memcpy(name, name_start, n);
  name[n] = '\0';
  const char* reference = special_to_reference(name);
  if (reference == nullptr)
    return 0;
  fputs(reference, stdout);
  return int(end - s);
}

// The character that a formatter escape at s stands for, written as a
// MathML reference: "\(xx" and "\[name]" through the special characters'
// references, "\e" and a doubled backslash as the backslash, "\-" as the
// minus sign.  The length of the escape, or 0 (nothing written) for any
// other escape and for a name of no known character.
int put_character_escape(const char* s)
{
  switch (s[1]) {
  case '(':
  case '[':
    return put_special_char_escape(s);
  case 'e':
  case '\\':
    fputs("&bsol;", stdout);
    return 2;
  case '-':
    fputs("&minus;", stdout);
    return 2;
  default:
    return 0;
  }
}

}  // namespace

void put_mathml_error(const char* message, const char* name)
{
  printf("<merror><mtext>%s", message);
  if (name != nullptr)
    put_mathml_text(name);
  fputs("</mtext></merror>", stdout);
}

void put_mathml_text(const char* s, unsigned flags)
{
  while (*s) {
    int n;
    if (*s == '&' && (flags & MATHML_KEEP_REFERENCES) &&
        (n = reference_length(s)) > 0) {
      fwrite(s, 1, size_t(n), stdout);
      s += n;
      continue;
    }
    if (*s == '\\' && (flags & MATHML_CHARACTERS) &&
        (n = put_character_escape(s)) > 0) {
      s += n;
      continue;
    }
    switch (*s) {
    case '<':
      fputs("&lt;", stdout);
      break;
    case '>':
      fputs("&gt;", stdout);
      break;
    case '&':
      fputs("&amp;", stdout);
      break;
    case '\'':
      fputs((flags & MATHML_ATTRIBUTE) ? "&apos;" : "'", stdout);
      break;
    default:
      putchar(*s);
      break;
    }
    s++;
  }
}
