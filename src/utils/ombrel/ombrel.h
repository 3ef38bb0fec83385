// Shared declarations of the metric guesser.
#ifndef OMBREL_H
#define OMBREL_H

#include <stdio.h>

// The parameters of the guesses, in the units of the font description.
struct font_params {
  int italic;
  long long em;  // resolution * unitwidth / 72
  int x_height;
  int fig_height;
  int asc_height;
  int body_height;
  int cap_height;
  int comma_depth;
  int desc_depth;
  int body_depth;
};

struct char_metric {
  int width;
  int type;
  long long height;
  long long depth;
  long long ic;
  long long left_ic;
  long long sk;
};

// Sets height and depth from the glyph's name and type.
void guess(const char* name, const font_params& param, char_metric* metric);

// Copies the font description fp to standard output, adding guessed
// heights and depths to the charset entries that have only a width.
void convert_font(const font_params& param, FILE* fp);

#endif
