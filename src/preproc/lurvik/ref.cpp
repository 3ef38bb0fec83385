// References: field text parsed into fields by letter, merging, identity,
// sort keys and the requests that describe a reference to the macros.

#include <string.h>

#include "cset.h"
#include "ref.h"
#include "token.h"

namespace {

// Repeated fields of these letters collect their values, parted by FIELD_SEPARATOR; a repeated
// field of another letter replaces the earlier one in read_field.
const char MULTI_FIELD_NAMES[] = "AE";
// In order of preference: author_letter takes the first one present, and compute_sort_key uses the
// first letter to ask for the authors.
const char AUTHOR_FIELDS[] = "AQ";

// Scratch slots by letter while fields are parsed or merged; empty again
// when a constructor or merge returns.
string temp_fields[256];

bool in(const string& list, char c)
{
  for (int i = 0; i < list.length(); i++)
    if (list[i] == c)
      return true;
  return false;
}

// NUL is excluded first because strchr would find the string's own terminator.
bool is_multi_field(char c)
{
  return c != '\0' && strchr(MULTI_FIELD_NAMES, c) != nullptr;
}

const char* line_end(const char* p, const char* end)
{
  if (p >= end)
    return end;
  const char* nl = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
  return nl ? nl : end;
}

// Appends [p, e) less its trailing white space.
void append_trimmed(string& s, const char* p, const char* e)
{
  while (e > p && csspace(static_cast<unsigned char>(e[-1])))
    e--;
  s.append(p, int(e - p));
}

}  // namespace

// The set is a string of bits, eight to a byte, that grows with zero bytes as needed. For i = 10
// it is extended to two bytes and bit 2 of byte 1 is set.
void int_set::set(int i)
{
  vemta_assert(i >= 0);
  int byte = i / 8;
  while (v.length() <= byte)
    v += '\0';
  v[byte] = char(v[byte] | (1 << (i % 8)));
}

// Numbers beyond the stored bytes were never set, so they give 0 without growing the string.
int int_set::get(int i) const
{
  vemta_assert(i >= 0);
  int byte = i / 8;
  return byte < v.length() && (v[byte] & (1 << (i % 8))) != 0;
}

namespace {

// The line after the one at p, or end.
const char* next_line(const char* p, const char* end)
{
  const char* e = line_end(p, end);
  return e < end ? e + 1 : end;
}

// Whether the byte after "%" (or "%%") names a field: a "%" followed by
// nothing, NUL, a blank or the line's end opens none, like a discarded
// letter.
bool names_field(const char* p, const char* end)
{
  if (p >= end)
    return false;
  char c = *p;
  return c != '\0' && c != '%' && c != ' ' && c != '\t' && c != '\n'
         && !in(discard_fields, c);
}

// The letter of a verbatim field opened at p (a "%" line): the annotation
// letter, or the letter after "%%"; -1 for any other line.
int verbatim_letter(const char* p, const char* end)
{
  // With no annotation field, annotation_field is -1 and equals no byte, so only the `%%` form can
  // open a verbatim field.
  unsigned char x = p + 1 < end ? static_cast<unsigned char>(p[1]) : 0;
  if (x == 0)
    return -1;
  if (x != '%')
    return int(x) == annotation_field ? x : -1;
  return names_field(p + 2, end) ? static_cast<unsigned char>(p[2]) : -1;
}

// A verbatim field's text after its letter: whole lines, unchanged, up to
// the next line that opens a field; where that line begins.
const char* read_verbatim_field(int letter, const char* p, const char* end)
{
  while (p < end && csspace(static_cast<unsigned char>(*p)))
    p++;
  // The slot is not cleared, so a repeated verbatim field adds its lines to those already there.
  // Each line gets a newline, even a last one that had none.
  string& s = temp_fields[letter];
  do {
    const char* e = line_end(p, end);
    s.append(p, int(e - p));
    s += '\n';
    p = e < end ? e + 1 : end;
  } while (p < end && *p != '%');
  return p;
}

// An ordinary field of letter x opened at p: its lines joined by blanks,
// without their trailing white space; where the next field's line begins.
const char* read_field(unsigned char x, const char* p, const char* end)
{
  string& s = temp_fields[x];
  // An occurrence with no text adds no value of its own (no empty name
  // between two separators).
  int before = s.length();
  // A second `%A` adds a separator and then its name, while a second `%T` starts again from
  // nothing.
  if (!s.empty()) {
    if (is_multi_field(char(x)))
      s += FIELD_SEPARATOR;
    else
      s.clear();
  }
  p += 2;
  // Just one blank after the letter belongs to the syntax; further ones stay in the text.
  if (p < end && (*p == ' ' || *p == '\t'))
    p++;
  append_trimmed(s, p, line_end(p, end));
  for (p = next_line(p, end); p < end && *p != '%'; p = next_line(p, end)) {
    s += ' ';
    append_trimmed(s, p, line_end(p, end));
  }
  // Exactly one byte more than before means that only the separator was added, so it is taken
  // back.
  if (is_multi_field(char(x)) && before > 0 && s.length() == before + 1)
    s.set_length(before);
  return p;
}

// A field that yields nothing: its line and continuation lines.
const char* skip_field_lines(const char* p, const char* end)
{
  // The first line is the `%` line itself, so it has to be passed before the test; otherwise the
  // constructor's loop would make no progress.
  do
    p = next_line(p, end);
  while (p < end && *p != '%');
  return p;
}

// Each name of a multi-valued value abbreviated, separators kept.
void abbreviate_names(string& value)
{
  // Collected apart, because q and qend point into value until the last name has been read.
  string result;
  const char* q = value.contents();
  const char* qend = q + value.length();
  for (;;) {
    const char* sep = q;
    while (sep < qend && *sep != FIELD_SEPARATOR)
      sep++;
    abbreviate_name(q, sep, result);
    if (sep >= qend)
      break;
    result += FIELD_SEPARATOR;
    q = sep + 1;
  }
  value.move(result);
}

}  // namespace

