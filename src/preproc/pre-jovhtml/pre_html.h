// The HTML preprocessor: its settings, the buffered input and the steps of
// a run (the two passes through the front end and the image cutting).
#ifndef VEMTA_PRE_JOVHTML_PRE_HTML_H
#define VEMTA_PRE_JOVHTML_PRE_HTML_H

#include <stddef.h>
#include <sys/types.h>

#include <string>
#include <vector>

enum html_dialect { xhtml = 0, html4 = 1 };

// Settings, fixed during start-up (pre_html_main.cpp).
extern html_dialect dialect;       // -x
extern int zud_flag;               // -e: the passes run equations
extern std::string image_dir;      // -D, ending in "/" when not empty
extern std::string image_stem;     // image directory + -I value
extern std::string image_template; // image_stem + "-%d"
extern int image_res;              // -i: pixels per inch of the pages
extern int vertical_offset;        // -o: points added to every region
extern std::string anti_alias;     // the interpreter's anti-aliasing words
extern int show_progress;          // -p
extern int postscript_res;         // res of the PostScript device
extern std::string image_gen;      // the html device's image_generator

// The run's private directory and the files in it (temp_files.cpp).
struct temp_files {
  std::string dir;
  std::string ps_file;      // the image pass's PostScript
  std::string ps_page;      // one page of it
  std::string image_page;   // that page rendered
  std::string region_file;  // the image pass's standard error
  std::string showpage;     // the interpreter's standard input
  std::string held_output;  // the HTML pass's output from its first image on
};
extern temp_files temps;
// Makes the directory and names its files; removed, with whatever the
// outside programs left in it, when the program ends.
void make_temp_files();

// The whole input, read once and written to each pass with the image
// markers and display equations rewritten for it (input_buffer.cpp).
class input_buffer {
public:
  // False (after the message) when the file cannot be opened.
  bool read_file(const char *name);
  // Writes the buffer to fd; false when the reader went away.
  bool emit_kazel_output(int fd, bool is_html) const;
  // True when the text holds the word anywhere.
  bool mentions(const char *word) const;

private:
  std::string text;
};

// The passes (passes.cpp): arguments is the program's argument vector,
// kazel_arg the index of the formatter word in it.  The image pass turns
// its html device words into "-Tps" in place; the HTML pass turns every
// "-Tps" into the dialect's device, so that -Txhtml comes back as itself
// (and the front end gives the equations to zud as MathML).
std::vector<std::string> image_pass_arguments(std::vector<std::string> &args,
                                              int kazel_arg);
std::vector<std::string> html_pass_arguments(std::vector<std::string> args,
                                             int kazel_arg);
// Processes of the passes (passes.cpp): a pipe and a child, or fatal; in
// a child, the program of argv[0] run with argv (returning only when it
// cannot be, with the reason), or the front end so (the child ends after
// the message); waiting for a child.
void make_pipe(int fds[2]);
pid_t start_child();
int exec_argv(const std::vector<std::string> &argv);
[[noreturn]] void exec_front_end(const std::vector<std::string> &argv);
void wait_for(pid_t pid);

// Runs the image pass with the buffer as its standard input: its output
// goes to the PostScript file, its standard error to the region file.
void run_image_pass(const input_buffer &in,
                    const std::vector<std::string> &argv);

// The HTML pass (html_pass.cpp), run before the image pass: its output is
// relayed to standard output up to its first reference to an image, held
// from there on until release().
class html_pass {
public:
  // Runs the pass to its end; true when its output refers to an image.
  bool run(const input_buffer &in, const std::vector<std::string> &argv);
  // Writes what was held to standard output.
  void release();

private:
  void relay(int fd);
  bool pass_on(const char *p, size_t n);
  bool images_named = false;
  int held = -1;  // the held output, open for reading and writing
};

// Writes all n bytes to fd; false when the reader has gone
// (input_buffer.cpp).
bool write_all(int fd, const char *p, size_t n);

// Image cutting (images.cpp): reads the region file, copies everything
// but the region lines to standard error, and makes the images.
void generate_images(const std::string &region_file);

// Runs a pipeline of programs without a shell (run_tools.cpp): the first
// reads in_file, the last writes out_file (empty: standard output kept,
// or with quiet sent to /dev/null); their standard error goes to
// /dev/null, their temporary files to the run's private directory.
// Failures are reported ("Calling `...' ...", and the name of a program
// that could not be run) and the run goes on; the result is false then.
// A program that could not be run sets image_tool_failed.
bool run_tools(const std::vector<std::vector<std::string>> &stages,
               const std::string &in_file, const std::string &out_file,
               bool quiet);
// Set when an image tool could not be run or a page could not be
// rendered: the run ends with a failure status.
extern bool image_tool_failed;

#endif
