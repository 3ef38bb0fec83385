// The token writer: every byte of PostScript the driver writes.

#include <string.h>

#include "ps.h"

// Writes tokens, strings and comments to a stdio file and breaks lines at max_line_length. col
// counts the bytes on the current line, and need_space records whether the next token must be set
// apart from the last; delimiters and strings clear it because they end themselves. Bytes may wait
// in held, so release has to run before fp changes or anything else writes to the file. A long
// comment is built by begin_comment, comment_arg and end_comment, in that order.
ps_output::ps_output(FILE *f, int n)
  : fp(f), col(0), max_line_length(n), need_space(0), fixed_point(0)
{
}

ps_output &ps_output::set_file(FILE *f, bool hold_bytes)
{
  release();
  fp = f;
  hold = hold_bytes;
  col = 0;
  return *this;
}

ps_output &ps_output::release()
{
  if (nheld > 0)
    fwrite_unlocked(held, 1, nheld, fp);
  nheld = 0;
  return *this;
}

void ps_output::write_through(const char *s, size_t len)
{
  // Earlier bytes go out first to keep the order. With hold set, a piece of at most HOLD_SIZE
  // bytes then waits for the next release; a longer one goes straight to the file.
  release();
  if (hold && len <= HOLD_SIZE) {
    memcpy(held, s, len);
    nheld = len;
    return;
  }
  FILE *f = fp;
  for (size_t i = 0; i < len; i++)
    putc_unlocked(s[i], f);
}

ps_output &ps_output::copy_file(FILE *infp)
{
  release();
  char buf[8192];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, infp)) > 0)
    fwrite_unlocked(buf, 1, n, fp);
  return *this;
}

void ps_output::newline()
{
  put_byte('\n');
  col = 0;
}

ps_output &ps_output::end_line()
{
  if (col != 0) {
    newline();
    need_space = 0;
  }
  return *this;
}

ps_output &ps_output::special(const char *s)
{
  if (s == nullptr || *s == '\0')
    return *this;
  if (col != 0)
    newline();
  put_text(s);
  if (strchr(s, '\0')[-1] != '\n')
    put_byte('\n');
  col = 0;
  need_space = 0;
  return *this;
}

ps_output &ps_output::simple_comment(const char *s)
{
  if (col != 0)
    newline();
  put_text("%%");
  put_text(s);
  put_byte('\n');
  col = 0;
  need_space = 0;
  return *this;
}

ps_output &ps_output::begin_comment(const char *s)
{
  if (col != 0)
    newline();
  put_text("%%");
  put_text(s);
  col = int(strlen(s)) + 2;
  return *this;
}

ps_output &ps_output::comment_arg(const char *s)
{
  int len = int(strlen(s));
  // With a limit of 72, col 70 and a two-letter argument, 70 + 2 + 1 is 73, so the argument moves
  // to a `%%+' line and col becomes 3 + 3 = 6.
  if (col + len + 1 > max_line_length) {
    put_byte('\n');
    put_text("%%+");
    col = 3;
  }
  put_byte(' ');
  put_text(s);
  col += len + 1;
  return *this;
}

ps_output &ps_output::end_comment()
{
  if (col != 0)
    newline();
  need_space = 0;
  return *this;
}

ps_output &ps_output::set_fixed_point(int n)
{
  vemta_assert(n >= 0 && n <= 10);
  fixed_point = n;
  // The remembered texts were made for the old scale; length 0 marks an entry as empty.
  for (fixed_text &t : fixed_texts)
    t.len = 0;
  return *this;
}

void ps_output::remember_fixed_text(fixed_text *t, int i)
{
  char *end = t->text + sizeof t->text;
  // write_fixed fills the buffer so that the text finishes at end; it is then moved to the front,
  // with memmove because the two ranges can overlap.
  const char *s = write_fixed(end, i, fixed_point);
  t->value = i;
  t->len = static_cast<unsigned char>(end - s);
  memmove(t->text, s, t->len);
}

