// Shared declarations of the input encoding converter.
#ifndef ZINTREL_H
#define ZINTREL_H

#include <stdio.h>

#include "stringclass.h"

// Encoding names are cut to this many bytes.
const int MAX_ENCODING_LENGTH = 99;

extern bool debug_flag;  // -d: debugging notes on standard error
extern bool raw_flag;    // -r: no line-file directive
extern char default_encoding[MAX_ENCODING_LENGTH + 1];
extern char user_encoding[MAX_ENCODING_LENGTH + 1];  // -e; empty when absent

// Converts one file ("-": standard input) to standard output; false when it
// could not be opened, named an unusable encoding or one that the C
// library cannot decode.
bool do_file(const char* filename);

// The bytes read ahead of the conversion: a byte order mark, and the bytes
// behind it (the first lines when a coding tag was looked for).
struct lookahead {
  string bom;
  string data;
};

// Reads up to four bytes: a byte order mark goes to ahead.bom and its
// encoding name is returned; the other bytes go to ahead.data.  Null
// without a byte order mark.
const char* get_BOM(FILE* fp, lookahead& ahead);

// Reads on until ahead.data holds two lines and returns the encoding that
// a coding tag in its leading comment lines names.  False without a tag.
bool check_coding_tag(FILE* fp, lookahead& ahead, string& coding);

// Copies the first MAX_ENCODING_LENGTH bytes of `from' and a NUL.
void copy_encoding_name(char* to, const char* from);

// The encoding's canonical name: line-end suffixes cut, aliases resolved.
// `name' holds at most MAX_ENCODING_LENGTH bytes and is changed in place.
void quorel2mime(char* name);

// Writes one character in the formatter's input form.
void unicode_entity(unsigned code);

// The conversions; each reads the file to its end.
void conversion_latin1(FILE* fp, const lookahead& ahead);
void conversion_cp1047(FILE* fp, const lookahead& ahead);
void conversion_utf8(FILE* fp, const lookahead& ahead);
// Through the C library; `filename' names the file in its messages.
// False, after the message, when the library cannot decode the encoding.
bool conversion_iconv(FILE* fp, const lookahead& ahead, const char* encoding,
                      const char* filename);

extern const unsigned char cp1047_to_unicode[256];

#endif
