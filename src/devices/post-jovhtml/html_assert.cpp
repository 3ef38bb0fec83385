// Position and state assertions: their fields, records and checks.

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "html_assert.h"
#include "lib.h"

namespace {

// Checks assertions embedded in a document against what the driver measures, and reports
// mismatches on stderr without stopping the run. A position assertion is split by get_str,
// compared with the measured position by make_val, then filed by id in the x or y list, where a
// later one with the same id can be compared with it. A state assertion goes through build, which
// opens or closes one of four expectations; the check methods test a value only while its
// expectation is open.
const char *or_default(const char *s, const char *fallback)
{
  return s != nullptr ? s : fallback;
}

const char *skip_equals(const char *s)
{
  while (*s == '=')
    s++;
  return s;
}

// Takes up to five strings for the format; a format that uses fewer may get nullptr for the rest,
// because fprintf ignores surplus arguments.
void report(const char *format, const char *f, const char *l, const char *a,
            const char *b, const char *c)
{
  fprintf(stderr, format, or_default(f, "stdin"), or_default(l, "<none>"), a,
          b, c);
  fflush(stderr);
}

}  // namespace

// A comma is consumed but a ']' or the terminator is not, so calls past the end keep returning
// null. "x,,5]" yields "x", null, "5", then null.
char *get_str(const char *s, const char **rest)
{
  const char *end = s;
  while (*end != '\0' && *end != ',' && *end != ']')
    end++;
  if (end == s) {
    *rest = *end == ',' ? end + 1 : end;
    return nullptr;
  }
  size_t n = size_t(end - s);
  char *copy = new char[n + 1];
  memcpy(copy, s, n);
  copy[n] = '\0';
  *rest = *end == ',' ? end + 1 : end;
  return copy;
}

char *make_val(const char *s, int pos, const char *id, const char *f,
               const char *l)
{
  // With no value given there is nothing to check, and the measured position becomes the value,
  // without a leading '='.
  if (s == nullptr)
    return strsave(i_to_a(pos));
  int value = atoi(skip_equals(s));
  if (value != pos) {
    fprintf(stderr,
            "%s:%s: jovhtml assertion failed at id%s expecting %d and was "
            "given %s\n",
            or_default(f, "stdin"), or_default(l, "<none>"),
            or_default(id, ""), pos, s);
    fflush(stderr);
  }
  // The given text is returned even after a mismatch, its '=' included, since add looks at that
  // prefix.
  return strsave(s);
}

assert_state::~assert_state()
{
  for (assert_pos *h : {xhead, yhead})
    while (h != nullptr) {
      // The link must be read before the node that holds it is deleted.
      assert_pos *next = h->next;
      delete h;
      h = next;
    }
}

void assert_state::add(assert_pos **h, const char *c, const char *i,
                       const char *v, const char *f, const char *l)
{
  (void)c;  // "x" or "y": the list tells them apart
  // Assertions without an id all share the record with the empty id.
  const char *id = or_default(i, "");
  assert_pos *t = *h;
  while (t != nullptr && t->id != id)
    t = t->next;
  // A value without '=' is compared with the existing record and leaves it unchanged; one with '='
  // falls through and replaces it.
  if (t != nullptr && (v == nullptr || v[0] != '=')) {
    const char *given = or_default(v, "");
    // The comparison is textual after leading '=' signs: "=240" matches "240", but not "0240".
    if (strcmp(skip_equals(t->val.c_str()), skip_equals(given)) != 0)
      report("%s:%s: jovhtml assertion failed at id%s expecting %s and was "
             "given %s\n",
             f, l, id, t->val.c_str(), given);
    return;
  }
  if (t == nullptr) {
    t = new assert_pos{*h, "", id};
    *h = t;
  }
  // The message does not end the call: the value is still stored below.
  if (v == nullptr || v[0] != '=')
    report("%s:%s:error in assert format of id=%s expecting value to be "
           "prefixed with an `=' got %s\n",
           f, l, id, or_default(v, "no value at all"), nullptr);
  t->val = or_default(v, "");
}

