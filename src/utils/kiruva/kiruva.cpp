// kiruva: turns a Type 1 font in PFB segments into PostScript text: text
// segments with normalised line ends and broken over-long lines, binary
// segments as hexadecimal.

#include <getopt.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>

#include "error.h"
#include "lib.h"

namespace {

const int MAX_LINE_LENGTH = 78;  // columns before a text line is broken
const int HEX_BYTES_PER_LINE = 32;

enum segment_type { TEXT = 1, BINARY = 2, END = 3 };

[[noreturn]] void fail(const char* message)
{
  fflush(stdout);
  fprintf(stderr, "%s: %s\n", program_name, message);
  exit(2);
}

void usage(FILE* stream)
{
  fprintf(stream, "usage: %s [-v] [pfb_file]\n", program_name);
}

void get_binary(unsigned long n)
{
  static const char hex[] = "0123456789abcdef";
  int count = 0;
  for (; n > 0; n--) {
    int c = getchar();
    if (c == EOF)
      fail("end of file in binary packet");
    if (count == HEX_BYTES_PER_LINE) {
      putchar('\n');
      count = 0;
    }
    putchar(hex[(c >> 4) & 0xF]);
    putchar(hex[c & 0xF]);
    count++;
  }
  putchar('\n');
}

bool is_octal(int c)
{
  return c >= '0' && c <= '7';
}

bool is_break(int c)
{
  return c == ' ' || c == '\t' || c == '\f';
}

// One text segment, read byte by byte against its length.
class text_segment {
public:
  explicit text_segment(unsigned long n) : left(n) {}
  void convert();

private:
  unsigned long left;
  int depth = 0;  // parenthesis depth of PostScript strings
  bool comment = false;
  int column = 0;
  bool ended_with_newline = false;

  int next()
  {
    left--;
    int c = getchar();
    if (c == EOF)
      fail("end of file in text packet");
    return c;
  }
  void put(int c)
  {
    putchar(c);
    ended_with_newline = c == '\n';
  }
  // Reads an escape after its backslash; the byte that ends it, or EOF
  // when the segment ends inside it.  *octal tells whether it was an octal
  // escape, whose ending byte is a character of its own.
  int escape(bool* octal);
  void handle(int c);
  void break_line(int c);
};

int text_segment::escape(bool* octal)
{
  put('\\');
  column++;
  *octal = false;
  if (left == 0)
    return EOF;
  int c = next();
  for (int digits = 0; is_octal(c) && digits < 3; digits++) {
    *octal = true;
    put(c);
    column++;
    if (left == 0)
      return EOF;
    c = next();
  }
  return c;
}

// Steps 2 to 4 of one byte.
void text_segment::handle(int c)
{
  if (c == '\r') {
    c = '\n';
    if (left > 0) {
      int after = getchar();
      if (after == '\n')
        left--;
      else if (after != EOF)
        ungetc(after, stdin);
    }
  }
  if (c == '\n') {
    put('\n');
    comment = false;
    column = 1;
    return;
  }
  if (column < MAX_LINE_LENGTH) {
    put(c);
    column++;
    return;
  }
  break_line(c);
}

void text_segment::break_line(int c)
{
  if (depth > 0) {
    put('\\');
    put('\n');
    put(c);
    column = 2;
  } else if (comment) {
    put('\n');
    put('%');
    put(c);
    column = 3;
  } else {
    // The run of code up to the next blank, which becomes the line end.
    while (!is_break(c)) {
      put(c);
      if (left == 0)
        break;
      c = next();
    }
    put('\n');
    column = 0;
  }
}

void text_segment::convert()
{
  while (left > 0) {
    int c = next();
    // The byte after an octal escape is looked at again: it may close the
    // string or begin another escape.
    bool again = true;
    while (again && !comment) {
      again = false;
      if (c == '(')
        depth++;
      else if (c == ')')
        depth--;
      else if (depth == 0 && c == '%')
        comment = true;
      else if (depth != 0 && c == '\\')
        c = escape(&again);
      if (c == EOF)
        break;
    }
    if (c == EOF)
      break;
    handle(c);
  }
  if (!ended_with_newline)
    putchar('\n');
}

// Reads segments up to the end segment.
void convert()
{
  for (;;) {
    if (getchar() != 0x80)
      fail("first byte of packet not 0x80");
    int type = getchar();
    if (type == END)
      return;
    if (type != TEXT && type != BINARY)
      fail("bad packet type");
    unsigned long n = 0;
    for (int i = 0; i < 4; i++) {
      int c = getchar();
      if (c == EOF)
        fail("end of file in packet header");
      n |= (unsigned long)c << (8 * i);
    }
    if (n >= 0x80000000UL)
      fail("negative packet length");
    if (type == TEXT)
      text_segment(n).convert();
    else
      get_binary(n);
  }
}

}  // namespace

int main(int argc, char** argv)
{
  program_name = argv[0];
  static const option long_options[] = {
    {"help", no_argument, nullptr, CHAR_MAX + 1},
    {"version", no_argument, nullptr, 'v'},
    {nullptr, 0, nullptr, 0},
  };
  int opt;
  while ((opt = getopt_long(argc, argv, "v", long_options, nullptr)) != EOF)
    switch (opt) {
    case 'v':
      printf("ZEB kiruva (vemta) version %s\n", Version_string);
      return 0;
    case CHAR_MAX + 1:
      usage(stdout);
      return 0;
    default:
      usage(stderr);
      return 1;
    }
  if (argc - optind > 1) {
    usage(stderr);
    return 1;
  }
  if (argc - optind == 1 && freopen(argv[optind], "rb", stdin) == nullptr) {
    perror(argv[optind]);
    return 1;
  }
  convert();
  if (ferror(stdout) || fflush(stdout) < 0) {
    fprintf(stderr, "%s: output error\n", program_name);
    return 2;
  }
  return 0;
}
