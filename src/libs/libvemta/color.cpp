// Colours: allocation from a free list, hexadecimal text, conversions
// between the schemes with integer arithmetic, and the text form.

#include <stdio.h>

#include "color.h"
#include "cset.h"
#include "lib.h"

namespace {

// Keeps a colour as a scheme and up to four components, and converts it when asked rather than
// when it is set. The setters clamp their values, the readers scale hexadecimal digits, and both
// store the result in the scheme they were given. get_rgb goes through get_cmy, as get_cmyk does
// for RGB and CMY colours. Records made with new come from a shared free list, which operator
// delete refills.
const unsigned MAX = color::MAX_COLOR_VAL;
const int BLOCK = 128;  // records allocated at once

unsigned clamp(unsigned x)
{
  return x > MAX ? MAX : x;
}

unsigned min(unsigned a, unsigned b)
{
  return a < b ? a : b;
}

// c, m or y with the black component k added in.
unsigned add_black(unsigned x, unsigned k)
{
  return min(MAX, x * (MAX - k) / MAX + k);
}

// Weighted lightness of three components.
unsigned lightness(const unsigned* c)
{
  // The weights add up to 1000, so three equal components come back as that same value.
  return (222 * c[0] + 707 * c[1] + 71 * c[2]) / 1000;
}

int hex_value(char c)
{
  if (csdigit(c))
    return c - '0';
  return cmlower(static_cast<unsigned char>(c)) - 'a' + 10;
}

}  // namespace

color* color::free_list = nullptr;

color::color(const color* c)
  : scheme(c->scheme), next(nullptr), nm(c->nm)
{
  for (int i = 0; i < 4; i++)
    components[i] = c->components[i];
}

// Takes the head of the free list, first refilling an empty list with BLOCK linked records. The
// size check keeps a larger derived class out of a slot made for a color.
void* color::operator new(size_t n)
{
  vemta_assert(n == sizeof(color));
  if (free_list == nullptr) {
    // Raw storage: the records are constructed one at a time by new.
    color* block = static_cast<color*>(::operator new(BLOCK * sizeof(color)));
    for (int i = 0; i < BLOCK - 1; i++)
      block[i].next = block + i + 1;
    block[BLOCK - 1].next = nullptr;
    free_list = block;
  }
  color* p = free_list;
  free_list = p->next;
  p->next = nullptr;
  return p;
}

void color::operator delete(void* p)
{
  if (p == nullptr)
    return;
  color* c = static_cast<color*>(p);
  c->next = free_list;
  free_list = c;
}

int color::operator==(const color& c) const
{
  if (scheme != c.scheme)
    return 0;
  // Only the components the scheme uses are compared. set_gray, for one, leaves the other three as
  // they were, so comparing all four could tell equal greys apart.
  int n = 0;
  switch (scheme) {
  case DEFAULT:
    n = 0;
    break;
  case RGB:
  case CMY:
    n = 3;
    break;
  case CMYK:
    n = 4;
    break;
  case GRAY:
    n = 1;
    break;
  }
  for (int i = 0; i < n; i++)
    if (components[i] != c.components[i])
      return 0;
  return 1;
}

int color::operator!=(const color& c) const
{
  return !(*this == c);
}

void color::set_rgb(unsigned r, unsigned g, unsigned b)
{
  scheme = RGB;
  components[0] = clamp(r);
  components[1] = clamp(g);
  components[2] = clamp(b);
}

void color::set_cmy(unsigned c, unsigned m, unsigned y)
{
  scheme = CMY;
  components[0] = clamp(c);
  components[1] = clamp(m);
  components[2] = clamp(y);
}

void color::set_cmyk(unsigned c, unsigned m, unsigned y, unsigned k)
{
  scheme = CMYK;
  components[0] = clamp(c);
  components[1] = clamp(m);
  components[2] = clamp(y);
  components[3] = clamp(k);
}

void color::set_gray(unsigned g)
{
  scheme = GRAY;
  components[0] = clamp(g);
}

int color::read_encoding(color_scheme cs, const char* s, size_t n)
{
  scheme = cs;
  int digits = 2;
  s++;  // the leading '#'
  // One # means two digits a component, a second # means four.
  if (*s == '#') {
    digits = 4;
    s++;
  }
  for (size_t i = 0; i < n; i++) {
    unsigned val = 0;
    for (int j = 0; j < digits; j++, s++) {
      // A NUL is no hexadecimal digit, so a component cut short ends here; the scheme and earlier
      // components are already stored by then.
      if (!csxdigit(*s))
        return 0;
      val = val * 16 + unsigned(hex_value(*s));
    }
    // Multiplying by 257 repeats the byte, so two digits span the same range as four: 80 is 128
    // and becomes 32896, which is 8080 in hexadecimal, and FF becomes FFFF.
    components[i] = digits == 2 ? val * 257 : val;
  }
  return 1;
}