// Text that is not empty must begin with `%`. Each reader called below stops at the next line that
// begins with `%` or at the end, which keeps the loop's condition true. Without text the reference
// has no fields.
reference::reference(const char* start, int len, const reference_id* ridp)
{
  if (ridp != nullptr)
    rid = *ridp;
  memset(field_index, NULL_FIELD_INDEX, sizeof field_index);
  if (start == nullptr || len <= 0)
    return;
  const char* end = start + len;
  const char* p = start;
  vemta_assert(*p == '%');
  while (p < end) {
    // p is at a line that begins with "%".
    unsigned char x = p + 1 < end ? static_cast<unsigned char>(p[1]) : 0;
    // The letter equals x only in the `%X` form, whose text starts after two bytes; in the `%%X`
    // form x is `%` and the text starts after three.
    int letter = verbatim_letter(p, end);
    if (letter >= 0)
      p = read_verbatim_field(letter, p + (letter == x ? 2 : 3), end);
    else if (names_field(p + 1, end))
      p = read_field(x, p, end);
    else
      p = skip_field_lines(p, end);
  }
  set_fields_from_temp();
  // Done after all the text is parsed, so that repeated author lines are already joined and each
  // name is abbreviated once.
  for (int i = 0; i < abbreviate_fields.length(); i++) {
    unsigned char c = static_cast<unsigned char>(abbreviate_fields[i]);
    if (field_index[c] != NULL_FIELD_INDEX)
      abbreviate_names(field[field_index[c]]);
  }
}

reference::~reference()
{
  delete[] field;
}

// The scratch slots with text become the fields, in letter order.
void reference::set_fields_from_temp()
{
  int n = 0;
  for (int i = 0; i < 256; i++)
    if (!temp_fields[i].empty())
      n++;
  // An array of the right size is used again. Replacing it loses nothing, since merge has by then
  // moved the old texts to the slots.
  if (n != nfields) {
    delete[] field;
    field = n > 0 ? new string[n] : nullptr;
    nfields = n;
  }
  memset(field_index, NULL_FIELD_INDEX, sizeof field_index);
  int j = 0;
  for (int i = 0; i < 256; i++)
    if (!temp_fields[i].empty()) {
      // Moving also empties the slot for the next reference. With A, D and T present the indexes
      // become 0, 1 and 2.
      field[j].move(temp_fields[i]);
      field_index[i] = static_cast<unsigned char>(j++);
    }
}

// The fields of r go into the slots second, so r wins for a letter that both have; even author
// lists are replaced and not joined. r gives up its texts.
void reference::merge(reference& r)
{
  for (int i = 0; i < 256; i++)
    if (field_index[i] != NULL_FIELD_INDEX)
      temp_fields[i].move(field[field_index[i]]);
  for (int i = 0; i < 256; i++)
    if (r.field_index[i] != NULL_FIELD_INDEX)
      temp_fields[i].move(r.field[r.field_index[i]]);
  set_fields_from_temp();
  merged = 1;
}

