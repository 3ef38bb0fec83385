// Requests that rename, remove and change stored macros: rm, rn, als,
// chop, substring, asciify and unformat.
#include <stdio.h>

#include "definition_handlers.h"
#include "expr.h"
#include "input_codes.h"
#include "kmessages.h"
#include "macro_input.h"
#include "name_requests.h"
#include "node.h"
#include "request.h"
#include "token.h"

namespace {

bool is_mode_code(int c)
{
  return c == PUSH_VEMTA_MODE || c == PUSH_COMP_MODE || c == POP_VEMTACOMP_MODE;
}

// The macro named by a required argument, or null (after the error
// `request_error' when the name is bound to a request).
macro *macro_argument(const char *request_error)
{
  symbol nm = get_name(1);
  if (nm.is_null())
    return nullptr;
  macro *m = lookup_request(nm)->to_macro();
  if (!m)
    error(request_error);
  return m;
}

// Drops the last character of m, keeping a final compatibility-mode pop
// code and removing mode pairs left empty.
void chop(macro *m)
{
  int len = m->len;
  int have_pop = 0;
  while (len > 0 && m->get(len - 1) == POP_VEMTACOMP_MODE) {
    have_pop = 1;
    len--;
    int c = len > 0 ? m->get(len - 1) : 0;
    if (c == PUSH_VEMTA_MODE || c == PUSH_COMP_MODE) {
      len--;
      have_pop = 0;
    }
  }
  if (len == 0) {
    m->len = 0;
    error("cannot chop empty macro");
    return;
  }
  if (have_pop) {
    // Replace the last byte by the pop code through append, which gives
    // the macro a private copy of its body first: other readers of the
    // shared body must keep reading it unchanged.
    m->len = len - 1;
    m->append(POP_VEMTACOMP_MODE);
  }
  else
    m->len = len - 1;
}

// The number of characters of m: every byte but the mode codes.
int count_characters(const macro &m)
{
  string_iterator iter(m);
  int count = 0;
  for (int left = m.len; left > 0; left--)
    if (!is_mode_code(iter.get(nullptr)))
      count++;
  return count;
}

// Replaces m by its characters start to end (inclusive).
void take_substring(macro *m, int start, int end)
{
  string_iterator iter(*m);
  macro mac;
  int i = 0;
  for (int left = m->len; left > 0; left--) {
    node *nd = nullptr;
    int c = iter.get(i >= start && i <= end ? &nd : nullptr);
    if (is_mode_code(c))
      continue;
    if (i >= start && i <= end) {
      if (c == 0)
        mac.append(nd);
      else
        mac.append((unsigned char)c);
    }
    i++;
  }
  *m = mac;
}

void substring(macro *m, int start, int end)
{
  int count = count_characters(*m);
  if (start < 0)
    start += count;
  if (end < 0)
    end += count;
  // A start beyond the string leaves nothing, whatever the end.
  bool beyond = start >= count;
  if (start > end) {
    int t = start;
    start = end;
    end = t;
  }
  if (beyond || start >= count || end < 0) {
    warning(WARN_RANGE, "start and end index of substring out of range");
    m->len = 0;
    return;
  }
  if (start < 0) {
    warning(WARN_RANGE, "start index of substring out of range, set to 0");
    start = 0;
  }
  if (end >= count) {
    warning(WARN_RANGE,
            "end index of substring out of range, set to string length");
    end = count - 1;
  }
  take_substring(m, start, end);
}

// Rebuilds m from its bytes, letting `keep' decide what each node adds.
template <typename F>
void rebuild(macro *m, F keep)
{
  string_iterator iter(*m);
  macro mac;
  for (;;) {
    node *nd = nullptr;
    int c = iter.get(&nd);
    if (c == EOF)
      break;
    if (c == 0)
      keep(&mac, nd);
    else
      mac.append((unsigned char)c);
  }
  *m = mac;
}

}  // namespace

void remove_macro() { remove_names(request_dictionary); }

void rename_macro() { rename_name(request_dictionary); }

void alias_macro()
{
  alias_name(request_dictionary, WARN_MAC, "macro `%1' not defined");
}

void chop_macro()
{
  macro *m = macro_argument("cannot chop request");
  if (m) {
    if (m->empty() || m->len == 0)
      error("cannot chop empty macro");
    else
      chop(m);
  }
  skip_line();
}

void substring_request()
{
  symbol nm = get_name(1);
  int start;
  if (!nm.is_null() && get_integer(&start)) {
    macro *m = lookup_request(nm)->to_macro();
    int end = -1;
    if (!m)
      error("cannot apply `substring' on a request");
    else if (!has_arg() || get_integer(&end))
      substring(m, start, end);
  }
  skip_line();
}

void asciify_macro()
{
  macro *m = macro_argument("cannot asciify request");
  if (m)
    rebuild(m, [](macro *mac, node *nd) { nd->asciify(mac); });
  skip_line();
}

void unformat_macro()
{
  macro *m = macro_argument("cannot unformat request");
  if (m)
    rebuild(m, [](macro *mac, node *nd) {
      if (nd->set_unformat_flag())
        mac->append(nd);
      else
        delete nd;
    });
  skip_line();
}
