// The built-in UTF-8 decoder: every bad sequence becomes U+FFFD.

#include "zintrel.h"

namespace {

// Decodes UTF-8 a byte at a time and passes the resulting codes to unicode_entity. add collects a
// multi-byte sequence in s, and sequence_complete checks and combines it; invalid and incomplete
// write one U+FFFD instead. Between sequences byte is 0, and the three closing methods restore
// that.
const unsigned REPLACEMENT_CHARACTER = 0xFFFD;

class utf8 {
public:
  ~utf8();
  void add(unsigned char c);

private:
  unsigned char s[6];
  int byte = 0;  // index of the next byte of the sequence
  int expected_bytes = 0;
  bool invalid_warning = true;
  bool incomplete_warning = true;

  void invalid();
  void incomplete();
  void sequence_complete();
};

bool is_continuation(unsigned char c)
{
  return c >= 0x80 && c <= 0xBF;
}

// The length that a first byte announces; 0 for a byte that cannot start
// a sequence.
int announced_length(unsigned char c)
{
  if (c >= 0xC0 && c <= 0xDF)
    return 2;
  if (c >= 0xE0 && c <= 0xEF)
    return 3;
  if (c >= 0xF0 && c <= 0xF7)
    return 4;
  if (c >= 0xF8 && c <= 0xFB)
    return 5;
  if (c == 0xFC || c == 0xFD)
    return 6;
  return 0;
}

}  // namespace

// A sequence left open at the end of the file is incomplete.
utf8::~utf8()
{
  if (byte != 0)
    incomplete();
}

void utf8::invalid()
{
  if (debug_flag && invalid_warning) {
    fputs("  invalid byte(s) found in input stream --\n"
          "  each such sequence replaced with 0xFFFD\n",
          stderr);
    invalid_warning = false;
  }
  unicode_entity(REPLACEMENT_CHARACTER);
  byte = 0;
}

void utf8::incomplete()
{
  if (debug_flag && incomplete_warning) {
    fputs("  incomplete sequence(s) found in input stream --\n"
          "  each such sequence replaced with 0xFFFD\n",
          stderr);
    incomplete_warning = false;
  }
  unicode_entity(REPLACEMENT_CHARACTER);
  byte = 0;
}

void utf8::sequence_complete()
{
  unsigned b0 = s[0], b1 = s[1];
  byte = 0;
  switch (expected_bytes) {
  case 2:
    // C0 and C1 could only encode codes below 0x80, which a single byte already holds.
    if (b0 < 0xC2)
      break;
    unicode_entity(((b0 & 0x1F) << 6) | (b1 & 0x3F));
    return;
  case 3:
    if (b0 == 0xE0 && b1 < 0xA0)
      break;
    // E2 82 AC gives 0x2000 | 0x80 | 0x2C, which is 0x20AC.
    unicode_entity(((b0 & 0x1F) << 12) | ((b1 & 0x3F) << 6) | (s[2] & 0x3F));
    return;
  case 4:
    // F0 needs a second byte of at least 90 to reach 0x10000, and F4 90 would already be 0x110000,
    // past the last Unicode code.
    if ((b0 == 0xF0 && b1 < 0x90) || (b0 == 0xF4 && b1 >= 0x90) || b0 > 0xF4)
      break;
    unicode_entity(((b0 & 7) << 18) | ((b1 & 0x3F) << 12) |
                   ((s[2] & 0x3F) << 6) | (s[3] & 0x3F));
    return;
  }
  // Five- and six-byte sequences have no case above, so they are read whole and give one U+FFFD.
  invalid();
}

void utf8::add(unsigned char c)
{
  if (byte == 0) {
    if (c < 0x80) {
      unicode_entity(c);
      return;
    }
    expected_bytes = announced_length(c);
    if (expected_bytes == 0) {
      invalid();
      return;
    }
    s[byte++] = c;
    return;
  }
  if (!is_continuation(c)) {
    // The byte that breaks a sequence is not lost: incomplete sets byte to 0, so the nested call
    // takes c as a first byte and goes no deeper.
    incomplete();
    add(c);
    return;
  }
  s[byte++] = c;
  if (byte == expected_bytes)
    sequence_complete();
}

void conversion_utf8(FILE* fp, const lookahead& ahead)
{
  // ahead.bom is left out, so a byte order mark does not reach the output.
  utf8 decoder;
  for (int i = 0; i < ahead.data.length(); i++)
    decoder.add((unsigned char)ahead.data[i]);
  int c;
  while ((c = getc_unlocked(fp)) != EOF)
    decoder.add((unsigned char)c);
}
