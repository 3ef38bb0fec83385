// Routines of field text: names (last name, abbreviation, reversal), case
// and small capitals, dates, values of a multi-valued field, plain words.

#include <string.h>

#include "cset.h"
#include "ref.h"
#include "token.h"

namespace {

// A newline counts as a blank too, because verbatim fields keep their line ends while ordinary
// fields have theirs turned into blanks.
inline bool is_blank_token(const char* s, const char* e)
{
  return e - s == 1 && (*s == ' ' || *s == '\n');
}

inline bool is_escaped_blank(const char* s, const char* e)
{
  return e - s == 2 && s[0] == '\\' && s[1] == ' ';
}

bool is_upper_token(const char* s, const char* e)
{
  return lookup_token(s, e)->is_upper();
}

}  // namespace

// Values are counted from 0. On entry *endp is the end of the whole text; it is narrowed to the
// end of the value found. When there are too few values the result is null and *endp stays as it
// was.
const char* nth_field(int i, const char* start, const char** endp)
{
  while (--i >= 0) {
    start = static_cast<const char*>(memchr(start, FIELD_SEPARATOR,
                                            size_t(*endp - start)));
    if (start == nullptr)
      return nullptr;
    start++;
  }
  const char* sep = static_cast<const char*>(memchr(start, FIELD_SEPARATOR,
                                                    size_t(*endp - start)));
  if (sep != nullptr)
    *endp = sep;
  return start;
}

const char* find_last_name(const char* start, const char* end,
                           const char** endp)
{
  const char* last_name = start;
  const char* p = start;
  for (const char* tok = p; get_token(&p, end); tok = p) {
    if (p - tok == 1 && *tok == ',') {
      end = tok;
      break;
    }
    // The start moves only when something other than a blank follows, so a blank at the very end
    // does not leave an empty last name.
    if (is_blank_token(tok, p) && p < end && *p != ' ' && *p != '\n')
      last_name = p;
  }
  *endp = end;
  return last_name;
}

// Periods are put off: need_period records that an initial was written, and the next token, or the
// end of the first names, decides which period string follows it. `John van Lee` gives `J`,
// period_before_other, then `van Lee`.
void abbreviate_name(const char* ptr, const char* end, string& result)
{
  const char* last_name_end;
  const char* last_name = find_last_name(ptr, end, &last_name_end);
  int need_period = 0;
  const char* p = ptr;
  for (;;) {
    const char* token_start = p;
    if (!get_token(&p, last_name))
      break;
    if (need_period) {
      // The blank after an initial is dropped, so a space wanted there has to come from the period
      // string.
      if (is_blank_token(token_start, p) && *token_start == ' ')
        continue;
      if (is_escaped_blank(token_start, p))
        continue;
      result += is_upper_token(token_start, p) ? period_before_initial
                                               : period_before_other;
      need_period = 0;
    }
    result.append(token_start, int(p - token_start));
    if (!is_upper_token(token_start, p))
      continue;
    // The rest of the word: kept are inner capitals (with what lies
    // between them and the last kept byte), accents directly after a kept
    // capital, and hyphens before a capital.
    const char* kept = p;
    // In `McDonald` the M is already written; at the D the bytes from kept on, `cD`, are appended,
    // and `onald` is dropped. A period typed after an initial is dropped in the same way, so it
    // does not appear beside the period string.
    bool after_capital = true;
    for (;;) {
      const char* t = p;
      if (!get_token(&p, last_name)) {
        p = t;
        break;
      }
      // The blank is handed back so that the outer loop meets it with need_period set.
      if ((p - t == 1 && (*t == ' ' || *t == '\n')) || is_escaped_blank(t, p)) {
        p = t;
        break;
      }
      const token_info* ti = lookup_token(t, p);
      if (ti->is_hyphen()) {
        // Looks one token past the hyphen: `Jean-Paul` gives `J`, period_before_hyphen, `-P`.
        const char* u = p;
        const char* v = p;
        if (get_token(&v, last_name) && is_upper_token(u, v)) {
          result += period_before_hyphen;
          result.append(t, int(v - t));
          p = kept = v;
          after_capital = true;
          continue;
        }
        after_capital = false;
      } else if (ti->is_upper()) {
        result.append(kept, int(p - kept));
        kept = p;
        after_capital = true;
      } else if (ti->is_accent() && after_capital) {
        result.append(t, int(p - t));
        kept = p;
      } else
        after_capital = false;
    }
    need_period = 1;
  }
  if (need_period)
    result += period_before_last_name;
  // Copies up to end and not to last_name_end, so that a part after the comma, such as `, Jr.`, is
  // kept.
  result.append(last_name, int(end - last_name));
}

// `Ann Lee, Jr.` becomes `Lee, Ann, Jr.`; a name of one word gets no added comma.
void reverse_name(const char* ptr, const char* name_end, string& result)
{
  const char* last_name_end;
  const char* last_name = find_last_name(ptr, name_end, &last_name_end);
  result.append(last_name, int(last_name_end - last_name));
  const char* before = last_name;
  while (before > ptr && (before[-1] == ' ' || before[-1] == '\n'))
    before--;
  if (before > ptr) {
    result += ", ";
    result.append(ptr, int(before - ptr));
  }
  if (last_name_end < name_end)
    result.append(last_name_end, int(name_end - last_name_end));
}

