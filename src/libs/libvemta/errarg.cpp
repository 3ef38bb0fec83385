// Message arguments and the expansion of %1, %2, %3 in message formats.

#include <stdio.h>

#include "errarg.h"
#include "lib.h"

// Holds one message argument as a tagged value and prints it to standard error. The constructors
// set the tag, print chooses the output by it, and errprint walks the format, printing the
// argument that each of %1 to %3 names and a single % for %%.
errarg::errarg() : type(EMPTY), s(nullptr) {}
// The string is kept by pointer, so it must outlive the errarg.
errarg::errarg(const char* p) : type(STRING), s(p != nullptr ? p : "(null)") {}
errarg::errarg(char ch) : type(CHAR), c(ch) {}
errarg::errarg(unsigned char ch) : type(CHAR), c(static_cast<char>(ch)) {}
errarg::errarg(int i) : type(INTEGER), n(i) {}
errarg::errarg(unsigned i) : type(UNSIGNED_INTEGER), u(i) {}
errarg::errarg(double x) : type(DOUBLE), d(x) {}

bool errarg::empty() const
{
  return type == EMPTY;
}

void errarg::print() const
{
  switch (type) {
  case EMPTY:
    break;
  case STRING:
    fputs(s, stderr);
    break;
  case CHAR:
    putc(c, stderr);
    break;
  case INTEGER:
    fputs(i_to_a(n), stderr);
    break;
  case UNSIGNED_INTEGER:
    fputs(ui_to_a(u), stderr);
    break;
  case DOUBLE:
    fprintf(stderr, "%g", d);
    break;
  }
}

const errarg empty_errarg;

void errprint(const char* format, const errarg& arg1, const errarg& arg2,
              const errarg& arg3)
{
  const errarg* args[] = { &arg1, &arg2, &arg3 };
  for (const char* p = format; *p != '\0'; p++) {
    if (*p != '%') {
      putc(*p, stderr);
      continue;
    }
    // A % at the end picks up the NUL, which fails the check below.
    char c = *++p;
    if (c == '%') {
      putc('%', stderr);
      continue;
    }
    vemta_assert(c >= '1' && c <= '3');
    const errarg& arg = *args[c - '1'];
    vemta_assert(!arg.empty());
    arg.print();
  }
}
