// The temporary index file: created with the permissions of an ordinary
// new file, removed when the run ends early, renamed when it is complete.

#include <errno.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "error.h"
#include "tolmask.h"

FILE* indxfp = nullptr;

namespace {

// The temporary file's name while it exists; read by the signal handler.
char* volatile temp_index_file = nullptr;

void cleanup()
{
  if (temp_index_file != nullptr)
    unlink(temp_index_file);
}

extern "C" void handle_fatal_signal(int signum)
{
  signal(signum, SIG_DFL);
  cleanup();
  kill(getpid(), signum);
}

void catch_fatal_signals()
{
  signal(SIGHUP, handle_fatal_signal);
  signal(SIGINT, handle_fatal_signal);
  signal(SIGTERM, handle_fatal_signal);
}

// The mode an ordinary new file gets: 0666 less the umask.
mode_t new_file_mode()
{
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

void fatal_error_exit()
{
  cleanup();
  exit(3);
}

void create_temp_index(const char* base)
{
  const char* slash = strrchr(base, '/');
  string name;
  if (slash != nullptr)
    name.append(base, int(slash - base) + 1);
  name += "tolmaskXXXXXX";
  name += '\0';
  char* templ = name.extract();
  catch_fatal_signals();
  int fd = mkstemp(templ);
  if (fd < 0) {
    int err = errno;
    delete[] templ;
    fatal("can't create temporary index file: %1", strerror(err));
  }
  temp_index_file = templ;
  if (fchmod(fd, new_file_mode()) < 0)
    fatal("can't create temporary index file: %1", strerror(errno));
  indxfp = fdopen(fd, "w");
  if (indxfp == nullptr)
    fatal("fdopen failed");
  if (fseek(indxfp, 36, SEEK_SET) < 0)
    fatal("can't seek past index header: %1", strerror(errno));
}

void rename_temp_index(const char* final_name)
{
  if (fclose(indxfp) < 0) {
    indxfp = nullptr;
    fatal("error closing temporary index file: %1", strerror(errno));
  }
  indxfp = nullptr;
  if (rename(temp_index_file, final_name) < 0)
    fatal("can't rename temporary index file: %1", strerror(errno));
  char* done = temp_index_file;
  temp_index_file = nullptr;
  delete[] done;
}
