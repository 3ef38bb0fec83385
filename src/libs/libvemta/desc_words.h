// Words and numbers of the lines of font and device description files.
#ifndef VEMTA_DESC_WORDS_H
#define VEMTA_DESC_WORDS_H

// The next word at *p (words are separated by blanks, tabs, carriage
// returns and newlines), NUL-terminated in place; *p moves past it.  Null
// when the line holds no further word, or when *p is null.
char *next_word(char **p);

// Splits a line into its first word and the rest: *arg gets the rest after
// the white space that ends the word, trimmed, or null when the line ends
// right after the word.  Null when the line holds no word.
char *split_command(char *line, char **arg);

// Reads a decimal int as the C conversion "%d" does (leading white space,
// an optional sign, digits), clamping values outside the range of int.
// Returns the position after the number, or null when there is none.
const char *scan_int(const char *s, int *n);

#endif
