// Pipelines of outside programs run without a shell, so that no file name
// can mean anything to one.

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "pre_html.h"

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

}  // namespace

void run_tools(const std::vector<std::vector<std::string>> &stages,
               const std::string &in_file, const std::string &out_file,
               bool quiet)
{
  std::vector<pid_t> children;
  int input = -1;  // read end of the pipe from the stage before
  bool failed_to_start = false;
  fflush(stdout);
  fflush(stderr);
  for (size_t i = 0; i < stages.size(); i++) {
    bool last = i + 1 == stages.size();
    int fds[2] = {-1, -1};
    if (!last && pipe(fds) < 0) {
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
      break;
    }
    if (pid == 0) {
      open_onto(2, "/dev/null", O_WRONLY);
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
      std::vector<char *> words;
      for (const std::string &w : stages[i])
        words.push_back(const_cast<char *>(w.c_str()));
      words.push_back(nullptr);
      execvp(words[0], words.data());
      _exit(127);
    }
    children.push_back(pid);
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
  for (pid_t pid : children) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
      ;
    result = status;
  }
  std::string text = command_text(stages, in_file, out_file);
  if (failed_to_start)
    fprintf(stderr, "Calling `%s' failed\n", text.c_str());
  else if (result != 0)
    fprintf(stderr, "Calling `%s' returned status %d\n", text.c_str(), result);
  fflush(stderr);
}
