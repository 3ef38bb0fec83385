// Arguments of line-file directives and the input location they change.
#ifndef VEMTA_LF_H
#define VEMTA_LF_H

// Reads "N [file]" after the directive's name; 1 and the location updated
// when valid, 0 and nothing changed when not.
int interpret_lf_args(const char* p);
void change_filename(const char* name);
void change_lineno(int n);

#endif
