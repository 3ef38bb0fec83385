// The line writer: pending runs, blanks and line breaks, comments.

#include "html_output.h"

// Text gathers in run until a spacing call ends the word and picks the blank, line break or
// nothing that goes before it. Until then col leaves the pending run out, so width tests add its
// length.
simple_output::simple_output(FILE *f, int n)
  : fp(f), max_line_length(n), col(0), newlines(0), own_file(0)
{
}

void simple_output::write_bytes(const char *s, size_t n)
{
  if (fp == nullptr || n == 0)
    return;
  if (!own_file) {
    fwrite(s, 1, n, fp);
    return;
  }
  // Output to an owned file collects here and is written in blocks, so anything that changes or
  // drops fp must call hand_over first.
  held.append(s, n);
  if (held.size() >= HELD_LIMIT)
    hand_over();
}

void simple_output::hand_over()
{
  if (fp != nullptr && !held.empty())
    fwrite(held.data(), 1, held.size(), fp);
  held.clear();
}

void simple_output::write_run(char before)
{
  // Slot 0 of run is reserved for the separator, so separator and word go out in one write; the
  // slot survives the reset below.
  if (before != 0) {
    run[0] = before;
    write_bytes(run.data(), run.size());
  }
  else
    write_bytes(run.data() + 1, run.size() - 1);
  run.resize(1);
}

simple_output &simple_output::set_file(FILE *f, int own)
{
  // Held bytes belong to the old file and must leave before fp changes; a pending run stays and
  // goes to the new one.
  hand_over();
  if (fp != nullptr)
    fflush(fp);
  fp = f;
  own_file = own;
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
    run.append(s, size_t(n));
  return *this;
}

simple_output &simple_output::put_string(const char *s)
{
  run.append(s);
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
  int length = run_length();
  // With a limit of 80 and a 5-character run, col 74 still fits (80), while col 75 gives 81 and
  // breaks.
  if (col + length + 1 > max_line_length && newlines) {
    col = length;
    write_run('\n');
  }
  else if (length != 0) {
    char before = col > 0 ? ' ' : 0;
    col += (before != 0) + length;
    write_run(before);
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
  // Taken first, because write_run empties the run.
  int length = run_length();
  if (col + n + length + 1 > max_line_length && newlines) {
    write_run('\n');
    col = length;
  }
  return *this;
}

simple_output &simple_output::enable_newlines(int flag)
{
  // The pending run is tested under the old setting, then under the new one.
  check_newline(0);
  newlines = flag;
  check_newline(0);
  return *this;
}

simple_output &simple_output::flush_last_word()
{
  int length = run_length();
  if (length == 0)
    return *this;
  if (newlines && col + length + 1 > max_line_length) {
    col = 0;
    write_run('\n');
  }
  else {
    col++;
    write_run(' ');
  }
  col += length;
  return *this;
}

simple_output &simple_output::end_line()
{
  flush_last_word();
  // Unlike nl, this adds no empty line when already at column 0.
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
  // The run is empty here, so this only breaks a line that is already full.
  space_or_newline();
  put_string("-->");
  return nl();
}
