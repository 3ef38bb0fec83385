// The one-byte-a-character conversions: Latin-1 and IBM code page 1047.

#include "zintrel.h"

namespace {

// Writes every byte as one character, first the bytes read ahead and then the rest of the file,
// after the mapping supplied by the calling conversion has turned it into a Unicode code.
template <class Map>
void convert_bytes(FILE* fp, const lookahead& ahead, Map map)
{
  // A byte order mark has no special meaning here, so its bytes are converted like the others.
  for (int i = 0; i < ahead.bom.length(); i++)
    unicode_entity(map((unsigned char)ahead.bom[i]));
  for (int i = 0; i < ahead.data.length(); i++)
    unicode_entity(map((unsigned char)ahead.data[i]));
  int c;
  while ((c = getc_unlocked(fp)) != EOF)
    unicode_entity(map(c));
}

}  // namespace

void conversion_latin1(FILE* fp, const lookahead& ahead)
{
  convert_bytes(fp, ahead, [](unsigned c) { return c; });
}

void conversion_cp1047(FILE* fp, const lookahead& ahead)
{
  convert_bytes(fp, ahead, [](unsigned c) { return unsigned(cp1047_to_unicode[c]); });
}
