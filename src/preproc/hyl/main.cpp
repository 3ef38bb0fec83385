// hyl: draws the gremlin pictures named in picture blocks with the
// formatter's drawing escapes.

#include <locale.h>
#include <stdlib.h>
#include <string.h>

#include "error.h"
#include "font.h"
#include "hyl.h"
#include "lib.h"
#include "macropath.h"

bool compatibility_flag = false;
bool sflag = false;
int res;
int dotshifter;
int linenum = 0;

namespace {

void usage(FILE* stream)
{
  fprintf(stream,
          "usage: %s [ -vCs ] [ -M dir ] [ -F dir ] [ -T dev ] [ file ]\n",
          program_name);
}

// The value of the option in argv[*ip]: the rest of the word, or the next
// word when the word ends after the letter.
const char* operand(int* ip, int argc, char** argv)
{
  const char* rest = argv[*ip] + 2;
  if (*rest != '\0')
    return rest;
  if (*ip + 1 >= argc) {
    error("command-line option operand missing.");
    exit(8);
  }
  return argv[++*ip];
}

// The device resolution, and the shift that scales line patterns to it.
void getres()
{
  if (!font::load_desc())
    fatal("sorry, I can't continue");
  res = device_desc.res;
  dotshifter = 0;
  for (int r = res >> 9; r != 0; r >>= 1)
    dotshifter++;
}

// Copies the input to the output, drawing each picture block.
void process(FILE* fp)
{
  char line[MAXINLINE];
  while (doinput(fp, line)) {
    if (line[0] == '.' && line[1] == 'G' && line[2] == 'S' &&
        (compatibility_flag || line[3] == '\n' || line[3] == ' ' ||
         line[3] == '\0'))
      conv(fp, linenum, line);
    else
      fputs(line, stdout);
  }
}

// Handles the option argv[*ip] (which may consume the next word).
void option(int* ip, int argc, char** argv)
{
  const char* arg = argv[*ip];
  switch (arg[1]) {
  case 'C':
    compatibility_flag = true;
    return;
  case 's':
    sflag = true;
    return;
  case 'F':
    font::command_line_font_dir(operand(ip, argc, argv));
    return;
  case 'M':
    macro_path.command_line_dir(operand(ip, argc, argv));
    return;
  case 'T':
    device = operand(ip, argc, argv);
    return;
  case 'v':
    printf("ZEB hyl (vemta) version %s\n", Version_string);
    exit(0);
  case '?':
    usage(stdout);
    exit(0);
  case '-':
    if (strcmp(arg, "--version") == 0) {
      printf("ZEB hyl (vemta) version %s\n", Version_string);
      exit(0);
    }
    if (strcmp(arg, "--help") == 0) {
      usage(stdout);
      exit(0);
    }
    break;
  }
  error("unknown switch: %1", arg[1]);
  usage(stderr);
  exit(1);
}

}  // namespace

int main(int argc, char** argv)
{
  program_name = argv[0];
  setlocale(LC_NUMERIC, "C");
  bool have_files = false;
  for (int i = 1; i < argc; i++) {
    if (argv[i][0] == '-' && argv[i][1] != '\0')
      option(&i, argc, argv);
    else
      have_files = true;
  }
  getres();
  if (!have_files)
    process(stdin);
  for (int i = 1; i < argc; i++) {
    const char* arg = argv[i];
    if (arg[0] == '-' && arg[1] != '\0') {
      if (strchr("FMT", arg[1]) != nullptr && arg[2] == '\0')
        i++;  // the option's value was the next word
      continue;
    }
    if (strcmp(arg, "-") == 0) {
      process(stdin);
      continue;
    }
    FILE* fp = fopen(arg, "r");
    if (fp == nullptr)
      fatal("can't open %1", arg);
    process(fp);
    fclose(fp);
  }
  return 0;
}
