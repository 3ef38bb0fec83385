// The records behind class font.
#ifndef VEMTA_FONT_METRIC_H
#define VEMTA_FONT_METRIC_H

#include "glyph.h"

// One metric entry; several glyphs may share it.  Dimensions are device
// units at unitwidth.
struct font_char_metric {
  signed char type;
  int code;
  int width;
  int height;
  int depth;
  int pre_math_space;  // left italic correction
  int italic_correction;
  int subscript_correction;
  char *special_device_coding;  // owned; null for none
};

struct font_kern_list {
  glyph *glyph1;
  glyph *glyph2;
  int amount;
  font_kern_list *next;
};

// Widths scaled to one size, one slot per metric entry, -1 until computed.
struct font_widths_cache {
  font_widths_cache *next;
  int point_size;
  int *width;

  font_widths_cache(font_widths_cache *n, int ps, int len)
    : next(n), point_size(ps), width(new int[len])
  {
    for (int i = 0; i < len; i++)
      width[i] = -1;
  }
  ~font_widths_cache() { delete[] width; }
  font_widths_cache(const font_widths_cache &) = delete;
  font_widths_cache &operator=(const font_widths_cache &) = delete;
};

#endif
