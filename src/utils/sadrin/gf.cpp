// Reading the adjustment specials of a generic font file: a left and a
// right adjustment for the character whose boc follows them.

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "error.h"
#include "gf.h"

namespace {

enum {
  PAINT1 = 64,
  PAINT3 = 66,
  BOC = 67,
  BOC1 = 68,
  EOC = 69,
  SKIP0 = 70,
  SKIP1 = 71,
  SKIP3 = 73,
  NEW_ROW_0 = 74,
  NEW_ROW_164 = 238,
  XXX1 = 239,
  XXX2 = 240,
  XXX3 = 241,
  XXX4 = 242,
  YYY = 243,
  NO_OP = 244,
  PRE = 247,
  POST = 248,
  GF_ID_BYTE = 131,
};

class gf_reader {
public:
  explicit gf_reader(FILE* fp) : fp(fp) {}
  // The next byte; 0 at the end of the file, which sets `eof'.
  int byte()
  {
    int c = getc(fp);
    if (c == EOF) {
      eof = true;
      return 0;
    }
    return c;
  }
  // An n-byte big-endian number (n up to 4), signed when asked.
  int number(int n, bool is_signed)
  {
    unsigned v = unsigned(byte());
    if (is_signed && n < 4 && (v & 0x80))
      v |= ~0xFFu;
    for (int k = 1; k < n; k++)
      v = v << 8 | unsigned(byte());
    return int(v);
  }
  void skip(long n)
  {
    for (; n > 0 && !eof; n--)
      byte();
  }
  void put_back(int c)
  {
    if (!eof)
      ungetc(c, fp);
  }
  bool eof = false;

private:
  FILE* fp;
};

// A left and a right adjustment read from a special, waiting for the boc
// of its character.
struct adjustment {
  bool pending = false;
  int left = 0, right = 0;
};

// The two yyy values after an "adjustment" special; false (the command
// that is not yyy put back) when they do not follow.
bool read_adjustment_values(gf_reader& r, adjustment* a)
{
  int next = r.byte();
  if (r.eof || next != YYY) {
    r.put_back(next);
    return false;
  }
  int left = r.number(4, true);
  next = r.byte();
  if (r.eof || next != YYY) {
    r.put_back(next);
    return false;
  }
  a->left = left;
  a->right = r.number(4, true);
  a->pending = true;
  return true;
}

// An xxx1 special; true when it was an adjustment with both its values.
bool read_xxx1(gf_reader& r, adjustment* a)
{
  int len = r.byte();
  char text[256];
  for (int k = 0; k < len; k++)
    text[k] = char(r.byte());
  if (r.eof || len != 10 || memcmp(text, "adjustment", 10) != 0)
    return false;
  return read_adjustment_values(r, a);
}

// Skips the parameters of a command other than boc, xxx1 and post.
void skip_command(gf_reader& r, int op)
{
  if (op < PAINT1 || op == EOC || op == SKIP0 ||
      (op >= NEW_ROW_0 && op <= NEW_ROW_164) || op == NO_OP)
    return;
  if (op <= PAINT3)
    r.skip(op - PAINT1 + 1);
  else if (op >= SKIP1 && op <= SKIP3)
    r.skip(op - SKIP1 + 1);
  else if (op >= XXX2 && op <= XXX4) {
    int n = op - XXX1 + 1;
    r.skip(r.number(n, n == 4));
  } else if (op == YYY)
    r.skip(4);
  else
    fatal("unrecognized opcode `%1'", op);
}

}  // namespace

bool gf::load(const char* filename)
{
  errno = 0;
  FILE* fp = fopen(filename, "rb");
  if (fp == nullptr) {
    error("can't open `%1': %2", filename, strerror(errno));
    return false;
  }
  bool ok = read_commands(fp);
  fclose(fp);
  return ok;
}

bool gf::read_commands(FILE* fp)
{
  gf_reader r(fp);
  if (r.byte() != PRE || r.byte() != GF_ID_BYTE) {
    error("bad gf file");
    return false;
  }
  r.skip(r.byte());
  bool got_an_adjustment = false;
  adjustment pending;
  for (;;) {
    int op = r.byte();
    if (r.eof) {
      error("unexpected end of file");
      return false;
    }
    if (op == POST)
      break;
    if (op == BOC || op == BOC1) {
      int code = op == BOC ? r.number(4, true) : r.byte();
      r.skip(op == BOC ? 20 : 4);
      if (pending.pending) {
        left[code & 255] = pending.left;
        right[code & 255] = pending.right;
        pending.pending = false;
      }
    } else if (op == XXX1) {
      if (read_xxx1(r, &pending))
        got_an_adjustment = true;
    } else
      skip_command(r, op);
  }
  if (!got_an_adjustment)
    warning("no adjustment specials found in gf file");
  return true;
}
