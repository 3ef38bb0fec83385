// Adding the plain characters of a run of input text to the current line
// by the short way.
#ifndef KAZEL_CHARLOOKUP_H
#define KAZEL_CHARLOOKUP_H

class charinfo;
class color;
class environment;
class tfont;

// Between two characters read in place from the input's window nothing can
// change the environment, so its state and its font are looked at once for
// the run.  add() does what environment::add_char does for a character
// that is a glyph of the current font with nothing special about it, and
// refuses every other character, which then takes the general way.
class glyph_run {
public:
  explicit glyph_run(environment *e);
  // True when ci was added; the run stays usable after a refusal.
  bool add(charinfo *ci);
  // Adds the characters of the input bytes [begin, end), which are no
  // escapes or codes, as far as add() takes them; returns the first byte
  // refused, or end.
  const unsigned char *add_plain_bytes(const unsigned char *begin,
                                       const unsigned char *end);

private:
  bool find_font();  // the run's font, at its first character
  inline bool take(charinfo *ci);  // add(), inline in the loop

  environment *env;
  bool open;   // the environment lets characters go the short way
  bool found;  // the font was looked for
  tfont *tf = nullptr;
  color *gcol = nullptr;
  color *fcol = nullptr;
};

#endif
