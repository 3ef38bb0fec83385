// The handler of the signals that end a program, running its cleanups.
#include "fatal_signals.h"

#include <signal.h>
#include <unistd.h>

#include "lib.h"

namespace {

const int FATAL_SIGNALS[] = {SIGHUP, SIGINT, SIGTERM};

// The cleanups registered, in order; read by the handler.
const int MAX_CLEANUPS = 8;
void (*volatile cleanups[MAX_CLEANUPS])();
volatile sig_atomic_t n_cleanups = 0;

extern "C" void handle_fatal_signal(int signum)
{
  for (int i = n_cleanups; i-- > 0;)
    cleanups[i]();
  // Die of the signal itself, so that the parent sees what ended us.
  signal(signum, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signum);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signum);
  _exit(128 + signum);
}

void install_handlers()
{
  struct sigaction action = {};
  action.sa_handler = handle_fatal_signal;
  // The other fatal signals wait while the cleanups run.
  sigemptyset(&action.sa_mask);
  for (int s : FATAL_SIGNALS)
    sigaddset(&action.sa_mask, s);
  for (int s : FATAL_SIGNALS) {
    struct sigaction old;
    if (sigaction(s, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
      sigaction(s, &action, nullptr);
  }
}

}  // namespace

void at_fatal_signal(void (*cleanup)())
{
  vemta_assert(n_cleanups < MAX_CLEANUPS);
  if (n_cleanups == 0)
    install_handlers();
  cleanups[n_cleanups] = cleanup;
  n_cleanups = n_cleanups + 1;
}
