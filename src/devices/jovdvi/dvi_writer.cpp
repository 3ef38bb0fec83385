// The DVI file itself: command bytes and numbers, the preamble, font
// definitions and the postamble.

#include <string.h>

#include "dvi.h"

// Produces the bytes of the DVI file, with numbers written high byte first. Everything written
// here also advances byte_count, which serves as the file offset for the pointers to pages and to
// the postamble, so output that goes past these methods must count itself.
void dvi_printer::out1(int n)
{
  byte_count += 1;
  putc(n & 0xff, fp);
}

void dvi_printer::out2(int n)
{
  byte_count += 2;
  putc((n >> 8) & 0xff, fp);
  putc(n & 0xff, fp);
}

void dvi_printer::out3(int n)
{
  byte_count += 3;
  putc((n >> 16) & 0xff, fp);
  putc((n >> 8) & 0xff, fp);
  putc(n & 0xff, fp);
}

void dvi_printer::out4(int n)
{
  byte_count += 4;
  putc((n >> 24) & 0xff, fp);
  putc((n >> 16) & 0xff, fp);
  putc((n >> 8) & 0xff, fp);
  putc(n & 0xff, fp);
}

void dvi_printer::out_string(const char *s)
{
  // The length has to fit in one byte; load_dvi_font refuses longer internal names.
  int len = static_cast<int>(strlen(s));
  out1(len);
  fwrite(s, 1, len, fp);
  byte_count += len;
}

// op with n in the fewest bytes that hold it as a signed number.
void dvi_printer::out_signed(unsigned char op, int n)
{
  // The opcodes for one to four bytes follow one another. 200 is too large for a signed byte, so
  // it goes out as op + 1 with the bytes 0 and 200.
  if (n >= -128 && n <= 127) {
    out1(op);
    out1(n);
  }
  else if (n >= -32768 && n <= 32767) {
    out1(op + 1);
    out2(n);
  }
  else if (n >= -(1 << 23) && n < (1 << 23)) {
    out1(op + 2);
    out3(n);
  }
  else {
    out1(op + 3);
    out4(n);
  }
}

// op with n in the fewest bytes that hold it as an unsigned number.
void dvi_printer::out_unsigned(unsigned char op, int n)
{
  // A negative number is written as its four-byte pattern.
  if (n < 0) {
    out1(op + 3);
    out4(n);
  }
  else if (n < 256) {
    out1(op);
    out1(n);
  }
  else if (n < 65536) {
    out1(op + 1);
    out2(n);
  }
  else if (n < (1 << 24)) {
    out1(op + 2);
    out3(n);
  }
  else {
    out1(op + 3);
    out4(n);
  }
}

void dvi_printer::preamble()
{
  out1(pre);
  out1(id_byte);
  // The unit is 254000 / 57816 times 10^-7 metre, which is 1/57816 inch; 1000 means no
  // magnification.
  out4(254000);
  out4(device_desc.res);
  out4(1000);
  out1(0);
}

void dvi_printer::postamble()
{
  int post_offset = byte_count;
  out1(post);
  out4(last_bop);
  out4(254000);
  out4(device_desc.res);
  out4(1000);
  out4(max_v);
  out4(max_h);
  out2(have_pushed);
  out2(page_count);
  for (int i = 0; i < NFONTS && output_font_table[i].f != nullptr; i++)
    define_font(i);
  out1(post_post);
  out4(post_offset);
  out1(id_byte);
  int fill = 4;
  // At least four fillers, then as many as it takes to reach a multiple of four: after 101 bytes
  // there are seven.
  while (fill > 0 || byte_count % 4 != 0) {
    out1(filler);
    fill--;
  }
}

void dvi_printer::define_font(int i)
{
  const output_font &slot = output_font_table[i];
  out1(fnt_def1);
  out1(i);
  out4(slot.f->checksum);
  out4(slot.point_size * 8);
  // Converts 2^-20 point to device units, so 10 points, stored as 10485760, become 8000.
  out4(static_cast<int>(slot.f->design_size / 1048576.0 * 8.0 * 100.0 + 0.5));
  out1(0);
  out_string(slot.f->get_internal_name());
}

void dvi_printer::set_font(int i)
{
  if (i < 64)
    out1(fnt_num_0 + i);
  else {
    out1(fnt1);
    out1(i);
  }
}
