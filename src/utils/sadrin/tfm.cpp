// Reading TeX font metric files and walking their lig/kern programs.

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "error.h"
#include "lib.h"
#include "tfm.h"

namespace {

// Big-endian reads from the file's words in memory.
struct reader {
  // Neither field is checked by the reads: p simply moves on, so load must know that the lengths
  // fit before it reads a table.
  const unsigned char* p;
  const unsigned char* end;
  unsigned u16()
  {
    unsigned v = unsigned(p[0]) << 8 | p[1];
    p += 2;
    return v;
  }
  int s32()
  {
    // The bytes are joined as unsigned, so a top byte of 128 or more can be shifted in; FF F0 00
    // 00 becomes -1048576.
    unsigned v = unsigned(p[0]) << 24 | unsigned(p[1]) << 16 |
                 unsigned(p[2]) << 8 | p[3];
    p += 4;
    return int(v);
  }
  void read_table(std::vector<int>& v, int n)
  {
    v.resize(size_t(n));
    for (int k = 0; k < n; k++)
      v[size_t(k)] = s32();
  }
};

int entry(const std::vector<int>& table, int index)
{
  return index < int(table.size()) ? table[size_t(index)] : 0;
}

// Reads the whole file after its first two bytes; false after a message.
bool read_words(FILE* fp, const char* filename, std::vector<unsigned char>& data,
                unsigned* lf)
{
  int b0 = getc(fp);
  int b1 = b0 == EOF ? EOF : getc(fp);
  if (b1 == EOF) {
    error("unexpected end of file on `%1'", filename);
    return false;
  }
  *lf = unsigned(b0) << 8 | unsigned(b1);
  // Six words hold lf and the eleven other lengths, two bytes each, so with this check load can
  // read them all.
  if (*lf < 6) {
    error("bad tfm file `%1': impossibly short", filename);
    return false;
  }
  data.resize(size_t(*lf) * 4);
  data[0] = (unsigned char)b0;
  data[1] = (unsigned char)b1;
  size_t want = data.size() - 2;
  if (fread(data.data() + 2, 1, want, fp) != want) {
    if (feof(fp))
      error("unexpected end of file on `%1'", filename);
    else
      error("error on file `%1'", filename);
    return false;
  }
  return true;
}

}  // namespace

bool tfm::load(const char* filename)
{
  errno = 0;
  FILE* fp = fopen(filename, "rb");
  if (fp == nullptr) {
    error("can't open `%1': %2", filename, strerror(errno));
    return false;
  }
  std::vector<unsigned char> data;
  unsigned lf;
  bool ok = read_words(fp, filename, data, &lf);
  fclose(fp);
  if (!ok)
    return false;
  // lf fills bytes 0 and 1, so the eleven u16 calls start at byte 2 and leave p at byte 24.
  reader r{data.data() + 2, data.data() + data.size()};
  unsigned lh = r.u16();
  bc = int(r.u16());
  ec = int(r.u16());
  nw = int(r.u16());
  nh = int(r.u16());
  nd = int(r.u16());
  ni = int(r.u16());
  nl = int(r.u16());
  nk = int(r.u16());
  int ne = int(r.u16());
  np = int(r.u16());
  // The reads below have no bounds checks of their own and rest on this sum. A font with bc 1 and
  // ec 0 adds no character words.
  if (6 + long(lh) + (ec - bc + 1) + nw + nh + nd + ni + nl + nk + ne + np !=
      long(lf)) {
    error("bad tfm file `%1': lengths do not sum", filename);
    return false;
  }
  if (lh < 2) {
    error("bad tfm file `%1': header too short", filename);
    return false;
  }
  // Codes must fit a byte. bc equal to ec + 1 is an empty font; a larger bc would make the size of
  // char_info negative.
  if (ec > 255 || bc > ec + 1) {
    error("bad tfm file `%1': bad character range", filename);
    return false;
  }
  cs = r.s32();
  ds = r.s32();
  // Only two header words are kept. The test of lh above stops this unsigned subtraction from
  // wrapping.
  r.p += (lh - 2) * 4;
  char_info.resize(size_t(ec - bc + 1));
  for (char_info_word& w : char_info) {
    w.width_index = r.p[0];
    // A second byte of 0x53 gives height index 5 and depth index 3.
    w.height_index = r.p[1] >> 4;
    w.depth_index = r.p[1] & 0xF;
    w.italic_index = r.p[2] >> 2;
    w.tag = r.p[2] & 3;
    w.remainder = r.p[3];
    r.p += 4;
  }
  r.read_table(width, nw);
  r.read_table(height, nh);
  r.read_table(depth, nd);
  r.read_table(italic, ni);
  lig_kern.resize(size_t(nl));
  for (lig_kern_command& l : lig_kern) {
    l = {r.p[0], r.p[1], r.p[2], r.p[3]};
    r.p += 4;
  }
  r.read_table(kern, nk);
  // These ne words are not used, but param lies behind them.
  r.p += ne * 4;
  r.read_table(param, np);
  vemta_assert(r.p == r.end);
  return true;
}

