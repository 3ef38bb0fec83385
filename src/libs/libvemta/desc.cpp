// The device description DESC and the device parameters it sets.
#include <string.h>

#include <vector>

#include "error.h"
#include "desc_words.h"
#include "font.h"
#include "int_range.h"
#include "lib.h"
#include "textfile.h"

// Loads the device description into the single object device_desc. load_desc opens the file,
// resets the parameters and hands the lines to a desc_reader, whose read_line picks a reader by
// keyword. Values go straight into device_desc, so a failed load can leave it partly filled, but a
// list is gathered in a vector before it replaces the old table. check_values runs last, once the
// file ends or a charset line is met. The readers share rest, the position in the current line,
// which lets the font and size lists run over several lines.
device_description device_desc;
FONT_COMMAND_HANDLER font::unknown_desc_command_handler = nullptr;

FONT_COMMAND_HANDLER
font::set_unknown_desc_command_handler(FONT_COMMAND_HANDLER handler)
{
  FONT_COMMAND_HANDLER old = unknown_desc_command_handler;
  unknown_desc_command_handler = handler;
  return old;
}

const char *font::get_image_generator()
{
  return device_desc.image_generator;
}

namespace {

// A keyword and the member it sets.
struct keyword_member {
  const char *name;
  int *value;
};

// spare1 and biggestfont set the same member, so the later line wins.
const keyword_member numeric_keywords[] = {
  {"res", &device_desc.res},
  {"hor", &device_desc.hor},
  {"vert", &device_desc.vert},
  {"unitwidth", &device_desc.unitwidth},
  {"paperwidth", &device_desc.paperwidth},
  {"paperlength", &device_desc.paperlength},
  {"spare1", &device_desc.biggestfont},
  {"biggestfont", &device_desc.biggestfont},
  {"spare2", &device_desc.spare2},
  {"sizescale", &device_desc.sizescale},
};

const keyword_member flag_keywords[] = {
  {"unscaled_charwidths", &device_desc.unscaled_charwidths},
  {"pass_filenames", &device_desc.pass_filenames},
  {"tcommand", &device_desc.tcommand},
  {"use_charnames_in_special", &device_desc.use_charnames_in_special},
  {"unicode", &device_desc.is_unicode},
};

void free_name_table(const char **table)
{
  // The table ends at its null pointer, not at a stored count; a null table is accepted.
  if (table)
    for (const char **p = table; *p; p++)
      delete[] *p;
  delete[] table;
}

// A new null-terminated table of copies of the names.
const char **make_name_table(const std::vector<const char *> &names)
{
  const char **table = new const char *[names.size() + 1];
  for (size_t i = 0; i < names.size(); i++)
    table[i] = strsave(names[i]);
  table[names.size()] = nullptr;
  return table;
}

void set_string(const char **member, const char *value)
{
  // The old string is freed before the copy is made, so value must not point into it.
  delete[] *member;
  *member = strsave(value);
}

// Reads DESC; each read_... returns 0 after reporting an error.
class desc_reader {
public:
  explicit desc_reader(text_file &f) : t(f) {}
  int read();

private:
  text_file &t;
  char *rest = nullptr;  // the unread part of the current line

