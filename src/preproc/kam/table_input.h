// The reader of one table's characters: it joins escaped newlines, drops NUL
// bytes and turns the ".TE" line into the end of input.
#ifndef KAM_TABLE_INPUT_H
#define KAM_TABLE_INPUT_H

#include <stdio.h>

#include "stringclass.h"

// Set by -C: a table starts and ends at ".TS" and ".TE" whatever follows
// them, and a backslash-a inside a table becomes the leader string.
extern int compatible_flag;

class table_input {
public:
  explicit table_input(FILE* fp);
  // A byte 0..255, or EOF at the ".TE" line or the end of the file.
  int get();
  // Pushes c (never NUL) back; the last pushed is delivered first.
  void unget(char c);
  // True when the table ended at its ".TE" line with nothing pushed back.
  int ended() const;

private:
  enum reader_state {
    START,
    MIDDLE,
    REREAD_T,
    REREAD_TE,
    REREAD_E,
    LEADER_1,
    LEADER_2,
    LEADER_3,
    LEADER_4,
    END,
    ERROR
  };

  FILE* fp;
  reader_state state;
  string unget_stack;

  int get_at_line_start();
  int get_in_line();
  void put_back(int c);
};

#endif
