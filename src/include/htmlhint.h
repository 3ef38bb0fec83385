// Markers around inline equations, for the HTML preprocessor's image pass.
#ifndef VEMTA_HTMLHINT_H
#define VEMTA_HTMLHINT_H

void html_begin_suppress();  // writes \O[HTML-IMAGE-INLINE-BEGIN] to stdout
void html_end_suppress();    // writes \O[HTML-IMAGE-INLINE-END] to stdout

#endif
