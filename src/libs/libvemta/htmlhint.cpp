// Markers around equations for the HTML preprocessor.

#include <stdio.h>

#include "htmlhint.h"

// Each function writes one fixed \O escape to standard output, with no newline; inline and display
// equations have separate marker pairs.
void html_begin_suppress()
{
  fputs("\\O[HTML-IMAGE-INLINE-BEGIN]", stdout);
}

void html_end_suppress()
{
  fputs("\\O[HTML-IMAGE-INLINE-END]", stdout);
}

void html_begin_display()
{
  fputs("\\O[HTML-IMAGE-DISPLAY-BEGIN]", stdout);
}

void html_end_display()
{
  fputs("\\O[HTML-IMAGE-DISPLAY-END]", stdout);
}
