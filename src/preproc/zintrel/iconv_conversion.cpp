// Conversion of any other encoding through the C library's iconv, to
// UTF-32BE and from there to the formatter's input form.

#include <errno.h>
#include <iconv.h>
#include <string.h>

#include <vector>

#include "error.h"
#include "zintrel.h"

namespace {

const unsigned REPLACEMENT_CHARACTER = 0xFFFD;
const size_t READ_SIZE = 1024;

class iconv_converter {
public:
  iconv_converter(iconv_t cd, const char* encoding, const char* filename)
    : cd(cd), encoding(encoding), filename(filename)
  {
  }
  // Converts the bytes in `pending' (appended by the caller) as far as they
  // form complete sequences; an incomplete one stays for the next call.
  void convert();
  // Ends the conversion: an unfinished sequence left in `pending' is
  // reported and replaced.
  void finish();

  std::vector<char> pending;

private:
  iconv_t cd;
  const char* encoding;
  const char* filename;
  int lineno = 1;  // line of the converted text, for messages
  int last_reported_line = 0;
  char outbuf[4096];

  void write_units(const char* end);
  void replace_bad_bytes(const char* format, const errarg& arg1,
                         const errarg& arg2 = empty_errarg);
};

void iconv_converter::write_units(const char* end)
{
  for (const char* p = outbuf; p + 4 <= end; p += 4) {
    unsigned code = (unsigned((unsigned char)p[0]) << 24) |
                    (unsigned((unsigned char)p[1]) << 16) |
                    (unsigned((unsigned char)p[2]) << 8) |
                    unsigned((unsigned char)p[3]);
    unicode_entity(code);
    if (code == '\n')
      lineno++;
  }
}

// Bytes the converter cannot read become U+FFFD, with one warning per line.
void iconv_converter::replace_bad_bytes(const char* format,
                                        const errarg& arg1,
                                        const errarg& arg2)
{
  if (lineno != last_reported_line) {
    warning_with_file_and_line(filename, lineno, format, arg1, arg2);
    last_reported_line = lineno;
  }
  unicode_entity(REPLACEMENT_CHARACTER);
}

void iconv_converter::convert()
{
  char* inp = pending.data();
  size_t inleft = pending.size();
  while (inleft > 0) {
    char* outp = outbuf;
    size_t outleft = sizeof outbuf;
    size_t r = iconv(cd, &inp, &inleft, &outp, &outleft);
    int saved_errno = errno;
    write_units(outp);
    if (r != size_t(-1))
      continue;
    if (saved_errno == EILSEQ) {
      char byte_text[8];
      snprintf(byte_text, sizeof byte_text, "0x%02X", (unsigned char)*inp);
      replace_bad_bytes("cannot convert byte %1 from `%2': replaced with U+FFFD",
                        byte_text, encoding);
      inp++;
      inleft--;
    } else if (saved_errno != E2BIG)
      break;  // an incomplete sequence: wait for more input
  }
  pending.erase(pending.begin(), pending.begin() + (inp - pending.data()));
}

void iconv_converter::finish()
{
  if (!pending.empty()) {
    replace_bad_bytes("the file ends inside a character of `%1': "
                      "replaced with U+FFFD", encoding);
    pending.clear();
  }
  char* outp = outbuf;
  size_t outleft = sizeof outbuf;
  iconv(cd, nullptr, nullptr, &outp, &outleft);
  write_units(outp);
}

void append(std::vector<char>& v, const string& s)
{
  v.insert(v.end(), s.contents(), s.contents() + s.length());
}

}  // namespace

bool conversion_iconv(FILE* fp, const lookahead& ahead, const char* encoding,
                      const char* filename)
{
  iconv_t cd = iconv_open("UTF-32BE", encoding);
  if (cd == iconv_t(-1)) {
    if (errno == EINVAL) {
      error("encoding system `%1' not supported by iconv()", encoding);
      return false;
    }
    fatal("iconv_open failed");
  }
  iconv_converter converter(cd, encoding, filename);
  append(converter.pending, ahead.bom);
  append(converter.pending, ahead.data);
  converter.convert();
  char buf[READ_SIZE];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, fp)) > 0) {
    converter.pending.insert(converter.pending.end(), buf, buf + n);
    converter.convert();
  }
  converter.finish();
  iconv_close(cd);
  return true;
}
