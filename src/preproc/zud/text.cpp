// Characters of equation text: words split into character boxes, the
// spacing and font types of bytes and special characters, the chartype
// command, primes, and how characters are written.

#include <string.h>

#include <initializer_list>

#include "box.h"
#include "cset.h"
#include "ptable.h"

// Turns equation text into character boxes and keeps the spacing and font types they depend on, in
// an array for bytes and a table for named special characters. split_text builds the boxes, which
// copy their spacing type when constructed but look up their font type when printed, so a later
// chartype changes only the font of boxes that already exist. set_char_type runs the other way,
// splitting its text into short-lived boxes that write new types back to the tables.
// init_char_table must run before a special character's type is set.
struct char_info {
  int spacing_type = 0;
  int font_type = 0;
};

declare_ptable(char_info);
implement_ptable(char_info);

namespace {

char_info char_table[256];
char_info_ptable* special_char_table = nullptr;

// The position of a name is the type number that lookup_name returns and the tables store, so
// reordering the entries would change the meaning of stored types.
const char* const spacing_type_table[] = {
  "ordinary", "operator", "binary", "relation", "opening",
  "closing",  "punctuation", "inner", "suppress",
};

const char* const font_type_table[] = {"digit", "letter"};

template <size_t N>
int lookup_name(const char* const (&table)[N], const char* name)
{
  for (size_t i = 0; i < N; i++)
    if (strcmp(table[i], name) == 0)
      return int(i);
  return -1;
}

char_info* find_special(const char* name)
{
  return special_char_table ? special_char_table->lookup(name) : nullptr;
}

class char_box : public simple_box {
  // Unsigned, so that bytes above 127 still index within the 256 entries of char_table.
  unsigned char c;
  char next_is_italic = 0;
  char prev_is_italic = 0;
  char is_decimal_point = 0;

public:
  explicit char_box(unsigned char ch) : c(ch)
  {
    spacing_type = char_table[c].spacing_type;
  }
  // The point of a number such as 0.9 is part of it, not punctuation.
  void make_decimal_point()
  {
    is_decimal_point = 1;
    spacing_type = ORDINARY_TYPE;
  }
  void output() override;
  int is_char() override { return 1; }
  int left_is_italic() override { return char_table[c].font_type == LETTER_TYPE; }
  int right_is_italic() override { return left_is_italic(); }
  void hint(unsigned flags) override
  {
    if (flags & HINT_PREV_IS_ITALIC)
      prev_is_italic = 1;
    if (flags & HINT_NEXT_IS_ITALIC)
      next_is_italic = 1;
  }
  // Changes the shared entry for this byte, not the spacing type this box already copied.
  void handle_char_type(int st, int ft) override { set_char_types(c, st, ft); }
  void debug_print() override
  {
    if (c == '\\')
      putc('\\', stderr);
    putc(c, stderr);
  }
};

void char_box::output()
{
  if (output_format == mathml) {
    // A decimal point needs its own flag here, because the table still lists the byte as
    // punctuation and would make it an operator between two numbers.
    const char* tag = csdigit(c) || is_decimal_point              ? "mn"
                      : char_table[c].spacing_type != ORDINARY_TYPE ? "mo"
                                                                    : "mi";
    char text[2] = {char(c), '\0'};
    // A bracket typed as a character keeps its size; only those of left
    // and right grow with what they enclose.
    int st = char_table[c].spacing_type;
    printf(st == OPENING_TYPE || st == CLOSING_TYPE ? "<%s stretchy='false'>"
                                                   : "<%s>",
           tag);
    put_mathml_text(text);
    printf("</%s>", tag);
    return;
  }
  // Letters print in the font already in force; other bytes switch to the roman font, and \fP goes
  // back afterwards.
  int font_changed = char_table[c].font_type != LETTER_TYPE;
  if (font_changed)
    printf("\\f[%s]", current_roman_font);
  if (!prev_is_italic)
    fputs("\\,", stdout);
  // A bare backslash would start a troff escape, so \e prints one instead.
  if (c == '\\')
    fputs("\\e", stdout);
  else
    putchar(c);
  // The italic corrections \, and \/ apply only at an edge with no italic neighbour. Between two
  // italic letters they would push the letters apart, so \& of zero width takes the place of \/.
  fputs(next_is_italic ? "\\&" : "\\/", stdout);
  if (font_changed)
    fputs("\\fP", stdout);
}

class special_char_box : public simple_box {
  char* s;

public:
  explicit special_char_box(const char* name) : s(strsave(name))
  {
    spacing_type = get_special_char_spacing_type(s);
  }
  ~special_char_box() override { delete[] s; }
  void output() override;
  int is_char() override { return 1; }
  void handle_char_type(int st, int ft) override
  {
    set_special_char_type(s, st, ft);
  }
  void debug_print() override { fprintf(stderr, "\\[%s]", s); }
};

void special_char_box::output()
{
  if (output_format == mathml) {
    const char* reference = special_to_reference(s);
    // A Greek letter is an identifier, as a Latin one is: as an operator
    // a browser would space it like one.
    const char* tag = s[0] == '*' && csalpha(s[1]) && s[2] == '\0' &&
                              spacing_type == ORDINARY_TYPE
                          ? "mi"
                          : "mo";
    if (reference != nullptr)
      printf("<%s>%s</%s>", tag, reference, tag);
    else
      put_mathml_error("unknown zud/kazel special char ", s);
    return;
  }
  int font_changed = get_special_char_font_type(s) != LETTER_TYPE;
  if (font_changed)
    printf("\\f[%s]", current_roman_font);
  printf("\\,\\[%s]\\/", s);
  if (font_changed)
    fputs("\\fP", stdout);
}

class prime_box : public pointer_box {
  box* pb;

public:
  explicit prime_box(box* pp) : pointer_box(pp), pb(new special_char_box("fm")) {}
  ~prime_box() override { delete pb; }
  int compute_metrics(int style) override;
  void compute_subscript_kern() override;
  void output() override
  {
    p->output();
    pb->output();
  }
  // Types set on a primed text go to the base and to the prime character alike.
  void handle_char_type(int st, int ft) override
  {
    p->handle_char_type(st, ft);
    pb->handle_char_type(st, ft);
  }
  void debug_print() override
  {
    p->debug_print();
    putc('\'', stderr);
  }
};

int prime_box::compute_metrics(int style)
{
  int r = p->compute_metrics(style);
  pb->compute_metrics(style);
  printf(".nr 0w%d 0\\n[0w%d]+\\n[0w%d]\n", uid, p->uid, pb->uid);
  printf(".nr 0h%d \\n[0h%d]>?\\n[0h%d]\n", uid, p->uid, pb->uid);
  printf(".nr 0d%d \\n[0d%d]>?\\n[0d%d]\n", uid, p->uid, pb->uid);
  return r;
}

// Adds the prime's width to the kern of the base, so a subscript slides back under the prime and
// sits next to the base. With a prime of 30 and a base kern of 5, the subscript starts 35 left of
// the right edge.
void prime_box::compute_subscript_kern()
{
  p->compute_subscript_kern();
  printf(".nr 0k%d 0\\n[0w%d]+\\n[0k%d]>?0\n", uid, pb->uid, p->uid);
}

// The bytes from..to as a new text.
char* copy_span(const char* from, const char* to)
{
  // One extra byte holds the terminator. The array comes from new[], so it must be released with
  // delete[].
  char* s = new char[to - from + 1];
  memcpy(s, from, size_t(to - from));
  s[to - from] = '\0';
  return s;
}

}  // namespace

