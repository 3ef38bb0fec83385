// The run's private temporary directory, removed when the program ends or
// is killed.

#include <dirent.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "error.h"
#include "fatal_signals.h"
#include "pre_html.h"
#include "tmpfile.h"

temp_files temps;

namespace {

// The process that made the directory removes it; the passes' children
// never run the exit handlers (they exec or _exit).
pid_t owner = 0;

// Our files, and whatever the outside programs (the interpreter's scratch
// files, say) left beside them.
void remove_temp_files()
{
  if (owner != getpid() || temps.dir.empty())
    return;
  if (DIR *d = opendir(temps.dir.c_str())) {
    while (const dirent *e = readdir(d))
      if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
        unlink((temps.dir + "/" + e->d_name).c_str());
    closedir(d);
  }
  rmdir(temps.dir.c_str());
}

// The same from the handler of a fatal signal, where reading a directory
// (which allocates) is not safe: our own files, then the directory, which
// stays only when an outside program left a file in it.
void remove_temp_files_when_killed()
{
  if (owner != getpid() || temps.dir.empty())
    return;
  for (const std::string *f : {&temps.ps_file, &temps.ps_page,
                               &temps.image_page, &temps.region_file,
                               &temps.showpage, &temps.held_output})
    unlink(f->c_str());
  rmdir(temps.dir.c_str());
}

}  // namespace

void make_temp_files()
{
  char *templ = xtmptemplate("-html-", "ht");
  if (mkdtemp(templ) == nullptr) {
    std::string name = templ;
    delete[] templ;
    fatal("cannot create temporary directory `%1': %2", name.c_str(),
          strerror(errno));
  }
  temps.dir = templ;
  delete[] templ;
  owner = getpid();
  atexit(remove_temp_files);
  temps.ps_file = temps.dir + "/image-pass.ps";
  temps.ps_page = temps.dir + "/page.ps";
  temps.image_page = temps.dir + "/page.pnm";
  temps.region_file = temps.dir + "/regions";
  temps.showpage = temps.dir + "/showpage";
  temps.held_output = temps.dir + "/html-pass";
  at_fatal_signal(remove_temp_files_when_killed);
  FILE *f = fopen(temps.showpage.c_str(), "w");
  if (f == nullptr)
    fatal("cannot create `%1': %2", temps.showpage.c_str(), strerror(errno));
  fputs("showpage\n", f);
  fclose(f);
}
