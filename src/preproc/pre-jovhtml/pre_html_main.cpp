// pre-jovhtml: the HTML device's formatter replacement.  Buffers the
// document, runs the HTML pass for post-jovhtml and, when the document has
// images, the image pass through the PostScript device, and cuts the
// images it reports before the HTML that refers to them goes on.

#include <errno.h>
#include <getopt.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "error.h"
#include "font.h"
#include "lib.h"
#include "pre_html.h"

// Prepares and drives one run, with main calling the helpers in a fixed order. The HTML device is
// loaded first, because get_resolution borrows and restores the global device; the options come
// next, and the arguments they leave are searched for the formatter word and the input files. The
// image names and the anti-aliasing string are then built from those options and kept in globals.
// Input is read completely before the temporary directory is made and the passes start.
html_dialect dialect = html4;
int zud_flag = 0;
std::string image_dir;
std::string image_stem;
std::string image_template;
int image_res = 100;
int vertical_offset = 0;
std::string anti_alias;
int show_progress = 0;
int postscript_res = 0;
std::string image_gen;

namespace {

// Both bit counts hold 0, 1, 2 or 4 once alpha_bits has checked them; 0 leaves the matching switch
// out of anti_alias.
int text_alpha_bits = 4;
int graphic_alpha_bits = 4;
bool image_dir_given = false;
const char *image_option = nullptr;  // -I

// Goes to stdout for --help and to stderr for a bad option; the caller chooses the exit status.
void usage(FILE *stream)
{
  fputs("\nThis program is not intended to be called stand-alone;\n"
        "it is part of the vemta pipeline to produce HTML output.\n\n"
        "If there is ever the need to call it manually (e.g., for\n"
        "debugging purposes), add command line option `-V' while calling\n"
        "the `vemta' program to see which arguments are passed to it.\n\n",
        stream);
}

// An anti-aliasing bit count, clamped to 0..4; 3 is refused.
int alpha_bits(const char *arg)
{
  int n = atoi(arg);
  if (n < 0)
    n = 0;
  if (n > 4)
    n = 4;
  if (n == 3) {
    error("cannot use 3 bits of antialiasing information");
    exit(1);
  }
  return n;
}

void select_dialect(const char *arg)
{
  if (strcmp(arg, "x") == 0)
    dialect = xhtml;
  else if (strcmp(arg, "4") == 0)
    dialect = html4;
  else
    error("unsupported html dialect %1 (defaulting to html4)", arg);
}

void read_options(int argc, char **argv)
{
  // -h is already taken as an ignored short option, so --help returns CHAR_MAX + 1, a value no
  // option character can have.
  static const option long_options[] = {
    {"help", no_argument, nullptr, CHAR_MAX + 1},
    {"version", no_argument, nullptr, 'v'},
    {nullptr, 0, nullptr, 0},
  };
  int opt;
  // The leading + stops parsing at the first word that is not an option, so the formatter's own
  // options stay untouched behind optind. Options that are ignored below must still be listed here
  // with their colons, or an argument such as that of -j would be taken for the end of the
  // options.
  while ((opt = getopt_long(argc, argv, "+a:bdD:eF:g:hi:I:j:lno:prs:S:vVx:y",
                            long_options, nullptr)) != EOF)
    switch (opt) {
    case 'a':
      text_alpha_bits = alpha_bits(optarg);
      break;
    case 'g':
      graphic_alpha_bits = alpha_bits(optarg);
      break;
    case 'D':
      image_dir = optarg;
      image_dir_given = true;
      break;
    case 'I':
      image_option = optarg;
      break;
    case 'e':
      zud_flag = 1;
      break;
    case 'F':
      font::command_line_font_dir(optarg);
      break;
    case 'i':
      image_res = atoi(optarg);
      break;
    case 'o':
      vertical_offset = atoi(optarg);
      break;
    case 'p':
      show_progress = 1;
      break;
    case 'x':
      select_dialect(optarg);
      break;
    case 'v':
      printf("ZEB pre-jovhtml (vemta) version %s\n", Version_string);
      exit(0);
    case CHAR_MAX + 1:
      usage(stdout);
      exit(0);
    case 'b':  // the options of the HTML driver
    case 'd':
    case 'h':
    case 'j':
    case 'l':
    case 'n':
    case 'r':
    case 's':
    case 'S':
    case 'V':
    case 'y':
      break;
    default:
      usage(stderr);
      exit(1);
    }
}

// The formatter word, as the front end names the formatter.
std::string formatter_word()
{
  // The environment variable wins even when it is empty; a prefix of x gives xkazel.
  const char *prefix = getenv("VEMTA_COMMAND_PREFIX");
  std::string word = prefix != nullptr ? prefix : VEMTA_DEFAULT_COMMAND_PREFIX;
  return word + "kazel";
}

// The index of the formatter word (0 when missing) and of the first input
// file (argc when none).
int scan_arguments(int argc, char **argv, int *kazel_arg)
{
  std::string word = formatter_word();
  int first_file = argc;
  // With the words -p kazel -Thtml a.txt after the program name, optind is 2, so kazel_arg becomes
  // 2 and the result is 4. Words starting with - never count as input files.
  for (int i = optind; i < argc; i++) {
    if (word == argv[i])
      *kazel_arg = i;
    else if (argv[i][0] == '-')
      continue;
    else if (first_file == argc)
      first_file = i;
  }
  return first_file;
}

void set_up_anti_alias()
{
  // The longest text, with both switches, has 40 characters, so it fits. Each form ends in a
  // space.
  char buf[100];
  if (text_alpha_bits == 0 && graphic_alpha_bits == 0)
    snprintf(buf, sizeof buf, " ");
  else if (text_alpha_bits != 0 && graphic_alpha_bits != 0)
    snprintf(buf, sizeof buf, "-dTextAlphaBits=%d -dGraphicsAlphaBits=%d ",
             text_alpha_bits, graphic_alpha_bits);
  else if (text_alpha_bits != 0)
    snprintf(buf, sizeof buf, "-dTextAlphaBits=%d ", text_alpha_bits);
  else
    snprintf(buf, sizeof buf, "-dGraphicsAlphaBits=%d ", graphic_alpha_bits);
  anti_alias = buf;
}

void check_image_dir()
{
  if (image_dir.empty())
    return;
  // A directory that already exists is accepted. mkdir makes only the last component, so the
  // parents must be there.
  if (mkdir(image_dir.c_str(), 0777) < 0 && errno != EEXIST) {
    error("cannot create directory `%1'", image_dir.c_str());
    exit(1);
  }
}

void make_file_names()
{
  // The stem becomes part of image_template, where %d is to be the only conversion; a % from the
  // user would add another.
  if (image_dir.find('%') != std::string::npos) {
    error("cannot use a `%%' within the image directory name");
    exit(1);
  }
  if (image_option != nullptr && strchr(image_option, '%') != nullptr) {
    error("cannot use a `%%' within the image template");
    exit(1);
  }
  if (!image_dir.empty() && image_dir.back() != '/')
    image_dir += '/';
  if (image_option != nullptr)
    image_stem = image_dir + image_option;
  else
    image_stem = image_dir + "jovhtml-" + std::to_string(getpid());
  // With -D img and -I fig the template is img/fig-%d. Without -I the process number keeps the
  // names of concurrent runs apart.
  image_template = image_stem + "-%d";
}

// The resolution of the PostScript device, from its DESC.
int get_resolution()
{
  // The file is looked up for the device named by the global, which is switched only for this call
  // and restored before anything can fail.
  const char *html_device = device;
  device = "ps";
  FILE *fp = font::open_file("DESC");
  device = html_device;
  if (fp == nullptr)
    fatal("can't open devps/DESC");
  char *line = nullptr;
  size_t size = 0;
  unsigned res = 0;
  bool found = false;
  // getline reuses and grows one buffer, so a single free after the loop is enough. The first line
  // that matches wins: res 300 gives 300.
  while (!found && getline(&line, &size, fp) >= 0) {
    const char *p = line + strspn(line, " \t");
    found = sscanf(p, "res %u", &res) == 1;
  }
  free(line);
  fclose(fp);
  if (!found)
    fatal("can't find `res' keyword in devps/DESC");
  return int(res);
}

void load_html_device()
{
  device = "html";
  if (!font::load_desc())
    fatal("cannot find devhtml/DESC exiting");
  // The generator is a field of DESC, so it can be asked for only after load_desc has succeeded.
  const char *gen = font::get_image_generator();
  if (gen == nullptr || *gen == '\0')
    fatal("devhtml/DESC must set the image_generator field, exiting");
  image_gen = gen;
}

}  // namespace

