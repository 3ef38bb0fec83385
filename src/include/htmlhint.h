// Markers around equations, for the HTML preprocessor's image pass: an
// inline equation's image stands in the text, a display equation's is
// centred.
#ifndef VEMTA_HTMLHINT_H
#define VEMTA_HTMLHINT_H

void html_begin_suppress();  // writes \O[HTML-IMAGE-INLINE-BEGIN] to stdout
void html_end_suppress();    // writes \O[HTML-IMAGE-INLINE-END] to stdout
void html_begin_display();   // writes \O[HTML-IMAGE-DISPLAY-BEGIN] to stdout
void html_end_display();     // writes \O[HTML-IMAGE-DISPLAY-END] to stdout

#endif
