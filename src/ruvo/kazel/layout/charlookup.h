// Adding the plain characters of a run of input text to the current line
// by the short way.
#ifndef KAZEL_CHARLOOKUP_H
#define KAZEL_CHARLOOKUP_H

class color;
class environment;
class tfont;

// Between two characters read in place from the input's window nothing can
// change the environment, so its state and its font are looked at once for
// the run.  The run adds what environment::add_char would add for a
// character that is a glyph of the current font with nothing special about
// it, and stops at any other character, which then takes the general way.
class glyph_run {
public:
  explicit glyph_run(environment *e);
  // Adds the characters of the input bytes [begin, end) as far as they
  // are such glyphs (and no escapes or codes); returns the first byte not
  // added, or end.  The run can go on after it.
  const unsigned char *add_plain_bytes(const unsigned char *begin,
                                       const unsigned char *end);

private:
  void find_font();  // the run's font, at its first character

  environment *env;
  bool open;   // the environment lets characters go the short way
  bool found;  // the font was looked for
  tfont *tf = nullptr;  // null: none, or a style
  color *gcol = nullptr;
  color *fcol = nullptr;
};

#endif
