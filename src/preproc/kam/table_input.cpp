// The table reader: characters of a table up to its ".TE" line.

#include "table_input.h"

#include "error.h"

// Delivers a table's characters one at a time, as a small state machine over a FILE. Pushed-back
// characters come first; otherwise the state selects line-start reading, in-line reading, or the
// next character of a sequence already taken from the file. Only the line-start reader looks for
// the end line, so a newline read inside a line must set the state back to START. Once END or
// ERROR is reached, the file is not read again.
int compatible_flag = 0;

table_input::table_input(FILE* p) : fp(p), state(START) {}

void table_input::put_back(int c)
{
  if (c != EOF)
    ungetc(c, fp);
}

int table_input::get()
{
  int len = unget_stack.length();
  if (len != 0) {
    char c = unget_stack[len - 1];
    unget_stack.set_length(len - 1);
    // unget took this newline off the line count, so delivering it again restores the count.
    if (c == '\n')
      current_lineno++;
    return static_cast<unsigned char>(c);
  }
  switch (state) {
  case START:
    return get_at_line_start();
  case MIDDLE:
    return get_in_line();
  // ungetc guarantees only one character of pushback, so a T or TE already read is replayed
  // through states: ".TX" gives '.', then 'T', then X from the file.
  case REREAD_T:
    state = MIDDLE;
    return 'T';
  case REREAD_TE:
    state = REREAD_E;
    return 'T';
  case REREAD_E:
    state = MIDDLE;
    return 'E';
  case LEADER_1:
    state = LEADER_2;
    return '*';
  case LEADER_2:
    state = LEADER_3;
    return '(';
  case LEADER_3:
    state = LEADER_4;
    return '3';
  case LEADER_4:
    state = MIDDLE;
    return 'a';
  case END:
  case ERROR:
    return EOF;
  }
  return EOF;
}

// At a line start: a ".TE" line ends the table.
int table_input::get_at_line_start()
{
  int c = getc(fp);
  if (c == '.') {
    int c2 = getc(fp);
    if (c2 != 'T') {
      put_back(c2);
      state = MIDDLE;
      return '.';
    }
    int c3 = getc(fp);
    if (c3 != 'E') {
      put_back(c3);
      state = REREAD_T;
      return '.';
    }
    if (compatible_flag) {
      state = END;
      return EOF;
    }
    // Without the flag ".TEX" is ordinary text, so the character after E is only peeked at and
    // stays in the file.
    int c4 = getc(fp);
    put_back(c4);
    if (c4 == EOF || c4 == ' ' || c4 == '\n') {
      state = END;
      return EOF;
    }
    state = REREAD_TE;
    return '.';
  }
  if (c == EOF) {
    state = ERROR;
    return EOF;
  }
  if (c == '\n') {
    current_lineno++;
    return c;
  }
  state = MIDDLE;
  if (c == 0) {
    error("invalid input character code 0");
    return get_in_line();
  }
  return c;
}

int table_input::get_in_line()
{
  for (;;) {
    int c = getc(fp);
    if (c == '\\') {
      int c2 = getc(fp);
      if (c2 == '\n') {
        current_lineno++;
        c = getc(fp);
      }
      else if (c2 == 'a' && compatible_flag) {
        state = LEADER_1;
        return '\\';
      }
      else
        put_back(c2);
    }
    if (c == EOF) {
      state = ERROR;
      return EOF;
    }
    if (c == '\n') {
      state = START;
      current_lineno++;
      return c;
    }
    if (c == 0) {
      error("invalid input character code 0");
      continue;
    }
    return c;
  }
}

void table_input::unget(char c)
{
  vemta_assert(c != '\0');
  unget_stack += c;
  if (c == '\n')
    current_lineno--;
}

int table_input::ended() const
{
  return unget_stack.empty() && state == END;
}
