// Pipelines of outside programs run without a shell, so that no file name
// can mean anything to one, and with their temporary files in the run's
// private directory, the only place a document's PostScript can write to.

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "error.h"
#include "pre_html.h"

bool image_tool_failed = false;

namespace {

// The pipeline as a reader would type it, for messages.
std::string command_text(const std::vector<std::vector<std::string>> &stages,
                         const std::string &in_file,
                         const std::string &out_file)
{
  std::string s;
  for (size_t i = 0; i < stages.size(); i++) {
    if (i > 0)
      s += " | ";
    for (size_t j = 0; j < stages[i].size(); j++) {
      if (j > 0)
        s += ' ';
      s += stages[i][j];
    }
    if (i == 0 && !in_file.empty())
      s += " < " + in_file;
  }
  if (!out_file.empty())
    s += " > " + out_file;
  return s;
}

// In a child: fd reads or writes the file, or the child ends (and the
// parent reports the pipeline's status).
void open_onto(int fd, const std::string &name, int flags)
{
  int f = open(name.c_str(), flags, 0666);
  if (f < 0 || dup2(f, fd) < 0)
    _exit(127);
  close(f);
}

// In a child: the interpreter's safer mode lets a document's PostScript
// write, rename and delete files in the temporary directory; that is the
// run's own.
void private_temporary_directory()
{
  for (const char *name : {"TMPDIR", "TEMP", "TMP"})
    if (setenv(name, temps.dir.c_str(), 1) < 0)
      _exit(127);
}

// In a child: runs the words; when they cannot be run, the reason goes
// to the parent through report, which closes when the program starts.
[[noreturn]] void exec_words(const std::vector<std::string> &stage, int report)
{
  int e = exec_argv(stage);
  ssize_t ignored = write(report, &e, sizeof e);
  (void)ignored;
  _exit(127);
}

// The reason a child could not run its program (0 when it ran).
int exec_failure(int report)
{
  int e = 0;
  ssize_t n;
  while ((n = read(report, &e, sizeof e)) < 0 && errno == EINTR)
    ;
  close(report);
  return n == sizeof e ? e : 0;
}

}  // namespace

bool run_tools(const std::vector<std::vector<std::string>> &stages,
               const std::string &in_file, const std::string &out_file,
               bool quiet)
{
  std::vector<pid_t> children;
  std::vector<int> reports;  // one per child: why it could not exec
  int input = -1;  // read end of the pipe from the stage before
  bool failed_to_start = false;
  fflush(stdout);
  fflush(stderr);
  for (size_t i = 0; i < stages.size(); i++) {
    bool last = i + 1 == stages.size();
    int fds[2] = {-1, -1};
    int report[2] = {-1, -1};
    if ((!last && pipe(fds) < 0) || pipe2(report, O_CLOEXEC) < 0) {
      failed_to_start = true;
      break;
    }
    pid_t pid = fork();
    if (pid < 0) {
      failed_to_start = true;
      if (!last) {
        close(fds[0]);
        close(fds[1]);
      }
      close(report[0]);
      close(report[1]);
      break;
    }
    if (pid == 0) {
      close(report[0]);
      open_onto(2, "/dev/null", O_WRONLY);
      private_temporary_directory();
      if (input >= 0) {
        dup2(input, 0);
        close(input);
      }
      else if (!in_file.empty())
        open_onto(0, in_file, O_RDONLY);
      if (!last) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
      }
      else if (!out_file.empty())
        open_onto(1, out_file, O_WRONLY | O_CREAT | O_TRUNC);
      else if (quiet)
        open_onto(1, "/dev/null", O_WRONLY);
      exec_words(stages[i], report[1]);
    }
    close(report[1]);
    children.push_back(pid);
    reports.push_back(report[0]);
    if (input >= 0)
      close(input);
    if (!last) {
      close(fds[1]);
      input = fds[0];
    }
  }
  if (input >= 0)
    close(input);
  // As with a shell, the pipeline's status is its last program's (pnmcrop
  // fails on a region it finds blank, and pnmtopng still writes it).
  int result = 0;
  bool ran_all = true;
  for (size_t i = 0; i < children.size(); i++) {
    if (int e = exec_failure(reports[i])) {
      error("couldn't exec %1: %2", stages[i][0].c_str(), strerror(e));
      ran_all = false;
    }
    int status = 0;
    while (waitpid(children[i], &status, 0) < 0 && errno == EINTR)
      ;
    result = status;
  }
  std::string text = command_text(stages, in_file, out_file);
  if (failed_to_start)
    fprintf(stderr, "Calling `%s' failed\n", text.c_str());
  else if (result != 0)
    fprintf(stderr, "Calling `%s' returned status %d\n", text.c_str(), result);
  fflush(stderr);
  if (failed_to_start || !ran_all)
    image_tool_failed = true;
  return !failed_to_start && ran_all && result == 0;
}
