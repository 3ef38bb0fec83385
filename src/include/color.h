// Colours in the schemes default, cmy, cmyk, rgb and gray, components
// 0..65535.
#ifndef VEMTA_COLOR_H
#define VEMTA_COLOR_H

#include <stddef.h>

#include "symbol.h"

enum color_scheme { DEFAULT, CMY, CMYK, RGB, GRAY };

class color {
public:
  enum { MAX_COLOR_VAL = 0xffff };

  color(symbol s = default_symbol) : scheme(DEFAULT), components{}, next(nullptr), nm(s) {}
  color(const color* c);
  ~color() {}

  static void* operator new(size_t n);
  static void operator delete(void* p);

  int operator==(const color& c) const;
  int operator!=(const color& c) const;

  int is_default() const { return scheme == DEFAULT; }
  void set_default() { scheme = DEFAULT; }
  void set_rgb(unsigned r, unsigned g, unsigned b);
  void set_cmy(unsigned c, unsigned m, unsigned y);
  void set_cmyk(unsigned c, unsigned m, unsigned y, unsigned k);
  void set_gray(unsigned g);

  // Hexadecimal text after '#' (two digits a component) or "##" (four);
  // 1 on success, 0 on failure.
  int read_rgb(const char* s);
  int read_cmy(const char* s);
  int read_cmyk(const char* s);
  int read_gray(const char* s);

  color_scheme get_components(unsigned* c) const;
  void get_rgb(unsigned* r, unsigned* g, unsigned* b) const;
  void get_cmy(unsigned* c, unsigned* m, unsigned* y) const;
  void get_cmyk(unsigned* c, unsigned* m, unsigned* y, unsigned* k) const;
  void get_gray(unsigned* g) const;

  // "default", "rgb 1.00f 0.00f 0.00f", ...: new[] text owned by the caller.
  char* print_color() const;

private:
  color_scheme scheme;
  unsigned components[4];
  color* next;
  static color* free_list;

  int read_encoding(color_scheme cs, const char* s, size_t n);

public:
  symbol nm;  // the colour's name
};

extern color default_color;  // the device's default colour, scheme default

#endif