// Expects s just after the escape letter and returns the position after the name, in the forms x,
// (xx or [xxx]. For "(CWa" the result points at a. A name cut short by the end of the text gives
// null.
const char* skip_escape_name(const char* s)
{
  if (*s == '\0')
    return nullptr;
  if (*s == '(')
    return s[1] == '\0' || s[2] == '\0' ? nullptr : s + 3;
  if (*s == '[') {
    const char* end = strchr(s, ']');
    return end == nullptr ? nullptr : end + 1;
  }
  return s + 1;
}

namespace {

// The box of the escape whose backslash stood before s, or null after a
// bad escape; *sp moves past what was used.
box* split_escape(const char** sp, int* stop)
{
  const char* s = *sp;
  // Points at the backslash itself, so text passed through to troff keeps its escape intact.
  const char* start = s - 1;
  if (*s == '\0') {
    lex_error("bad escape");
    return nullptr;
  }
  char e = *s++;
  box* b = nullptr;
  switch (e) {
  case '(':
    if (s[0] == '\0' || s[1] == '\0') {
      lex_error("bad escape");
      // A bad escape uses up the rest of the word, which leaves no fragment of it to be read as
      // ordinary characters.
      s += strlen(s);
      break;
    }
    {
      char name[3] = {s[0], s[1], '\0'};
      b = new special_char_box(name);
    }
    s += 2;
    break;
  case '[': {
    const char* end = strchr(s, ']');
    if (end == nullptr) {
      lex_error("bad escape");
      s += strlen(s);
      break;
    }
    char* name = copy_span(s, end);
    b = new special_char_box(name);
    delete[] name;
    s = end + 1;
    break;
  }
  case 'f':
  case 'g':
  case 'k':
  case 'n':
  case '*': {
    const char* end = skip_escape_name(s);
    if (end == nullptr) {
      lex_error("bad escape");
      s += strlen(s);
      break;
    }
    // The escape goes to troff unchanged as quoted text: \fIx yields \fI here, and x is split off
    // as a character of its own in the next round.
    s = end;
    b = new quoted_text_box(copy_span(start, s));
    break;
  }
  case '-':
  case '_': {
    char name[2] = {e, '\0'};
    b = new special_char_box(name);
    break;
  }
  case '`':
    b = new special_char_box("ga");
    break;
  case '\'':
    b = new special_char_box("aa");
    break;
  case 'e':
  case '\\':
    // Both spellings mean a printed backslash, which char_box writes as \e.
    b = new char_box('\\');
    break;
  case '^':
  case '|':
  case '0':
    b = new quoted_text_box(copy_span(start, s));
    break;
  default:
    // With an unknown escape there is no telling where its argument ends, so everything from the
    // backslash on becomes a single quoted text and splitting stops.
    lex_error("unquoted escape");
    b = new quoted_text_box(strsave(start));
    s += strlen(s);
    *stop = 1;
    break;
  }
  *sp = s;
  return b;
}

}  // namespace

