// The two passes through the front end: their argument vectors, and how
// the image pass is run with the buffered input on its standard input.

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "error.h"
#include "pre_html.h"

namespace {

const char FRONT_END[] = "vemta";

void replace_words(std::vector<std::string> &args, const char *from,
                   const char *to)
{
  for (std::string &a : args)
    if (a == from)
      a = to;
}

// In the child: fd becomes a new file of that name, or the child ends.
void redirect_to_file(int fd, const std::string &name)
{
  int f = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (f < 0 || dup2(f, fd) < 0) {
    fprintf(stderr, "%s: can't create `%s': %s\n", program_name,
            name.c_str(), strerror(errno));
    _exit(1);
  }
  close(f);
}

}  // namespace

std::vector<std::string> image_pass_arguments(std::vector<std::string> &args,
                                              int kazel_arg)
{
  replace_words(args, "-Thtml", "-Tps");
  replace_words(args, "-Txhtml", "-Tps");
  args[size_t(kazel_arg)] = FRONT_END;
  std::vector<std::string> v(args.begin() + kazel_arg, args.end());
  v.push_back("-rps4html=1");
  v.push_back("-dwww-image-template=" + image_stem);
  v.push_back("-P-pletter");
  // The whole document is formatted for PostScript, but only the images
  // are taken from it: the characters its fonts lack are no concern of the
  // HTML output, whose own pass reports those its device lacks.
  v.push_back("-Wchar");
  if (dialect == xhtml) {
    if (zud_flag)
      v.push_back("-rxhtml=1");
    v.push_back("-e");
  }
  return v;
}

std::vector<std::string> html_pass_arguments(std::vector<std::string> args,
                                             int kazel_arg)
{
  replace_words(args, "-Tps", dialect == xhtml ? "-Txhtml" : "-Thtml");
  std::vector<std::string> v = {FRONT_END, "-Z"};
  v.insert(v.end(), args.begin() + kazel_arg + 1, args.end());
  v.push_back("-dwww-image-template=" + image_stem);
  if (dialect == xhtml) {
    v.push_back("-rxhtml=1");
    if (zud_flag)
      v.push_back("-e");
  }
  return v;
}

void make_pipe(int fds[2])
{
  if (pipe(fds) < 0)
    fatal("pipe: %1", strerror(errno));
}

pid_t start_child()
{
  fflush(stdout);
  fflush(stderr);
  pid_t pid = fork();
  if (pid < 0)
    fatal("fork: %1", strerror(errno));
  return pid;
}

int exec_argv(const std::vector<std::string> &argv)
{
  std::vector<char *> words;
  for (const std::string &a : argv)
    words.push_back(const_cast<char *>(a.c_str()));
  words.push_back(nullptr);
  execvp(words[0], words.data());
  return errno;
}

void exec_front_end(const std::vector<std::string> &argv)
{
  int e = exec_argv(argv);
  fprintf(stderr, "%s: couldn't exec %s: %s\n", program_name,
          argv[0].c_str(), strerror(e));
  fflush(stderr);
  _exit(1);
}

void wait_for(pid_t pid)
{
  int status;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR)
      fatal("wait: %1", strerror(errno));
}

void run_image_pass(const input_buffer &in,
                    const std::vector<std::string> &argv)
{
  int fds[2];
  make_pipe(fds);
  pid_t child = start_child();
  if (child == 0) {
    if (dup2(fds[0], 0) < 0)
      _exit(1);
    close(fds[0]);
    close(fds[1]);
    redirect_to_file(1, temps.ps_file);
    redirect_to_file(2, temps.region_file);
    exec_front_end(argv);
  }
  close(fds[0]);
  // A pass that ends before reading all its input leaves the rest unread;
  // its failure shows in what it wrote.
  void (*old)(int) = signal(SIGPIPE, SIG_IGN);
  in.emit_kazel_output(fds[1], false);
  close(fds[1]);
  signal(SIGPIPE, old);
  wait_for(child);
}