bool tfm::contains(int c) const
{
  // The range tests come first because info subtracts bc and indexes without a check.
  return c >= bc && c <= ec && info(c).width_index != 0;
}

int tfm::get_width(int c) const
{
  vemta_assert(contains(c));
  return entry(width, info(c).width_index);
}

int tfm::get_height(int c) const
{
  vemta_assert(contains(c));
  return entry(height, info(c).height_index);
}

int tfm::get_depth(int c) const
{
  vemta_assert(contains(c));
  return entry(depth, info(c).depth_index);
}

int tfm::get_italic(int c) const
{
  vemta_assert(contains(c));
  return entry(italic, info(c).italic_index);
}

int tfm::get_param(int i) const
{
  vemta_assert(i >= 1 && i <= np);
  return param[size_t(i - 1)];
}

int tfm::program_start(int c) const
{
  // Only tag 1 makes remainder an index into lig_kern.
  if (!contains(c) || info(c).tag != 1)
    return -1;
  int i = info(c).remainder;
  if (i >= nl)
    return -1;
  const lig_kern_command& first = lig_kern[size_t(i)];
  // One byte reaches only the first 256 instructions, so a first skip_byte over 128 redirects the
  // start: op_byte 1 and remainder 44 give 300.
  if (first.skip_byte > 128) {
    i = 256 * first.op_byte + first.remainder;
    if (i >= nl)
      return -1;
  }
  return i;
}

int tfm::get_lig(int c1, int c2) const
{
  // Each step moves forward by at least one, so the walk ends. A skip_byte of 0 goes to the next
  // instruction, and 3 passes over three.
  for (int i = program_start(c1); i >= 0 && i < nl;) {
    const lig_kern_command& l = lig_kern[size_t(i)];
    if (l.skip_byte > 128)
      return -1;
    if (l.next_char == c2)
      return l.op_byte == 0 ? l.remainder : -1;
    if (l.skip_byte == 128)
      return -1;
    i += l.skip_byte + 1;
  }
  return -1;
}

// c, i and seen keep the place between calls, so a call resumes behind the last pair returned. The
// font must be loaded before the iterator is made, since the constructor copies bc.
bool kern_iterator::next(unsigned char* c1, unsigned char* c2, int* k)
{
  for (; c <= t->ec; c++, i = -1) {
    if (i == -1) {
      i = t->program_start(c);
      seen.reset();
    }
    while (i >= 0 && i < t->nl) {
      const lig_kern_command& l = t->lig_kern[size_t(i)];
      // -2: the program of c has ended
      i = l.skip_byte >= 128 ? -2 : i + l.skip_byte + 1;
      if (l.skip_byte > 128 || seen.test(l.next_char))
        continue;
      // Marked before the kind of instruction is known, so a ligature or an index past the kerns
      // also hides later kerns for this code.
      seen.set(l.next_char);
      if (l.op_byte < 128)
        continue;
      // op_byte 129 and remainder 3 give 256 * 1 + 3 = 259.
      int index = 256 * (l.op_byte - 128) + l.remainder;
      if (index >= t->nk)
        continue;  // names no kern
      *c1 = (unsigned char)c;
      *c2 = l.next_char;
      *k = t->kern[size_t(index)];
      return true;
    }
  }
  return false;
}