ps_output &ps_output::put_delimiter(char c)
{
  if (col + 1 > max_line_length)
    newline();
  put_byte(c);
  col++;
  need_space = 0;
  return *this;
}

ps_output &ps_output::put_number(int n)
{
  const char *s = i_to_a(n);
  return put_token(s, strlen(s));
}

ps_output &ps_output::put_float(double d)
{
  char buf[128];
  snprintf(buf, sizeof buf, "%.4f", d);
  size_t len = strlen(buf);
  // 2.5000 becomes 2.5 and 100.0000 becomes 100: the point stops the loop before the zeros of the
  // integer part, and is itself dropped next.
  while (len > 0 && buf[len - 1] == '0')
    len--;
  if (len > 0 && buf[len - 1] == '.')
    len--;
  return put_token(buf, len);
}

ps_output &ps_output::put_symbol(const char *s)
{
  return put_token(s, strlen(s));
}

ps_output &ps_output::put_color(unsigned c)
{
  char buf[128];
  snprintf(buf, sizeof buf, "%.3g", double(c) / double(color::MAX_COLOR_VAL));
  return put_token(buf, strlen(buf));
}

ps_output &ps_output::put_literal_symbol(const char *s)
{
  int len = int(strlen(s));
  // The slash sets the name apart, so no space goes before it. At col 0 a break would only add an
  // empty line, however long the name.
  if (col > 0 && col + len + 1 > max_line_length)
    newline();
  put_byte('/');
  put_bytes(s, size_t(len));
  col += len + 1;
  need_space = 1;
  return *this;
}

ps_output &ps_output::put_string(const char *s, int n)
{
  int len = 0;
  for (int i = 0; i < n; i++)
    len += literal_cost(static_cast<unsigned char>(s[i]));
  // Mostly plain bytes that fit on the line: no escapes, no breaks.
  if (len == n && col + n + 2 <= max_line_length) {
    put_byte('(');
    put_bytes(s, size_t(n));
    put_byte(')');
    col += n + 2;
    need_space = 0;
    return *this;
  }
  // Hex takes two digits a byte, so it is chosen only when escapes cost more: one octal and one
  // plain byte cost 5 against 4, but one octal and two plain bytes tie at 6 and stay in
  // parentheses.
  if (len > n * 2) {
    if (col + n * 2 + 2 > max_line_length && n * 2 + 2 <= max_line_length)
      newline();
    if (col + 1 > max_line_length)
      newline();
    put_byte('<');
    col++;
    for (int i = 0; i < n; i++) {
      if (col + 2 > max_line_length)
        newline();
      unsigned char c = static_cast<unsigned char>(s[i]);
      put_byte("0123456789abcdef"[c >> 4]);
      put_byte("0123456789abcdef"[c & 15]);
      col += 2;
    }
    put_byte('>');
    col++;
  }
  else {
    if (col + len + 2 > max_line_length && len + 2 <= max_line_length)
      newline();
    if (col + 2 > max_line_length)
      newline();
    put_byte('(');
    col++;
    for (int i = 0; i < n; i++) {
      unsigned char c = static_cast<unsigned char>(s[i]);
      int k = literal_cost(c);
      // The extra 1 keeps room for the backslash, which makes the interpreter skip the newline
      // after it instead of taking it into the string.
      if (col + k + 1 > max_line_length) {
        put_byte('\\');
        newline();
      }
      if (k == 2)
        put_byte('\\');
      else if (k == 4) {
        // Three octal digits, high bits first: 200 gives 3, 1 and 0, written \310. The last digit
        // is left in c for the put_byte shared by all cases.
        put_byte('\\');
        put_byte('0' + (c >> 6));
        put_byte('0' + ((c >> 3) & 7));
        c = static_cast<unsigned char>('0' + (c & 7));
      }
      put_byte(c);
      col += k;
    }
    put_byte(')');
    col++;
  }
  need_space = 0;
  return *this;
}