// Takes the text out of s. The array must stay in letter order, because compute_hash_code and
// same_reference depend on it. Inserting D between A and T puts it at 1 and moves T from 1 to 2.
void reference::insert_field(unsigned char c, string& s)
{
  vemta_assert(!s.empty());
  if (field_index[c] != NULL_FIELD_INDEX) {
    field[field_index[c]].move(s);
    return;
  }
  string* old = field;
  field = new string[nfields + 1];
  int pos = 0;
  // The position is the number of present letters below c.
  for (int i = 0; i < c; i++)
    if (field_index[i] != NULL_FIELD_INDEX)
      pos++;
  for (int i = 0; i < pos; i++)
    field[i].move(old[i]);
  field[pos].move(s);
  for (int i = pos; i < nfields; i++)
    field[i + 1].move(old[i]);
  delete[] old;
  nfields++;
  field_index[c] = static_cast<unsigned char>(pos);
  for (int i = c + 1; i < 256; i++)
    if (field_index[i] != NULL_FIELD_INDEX)
      field_index[i]++;
}

// The reverse of insert_field: removing D from A, D and T moves T from 2 back to 1. An absent
// field is left alone, and removing the last one leaves no array.
void reference::delete_field(unsigned char c)
{
  if (field_index[c] == NULL_FIELD_INDEX)
    return;
  int pos = field_index[c];
  string* old = field;
  field = nfields > 1 ? new string[nfields - 1] : nullptr;
  for (int i = 0, j = 0; i < nfields; i++)
    if (i != pos)
      field[j++].move(old[i]);
  delete[] old;
  nfields--;
  field_index[c] = NULL_FIELD_INDEX;
  for (int i = c + 1; i < 256; i++)
    if (field_index[i] != NULL_FIELD_INDEX)
      field_index[i]--;
}

// An empty date has to remove the field, as insert_field asserts that its text is not empty.
void reference::set_date(string& d)
{
  if (d.empty())
    delete_field('D');
  else
    insert_field('D', d);
}

// Must run again after the fields change and before same_reference, since merge, insert_field and
// delete_field leave h as it was. An id, when there is one, replaces the fields as the source of
// the hash.
void reference::compute_hash_code()
{
  if (!rid.is_null()) {
    h = unsigned(rid.hash());
    return;
  }
  h = 0;
  // The shift makes the result depend on the order of the texts, which letter order fixes.
  for (int i = 0; i < nfields; i++)
    h = (h << 4) ^ hash_string(field[i].contents(), field[i].length());
}

// Equal ids settle the matter even if the fields differ. Otherwise the cheap comparisons of hash
// and field count come before the texts.
int same_reference(const reference& r1, const reference& r2)
{
  if (!r1.rid.is_null() && r1.rid == r2.rid)
    return 1;
  if (r1.h != r2.h || r1.nfields != r2.nfields)
    return 0;
  // Equal index tables mean that both references have the same letters in the same places, so the
  // texts can then be compared by position.
  if (memcmp(r1.field_index, r2.field_index, sizeof r1.field_index) != 0)
    return 0;
  for (int i = 0; i < r1.nfields; i++)
    if (r1.field[i] != r2.field[i])
      return 0;
  return 1;
}

int reference::contains_field(unsigned char c) const
{
  return field_index[c] != NULL_FIELD_INDEX;
}

// *endp is set only when the field exists. The pointers refer to the stored text itself, so they
// must not be used after that field is changed.
const char* reference::get_field(unsigned char c, const char** endp) const
{
  if (field_index[c] == NULL_FIELD_INDEX)
    return nullptr;
  const string& s = field[field_index[c]];
  *endp = s.contents() + s.length();
  return s.contents();
}

const char* reference::get_date(const char** endp) const
{
  return get_field('D', endp);
}

const char* reference::get_year(const char** endp) const
{
  const char* end;
  const char* d = get_date(&end);
  return d ? find_year(d, end, endp) : nullptr;
}

namespace {

// The first letter of AUTHOR_FIELDS that the reference has, or 0.
char author_letter(const reference& r)
{
  for (const char* p = AUTHOR_FIELDS; *p; p++)
    if (r.contains_field(static_cast<unsigned char>(*p)))
      return *p;
  return 0;
}

}  // namespace

// Only A is split into several authors; Q is one value, so an index above 0 gives null there.
const char* reference::get_author(int i, const char** endp) const
{
  char c = author_letter(*this);
  if (c == 0)
    return nullptr;
  const char* start = get_field(static_cast<unsigned char>(c), endp);
  if (c == 'A')
    return nth_field(i, start, endp);
  return i == 0 ? start : nullptr;
}

