// The line writer: pending runs, blanks and line breaks, comments.

#include "html_output.h"

simple_output::simple_output(FILE *f, int n)
  : fp(f), max_line_length(n), col(0), newlines(0)
{
}

void simple_output::write_bytes(const char *s, size_t n)
{
  if (fp != nullptr && n > 0)
    fwrite(s, 1, n, fp);
}

void simple_output::write_run()
{
  write_bytes(last_word.data(), last_word.size());
  last_word.clear();
}

simple_output &simple_output::set_file(FILE *f)
{
  if (fp != nullptr)
    fflush(fp);
  fp = f;
  return *this;
}

simple_output &simple_output::copy_file(FILE *f)
{
  char buf[8192];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0)
    write_bytes(buf, n);
  return *this;
}

simple_output &simple_output::put_string(const char *s, int n)
{
  if (n > 0)
    last_word.append(s, size_t(n));
  return *this;
}

simple_output &simple_output::put_string(const char *s)
{
  last_word.append(s);
  return *this;
}

simple_output &simple_output::put_string(const string &s)
{
  return put_string(s.contents(), s.length());
}

simple_output &simple_output::put_number(int n)
{
  char buf[32];
  snprintf(buf, sizeof buf, "%d", n);
  return put_string(buf);
}

simple_output &simple_output::space_or_newline()
{
  int length = int(last_word.size());
  if (col + length + 1 > max_line_length && newlines) {
    write_bytes("\n", 1);
    col = length;
    write_run();
  }
  else if (length != 0) {
    if (col > 0) {
      write_bytes(" ", 1);
      col++;
    }
    write_run();
    col += length;
  }
  return *this;
}

simple_output &simple_output::nl()
{
  space_or_newline();
  write_bytes("\n", 1);
  col = 0;
  return *this;
}

simple_output &simple_output::force_nl()
{
  return nl();
}

simple_output &simple_output::check_newline(int n)
{
  int length = int(last_word.size());
  if (col + n + length + 1 > max_line_length && newlines) {
    write_bytes("\n", 1);
    write_run();
    col = length;
  }
  return *this;
}

simple_output &simple_output::enable_newlines(int flag)
{
  check_newline(0);
  newlines = flag;
  check_newline(0);
  return *this;
}

simple_output &simple_output::flush_last_word()
{
  int length = int(last_word.size());
  if (length == 0)
    return *this;
  if (newlines && col + length + 1 > max_line_length) {
    write_bytes("\n", 1);
    col = 0;
  }
  else {
    write_bytes(" ", 1);
    col++;
  }
  write_run();
  col += length;
  return *this;
}

simple_output &simple_output::end_line()
{
  flush_last_word();
  if (col != 0) {
    write_bytes("\n", 1);
    col = 0;
  }
  return *this;
}

simple_output &simple_output::begin_comment(const char *s)
{
  flush_last_word();
  if (col != 0)
    write_bytes("\n", 1);
  col = 0;
  put_string("<!--");
  space_or_newline();
  return put_string(s);
}

simple_output &simple_output::end_comment()
{
  flush_last_word();
  space_or_newline();
  put_string("-->");
  return nl();
}
