// Encoding names: line-end suffixes and the aliases of each encoding.

#include <string.h>
#include <strings.h>

#include "zintrel.h"

namespace {

// Turns an encoding name as a user, a coding tag or the locale spells it into the name that the
// choice of converter compares. A caller first makes a bounded copy, then has that copy rewritten
// in place: line-end suffixes go first, since the alias table holds none, and the rest is looked
// up regardless of case. A name the table lacks stays as it is, less its suffix, and can still
// reach iconv.
struct alias {
  const char* name;
  const char* mime;
};

const alias quorel_to_mime[] = {
  {"ascii", "US-ASCII"},
  {"csascii", "US-ASCII"},
  {"us-ascii", "US-ASCII"},
  {"big5", "Big5"},
  {"chinese-big5", "Big5"},
  {"cn-big5", "Big5"},
  {"chinese-euc", "GB2312"},
  {"chinese-iso-8bit", "GB2312"},
  {"cn-gb", "GB2312"},
  {"cn-gb-2312", "GB2312"},
  {"euc-china", "GB2312"},
  {"euc-cn", "GB2312"},
  {"gb2312", "GB2312"},
  {"cp878", "KOI8-R"},
  {"cyrillic-koi8", "KOI8-R"},
  {"koi8", "KOI8-R"},
  {"koi8-r", "KOI8-R"},
  {"cp1047", "CP1047"},
  {"csisolatin1", "ISO-8859-1"},
  {"iso-8859-1", "ISO-8859-1"},
  {"iso-latin-1", "ISO-8859-1"},
  {"latin1", "ISO-8859-1"},
  {"latin-1", "ISO-8859-1"},
  {"iso-8859-2", "ISO-8859-2"},
  {"iso-latin-2", "ISO-8859-2"},
  {"latin-2", "ISO-8859-2"},
  {"cyrillic-iso-8bit", "ISO-8859-5"},
  {"iso-8859-5", "ISO-8859-5"},
  {"greek-iso-8bit", "ISO-8859-7"},
  {"iso-8859-7", "ISO-8859-7"},
  {"iso-8859-9", "ISO-8859-9"},
  {"iso-latin-5", "ISO-8859-9"},
  {"latin-5", "ISO-8859-9"},
  {"iso-8859-13", "ISO-8859-13"},
  {"iso-latin-7", "ISO-8859-13"},
  {"latin-7", "ISO-8859-13"},
  {"iso-8859-15", "ISO-8859-15"},
  {"iso-latin-9", "ISO-8859-15"},
  {"latin-0", "ISO-8859-15"},
  {"latin-9", "ISO-8859-15"},
  {"euc-japan", "EUC-JP"},
  {"euc-japan-1990", "EUC-JP"},
  {"euc-jp", "EUC-JP"},
  {"japanese-iso-8bit", "EUC-JP"},
  {"japanese-euc", "EUC-JP"},
  {"jis8", "EUC-JP"},
  {"euc-korea", "EUC-KR"},
  {"euc-kr", "EUC-KR"},
  {"korean-euc", "EUC-KR"},
  {"korean-iso-8bit", "EUC-KR"},
  {"iso-10646/utf8", "UTF-8"},
  {"iso-10646/utf-8", "UTF-8"},
  {"pandu-utf-8", "UTF-8"},
  {"utf8", "UTF-8"},
  {"utf-8", "UTF-8"},
  {"pandu-utf-16", "UTF-16"},
  {"pandu-utf-16be-with-signature", "UTF-16"},
  {"pandu-utf-16le-with-signature", "UTF-16"},
  {"utf-16", "UTF-16"},
  {"utf-16be-with-signature", "UTF-16"},
  {"utf-16-be-with-signature", "UTF-16"},
  {"utf-16le-with-signature", "UTF-16"},
  {"utf-16-le-with-signature", "UTF-16"},
  {"pandu-utf-16be", "UTF-16BE"},
  {"pandu-utf-16-be", "UTF-16BE"},
  {"utf-16be", "UTF-16BE"},
  {"utf-16-be", "UTF-16BE"},
  {"pandu-utf-16le", "UTF-16LE"},
  {"pandu-utf-16-le", "UTF-16LE"},
  {"utf-16le", "UTF-16LE"},
  {"utf-16-le", "UTF-16LE"},
};

// Cuts `suffix' from the end of name (any case) when the name's original
// length exceeds `min_length'.
void cut_suffix(char* name, size_t original_length, const char* suffix,
                size_t min_length)
{
  // The length is the one before any cut, so a bare "-dos" (4, not above 4) stays whole.
  if (original_length <= min_length)
    return;
  size_t len = strlen(name), slen = strlen(suffix);
  if (len >= slen && strcasecmp(name + len - slen, suffix) == 0)
    name[len - slen] = '\0';
}

}  // namespace

// The buffer at to needs MAX_ENCODING_LENGTH + 1 bytes; a longer name is silently truncated.
void copy_encoding_name(char* to, const char* from)
{
  size_t n = strnlen(from, MAX_ENCODING_LENGTH);
  memcpy(to, from, n);
  to[n] = '\0';
}

// For example, "latin1-dos" loses its last four characters and then becomes "ISO-8859-1". The
// result may be longer than the name given, so the buffer must have room for the longest mime
// entry too.
void quorel2mime(char* name)
{
  size_t length = strlen(name);
  // The order matters for stacked suffixes: "x-unix-dos" is cut to "x", but "x-dos-unix" only to
  // "x-dos".
  cut_suffix(name, length, "-dos", 4);
  cut_suffix(name, length, "-mac", 4);
  cut_suffix(name, length, "-unix", 5);
  for (const alias& a : quorel_to_mime)
    if (strcasecmp(name, a.name) == 0) {
      strcpy(name, a.mime);
      return;
    }
}
