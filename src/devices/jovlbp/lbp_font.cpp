// Resident fonts: the printer's name of each font.

#include <string.h>

#include "lbp.h"

// Loads a font description and picks up the `lbpname' command from it, through the handler for
// commands that the base class does not know. A font that ends up without that name is deleted and
// refused with an error.
lbp_font *lbp_font::load_lbp_font(const char *name)
{
  lbp_font *f = new lbp_font(name);
  if (!f->load()) {
    delete f;
    return nullptr;
  }
  // The printer knows a font only by this name.
  if (f->lbpname == nullptr) {
    error("font `%1' has no `lbpname' command", name);
    delete f;
    return nullptr;
  }
  return f;
}

lbp_font::~lbp_font()
{
  delete[] lbpname;
}

void lbp_font::handle_unknown_font_command(const char *command,
                                           const char *arg,
                                           const char *filename, int lineno)
{
  if (strcmp(command, "lbpname") != 0)
    return;
  if (arg == nullptr)
    fatal_with_file_and_line(filename, lineno,
                             "`%1' command requires an argument", "lbpname");
  // A repeated command replaces the earlier name, so the old copy is released first.
  delete[] lbpname;
  lbpname = new char[strlen(arg) + 1];
  strcpy(lbpname, arg);
  if (lbpname[0] == 'N')
    is_scalable = 0;
}
