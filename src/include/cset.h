// 256-entry character classes and byte maps, with the built-in ASCII ones.
#ifndef VEMTA_CSET_H
#define VEMTA_CSET_H

class cset {
public:
  constexpr cset() : v{} {}
  constexpr cset(const char* s) : v{} { add(s); }
  constexpr cset(const unsigned char* s) : v{} { add(s); }

  constexpr void clear()
  {
    for (char& c : v)
      c = 0;
  }
  constexpr cset& operator|=(const cset& cs)
  {
    for (int i = 0; i < 256; i++)
      if (cs.v[i])
        v[i] = 1;
    return *this;
  }
  constexpr int operator()(unsigned char c) const { return v[c]; }

  // A class of the ASCII bytes for which pred is true.
  template <class Pred>
  static constexpr cset ascii(Pred pred)
  {
    cset cs;
    for (int i = 0; i < 128; i++)
      cs.v[i] = pred(i) ? 1 : 0;
    return cs;
  }

private:
  char v[256];

  template <class Byte>
  constexpr void add(const Byte* s)
  {
    for (; *s; s++)
      v[static_cast<unsigned char>(*s)] = 1;
  }
};

class cmap {
public:
  constexpr cmap() : v{}
  {
    for (int i = 0; i < 256; i++)
      v[i] = static_cast<unsigned char>(i);
  }
  constexpr int operator()(unsigned char c) const { return v[c]; }

  // The identity map with the ASCII range from..from+25 moved by `shift'.
  static constexpr cmap shifted_letters(unsigned char from, int shift)
  {
    cmap cm;
    for (int i = from; i < from + 26; i++)
      cm.v[i] = static_cast<unsigned char>(i + shift);
    return cm;
  }

private:
  unsigned char v[256];
};

// Built at compile time, so they are complete before any start-up code.
extern const cset csalpha;
extern const cset csupper;
extern const cset cslower;
extern const cset csdigit;
extern const cset csxdigit;
extern const cset csspace;
extern const cset cspunct;
extern const cset csalnum;
extern const cset csprint;
extern const cset csgraph;
extern const cset cscntrl;

// Case mappings of the C locale's letters.
extern const cmap cmupper;
extern const cmap cmlower;

#endif