// Works token by token, so that an escape sequence is converted as one unit and not letter by
// letter.
void uppercase(const char* start, const char* end, string& result)
{
  for (const char* p = start; get_token(&p, end); start = p)
    lookup_token(start, p)->upper_case(start, p, result);
}

void lowercase(const char* start, const char* end, string& result)
{
  for (const char* p = start; get_token(&p, end); start = p)
    lookup_token(start, p)->lower_case(start, p, result);
}

// `Smith` becomes `S\s-2MITH\s+2`. in_small tells whether a size change is open, so that each
// `\s-2` gets its `\s+2`, at the latest after the loop.
void capitalize(const char* ptr, const char* end, string& result)
{
  bool in_small = false;
  bool after_lower = false;
  bool after_upper = false;
  for (const char* p = ptr; get_token(&p, end); ptr = p) {
    const token_info* ti = lookup_token(ptr, p);
    if (ti->is_lower() || (ti->is_accent() && after_lower)) {
      if (!in_small) {
        result += "\\s-2";
        in_small = true;
      }
      ti->upper_case(ptr, p, result);
      after_lower = ti->is_lower();
      after_upper = false;
      continue;
    }
    // An accent directly after a capital stays at full size; that capital has already closed a
    // small run before it.
    if (ti->is_accent() && after_upper) {
      result.append(ptr, int(p - ptr));
      after_upper = false;
      continue;
    }
    if (in_small) {
      result += "\\s+2";
      in_small = false;
    }
    result.append(ptr, int(p - ptr));
    after_upper = ti->is_upper();
    after_lower = false;
  }
  if (in_small)
    result += "\\s+2";
}

namespace {

// The next maximal run of digits in [*pp, end): its start, with *pp moved
// to its end; null when there is none.
const char* next_digit_run(const char** pp, const char* end)
{
  const char* p = *pp;
  while (p < end && !csdigit(static_cast<unsigned char>(*p)))
    p++;
  if (p >= end) {
    *pp = end;
    return nullptr;
  }
  const char* run = p;
  while (p < end && csdigit(static_cast<unsigned char>(*p)))
    p++;
  *pp = p;
  return run;
}

}  // namespace

// Two digits count as a year only from 32 up, since lower numbers may be days: in `15 May 87` the
// 15 is passed over and 87 taken. Runs of one digit or of more than four are passed over too.
const char* find_year(const char* start, const char* end, const char** endp)
{
  for (const char *p = start, *run; (run = next_digit_run(&p, end)) != nullptr;) {
    long n = p - run;
    if (n == 3 || n == 4
        || (n == 2 && (run[0] > '3' || (run[0] == '3' && run[1] >= '2')))) {
      *endp = p;
      return run;
    }
  }
  return nullptr;
}

// A run of three or more letters matches the month it begins, in either case: `Sept` gives 8.
// Months count from 0, and -1 means that no run matched.
int find_month(const char* start, const char* end)
{
  static const char* const months[] = {
    "january", "february", "march",     "april",   "may",      "june",
    "july",    "august",   "september", "october", "november", "december",
  };
  for (const char* p = start; p < end;) {
    if (!csalpha(static_cast<unsigned char>(*p))) {
      p++;
      continue;
    }
    const char* run = p;
    while (p < end && csalpha(static_cast<unsigned char>(*p)))
      p++;
    size_t n = size_t(p - run);
    if (n < 3)
      continue;
    for (int m = 0; m < 12; m++) {
      if (n > strlen(months[m]))
        continue;
      size_t k = 0;
      while (k < n && cmlower(static_cast<unsigned char>(run[k])) == months[m][k])
        k++;
      if (k == n)
        return m;
    }
  }
  return -1;
}

// Takes the first run that reads as 1 to 31, with or without a leading zero. A year of four digits
// cannot match, so `1987 May 5` gives 5.
const char* find_day(const char* start, const char* end, const char** endp)
{
  for (const char *p = start, *run; (run = next_digit_run(&p, end)) != nullptr;) {
    long n = p - run;
    bool ok = (n == 1 && run[0] != '0')
              || (n == 2 && (run[0] == '0' ? run[1] != '0'
                             : run[0] <= '2' || (run[0] == '3' && run[1] <= '1')));
    if (ok) {
      *endp = p;
      return run;
    }
  }
  return nullptr;
}

// Blanks and the bytes of sep, which may be null, only set need_separator. A series of them
// therefore yields one blank, and none at the start or the end.
void sortify_words(const char* s, const char* end, const char* sep,
                   string& result)
{
  bool need_separator = false;
  bool have_output = false;
  for (const char* p = s; get_token(&p, end); s = p) {
    if (is_blank_token(s, p) || is_escaped_blank(s, p)
        || (sep != nullptr && p - s == 1 && strchr(sep, *s) != nullptr)) {
      need_separator = true;
      continue;
    }
    const token_info* ti = lookup_token(s, p);
    // A token without sort text leaves need_separator set, so the blank still owed is written
    // before the next token that has some.
    if (!ti->sortify_non_empty(s, p))
      continue;
    if (need_separator && have_output)
      result += ' ';
    need_separator = false;
    ti->sortify(s, p, result);
    have_output = true;
  }
}