int get_char_spacing_type(unsigned char c) { return char_table[c].spacing_type; }
int get_char_font_type(unsigned char c) { return char_table[c].font_type; }

void set_char_types(unsigned char c, int st, int ft)
{
  // A negative type means leave as it is, so that callers can set the spacing or the font alone.
  if (st >= 0)
    char_table[c].spacing_type = st;
  if (ft >= 0)
    char_table[c].font_type = ft;
}

void set_special_char_type(const char* name, int st, int ft)
{
  char_info* p = find_special(name);
  if (p == nullptr) {
    // A special character gets an entry the first time a type is set for it; until then the
    // lookups answer 0 for both types. Storing it needs the table made by init_char_table.
    p = new char_info;
    special_char_table->define(name, p);
  }
  if (st >= 0)
    p->spacing_type = st;
  if (ft >= 0)
    p->font_type = ft;
}

int get_special_char_spacing_type(const char* name)
{
  char_info* p = find_special(name);
  return p ? p->spacing_type : 0;
}

int get_special_char_font_type(const char* name)
{
  char_info* p = find_special(name);
  return p ? p->font_type : 0;
}

int lookup_spacing_type(const char* name)
{
  return lookup_name(spacing_type_table, name);
}

int lookup_font_type(const char* name)
{
  return lookup_name(font_type_table, name);
}

void init_char_table()
{
  // The table must exist before the calls below, which add their entries to it.
  special_char_table = new char_info_ptable;
  set_special_char_type("pl", BINARY_TYPE, -1);
  set_special_char_type("mi", BINARY_TYPE, -1);
  set_special_char_type("eq", RELATION_TYPE, -1);
  set_special_char_type("<=", RELATION_TYPE, -1);
  set_special_char_type(">=", RELATION_TYPE, -1);
  for (unsigned char c : {'}', ')', ']'})
    char_table[c].spacing_type = CLOSING_TYPE;
  for (unsigned char c : {'{', '(', '['})
    char_table[c].spacing_type = OPENING_TYPE;
  for (unsigned char c : {',', ';', ':', '.'})
    char_table[c].spacing_type = PUNCTUATION_TYPE;
  for (unsigned char c : {'>', '<'})
    char_table[c].spacing_type = RELATION_TYPE;
  char_table[(unsigned char)'*'].spacing_type = BINARY_TYPE;
  for (int c = 0; c < 256; c++)
    if (csalpha(c))
      char_table[c].font_type = LETTER_TYPE;
}

