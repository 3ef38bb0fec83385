// Glyph names made from character codes, and symbol set names.

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "pelkor.h"
#include "unicode.h"

namespace {

// Unicode values and MSL numbers both end up in ucode_name, which puts "u" before the
// decomposition if there is one, else before the code itself. Private use codes, and MSL numbers
// without a Unicode value, give "---" instead. Generated names and symbol set labels live in
// static buffers that the next call overwrites, so a caller must copy what it keeps.
bool is_private_use(int code)
{
  return code >= 0xE000 && code <= 0xF8FF;
}

// "u" and the value's decomposition (or the value itself).
const char* ucode_name(const char* hex)
{
  static char buf[64];
  const char* decomposed = decompose_unicode(hex);
  // Adding 1 drops the first character of the decomposition.
  snprintf(buf, sizeof buf, "u%s", decomposed ? decomposed + 1 : hex);
  return buf;
}

}  // namespace

const char* unicode_to_ucode_name(int code)
{
  if (is_private_use(code))
    return "---";
  char hex[16];
  snprintf(hex, sizeof hex, "%04X", unsigned(code));
  return ucode_name(hex);
}

const char* hp_msl_to_ucode_name(int msl)
{
  char text[16];
  snprintf(text, sizeof text, "%d", msl);
  const char* hex = hp_msl_to_unicode_code(text);
  if (hex == nullptr)
    return "---";
  unsigned code;
  sscanf(hex, "%x", &code);
  if (is_private_use(int(code)))
    return "---";
  return ucode_name(hex);
}

bool is_uname(const char* name)
{
  // Components take five characters each, as in u0041_0301, which has length 10.
  size_t len = strlen(name);
  if (len % 5 != 0 || len == 0 || name[0] != 'u')
    return false;
  for (size_t i = 0; i < len; i++) {
    if (i % 5 == 0) {
      if (name[i] != (i == 0 ? 'u' : '_'))
        return false;
    } else if (!isxdigit((unsigned char)name[i]))
      return false;
  }
  return true;
}

const char* show_symset(unsigned select)
{
  static char buf[16];
  // 277 gives 8U: 277 / 32 is 8, and the remainder 21 plus 64 is the code of U.
  snprintf(buf, sizeof buf, "%u%c", select / 32, char(select % 32 + 64));
  return buf;
}