// The whole of Q serves as the last name, without a search for blanks or commas in it.
const char* reference::get_author_last_name(int i, const char** endp) const
{
  char c = author_letter(*this);
  if (c == 0)
    return nullptr;
  const char* start = get_field(static_cast<unsigned char>(c), endp);
  if (c != 'A')
    return i == 0 ? start : nullptr;
  start = nth_field(i, start, endp);
  if (start == nullptr)
    return nullptr;
  return find_last_name(start, *endp, endp);
}

// Narrows the sort key by sort field, then by value, then by part of a name; a negative index
// leaves that level whole. If sort_fields begins with `A+`, the indexes 0, 1, 0 give the second
// author's last name. A part that is present but empty is returned with start equal to *endp, not
// as null.
const char* reference::get_sort_field(int i, int si, int ssi,
                                      const char** endp) const
{
  const char* start = sort_key.contents();
  const char* end = start + sort_key.length();
  auto narrow = [&](int n, char sep) {
    if (n < 0)
      return true;
    for (; n > 0; n--) {
      const char* p = static_cast<const char*>(memchr(start, sep, size_t(end - start)));
      if (p == nullptr)
        return false;
      start = p + 1;
    }
    const char* p = static_cast<const char*>(memchr(start, sep, size_t(end - start)));
    if (p != nullptr)
      end = p;
    return true;
  };
  if (!narrow(i, SORT_SEP) || !narrow(si, SORT_SUB_SEP)
      || !narrow(ssi, SORT_SUB_SUB_SEP))
    return nullptr;
  *endp = end;
  return start;
}

int reference::classify() const
{
  if (contains_field('J'))
    return 1;
  if (contains_field('B'))
    return 3;
  if (contains_field('G') || contains_field('R'))
    return 4;
  if (contains_field('I'))
    return 2;
  if (contains_field('M'))
    return 5;
  return 0;
}

namespace {

// One leading article is left out: with `the` among the articles, `The Art of War` is sorted from
// `Art`. Only the title's letters are lowered for the comparison, so the articles must be in lower
// case already.
void sortify_title(const char* s, const char* end, string& key)
{
  while (s < end && (*s == ' ' || *s == '\n'))
    s++;
  const char* word_end = s;
  bool found_blank = false;
  for (const char* p = s; get_token(&p, end);) {
    if (p - word_end == 1 && (*word_end == ' ' || *word_end == '\n')) {
      found_blank = true;
      break;
    }
    word_end = p;
  }
  // A title of a single word is kept even if that word is an article, as nothing else would be
  // left to sort by.
  if (found_blank) {
    for (const char* a = articles.contents();
         a < articles.contents() + articles.length(); a += strlen(a) + 1) {
      size_t n = strlen(a);
      if (size_t(word_end - s) != n)
        continue;
      size_t k = 0;
      while (k < n && cmlower(static_cast<unsigned char>(s[k])) == a[k])
        k++;
      if (k == n) {
        s = word_end;
        while (s < end && (*s == ' ' || *s == '\n'))
          s++;
        break;
      }
    }
  }
  sortify_words(s, end, nullptr, key);
}

void sortify_word(const char* s, const char* end, string& key)
{
  for (const char* p = s; get_token(&p, end); s = p)
    lookup_token(s, p)->sortify(s, p, key);
}

// Writes last name, first names and the part after the comma, in that order. Both separators are
// written even when a part is empty, so get_sort_field finds each part at a fixed index.
void sortify_name(const char* s, const char* end, string& key)
{
  const char* last_end;
  const char* last = find_last_name(s, end, &last_end);
  sortify_word(last, last_end, key);
  key += SORT_SUB_SUB_SEP;
  if (last > s)
    sortify_words(s, last, ".", key);
  key += SORT_SUB_SUB_SEP;
  if (last_end < end)
    sortify_words(last_end, end, ".,", key);
}

// Gives year, month letter and two-digit day, so that comparing bytes compares dates: `5 March
// 1987` becomes `1987C05`. The key stops at the first part not found, so a day without a month is
// ignored.
void sortify_date(const char* s, const char* end, string& key)
{
  const char* year_end;
  const char* year = find_year(s, end, &year_end);
  if (year == nullptr) {
    // The letter places dates without a year after those that start with a digit.
    key += 'A';
    sortify_words(s, end, nullptr, key);
    return;
  }
  // Padding keeps short years in numeric order: 476 becomes `0476` and comes before `1066`.
  for (long n = year_end - year; n < 4; n++)
    key += '0';
  key.append(year, int(year_end - year));
  int month = find_month(s, end);
  if (month < 0)
    return;
  key += char('A' + month);
  const char* day_end;
  const char* day = find_day(s, end, &day_end);
  if (day == nullptr)
    return;
  if (day_end - day == 1)
    key += '0';
  key.append(day, int(day_end - day));
}

}  // namespace

