// The requests that describe a reference to the macro package: a string or
// macro per field, registers, the reference type and the annotation.

#include <string.h>

#include "cset.h"
#include "output.h"
#include "ref.h"
#include "token.h"

namespace {

// Replaces the separators of a multi-valued field by the join texts; the
// number of separators.
int join_fields(string& f)
{
  // Separators are counted first because the join text depends on the total. With the start
  // settings, one separator gives "A and B", while two give "A, B, and C".
  int k = 0;
  for (int i = 0; i < f.length(); i++)
    if (f[i] == FIELD_SEPARATOR)
      k++;
  if (k == 0)
    return 0;
  string out;
  int seen = 0;
  for (int i = 0; i < f.length(); i++) {
    if (f[i] != FIELD_SEPARATOR) {
      out += f[i];
      continue;
    }
    seen++;
    if (k == 1)
      out += join_authors_exactly_two;
    else if (seen == k)
      out += join_authors_last_two;
    else
      out += join_authors_default;
  }
  f.move(out);
  return k;
}

void reverse_names(string& f, int n)
{
  // A count of 0 after the letter in reverse_fields ends here and leaves the names as they are.
  if (n <= 0)
    return;
  string out;
  const char* p = f.contents();
  const char* end = p + f.length();
  for (int i = 0;; i++) {
    const char* sep = static_cast<const char*>(memchr(p, FIELD_SEPARATOR, size_t(end - p)));
    const char* e = sep ? sep : end;
    // Just the first n names are turned round; later ones are copied unchanged.
    if (i < n)
      reverse_name(p, e, out);
    else
      out.append(p, int(e - p));
    if (sep == nullptr)
      break;
    // The separators are kept, since join_fields still has to find them afterwards.
    out += FIELD_SEPARATOR;
    p = sep + 1;
  }
  f.move(out);
}

void capitalize_field(string& f)
{
  string out;
  capitalize(f.contents(), f.contents() + f.length(), out);
  f.move(out);
}

int is_terminated(const char* ptr, const char* end)
{
  // ptr trails p by one token, so last ends up at the start of the final token. That token must be
  // exactly one character long: "Why?" gives 1, but a longer token that merely ends in a period
  // gives 0.
  const char* last = nullptr;
  for (const char* p = ptr; get_token(&p, end); ptr = p)
    last = ptr;
  return last != nullptr && end - last == 1
         && (*last == '.' || *last == '?' || *last == '!');
}

// The number that follows letter c in reverse_fields: -1 for all values.
int reverse_count(int i)
{
  int n = 0;
  bool digits = false;
  for (i++; i < reverse_fields.length()
            && csdigit(static_cast<unsigned char>(reverse_fields[i]));
       i++) {
    n = n * 10 + (reverse_fields[i] - '0');
    digits = true;
  }
  // "A2" gives 2 for the letter A, while a bare "A" gives the largest int, so that the i < n test
  // in reverse_names holds for each name.
  return digits ? n : 0x7fffffff;
}

// Tells a page range from a single page, for the [P register: one hyphen or range separator token
// anywhere is enough.
bool has_range(const string& f)
{
  const char* end = f.contents() + f.length();
  for (const char* s = f.contents(), *p = s; get_token(&p, end); s = p) {
    const token_info* ti = lookup_token(s, p);
    if (ti->is_hyphen() || ti->is_range_sep())
      return true;
  }
  return false;
}

}  // namespace

void reference::output(FILE* fp)
{
  fputs(".]-\n", fp);
  for (int c = 0; c < 256; c++) {
    if (field_index[c] == NULL_FIELD_INDEX || c == annotation_field)
      continue;
    // A reference, not a copy: the steps below change the stored field, and the terminator test
    // after the loop sees the changed text.
    string& f = field[field_index[c]];
    // Digits in reverse_fields are counts, so a field named by a digit must not be searched for
    // there.
    if (!csdigit(static_cast<unsigned char>(c))) {
      int i = reverse_fields.search(char(c));
      if (i >= 0)
        reverse_names(f, reverse_count(i));
    }
    // Has to follow the reversal, which needs the separators that this call removes. Capitalizing
    // comes later still and so also covers the join texts.
    int is_multiple = join_fields(f) > 0;
    if (capitalize_fields.search(char(c)) >= 0)
      capitalize_field(f);
    char name[3] = {'[', char(c), '\0'};
    put_definition(fp, name, f);
    if (c == 'P')
      fprintf(fp, ".nr [P %d\n", has_range(f) ? 1 : 0);
    else if (c == 'E')
      fprintf(fp, ".nr [E %d\n", is_multiple);
  }
  for (const char* p = "TAO"; *p; p++) {
    const char* end;
    const char* s = get_field(static_cast<unsigned char>(*p), &end);
    if (s != nullptr)
      fprintf(fp, ".nr [%c %d\n", *p, is_terminated(s, end));
  }
  static const char* const reference_types[] = {
    "other", "journal-article", "book", "article-in-book", "tech-report",
    "tamsen-tm",
  };
  // Used directly as an index, so classify() must stay within 0 to 5, in step with the table
  // above.
  int t = classify();
  fprintf(fp, ".][ %d %s\n", t, reference_types[t]);
  // The sign test comes before the lookup because annotation_field is -1 when unset, which would
  // index before the array.
  if (!annotation_macro.empty() && annotation_field >= 0
      && field_index[annotation_field] != NULL_FIELD_INDEX) {
    putc('.', fp);
    put_string(annotation_macro, fp);
    putc('\n', fp);
    put_string(field[field_index[annotation_field]], fp);
  }
}
