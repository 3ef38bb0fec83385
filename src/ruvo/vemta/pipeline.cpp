// The process runner: one child per stage, joined by pipes.

#include "pipeline.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "error.h"
#include "lib.h"

namespace {

// Starts the stages from first to last with fork and execvp, then reaps them with wait in whatever
// order they end and folds their fates into a bit mask. Between two rounds of the start loop the
// parent keeps at most one pipe end, the read end that becomes the next child's standard input. A
// child that cannot start its program says so through exit status 255, while a failing pipe, fork
// or wait in the parent is fatal.
errarg string_arg(const char *s)
{
  return s ? errarg(s) : empty_errarg;
}

// Makes descriptor from available as to, closing from.
void move_descriptor(int from, int to)
{
  // With equal descriptors dup2 would change nothing and the close would then lose the descriptor.
  if (from == to)
    return;
  if (dup2(from, to) < 0)
    sys_fatal("dup");
  if (close(from) < 0)
    sys_fatal("close");
}

void close_or_die(int fd)
{
  if (close(fd) < 0)
    sys_fatal("close");
}

[[noreturn]] void exec_stage(char **argv, int input, const int *output_pipe)
{
  if (input != 0)
    move_descriptor(input, 0);
  if (output_pipe) {
    // If the child kept this read end, its own pipe would still have a reader after the next stage
    // died, and its writes would never raise SIGPIPE.
    close_or_die(output_pipe[0]);
    move_descriptor(output_pipe[1], 1);
  }
  execvp(argv[0], argv);
  c_error("couldn't exec %1: %2", argv[0], std::strerror(errno), nullptr);
  // _exit does not flush stdio, and main makes stderr fully buffered, so the message would be lost
  // without this.
  std::fflush(stderr);
  _exit(255);
}

// Folds the wait status of stage i into mask; a last stage dying of SIGPIPE
// passes the signal on to the stages still running.
void account_for(int i, int status, int ncommands, char ***commands,
		 const pid_t *pids, int &mask)
{
  // The bits add up over the stages: one exiting with 1 and another killed by SIGSEGV give 1 | 2 =
  // 3. Death by SIGPIPE sets no bit.
  if (WIFSIGNALED(status)) {
    int sig = WTERMSIG(status);
    if (sig == SIGPIPE) {
      if (i == ncommands - 1)
	for (int j = 0; j < ncommands; j++)
	  if (pids[j] > 0)
	    kill(pids[j], SIGPIPE);
    }
    else {
      c_error("%1: %2%3", commands[i][0], xstrsignal(sig),
	      WCOREDUMP(status) ? " (core dumped)" : "");
      mask |= STAGE_SIGNALLED;
    }
  }
  else if (WIFEXITED(status)) {
    int exit_status = WEXITSTATUS(status);
    if (exit_status == 255)
      mask |= STAGE_NOT_STARTED;
    else if (exit_status != 0)
      mask |= STAGE_FAILED;
  }
  else
    c_error("unexpected status %1", i_to_a(status), nullptr, nullptr);
}

} // namespace

extern "C" int run_pipeline(int ncommands, char ***commands, int no_pipe)
{
  vemta_assert(ncommands >= 1 && ncommands <= MAX_COMMANDS);
  pid_t pids[MAX_COMMANDS];
  int last_input = 0;
  for (int i = 0; i < ncommands; i++) {
    int pdes[2];
    bool piped = i < ncommands - 1 && !no_pipe;
    if (piped && pipe(pdes) < 0)
      sys_fatal("pipe");
    pid_t pid = fork();
    if (pid < 0)
      sys_fatal("fork");
    if (pid == 0)
      exec_stage(commands[i], last_input, piped ? pdes : nullptr);
    // The child has its own copies by now. The parent must drop its ends, above all the write end,
    // or the next stage would never see end of file.
    if (last_input != 0)
      close_or_die(last_input);
    if (piped) {
      close_or_die(pdes[1]);
      last_input = pdes[0];
    }
    pids[i] = pid;
  }
  int mask = 0;
  for (int running = ncommands; running > 0;) {
    int status;
    pid_t pid = wait(&status);
    if (pid < 0) {
      if (errno == EINTR)
	continue;
      sys_fatal("wait");
    }
    for (int i = 0; i < ncommands; i++)
      if (pids[i] == pid) {
	// Marked as reaped before account_for runs, so that its kill loop skips this process id, which
	// the system may reuse.
	pids[i] = -1;
	running--;
	account_for(i, status, ncommands, commands, pids, mask);
	break;
      }
  }
  return mask;
}

extern "C" void c_error(const char *format, const char *a1, const char *a2,
			const char *a3)
{
  error(format, string_arg(a1), string_arg(a2), string_arg(a3));
}

extern "C" void c_fatal(const char *format, const char *a1, const char *a2,
			const char *a3)
{
  fatal(format, string_arg(a1), string_arg(a2), string_arg(a3));
}

void sys_fatal(const char *s)
{
  // Takes the text from errno, so callers must come here before another library call can change
  // it.
  c_fatal("%1: %2", s, std::strerror(errno), nullptr);
}

const char *xstrsignal(int n)
{
  // Three characters per byte of int are enough for its digits: with a 4-byte int the buffer has 8
  // + 12 + 1 = 21 bytes, and "Signal -2147483648" needs 19.
  static char buf[sizeof "Signal " + 3 * sizeof(int) + 1];
  std::snprintf(buf, sizeof buf, "Signal %d", n);
  return buf;
}