// Writes at most n values, or all of them when n is negative. A field that the reference lacks
// adds nothing.
void reference::sortify_field(unsigned char f, int n, string& result) const
{
  const char* end;
  const char* s = get_field(f, &end);
  if (s == nullptr)
    return;
  for (int i = 0; n < 0 || i < n; i++) {
    const char* sep = s;
    while (sep < end && *sep != FIELD_SEPARATOR)
      sep++;
    if (i > 0)
      result += SORT_SUB_SEP;
    switch (f) {
    case 'A':
    case 'E':
      sortify_name(s, sep, result);
      break;
    case 'B':
    case 'J':
    case 'T':
      sortify_title(s, sep, result);
      break;
    case 'D':
      sortify_date(s, sep, result);
      break;
    default:
      sortify_words(s, sep, nullptr, result);
      break;
    }
    if (sep >= end)
      break;
    s = sep + 1;
  }
}

void reference::sortify_authors(int n, string& result) const
{
  char c = author_letter(*this);
  // Without an author field, A is passed on, which is absent too, so nothing is added.
  sortify_field(static_cast<unsigned char>(c ? c : 'A'), n, result);
}

void reference::canonicalize_authors(string& result) const
{
  int len = result.length();
  sortify_authors(-1, result);
  // The closing separator is written only if there were authors; otherwise result is unchanged.
  if (result.length() > len)
    result += SORT_SUB_SEP;
}

// The bytes \002 and \003 are copied unchanged, and the text between them is sortified piece by
// piece.
void reference::sortify_label(string& result) const
{
  const char* s = label.contents();
  const char* end = s + label.length();
  for (;;) {
    const char* p = s;
    while (p < end && *p != '\002' && *p != '\003')
      p++;
    sortify_words(s, p, nullptr, result);
    if (p >= end)
      break;
    result += *p;
    s = p + 1;
  }
}

// Each entry of sort_fields is a letter and an optional count: `+` for all values, digits for that
// many, nothing for one. `A+D` gives all authors, SORT_SEP, then the date. The key is appended to,
// so it has to be empty at the call.
void reference::compute_sort_key()
{
  if (sort_fields.empty())
    return;
  // The NUL lets the scan look one byte ahead without a length test. It is added before the
  // pointer is taken, as appending may move the text.
  sort_fields += '\0';
  const char* sf = sort_fields.contents();
  int first = 1;
  while (*sf != '\0') {
    if (!first)
      sort_key += SORT_SEP;
    first = 0;
    char f = *sf++;
    int n = 1;
    if (*sf == '+') {
      n = -1;
      sf++;
    } else if (csdigit(static_cast<unsigned char>(*sf))) {
      n = 0;
      while (csdigit(static_cast<unsigned char>(*sf)))
        n = n * 10 + (*sf++ - '0');
    }
    // The separator is already written, so an entry with count 0 still holds its place and later
    // entries keep their index.
    if (n == 0)
      continue;
    if (f == '.')
      sortify_label(sort_key);
    else if (f == AUTHOR_FIELDS[0])
      sortify_authors(n, sort_key);
    else
      sortify_field(static_cast<unsigned char>(f), n, sort_key);
  }
  // Takes the NUL off again, since sort_fields is shared by all references; no path may return
  // between the two.
  sort_fields.set_length(sort_fields.length() - 1);
}

// The formatter ignores a line that begins with `.\"`, so the key can be read in the output
// without being printed.
void reference::print_sort_key_comment(FILE* fp) const
{
  fputs(".\\\"", fp);
  put_string(sort_key, fp);
  putc('\n', fp);
}

// Both references must already have their numbers. Keys are compared as unsigned bytes, and a key
// that begins another comes first: `1987` before `1987C05`.
int compare_reference(const reference& r1, const reference& r2)
{
  vemta_assert(r1.no >= 0 && r2.no >= 0);
  const string& k1 = r1.sort_key;
  const string& k2 = r2.sort_key;
  int n = k1.length() < k2.length() ? k1.length() : k2.length();
  for (int i = 0; i < n; i++)
    if (k1[i] != k2[i])
      return static_cast<unsigned char>(k1[i])
             - static_cast<unsigned char>(k2[i]);
  if (k1.length() != k2.length())
    return k1.length() < k2.length() ? -1 : 1;
  // Equal keys fall back on the numbers; with sort_fields empty, no key is computed and the
  // numbers alone give the order.
  return r1.no - r2.no;
}
