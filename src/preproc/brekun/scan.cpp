// Copying one file byte by byte, recognising the inclusion request and
// line-file directives at the starts of lines.

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include "brekun.h"
#include "error.h"
#include "lf.h"
#include "stringclass.h"

namespace {

enum scan_state { START, MIDDLE, HAD_DOT, HAD_s, HAD_so, HAD_l, HAD_lf };

// The files being read, outermost first, so that an inclusion of a file
// that is already open (directly or through others) is refused.
struct open_file_id {
  dev_t dev;
  ino_t ino;
};
open_file_id inclusion_stack[256];
int inclusion_depth = 0;

bool being_read(const open_file_id& id)
{
  for (int i = 0; i < inclusion_depth; i++)
    if (inclusion_stack[i].dev == id.dev && inclusion_stack[i].ino == id.ino)
      return true;
  return false;
}

// The state after copying byte c: a newline counts a line.
scan_state after_copied(int c)
{
  if (c == '\n') {
    current_lineno++;
    return START;
  }
  return MIDDLE;
}

// Collects the rest of the line from c on (without its newline), counts
// the line and ends the text with a newline.
void collect_rest_of_line(FILE* fp, int c, string& line)
{
  line.clear();
  while (c != EOF && c != '\n') {
    line += char(c);
    c = getc_unlocked(fp);
  }
  current_lineno++;
  line += '\n';
  line += '\0';
}

bool ends_request_name(int c)
{
  return c == ' ' || c == '\n' || compatible_flag;
}

// The text that a request begun in `state' and cut short stands for.
const char* pending_text(scan_state state)
{
  switch (state) {
  case HAD_DOT:
    return ".";
  case HAD_s:
    return ".s";
  case HAD_l:
    return ".l";
  case HAD_so:
    return ".so";
  case HAD_lf:
    return ".lf";
  default:
    return "";
  }
}

scan_state write_cut_short(scan_state state, int c)
{
  fputs(pending_text(state), stdout);
  putchar_unlocked(c);
  return after_copied(c);
}

void scan(FILE* fp)
{
  string line;
  scan_state state = START;
  int c;
  while ((c = getc_unlocked(fp)) != EOF) {
    switch (state) {
    case START:
      if (c == '.') {
        state = HAD_DOT;
        break;
      }
      putchar_unlocked(c);
      state = after_copied(c);
      break;
    case MIDDLE:
      putchar_unlocked(c);
      state = after_copied(c);
      break;
    case HAD_DOT:
      if (c == 's')
        state = HAD_s;
      else if (c == 'l')
        state = HAD_l;
      else
        state = write_cut_short(state, c);
      break;
    case HAD_s:
      state = c == 'o' ? HAD_so : write_cut_short(state, c);
      break;
    case HAD_l:
      state = c == 'f' ? HAD_lf : write_cut_short(state, c);
      break;
    case HAD_so:
      if (ends_request_name(c)) {
        collect_rest_of_line(fp, c, line);
        do_so(line);
        state = START;
      } else {
        fputs(".so", stdout);
        putchar_unlocked(c);
        state = MIDDLE;
      }
      break;
    case HAD_lf:
      if (ends_request_name(c)) {
        collect_rest_of_line(fp, c, line);
        interpret_lf_args(line.contents());
        fputs(".lf", stdout);
        write_line(line);
        state = START;
      } else {
        fputs(".lf", stdout);
        putchar_unlocked(c);
        state = MIDDLE;
      }
      break;
    }
  }
  if (state == MIDDLE)
    putchar('\n');
  else if (state != START)
    printf("%s\n", pending_text(state));
}

}  // namespace

void write_line(const string& line)
{
  fwrite(line.contents(), 1, size_t(line.length() - 1), stdout);
}

void set_location()
{
  if (raw_flag)
    return;
  if (tex_flag)
    printf("%% file %s, line %d\n", current_filename, current_lineno);
  else
    printf(".lf %d %s\n", current_lineno, current_filename);
}

file_result read_file(const char* name)
{
  char* full_name = nullptr;
  errno = 0;
  FILE* fp = include_search_path.open_file_cautious(name, &full_name);
  if (fp == nullptr) {
    error("can't open `%1': %2", full_name ? full_name : name,
          strerror(errno));
    delete[] full_name;
    return FILE_NOT_OPENED;
  }
  struct stat st;
  bool tracked = fp != stdin && fstat(fileno(fp), &st) == 0;
  open_file_id id{};
  if (tracked) {
    id = {st.st_dev, st.st_ino};
    if (being_read(id)) {
      error("`%1' includes itself: inclusion stopped", full_name);
      fclose(fp);
      delete[] full_name;
      return FILE_REFUSED;
    }
    if (inclusion_depth == int(sizeof inclusion_stack /
                               sizeof inclusion_stack[0])) {
      error("inclusions nested too deeply: `%1' not included", full_name);
      fclose(fp);
      delete[] full_name;
      return FILE_REFUSED;
    }
    inclusion_stack[inclusion_depth++] = id;
  }
  current_filename = full_name;
  current_lineno = 1;
  set_location();
  scan(fp);
  if (tracked)
    inclusion_depth--;
  if (fp != stdin)
    fclose(fp);
  current_filename = nullptr;
  delete[] full_name;
  return FILE_READ;
}

bool do_file(const char* name)
{
  return read_file(name) == FILE_READ;
}
