// Terminal fonts carry their rendition in the description's internalname.

#include <stdlib.h>

#include "tty.h"

// Loads a font and cuts its mode down to the renditions in force, so update_options must run
// before fonts load; null when loading fails.
tty_font *tty_font::load_tty_font(const char *s)
{
  tty_font *f = new tty_font(s);
  if (!f->load()) {
    delete f;
    return nullptr;
  }
  const char *internal = f->get_internal_name();
  if (internal != nullptr) {
    long n = strtol(internal, nullptr, 0);
    if (n != 0)
      f->mode = static_cast<unsigned char>(n & (UNDERLINE_MODE | BOLD_MODE));
  }
  if (!opts.in_force.underline)
    f->mode &= ~UNDERLINE_MODE;
  if (!opts.in_force.bold)
    f->mode &= ~BOLD_MODE;
  // Tested after the clears: under -c with -b, a bold italic font is left underlined only.
  if ((f->mode & (UNDERLINE_MODE | BOLD_MODE)) == (UNDERLINE_MODE | BOLD_MODE))
    f->mode = static_cast<unsigned char>(opts.in_force.bold_underline_mode);
  return f;
}