void free_char_table()
{
  delete special_char_table;
  // With the pointer cleared, later lookups find no table and fall back to type 0 instead of
  // reading freed memory.
  special_char_table = nullptr;
}

// Takes ownership of text and frees it. A list is made only when a second box turns up, so a
// single character comes back as a bare box and is still seen as a character, which decides how
// scripts are placed on it. Text that yields no box gives an empty quoted text, so the result is
// never null.
box* split_text(char* text)
{
  box* first = nullptr;
  list_box* list = nullptr;
  const char* s = text;
  int stop = 0;
  int after_digit = 0;
  while (*s != '\0' && !stop) {
    char c = *s++;
    box* b = nullptr;
    int is_digit = csdigit(c);
    switch (c) {
    case '+':
      b = new special_char_box("pl");
      break;
    case '-':
      b = new special_char_box("mi");
      break;
    case '=':
      b = new special_char_box("eq");
      break;
    case '\'':
      b = new special_char_box("fm");
      break;
    case '<':
    case '>':
      // The two bytes become one relation sign; split apart they would be two boxes.
      if (*s == '=') {
        s++;
        b = new special_char_box(c == '<' ? "<=" : ">=");
      } else
        b = new char_box((unsigned char)c);
      break;
    case '\\':
      b = split_escape(&s, &stop);
      break;
    case '.':
      // Needs a digit on both sides: the point in 1.5 joins the number, while those in 1. and a.5
      // stay punctuation. If chartype has given the point another type, that type is kept.
      if (after_digit && csdigit(*s) &&
          char_table[(unsigned char)c].spacing_type == PUNCTUATION_TYPE) {
        char_box* point = new char_box((unsigned char)c);
        point->make_decimal_point();
        b = point;
        break;
      }
      b = new char_box((unsigned char)c);
      break;
    default:
      b = new char_box((unsigned char)c);
      break;
    }
    // A prime ends the number, so in 5'.2 the point does not count as decimal.
    after_digit = is_digit && *s != '\'';
    // Each prime wraps the box built so far, so x'' becomes a primed box inside another, and a
    // script that follows applies to the whole.
    while (*s == '\'') {
      s++;
      b = make_prime_box(b ? b : new quoted_text_box(nullptr));
    }
    // A bad escape has already been reported and adds nothing to the result.
    if (b == nullptr)
      continue;
    if (list != nullptr)
      list->append(b);
    else if (first != nullptr) {
      list = new list_box(first);
      list->append(b);
    } else
      first = b;
  }
  delete[] text;
  if (list != nullptr)
    return list;
  return first ? first : new quoted_text_box(nullptr);
}

box* make_prime_box(box* p) { return new prime_box(p); }

void set_char_type(const char* type, char* ch)
{
  // The name is sought among both spacing and font types. The search that fails gives -1, which
  // leaves that property untouched: "digit" changes only the font type, "binary" only the spacing.
  int st = lookup_spacing_type(type);
  int ft = lookup_font_type(type);
  if (st < 0 && ft < 0) {
    error("bad character type `%1'", type);
    delete[] ch;
    return;
  }
  // split_text frees ch, so only the error path above deletes it here. The boxes serve just to
  // carry the types into the tables.
  box* b = split_text(ch);
  b->handle_char_type(st, ft);
  delete b;
}

// Affects this one box and not the character tables. The name is freed on both paths, and an
// unknown one leaves the old type in force.
void box::set_spacing_type(char* type)
{
  int t = lookup_spacing_type(type);
  if (t < 0)
    error("unrecognised type `%1'", type);
  else
    spacing_type = t;
  delete[] type;
}