  int read_line(char *line);
  char *next_word_across_lines();
  int read_number(const keyword_member &k);
  int read_fonts();
  int read_papersize();
  int read_sizes();
  void read_styles();
  int read_word_argument(const char **member, const char *message);
  int check_values();
};

// The next word, reading further lines when the current one is used up;
// null at the end of the file.
char *desc_reader::next_word_across_lines()
{
  for (;;) {
    if (char *w = next_word(&rest))
      return w;
    // A new line is fetched only when rest is used up. Words point into t.buf, so a word must be
    // copied if it is needed after the next call.
    if (!t.next())
      return nullptr;
    rest = t.buf;
  }
}

int desc_reader::read_number(const keyword_member &k)
{
  char *w = next_word(&rest);
  if (!w) {
    t.error("missing value for command `%1'", k.name);
    return 0;
  }
  if (!scan_int(w, k.value)) {
    t.error("bad number `%1'", w);
    return 0;
  }
  return 1;
}

int desc_reader::read_fonts()
{
  char *w = next_word(&rest);
  int n;
  if (!w || !scan_int(w, &n) || n < 1) {
    t.error("bad number of fonts `%1'", w ? w : "");
    return 0;
  }
  // The names are collected before the table is made, so that a huge
  // count in a short file costs no memory.
  std::vector<const char *> names;
  // Owns the copies, which must outlast the line buffer. names holds the same pointers, and
  // make_name_table copies the text once more, so these are freed on success and failure alike.
  std::vector<char *> copies;
  int ok = 1;
  while (int(names.size()) < n) {
    char *nm = next_word_across_lines();
    if (!nm) {
      t.error("end of file while reading list of fonts");
      ok = 0;
      break;
    }
    copies.push_back(strsave(nm));
    names.push_back(copies.back());
  }
  // A further word on the line of the last font means that the count was too small.
  if (ok && next_word(&rest)) {
    t.error("font count does not match number of fonts");
    ok = 0;
  }
  if (ok) {
    // The old table goes only after the whole list has been read, so an error above leaves it in
    // place.
    free_name_table(device_desc.font_name_table);
    device_desc.font_name_table = make_name_table(names);
  }
  for (char *c : copies)
    delete[] c;
  return ok;
}

// Paper dimensions in device units, clamped to the range of int.
int paper_units(double inches)
{
  // Uses the res read so far, so a res line must come before papersize. At 300 units an inch, 11
  // inches give 3300.5 before clamping.
  return clamp_to_int(inches * device_desc.res + 0.5);
}

int desc_reader::read_papersize()
{
  char *w = next_word(&rest);
  if (!w) {
    t.error("papersize command requires an argument");
    return 0;
  }
  for (; w; w = next_word(&rest)) {
    const char *name;
    double length, width;
    // Several sizes may be listed; the first one scan_papersize accepts is taken and the rest of
    // the line is ignored.
    if (font::scan_papersize(w, &name, &length, &width)) {
      device_desc.papersize = name;
      device_desc.paperwidth = paper_units(width);
      device_desc.paperlength = paper_units(length);
      return 1;
    }
  }
  t.error("bad paper size");
  return 0;
}

int desc_reader::read_sizes()
{
  // Sizes are kept as pairs of lower and upper bound with a single 0 at the end: 6-8 10 0 becomes
  // 6, 8, 10, 10, 0.
  std::vector<int> v;
  for (;;) {
    char *w = next_word_across_lines();
    if (!w) {
      t.error("list of sizes must be terminated by `0'");
      return 0;
    }
    int lower, upper;
    const char *end = scan_int(w, &lower);
    if (end) {
      upper = lower;
      if (*end == '-')
        scan_int(end + 1, &upper);
    }
    // A failed scan is tested first because lower and upper are then unset.
    if (!end || lower > upper || lower < 0) {
      t.error("bad size range `%1'", w);
      return 0;
    }
    v.push_back(lower);
    if (lower == 0)
      break;
    v.push_back(upper);
  }
  rest = nullptr;  // the rest of the line after 0 is ignored
  // A lone entry is the closing 0.
  if (v.size() == 1) {
    t.error("must have some sizes");
    return 0;
  }
  delete[] device_desc.sizes;
  device_desc.sizes = new int[v.size()];
  memcpy(device_desc.sizes, v.data(), v.size() * sizeof(int));
  return 1;
}

void desc_reader::read_styles()
{
  // The words lie in the line buffer, and make_name_table copies them out of it. With no words the
  // table holds just the closing null.
  std::vector<const char *> names;
  while (char *w = next_word(&rest))
    names.push_back(w);
  free_name_table(device_desc.style_table);
  device_desc.style_table = make_name_table(names);
}

int desc_reader::read_word_argument(const char **member, const char *message)
{
  char *w = next_word(&rest);
  if (!w) {
    t.error(message);
    return 0;
  }
  set_string(member, w);
  return 1;
}

// Returns 0 after an error, 1 to go on, -1 at a charset line.
int desc_reader::read_line(char *line)
{
  char *arg;
  char *keyword = split_command(line, &arg);
  rest = arg;
  for (const keyword_member &k : numeric_keywords)
    if (strcmp(keyword, k.name) == 0)
      return read_number(k);
  for (const keyword_member &k : flag_keywords)
    if (strcmp(keyword, k.name) == 0) {
      *k.value = 1;
      return 1;
    }
  if (strcmp(keyword, "family") == 0)
    return read_word_argument(&device_desc.family,
                              "family command requires an argument");
  if (strcmp(keyword, "image_generator") == 0)
    return read_word_argument(&device_desc.image_generator,
                              "image_generator command requires an argument");
  if (strcmp(keyword, "fonts") == 0)
    return read_fonts();
  if (strcmp(keyword, "papersize") == 0)
    return read_papersize();
  if (strcmp(keyword, "sizes") == 0)
    return read_sizes();
  if (strcmp(keyword, "styles") == 0) {
    read_styles();
    return 1;
  }
  if (strcmp(keyword, "charset") == 0)
    return -1;
  // An unknown keyword is not an error; it is skipped unless a handler has been set.
  if (font::unknown_desc_command_handler)
    font::unknown_desc_command_handler(keyword, arg, t.path, t.lineno);
  return 1;
}

// The largest `res' and `sizescale': programs compute a hundred inches
// or points in an int.
constexpr int MAX_SCALE = INT_MAX / 100;

int desc_reader::check_values()
{
  const char *message = nullptr;
  // Missing values are tested before bad ones because 0 in res or unitwidth stands for a line
  // never seen. Only the first problem found is reported.
  if (device_desc.res == 0)
    message = "missing `res' command";
  else if (device_desc.unitwidth == 0)
    message = "missing `unitwidth' command";
  else if (!device_desc.font_name_table)
    message = "missing `fonts' command";
  else if (!device_desc.sizes)
    message = "missing `sizes' command";
  else if (device_desc.res < 0 || device_desc.res > MAX_SCALE)
    message = "bad `res' value";
  else if (device_desc.unitwidth < 0)
    message = "bad `unitwidth' value";
  else if (device_desc.sizescale < 1 || device_desc.sizescale > MAX_SCALE)
    message = "bad `sizescale' value";
  else if (device_desc.hor < 1)
    message = "bad `hor' value";
  else if (device_desc.vert < 1)
    message = "bad `vert' value";
  if (message) {
    t.error(message);
    return 0;
  }
  return 1;
}

int desc_reader::read()
{
  while (t.next()) {
    int r = read_line(t.buf);
    if (r == 0)
      return 0;
    if (r < 0)
      break;
  }
  return check_values();
}

} // namespace

int font::load_desc()
{
  char *path;
  FILE *fp = open_file("DESC", &path);
  if (!fp) {
    error("can't find `DESC' file");
    return 0;
  }
  text_file t(fp, path);
  // An absent file returns above, before the reset, so the parameters in use survive.
  reset_device_parameters();
  return desc_reader(t).read();
}

// A program that reads descriptions of several devices (a driver given
// files for different devices) must not carry one device's keywords over
// to the next.
void font::reset_device_parameters()
{
  device_description fresh;
  delete[] device_desc.image_generator;
  // These four pointers move into the fresh object because the readers free the old value when
  // they store a new one; dropping them here would leak the memory.
  fresh.font_name_table = device_desc.font_name_table;
  fresh.sizes = device_desc.sizes;
  fresh.family = device_desc.family;
  fresh.style_table = device_desc.style_table;
  device_desc = fresh;
}
