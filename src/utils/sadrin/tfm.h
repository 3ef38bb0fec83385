// TeX font metric files: the parts a font description needs.
#ifndef SADRIN_TFM_H
#define SADRIN_TFM_H

#include <bitset>
#include <vector>

struct char_info_word {
  unsigned char width_index;
  unsigned char height_index;  // high 4 bits of the second byte
  unsigned char depth_index;   // low 4 bits
  unsigned char italic_index;  // high 6 bits of the third byte
  unsigned char tag;           // low 2 bits
  unsigned char remainder;
};

struct lig_kern_command {
  unsigned char skip_byte, next_char, op_byte, remainder;
};

class tfm {
public:
  // Reads the file; false after an error message.
  bool load(const char* filename);
  // In the font: in bc..ec with a width.
  bool contains(int c) const;
  // The metrics of a code in the font; an index beyond its table gives 0.
  int get_width(int c) const;
  int get_height(int c) const;
  int get_depth(int c) const;
  int get_italic(int c) const;
  // Parameter i (1 to np).
  int get_param(int i) const;
  int get_nparams() const { return np; }
  int get_checksum() const { return cs; }
  int get_design_size() const { return ds; }
  int get_bc() const { return bc; }
  int get_ec() const { return ec; }
  // The code of the simple ligature of c1 followed by c2; -1 when none,
  // or when the first instruction for the pair is another one.
  int get_lig(int c1, int c2) const;

private:
  friend class kern_iterator;
  int bc = 0, ec = -1, nw = 0, nh = 0, nd = 0, ni = 0, nl = 0, nk = 0, np = 0;
  int cs = 0, ds = 0;
  std::vector<char_info_word> char_info;
  std::vector<int> width, height, depth, italic, kern, param;
  std::vector<lig_kern_command> lig_kern;

  const char_info_word& info(int c) const { return char_info[c - bc]; }
  // The first instruction of c's lig/kern program, or -1.
  int program_start(int c) const;
};

// The kerning pairs of all codes, in code order.  As TeX does, a pair
// takes the first instruction of the first code's program that names its
// second code: a later one, in a tail the program shares with other
// codes, is never reached, nor is a kern behind a ligature of the pair.
class kern_iterator {
public:
  explicit kern_iterator(const tfm* t) : t(t), c(t->bc) {}
  // The next pair; false after the last.
  bool next(unsigned char* c1, unsigned char* c2, int* k);

private:
  const tfm* t;
  int c;
  int i = -1;  // the current instruction; -1: the start of c's program,
              // -2: its program has ended
  std::bitset<256> seen;  // the second codes c's program has named so far
};

#endif
