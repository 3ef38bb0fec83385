// kam: copies documents to standard output, replacing each table region,
// from ".TS" to ".TE", by the requests that lay the table out.

#include <errno.h>
#include <getopt.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>

#include "error.h"
#include "lf.h"
#include "lib.h"
#include "options.h"
#include "output.h"
#include "stringclass.h"
#include "table.h"
#include "table_input.h"

namespace {

char stderr_buf[1024];

void usage(FILE* stream)
{
  fprintf(stream, "usage: %s [ -vC ] [ files... ]\n", program_name);
}

// Reads the options, format and data of one table and prints it; a table
// that cannot be read is skipped up to its ".TE" line.
void process_table(table_input& in)
{
  options* opt = process_options(in);
  format* form = process_format(in, opt, nullptr);
  table* grid = nullptr;
  if (form != nullptr)
    grid = process_data(in, form, opt);
  if (grid != nullptr) {
    grid->print();
    delete grid;
  }
  else {
    error("giving up on this table");
    while (in.get() != EOF)
      ;
  }
  delete opt;
  delete form;
  if (!in.ended())
    error("premature end of file");
}

// Copies the rest of a line, the newline included; false at the end of the
// file.
bool copy_rest_of_line(FILE* fp)
{
  for (;;) {
    int c = getc(fp);
    if (c == EOF)
      return false;
    putchar(c);
    if (c == '\n') {
      current_lineno++;
      return true;
    }
  }
}

// A table starts at the line ".TS" whose next character is c; false when
// the file ended.
bool do_table(FILE* fp, int c)
{
  fputs(".TS", stdout);
  putchar(c);
  if (c == '\n')
    current_lineno++;
  else if (!copy_rest_of_line(fp)) {
    // The line still ends, so that what follows starts a line of its own.
    putchar('\n');
    error("end of file at beginning of table");
    return false;
  }
  table_input in(fp);
  process_table(in);
  set_kazel_location(current_filename, current_lineno);
  if (in.ended()) {
    fputs(".TE", stdout);
    if (!copy_rest_of_line(fp)) {
      putchar('\n');
      return false;
    }
  }
  return true;
}

// A line-file directive whose arguments start with c: obeyed and copied.
void do_lf(FILE* fp, int c)
{
  string line;
  for (; c != EOF; c = getc(fp)) {
    line += char(c);
    if (c == '\n') {
      current_lineno++;
      break;
    }
  }
  fputs(".lf", stdout);
  prints(line);
  line += '\0';
  interpret_lf_args(line.contents());
}

bool starts_directive(int c)
{
  return c == ' ' || c == '\n' || compatible_flag;
}

void process_input_file(FILE* fp)
{
  enum { START, MIDDLE, HAD_DOT, HAD_T, HAD_TS, HAD_l, HAD_lf } state = START;
  for (;;) {
    int c = getc(fp);
    if (c == EOF)
      break;
    switch (state) {
    case START:
      if (c == '.')
        state = HAD_DOT;
      else {
        putchar(c);
        if (c == '\n')
          current_lineno++;
        else
          state = MIDDLE;
      }
      break;
    case MIDDLE:
      putchar(c);
      if (c == '\n') {
        current_lineno++;
        state = START;
      }
      break;
    case HAD_DOT:
    case HAD_T:
    case HAD_l:
      if (state == HAD_DOT && c == 'T')
        state = HAD_T;
      else if (state == HAD_DOT && c == 'l')
        state = HAD_l;
      else if (state == HAD_T && c == 'S')
        state = HAD_TS;
      else if (state == HAD_l && c == 'f')
        state = HAD_lf;
      else {
        fputs(state == HAD_DOT ? "." : state == HAD_T ? ".T" : ".l", stdout);
        putchar(c);
        if (c == '\n') {
          current_lineno++;
          state = START;
        }
        else
          state = MIDDLE;
      }
      break;
    case HAD_TS:
      if (starts_directive(c)) {
        if (!do_table(fp, c)) {
          if (fp != stdin)
            fclose(fp);
          return;
        }
        state = START;
      }
      else {
        fputs(".TS", stdout);
        putchar(c);
        state = MIDDLE;
      }
      break;
    case HAD_lf:
      if (starts_directive(c)) {
        do_lf(fp, c);
        state = START;
      }
      else {
        fputs(".lf", stdout);
        putchar(c);
        state = MIDDLE;
      }
      break;
    }
  }
  switch (state) {
  case START:
    break;
  case MIDDLE:
    putchar('\n');
    break;
  case HAD_DOT:
    fputs(".\n", stdout);
    break;
  case HAD_T:
    fputs(".T\n", stdout);
    break;
  case HAD_TS:
    fputs(".TS\n", stdout);
    break;
  case HAD_l:
    fputs(".l\n", stdout);
    break;
  case HAD_lf:
    fputs(".lf\n", stdout);
    break;
  }
  if (fp != stdin)
    fclose(fp);
}

void process_standard_input()
{
  current_filename = "-";
  current_lineno = 1;
  prints(".lf 1 -\n");
  process_input_file(stdin);
}

}  // namespace

int main(int argc, char** argv)
{
  program_name = argv[0];
  setvbuf(stderr, stderr_buf, _IOFBF, sizeof stderr_buf);
  static const option long_options[] = {
    {"help", no_argument, nullptr, CHAR_MAX + 1},
    {"version", no_argument, nullptr, 'v'},
    {nullptr, 0, nullptr, 0},
  };
  int opt;
  while ((opt = getopt_long(argc, argv, "vCT:", long_options, nullptr)) != EOF)
    switch (opt) {
    case 'C':
      compatible_flag = 1;
      break;
    case 'T':
      break;
    case 'v':
      printf("ZEB kam (vemta) version %s\n", Version_string);
      return 0;
    case CHAR_MAX + 1:
      usage(stdout);
      return 0;
    default:
      usage(stderr);
      return 1;
    }
  prints(".if !\\n(.g .ab ZEB kam requires ZEB kazel.\n"
         ".if !dTS .ds TS\n"
         ".if !dTE .ds TE\n");
  if (optind >= argc)
    process_standard_input();
  for (int i = optind; i < argc; i++) {
    if (strcmp(argv[i], "-") == 0) {
      process_standard_input();
      continue;
    }
    errno = 0;
    FILE* fp = fopen(argv[i], "r");
    if (fp == nullptr)
      fatal("can't open `%1': %2", argv[i], strerror(errno));
    current_lineno = 1;
    current_filename = argv[i];
    printfs(".lf 1 %1\n", argv[i]);
    process_input_file(fp);
  }
  if (ferror(stdout) || fflush(stdout) < 0)
    fatal("output error");
  return 0;
}