void assert_state::addx(const char *c, const char *i, const char *v,
                        const char *f, const char *l)
{
  add(&xhead, c, i, v, f, l);
}

void assert_state::addy(const char *c, const char *i, const char *v,
                        const char *f, const char *l)
{
  add(&yhead, c, i, v, f, l);
}

void assert_state::build(const char *c, const char *v, const char *f,
                         const char *l)
{
  if (c == nullptr)
    return;
  if (c[0] == '{')
    set(c + 1, v, f, l);
  else if (c[0] == '}')
    close(c + 1);
}

void assert_state::set(const char *name, const char *v, const char *f,
                       const char *l)
{
  state_expectation *e = nullptr;
  std::string value = or_default(v, "");
  if (strcmp(name, "sp") == 0)
    e = &sp;
  else if (strcmp(name, "br") == 0)
    e = &br;
  else if (strcmp(name, "fi") == 0)
    e = &fi;
  else if (strcmp(name, "ce") == 0)
    e = &ce;
  else if (strcmp(name, "nf") == 0) {
    // nf is the inverse of fi and shares its slot: nf 1 is stored as fi "0". A number other than 0
    // or 1 counts as 0, giving "1".
    e = &fi;
    if (!value.empty()) {
      int n = atoi(value.c_str());
      if (n != 0 && n != 1) {
        fprintf(stderr, "expecting nf/fi value to be 0 or 1 not %d\n", n);
        fflush(stderr);
        n = 0;
      }
      value = n == 0 ? "1" : "0";
    }
  }
  if (e == nullptr)
    return;
  // Each name has a single slot, so a second opening overwrites the first instead of nesting.
  e->flag = 1;
  e->val = value;
  e->file = or_default(f, "stdin");
  e->line = or_default(l, "<none>");
}

void assert_state::close(const char *name)
{
  if (strcmp(name, "sp") == 0)
    sp.flag = 0;
  else if (strcmp(name, "br") == 0)
    br.flag = 0;
  else if (strcmp(name, "ce") == 0)
    ce.flag = 0;
  else if (strcmp(name, "fi") == 0 || strcmp(name, "nf") == 0)
    fi.flag = 0;
  else {
    fprintf(stderr, "internal error: unrecognised tag in jovhtml (%s)\n",
            name);
    fflush(stderr);
  }
}

void assert_state::check_value(state_expectation &e, int value,
                               const char *name)
{
  if (!e.flag)
    return;
  const char *s = e.val.c_str();
  bool holds;
  // Two-character operators must be tested first: taken as '<', "<=3" would leave "=3", which atoi
  // reads as 0.
  if (strncmp(s, "<=", 2) == 0)
    holds = value <= atoi(s + 2);
  else if (strncmp(s, ">=", 2) == 0)
    holds = value >= atoi(s + 2);
  else if (strncmp(s, "==", 2) == 0)
    holds = value == atoi(s + 2);
  else if (strncmp(s, "!=", 2) == 0)
    holds = value != atoi(s + 2);
  else if (s[0] == '<')
    holds = value < atoi(s + 1);
  else if (s[0] == '>')
    holds = value > atoi(s + 1);
  else if (s[0] == '=')
    holds = value == atoi(s + 1);
  else
    holds = value == atoi(s);
  if (holds)
    return;
  fprintf(stderr,
          "%s:%s:jovhtml (kazel state) assertion failed, expected %s to be "
          "%s but found it to contain %d\n",
          e.file.c_str(), e.line.c_str(), name, s, value);
  fflush(stderr);
  // A failed expectation is closed, so it is reported once until set opens it again; one that
  // holds stays open.
  e.flag = 0;
}

void assert_state::check_br(int v)
{
  check_value(br, v, "br");
}

void assert_state::check_ce(int v)
{
  check_value(ce, v, "ce");
}

void assert_state::check_fi(int v)
{
  check_value(fi, v, "fi");
}

void assert_state::check_sp(int v)
{
  check_value(sp, v, "sp");
}
