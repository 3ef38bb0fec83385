// Markers around inline equations for the HTML preprocessor.

#include <stdio.h>

#include "htmlhint.h"

void html_begin_suppress()
{
  fputs("\\O[HTML-IMAGE-INLINE-BEGIN]", stdout);
}

void html_end_suppress()
{
  fputs("\\O[HTML-IMAGE-INLINE-END]", stdout);
}