int main(int argc, char **argv)
{
  program_name = argv[0];
  load_html_device();
  postscript_res = get_resolution();
  read_options(argc, argv);
  int kazel_arg = 0;
  int first_file = scan_arguments(argc, argv, &kazel_arg);
  set_up_anti_alias();
  if (image_dir_given)
    check_image_dir();
  make_file_names();
  input_buffer in;
  bool read_any = false;
  for (int i = first_file; i < argc; i++) {
    if (argv[i][0] == '-')
      continue;
    if (!in.read_file(argv[i]))
      return 1;
    read_any = true;
  }
  // With no file named, the input is read under the name -.
  if (!read_any && !in.read_file("-"))
    return 1;
  // Both passes and run_tools rely on the paths in temps, so this precedes them; an unreadable
  // input has already returned by now.
  make_temp_files();
  std::vector<std::string> args(argv, argv + argc);
  std::vector<std::string> image_args = image_pass_arguments(args, kazel_arg);
  html_pass html;
  bool images = html.run(in, html_pass_arguments(args, kazel_arg));
  // A document that asks whether it is in the image pass may make images
  // there that the HTML pass never shows; they are made all the same.
  if (images || in.mentions("ps4html")) {
    // The image pass must finish before generate_images reads the region file.
    run_image_pass(in, image_args);
    generate_images(temps.region_file);
  }
  else if (show_progress) {
    fputs("done\n", stderr);
    fflush(stderr);
  }
  html.release();
  // run_tools sets the flag when a program could not be started, not when one merely returned a
  // failing status.
  return image_tool_failed ? 1 : 0;
}
