// Device controls: "x u" continuous underlining and the "tty:" control.

#include <stdlib.h>
#include <string.h>

#include "tty.h"

namespace {

char *skip_blanks_and_newlines(char *p)
{
  while (*p == ' ' || *p == '\n')
    p++;
  return p;
}

// True when the n bytes at s begin the word w.
bool is_prefix_of(const char *s, size_t n, const char *w)
{
  return n <= strlen(w) && strncmp(s, w, n) == 0;
}

}  // namespace

void tty_printer::special(char *arg, const environment *env, char type)
{
  if (type == 'u') {
    // An empty word has been reported by the reader and switches nothing.
    if (*arg != '\0')
      add_char(output_character(*arg - '0'), 0, env->hpos, env->vpos, env->col,
               env->fill, CU_MODE);
    return;
  }
  if (type != 'p')
    return;
  char *tag = skip_blanks_and_newlines(arg);
  char *p = tag + strcspn(tag, ": \n");
  if (*p == '\0' || !is_prefix_of(tag, p - tag, "tty")) {
    error("X command without `tty:' tag ignored");
    return;
  }
  char *word = skip_blanks_and_newlines(p + 1);
  p = word + strcspn(word, " \n");
  if (p == word) {
    error("empty X command ignored");
    return;
  }
  if (!is_prefix_of(word, p - word, "sgr"))
    return;
  p = skip_blanks_and_newlines(p);
  char *end;
  long n = strtol(p, &end, 10);
  opts.old_drawing_scheme = end != p && n == 0;
  update_options();
}
