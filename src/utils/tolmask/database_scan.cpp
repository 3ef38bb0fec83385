// Reading a database: its references, their keys and their tags.

#include <errno.h>
#include <string.h>

#include "cset.h"
#include "error.h"
#include "tolmask.h"

// Splits a database into references at blank lines and hands their words to the key store.
// get_byte feeds reference_scanner::step, a state machine that gathers a word in key and passes it
// on when the word ends. Keys are stored under the current ntags, and store_reference writes the
// tag and then raises ntags, so a reference's keys must go out before its tag. do_whole_file
// bypasses the state machine and makes the database a single reference.
int ntags = 0;

namespace {

enum scan_state {
  START,       // between references
  BOL,         // at the start of a later line of a reference
  PERCENT,     // after a field's "%"
  IGNORE,      // inside an ignored field
  IGNORE_BOL,  // at the start of a line after an ignored field's line
  KEY,         // inside a word
  DISCARD,     // in the rest of a word longer than the truncation length
  MIDDLE,      // inside a line, between words
};

inline bool alnum(int c)
{
  return c != EOF && csalnum(static_cast<unsigned char>(c));
}

inline bool blank(int c)
{
  return c == ' ' || c == '\t';
}

bool is_ignored_field(int c)
{
  return c == '\0' || strchr(ignore_fields, c) != nullptr;
}

// The next byte of fp, a CR LF pair read as one LF; count grows by the
// bytes read.
int get_byte(FILE* fp, int& count)
{
  int c = getc(fp);
  if (c == EOF)
    return c;
  count++;
  if (c == '\r') {
    int d = getc(fp);
    if (d == '\n') {
      count++;
      return '\n';
    }
    // The byte after a lone CR goes back uncounted; the next call reads and counts it.
    if (d != EOF)
      ungetc(d, fp);
  }
  return c;
}

// The scan of one database's references.
class reference_scanner {
public:
  reference_scanner(FILE* f, int index) : fp(f), filename_index(index)
  {
    key = new char[size_t(truncate_len)];
  }
  ~reference_scanner() { delete[] key; }
  reference_scanner(const reference_scanner&) = delete;
  reference_scanner& operator=(const reference_scanner&) = delete;
  void run();

private:
  FILE* fp;
  int filename_index;
  // Holds truncate_len bytes with no terminator; key_len gives the length.
  char* key;
  int key_len = 0;
  int count = 0;
  // Blanks seen so far at the start of the current line, kept so that they can be taken off a
  // reference's length or included in its start.
  int bol_count = 0;
  int start = 0;
  scan_state state = START;

  void begin_key(int c)
  {
    key[0] = static_cast<char>(c);
    key_len = 1;
    state = KEY;
  }
  void end_reference()
  {
    // The blank line is left out: for "%A x", a newline, two spaces and a newline, count is 8 and
    // the length is 8 - 2 - 1 - 0 = 5.
    store_reference(filename_index, start, count - bol_count - 1 - start);
    state = START;
    bol_count = 0;
  }
  void step(int c);
};

void reference_scanner::step(int c)
{
  switch (state) {
  case START:
    if (blank(c))
      bol_count++;
    else if (c == '\n')
      bol_count = 0;
    else {
      // count already includes c, and the line's indentation belongs to the reference: two blanks
      // and "%" at the top of the file give 3 - 2 - 1 = 0.
      start = count - bol_count - 1;
      bol_count = 0;
      if (c == '%')
        state = PERCENT;
      else if (alnum(c))
        begin_key(c);
      else
        state = MIDDLE;
    }
    break;
  case BOL:
  case IGNORE_BOL: {
    // Text that starts no new field continues the old one, so lines after an ignored field stay
    // ignored. A "%" behind blanks is such text.
    scan_state inside = state == BOL ? MIDDLE : IGNORE;
    if (c == '%') {
      if (bol_count == 0)
        state = PERCENT;
      else {
        bol_count = 0;
        state = inside;
      }
    } else if (blank(c))
      bol_count++;
    else if (c == '\n')
      end_reference();
    else {
      bol_count = 0;
      if (state == BOL && alnum(c))
        begin_key(c);
      else
        state = inside;
    }
    break;
  }
  case PERCENT:
    if (is_ignored_field(c))
      state = IGNORE;
    else if (c == '\n')
      state = BOL;
    else
      state = MIDDLE;
    break;
  case IGNORE:
    if (c == '\n')
      state = IGNORE_BOL;
    break;
  case KEY:
  case DISCARD:
    if (alnum(c)) {
      // Once key is full the state changes to DISCARD, and the rest of the word is read but not
      // kept.
      if (state == KEY && key_len < truncate_len)
        key[key_len++] = static_cast<char>(c);
      else
        state = DISCARD;
    } else {
      possibly_store_key(key, key_len);
      key_len = 0;
      state = c == '\n' ? BOL : MIDDLE;
    }
    break;
  case MIDDLE:
    if (alnum(c))
      begin_key(c);
    else if (c == '\n')
      state = BOL;
    break;
  }
}

void reference_scanner::run()
{
  for (int c; (c = get_byte(fp, count)) != EOF;)
    step(c);
  // A file may end inside a word. Its key must be stored first, because store_reference moves
  // ntags on.
  if (state == KEY || state == DISCARD)
    possibly_store_key(key, key_len);
  if (state != START)
    store_reference(filename_index, start, count - start - bol_count);
}

FILE* open_database(const char* filename)
{
  FILE* fp = fopen(filename, "r");
  if (fp == nullptr)
    error("can't open `%1': %2", filename, strerror(errno));
  return fp;
}

}  // namespace

void store_reference(int filename_index, int start, int length)
{
  // Tags go straight to the index file, so all must be written before write_hash_table adds the
  // lists behind them.
  int t[3] = {filename_index, start, length};
  fwrite_or_die(t, sizeof(int), 3);
  ntags++;
}

bool do_file(const char* filename)
{
  FILE* fp = open_database(filename);
  if (fp == nullptr)
    return false;
  // Taken before the name is appended, so it is the offset of the name's first byte in the pool.
  int filename_index = pool.length();
  pool += filename;
  pool += '\0';
  reference_scanner scanner(fp, filename_index);
  scanner.run();
  fclose(fp);
  return true;
}

bool do_whole_file(const char* filename)
{
  FILE* fp = open_database(filename);
  if (fp == nullptr)
    return false;
  char* key = new char[size_t(truncate_len)];
  int stored = 0;
  int c = getc(fp);
  while (stored < max_keys_per_item) {
    while (c != EOF && !alnum(c))
      c = getc(fp);
    if (c == EOF)
      break;
    int len = 0;
    for (; alnum(c); c = getc(fp))
      if (len < truncate_len)
        key[len++] = static_cast<char>(c);
    // A refused word does not use up the limit, but a repeated one does, since store_key returns
    // true for it.
    if (store_key(key, len))
      stored++;
  }
  delete[] key;
  // Start and length are both 0 here, whatever the file's size.
  store_reference(pool.length(), 0, 0);
  pool += filename;
  pool += '\0';
  fclose(fp);
  return true;
}