int color::read_rgb(const char* s)
{
  return read_encoding(RGB, s, 3);
}

int color::read_cmy(const char* s)
{
  return read_encoding(CMY, s, 3);
}

int color::read_cmyk(const char* s)
{
  return read_encoding(CMYK, s, 4);
}

int color::read_gray(const char* s)
{
  return read_encoding(GRAY, s, 1);
}

color_scheme color::get_components(unsigned* c) const
{
  for (int i = 0; i < 4; i++)
    c[i] = components[i];
  return scheme;
}

void color::get_rgb(unsigned* r, unsigned* g, unsigned* b) const
{
  unsigned rgb[3];
  get_cmy(&rgb[0], &rgb[1], &rgb[2]);
  *r = MAX - rgb[0];
  *g = MAX - rgb[1];
  *b = MAX - rgb[2];
}

void color::get_cmy(unsigned* c, unsigned* m, unsigned* y) const
{
  const unsigned* x = components;
  switch (scheme) {
  case CMY:
    *c = x[0], *m = x[1], *y = x[2];
    break;
  case CMYK:
    *c = add_black(x[0], x[3]);
    *m = add_black(x[1], x[3]);
    *y = add_black(x[2], x[3]);
    break;
  case RGB:
    *c = MAX - x[0], *m = MAX - x[1], *y = MAX - x[2];
    break;
  case GRAY:
    *c = *m = *y = MAX - x[0];
    break;
  case DEFAULT:
    vemta_assert(0);
  }
}

void color::get_cmyk(unsigned* c, unsigned* m, unsigned* y, unsigned* k) const
{
  const unsigned* x = components;
  switch (scheme) {
  case CMYK:
    *c = x[0], *m = x[1], *y = x[2], *k = x[3];
    return;
  case GRAY:
    *c = *m = *y = 0;
    *k = MAX - x[0];
    return;
  case CMY:
  case RGB:
    break;
  case DEFAULT:
    vemta_assert(0);
  }
  // For both CMY and RGB: the cmy values, with the common part as black.
  unsigned cmy[3];
  // The common part is taken out and the rest stretched: cyan 60%, magenta 40% and yellow 20% give
  // black 20%, then 40/80, 20/80 and 0, that is 50%, 25% and 0.
  get_cmy(&cmy[0], &cmy[1], &cmy[2]);
  *k = min(cmy[0], min(cmy[1], cmy[2]));
  // Full black would make the divisor below zero.
  if (*k == MAX) {
    *c = *m = *y = MAX;
    return;
  }
  *c = (cmy[0] - *k) * MAX / (MAX - *k);
  *m = (cmy[1] - *k) * MAX / (MAX - *k);
  *y = (cmy[2] - *k) * MAX / (MAX - *k);
}

void color::get_gray(unsigned* g) const
{
  const unsigned* x = components;
  switch (scheme) {
  case GRAY:
    *g = x[0];
    break;
  case RGB:
    *g = lightness(x);
    break;
  case CMY:
    *g = MAX - lightness(x);
    break;
  case CMYK:
    *g = (MAX - lightness(x)) * (MAX - x[3]) / MAX;
    // Black scales down the lightness left by the other three inks, so full black gives 0.
    break;
  case DEFAULT:
    vemta_assert(0);
  }
}

char* color::print_color() const
{
  // The caller must delete[] the result. The longest text, cmyk with four components such as
  // 1.00f, takes 28 characters and the NUL, so 30 is enough for components up to MAX.
  char* s = new char[30];
  const double d = MAX;
  const unsigned* x = components;
  switch (scheme) {
  case DEFAULT:
    snprintf(s, 30, "default");
    break;
  case RGB:
    snprintf(s, 30, "rgb %.2ff %.2ff %.2ff", x[0] / d, x[1] / d, x[2] / d);
    break;
  case CMY:
    snprintf(s, 30, "cmy %.2ff %.2ff %.2ff", x[0] / d, x[1] / d, x[2] / d);
    break;
  case CMYK:
    snprintf(s, 30, "cmyk %.2ff %.2ff %.2ff %.2ff", x[0] / d, x[1] / d,
             x[2] / d, x[3] / d);
    break;
  case GRAY:
    snprintf(s, 30, "gray %.2ff", x[0] / d);
    break;
  }
  return s;
}

color default_color(symbol("default"));
