// The command language of command blocks: words, the input stack of
// command text and included files, argument checks and the commands.

#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include "cset.h"
#include "error.h"
#include "lib.h"
#include "lurvik.h"

namespace {

// One text that commands are read from.
struct input_item {
  input_item* next;
  // An owned copy is needed because the name given to include points into the command buffer,
  // which is reused for the next command.
  char* filename;
  int first_lineno;
  string buffer;
  int pos = 0;

  input_item(string& s, const char* fn, int ln)
      : next(nullptr), filename(strsave(fn)), first_lineno(ln)
  {
    buffer.move(s);
  }
  ~input_item() { delete[] filename; }
  input_item(const input_item&) = delete;
  input_item& operator=(const input_item&) = delete;

  int peek_char() const
  {
    // The cast keeps a byte above 127 from turning negative and being taken for the end of the
    // text.
    return pos < buffer.length() ? static_cast<unsigned char>(buffer[pos])
                                 : -1;
  }
  void get_location(const char** fn, int* ln) const
  {
    *fn = filename;
    // The last character consumed is left out of the count, so an error raised after a command's
    // newline was read still names that command's line. For "a\n" with pos 2, only the 'a' is
    // examined and the first line is reported.
    int n = first_lineno;
    for (int i = 0; i < pos - 1 && i < buffer.length(); i++)
      if (buffer[i] == '\n')
        n++;
    *ln = n;
  }
};

// Reads from the topmost text and falls back to the one below when it runs out. An exhausted item
// is removed only when the next character is asked for, so until then errors can still be located
// in it. All state is static: there is one stack for the whole program.
class input_stack {
public:
  static void init();
  static void push_file(const char* name);
  static void push_string(string& s, const char* filename, int lineno);
  static int get_char();
  static int peek_char();
  static void skip_char() { get_char(); }
  static void error(const char* format, const errarg& a1, const errarg& a2,
                    const errarg& a3);

private:
  static input_item* top;
};

input_item* input_stack::top = nullptr;

void input_stack::init()
{
  while (top != nullptr) {
    input_item* item = top;
    top = top->next;
    delete item;
  }
}

void input_stack::push_string(string& s, const char* filename, int lineno)
{
  input_item* item = new input_item(s, filename, lineno);
  item->next = top;
  top = item;
}

int input_stack::peek_char()
{
  while (top != nullptr) {
    int c = top->peek_char();
    if (c >= 0)
      return c;
    input_item* item = top;
    top = top->next;
    delete item;
  }
  return -1;
}

int input_stack::get_char()
{
  // peek_char has already removed exhausted items, so a result of 0 or more guarantees that top is
  // set and has a character at pos.
  int c = peek_char();
  if (c >= 0)
    top->pos++;
  return c;
}

void input_stack::error(const char* format, const errarg& a1,
                        const errarg& a2, const errarg& a3)
{
  // Once the last text is popped there is no position left to report, so the general error
  // function takes over.
  if (top == nullptr) {
    ::error(format, a1, a2, a3);
    return;
  }
  const char* fn;
  int ln;
  top->get_location(&fn, &ln);
  error_with_file_and_line(fn, ln, format, a1, a2, a3);
}

// Reads the whole file into memory before stacking its text, so its commands run ahead of the rest
// of the including text. A file that can't be opened is reported and nothing is pushed.
void input_stack::push_file(const char* name)
{
  bool is_stdin = strcmp(name, "-") == 0;
  FILE* fp = is_stdin ? stdin : fopen(name, "r");
  if (fp == nullptr) {
    command_error("can't open `%1': %2", name, strerror(errno));
    return;
  }
  const char* shown = is_stdin ? "<standard input>" : name;
  string text;
  int lineno = 1;
  bool at_bol = true;
  // Each read goes through this filter, which reports and drops invalid bytes, so the lookahead
  // after a dot sees only valid characters too.
  auto next = [&]() {
    for (;;) {
      int c = getc(fp);
      if (c == EOF || !invalid_input_char(c))
        return c;
      error_with_file_and_line(shown, lineno, "invalid input character code %1",
                               c);
    }
  };
  for (int c = next(); c != EOF;) {
    // A .R1 or .R2 line is dropped up to its newline, which is kept so that later line numbers
    // still match the file. Other characters read ahead go into the text: ".R1x" comes out
    // unchanged unless compatible_flag is set.
    if (at_bol && c == '.') {
      c = next();
      if (c == 'R') {
        c = next();
        if (c == '1' || c == '2') {
          int d = next();
          if (compatible_flag || d == ' ' || d == '\t' || d == '\n'
              || d == EOF) {
            while (d != '\n' && d != EOF)
              d = next();
            // Looping again with the newline in c lets the ordinary path below append it and count
            // the line.
            c = d;
            at_bol = false;
            continue;
          }
          text += ".R";
          text += char(c);
          c = d;
        } else
          text += ".R";
      } else
        text += '.';
      at_bol = false;
      continue;
    }
    text += char(c);
    at_bol = c == '\n';
    if (c == '\n')
      lineno++;
    c = next();
  }
  if (!is_stdin)
    fclose(fp);
  // The added newline ends the last command, which would otherwise run on into the text below it
  // on the stack.
  if (!text.empty() && text[text.length() - 1] != '\n')
    text += '\n';
  push_string(text, shown, 1);
}

// The rest of an unquoted word, up to a blank, tab, newline, "#", ";" or
// the end; a backslash before a newline drops both.
void read_unquoted(string& word)
{
  for (;;) {
    int c = input_stack::peek_char();
    if (c == -1 || c == ' ' || c == '\t' || c == '\n' || c == '#'
        || c == ';')
      return;
    input_stack::skip_char();
    // The backslash is already consumed here; when anything but a newline follows, it is kept as
    // an ordinary character.
    if (c == '\\' && input_stack::peek_char() == '\n') {
      input_stack::skip_char();
      continue;
    }
    word += char(c);
  }
}

// A quoted word after its opening quote, up to the closing one, a newline
// (left for the command's end) or the end of the input.
void read_quoted(string& word)
{
  for (;;) {
    int c = input_stack::peek_char();
    // The newline is only peeked at, so the next get_word finds it and ends the command even when
    // the quote was never closed.
    if (c == -1 || c == '\n')
      return;
    input_stack::skip_char();
    if (c == '"') {
      if (input_stack::peek_char() != '"')
        return;
      input_stack::skip_char();
    } else if (c == '\\' && input_stack::peek_char() == '\n')
      input_stack::skip_char();
    else
      word += char(c);
  }
}

// Appends the next word to word: 1 for a word, 0 at the end of a command,
// -1 at the end of all input.
int get_word(string& word)
{
  int c;
  for (;;) {
    c = input_stack::peek_char();
    if (c == ' ' || c == '\t') {
      input_stack::skip_char();
      continue;
    }
    if (c != '\\')
      break;
    // Only one character can be peeked at, so the backslash is consumed first and, unless a
    // newline follows, becomes the start of an unquoted word.
    input_stack::skip_char();
    if (input_stack::peek_char() != '\n') {
      word += '\\';
      read_unquoted(word);
      return 1;
    }
    input_stack::skip_char();
  }
  // A comment ends the command as its newline would. If the input stops inside it the result is
  // -1, and command_loop still runs the words gathered before it.
  if (c == '#') {
    do
      c = input_stack::get_char();
    while (c != '\n' && c != -1);
    return c == -1 ? -1 : 0;
  }
  if (c == -1)
    return -1;
  input_stack::skip_char();
  if (c == '\n' || c == ';')
    return 0;
  // A quote is special only as the first character of a word: ab"c is one word that contains the
  // quote, while "ab"c gives the two words ab and c.
  if (c == '"')
    read_quoted(word);
  else {
    word += char(c);
    read_unquoted(word);
  }
  return 1;
}

// An argument starts as text in s, and check_args overwrites it with n where the type letter is i.
// A command function must therefore read the member that its type string selects.
union argument {
  const char* s;
  int n;
};

using command_func = void (*)(int, argument*);

bool is_field_list(const char* s)
{
  for (; *s; s++)
    if (!csalpha(static_cast<unsigned char>(*s)))
      return false;
  return true;
}

// Walks the type string and the arguments together. A bare letter is required, ? makes it
// optional, and * lets it repeat because types is not moved past it. With "ss*" and three words,
// the first s takes one word and s* the other two. The command functions index their arguments
// without checks of their own for required ones, so they depend on this having succeeded.
int check_args(const char* types, const char* name, int argc, argument* argv)
{
  int argno = 0;
  while (argno < argc) {
    if (*types == '\0') {
      command_error("too many arguments for command `%1'", name);
      return 0;
    }
    const char* s = argv[argno].s;
    switch (*types) {
    case 's':
      break;
    case 'i': {
      char* end;
      long n = strtol(s, &end, 10);
      // strtol skips leading blanks and yields 0 when it finds no number, so the first digit is
      // checked by hand: "+5" passes, while an empty word and " 5" are refused.
      const char* p = s;
      if (*p == '+' || *p == '-')
        p++;
      if (!csdigit(static_cast<unsigned char>(*p)) || *end != '\0') {
        command_error("argument %1 for command `%2' must be an integer",
                      argno + 1, name);
        return 0;
      }
      argv[argno].n = int(n);
      break;
    }
    case 'f':
      if (!is_field_list(s)) {
        command_error("argument %1 for command `%2' must be a list of fields",
                      argno + 1, name);
        return 0;
      }
      break;
    case 'F':
      if (strlen(s) != 1 || !csalpha(static_cast<unsigned char>(*s))) {
        command_error("argument %1 for command `%2' must be a field name",
                      argno + 1, name);
        return 0;
      }
      break;
    }
    if (types[1] == '?')
      types += 2;
    else if (types[1] != '*')
      types += 1;
    argno++;
  }
  // Testing the first unused letter is enough only while optional letters come after the required
  // ones in a type string.
  if (*types != '\0' && types[1] != '?' && types[1] != '*') {
    command_error("missing argument for command `%1'", name);
    return 0;
  }
  return 1;
}

// The text that search-ignore points the library's linear_ignore_fields
// at; it must outlive every search.
string search_ignore_fields;

struct command {
  const char* name;
  command_func func;
  const char* arg_types;
};

// Writes the references of the named files at this point of the output. With accumulate they are
// written by output_references after the files are read; otherwise the .]< and .]> lines enclose
// them. The current position and label_in_text are saved first and put back at the end, so the
// text after the command is handled as before.
void bibliography_command(int argc, argument* argv)
{
  have_bibliography = 1;
  const char* saved_filename = current_filename;
  int saved_lineno = current_lineno;
  int saved_label_in_text = label_in_text;
  label_in_text = 0;
  if (!accumulate)
    fputs(".]<\n", stdout);
  for (int i = 0; i < argc; i++)
    do_bib(argv[i].s);
  if (accumulate)
    output_references();
  else {
    fputs(".]>\n", stdout);
    // The citations that follow are numbered afresh, as after any
    // written list.
    nreferences = 0;
  }
  current_filename = saved_filename;
  current_lineno = saved_lineno;
  label_in_text = saved_label_in_text;
}

// Maps each command name to its function and argument types. The functions choose defaults for
// omitted arguments by testing argc, so a type string and its function have to be changed
// together.
const command command_table[] = {
  {"include", [](int, argument* a) { input_stack::push_file(a[0].s); }, "s"},
  {"echo",
   [](int argc, argument* a) {
     for (int i = 0; i < argc; i++) {
       fputs(a[i].s, stderr);
       putc('\n', stderr);
     }
   },
   "s*"},
  {"capitalize",
   [](int argc, argument* a) { capitalize_fields = argc > 0 ? a[0].s : ""; },
   "f?"},
  {"accumulate", [](int, argument*) { accumulate = 1; }, ""},
  {"no-accumulate", [](int, argument*) { accumulate = 0; }, ""},
  {"move-punctuation", [](int, argument*) { move_punctuation = 1; }, ""},
  {"no-move-punctuation", [](int, argument*) { move_punctuation = 0; }, ""},
  {"sort",
   [](int argc, argument* a) {
     // Sorting needs the references collected before they are written, so accumulate is turned on
     // as well. The no-sort command clears the fields but leaves accumulate on.
     sort_fields = argc > 0 ? a[0].s : "AD";
     accumulate = 1;
   },
   "s?"},
  {"no-sort", [](int, argument*) { sort_fields.clear(); }, ""},
  {"articles",
   [](int argc, argument* a) {
     // The words are kept in one string, in lower case and each followed by a NUL: The and An are
     // stored as "the", NUL, "an", NUL.
     articles.clear();
     for (int i = 0; i < argc; i++) {
       for (const char* p = a[i].s; *p; p++)
         articles += char(cmlower(static_cast<unsigned char>(*p)));
       articles += '\0';
     }
   },
   "s*"},
  {"database",
   [](int argc, argument* a) {
     for (int i = 0; i < argc; i++)
       database_list.add_file(a[i].s);
   },
   "ss*"},
  {"default-database", [](int, argument*) { search_default = 1; }, ""},
  {"no-default-database", [](int, argument*) { search_default = 0; }, ""},
  {"bibliography", bibliography_command, "ss*"},
  {"annotate",
   [](int argc, argument* a) {
     annotation_field = argc > 0 ? static_cast<unsigned char>(a[0].s[0]) : 'X';
     annotation_macro = argc > 1 ? a[1].s : "AP";
   },
   "F?s?"},
  {"no-annotate",
   [](int, argument*) {
     annotation_macro.clear();
     // The value -1 can't match a field character, since annotate stores an unsigned char value.
     annotation_field = -1;
   },
   ""},
  {"reverse", [](int, argument* a) { reverse_fields = a[0].s; }, "s"},
  {"no-reverse", [](int, argument*) { reverse_fields.clear(); }, ""},
  {"abbreviate",
   [](int argc, argument* a) {
     abbreviate_fields = a[0].s;
     period_before_initial = argc > 1 ? a[1].s : ". ";
     period_before_last_name = argc > 2 ? a[2].s : ". ";
     period_before_other = argc > 3 ? a[3].s : ". ";
     period_before_hyphen = argc > 4 ? a[4].s : ".";
   },
   "ss?s?s?s?"},
  {"no-abbreviate", [](int, argument*) { abbreviate_fields.clear(); }, ""},
  {"search-ignore",
   [](int argc, argument* a) {
     search_ignore_fields = argc > 0 ? a[0].s : "XYZ";
     // The NUL must be in place before contents() is taken, because the library gets a bare
     // pointer and appending later could move the buffer.
     search_ignore_fields += '\0';
     linear_ignore_fields = search_ignore_fields.contents();
   },
   "f?"},
  {"no-search-ignore", [](int, argument*) { linear_ignore_fields = ""; }, ""},
  {"search-truncate",
   [](int argc, argument* a) { linear_truncate_len = argc > 0 ? a[0].n : 6; },
   "i?"},
  {"no-search-truncate", [](int, argument*) { linear_truncate_len = -1; },
   ""},
  {"discard",
   [](int argc, argument* a) {
     discard_fields = argc > 0 ? a[0].s : "XYZ";
     accumulate = 1;
   },
   "f?"},
  {"no-discard", [](int, argument*) { discard_fields.clear(); }, ""},
  {"label", [](int, argument* a) { set_label_spec(a[0].s); }, "s"},
  {"abbreviate-label-ranges",
   [](int argc, argument* a) {
     abbreviate_label_ranges = 1;
     label_range_indicator = argc > 0 ? a[0].s : "-";
   },
   "s?"},
  {"no-abbreviate-label-ranges",
   [](int, argument*) { abbreviate_label_ranges = 0; }, ""},
  {"label-in-reference", [](int, argument*) { label_in_reference = 1; }, ""},
  {"no-label-in-reference", [](int, argument*) { label_in_reference = 0; },
   ""},
  {"label-in-text", [](int, argument*) { label_in_text = 1; }, ""},
  {"no-label-in-text", [](int, argument*) { label_in_text = 0; }, ""},
  {"sort-adjacent-labels", [](int, argument*) { sort_adjacent_labels = 1; },
   ""},
  {"no-sort-adjacent-labels",
   [](int, argument*) { sort_adjacent_labels = 0; }, ""},
  {"date-as-label",
   [](int argc, argument* a) {
     // The flag is set only when the specification is accepted; after a rejected one it keeps its
     // former value.
     if (set_date_label_spec(argc > 0 ? a[0].s : "D%a*"))
       date_as_label = 1;
   },
   "s?"},
  {"no-date-as-label", [](int, argument*) { date_as_label = 0; }, ""},
  {"short-label",
   [](int, argument* a) {
     if (set_short_label_spec(a[0].s))
       short_label_flag = 1;
   },
   "s"},
  {"no-short-label", [](int, argument*) { short_label_flag = 0; }, ""},
  {"compatible", [](int, argument*) { compatible_flag = 1; }, ""},
  {"no-compatible", [](int, argument*) { compatible_flag = 0; }, ""},
  {"join-authors",
   [](int argc, argument* a) {
     join_authors_exactly_two = a[0].s;
     join_authors_default = a[1].s;
     join_authors_last_two = argc > 2 ? a[2].s : a[0].s;
   },
   "sss?"},
  {"bracket-label",
   [](int, argument* a) {
     pre_label = a[0].s;
     post_label = a[1].s;
     sep_label = a[2].s;
   },
   "sss"},
  {"separate-label-second-parts",
   [](int, argument* a) { separate_label_second_parts = a[0].s; }, "s"},
  {"et-al",
   [](int argc, argument* a) {
     et_al = a[0].s;
     // A count below 1 is raised to 1, so that et-al always stands for at least one author.
     et_al_min_elide = a[1].n < 1 ? 1 : a[1].n;
     et_al_min_total = argc > 2 ? a[2].n : 0;
   },
   "sii?"},
  {"no-et-al",
   [](int, argument*) {
     et_al.clear();
     et_al_min_elide = 0;
   },
   ""},
};

void execute_command(const char* name, int argc, argument* argv)
{
  for (const command& cmd : command_table)
    if (strcmp(cmd.name, name) == 0) {
      // A command whose arguments fail the check is skipped whole, and check_args has already
      // reported the reason.
      if (check_args(cmd.arg_types, name, argc, argv))
        cmd.func(argc, argv);
      return;
    }
  command_error("unknown command `%1'", name);
}

void command_loop()
{
  string buf;
  for (;;) {
    buf.clear();
    int r = get_word(buf);
    if (r == 0)
      continue;
    if (r < 0)
      break;
    // One buffer holds the command's words with a NUL after each: "sort AD" becomes "sort", NUL,
    // "AD", NUL.
    buf += '\0';
    int argc = 0;
    while ((r = get_word(buf)) == 1) {
      buf += '\0';
      argc++;
    }
    // Pointers into buf are taken only after its last word is in, because appending may move the
    // text. They hold until buf is cleared for the next command, so a function that keeps an
    // argument needs its own copy.
    argument* argv = new argument[size_t(argc) + 1];
    const char* p = buf.contents();
    const char* name = p;
    p += strlen(p) + 1;
    for (int i = 0; i < argc; i++) {
      argv[i].s = p;
      p += strlen(p) + 1;
    }
    execute_command(name, argc, argv);
    delete[] argv;
    // A command at the very end may have pushed a file (include): the
    // input has ended only when that is read too.
    if (r < 0 && input_stack::peek_char() < 0)
      break;
  }
}

}  // namespace

void command_error(const char* format, const errarg& a1, const errarg& a2,
                   const errarg& a3)
{
  input_stack::error(format, a1, a2, a3);
}

// Runs a command block: leftover texts are discarded, the given text becomes the bottom of the
// stack, and commands are read until the stack is empty. The settings they change are globals and
// stay in force after the return.
void process_commands(string& text, const char* filename, int lineno)
{
  input_stack::init();
  input_stack::push_string(text, filename, lineno);
  command_loop();
}
