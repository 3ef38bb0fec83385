// The program's switches and the ones in force under each scheme.

#include "tty.h"

int old_drawing_scheme = 0;
int draw_flag = 1;
int overstrike_flag = 1;
int horizontal_tab_flag = 0;
int form_feed_flag = 0;
int bold_flag_option = 1;
int underline_flag_option = 1;
int bold_underline_mode_option = BOLD_MODE | UNDERLINE_MODE;
int italic_flag_option = 0;
int reverse_flag_option = 0;
int bold_flag = 0;
int underline_flag = 0;
int bold_underline_mode = 0;
int italic_flag = 0;
int reverse_flag = 0;
output_character hline_char = '-';
output_character vline_char = '|';

void update_options()
{
  if (old_drawing_scheme) {
    italic_flag = 0;
    reverse_flag = 0;
    bold_underline_mode = bold_underline_mode_option;
    bold_flag = bold_flag_option;
    underline_flag = underline_flag_option;
  } else {
    italic_flag = italic_flag_option;
    reverse_flag = reverse_flag_option;
    bold_underline_mode = BOLD_MODE | UNDERLINE_MODE;
    bold_flag = 1;
    underline_flag = 1;
  }
}
