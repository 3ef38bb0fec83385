// The Unicode values of HP MSL character numbers, for naming characters
// that the map file does not name (-a).  Only numbers whose character is
// certain are listed; characters of other numbers get the name "---".

#include <stdlib.h>
#include <string.h>

#include "pelkor.h"

namespace {

struct msl_row {
  int msl;
  const char* unicode;
};

// Ascending MSL numbers.
const msl_row hp_msl_to_unicode_list[] = {
  {1, "0021"},    {8, "2019"},    {34, "0041"},   {67, "0061"},
  {99, "00C0"},   {331, "2022"},  {1040, "FB01"}, {1041, "FB02"},
  {1042, "FB00"}, {1043, "FB03"}, {1044, "FB04"}, {1069, "20AC"},
  {1103, "EFD8"}, {3812, "F000"},
};

}  // namespace

const char* hp_msl_to_unicode_code(const char* text)
{
  char* end;
  long msl = strtol(text, &end, 10);
  if (end == text || *end != '\0')
    return nullptr;
  size_t lo = 0, hi = sizeof hp_msl_to_unicode_list / sizeof hp_msl_to_unicode_list[0];
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (hp_msl_to_unicode_list[mid].msl < msl)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo < sizeof hp_msl_to_unicode_list / sizeof hp_msl_to_unicode_list[0] &&
      hp_msl_to_unicode_list[lo].msl == msl)
    return hp_msl_to_unicode_list[lo].unicode;
  return nullptr;
}
