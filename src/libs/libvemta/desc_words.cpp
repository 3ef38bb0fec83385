// Splitting a line of a font or device description file into its command
// and the rest (the word and number readers are inline in desc_words.h).
#include "desc_words.h"
#include "textfile.h"

char *split_command(char *line, char **arg)
{
  char *word = skip_word_separators(line);
  if (*word == '\0') {
    *arg = nullptr;
    return nullptr;
  }
  char *end = word_end(word);
  if (*end == '\0' || *end == '\n') {
    *end = '\0';
    *arg = nullptr;
  }
  else {
    *end = '\0';
    *arg = trim_arg(end + 1);
  }
  return word;
}
