// Assertion controls: position assertions checked on arrival, state
// assertions kept as tags and applied in reading order.

#include <string.h>

#include "html_printer.h"

namespace {

// The five fields of an assertion text, freed when it goes.
struct assertion_fields {
  char *field[5];

  explicit assertion_fields(const char *s)
  {
    for (char *&f : field)
      f = get_str(s, &s);
  }
  ~assertion_fields()
  {
    for (char *f : field)
      delete[] f;
  }
  assertion_fields(const assertion_fields &) = delete;
  assertion_fields &operator=(const assertion_fields &) = delete;
};

}  // namespace

void html_printer::handle_assertion(int minv, int minh, int maxv, int maxh,
                                    const char *s)
{
  assertion_fields a(s);
  char *cmd = a.field[0];
  char *id = a.field[1];
  char *val = a.field[2];
  char *file = a.field[3];
  char *line = a.field[4];
  if (cmd != nullptr && strcmp(cmd, "assertion:[x") == 0) {
    char *v = make_val(val, minh, id, file, line);
    as.addx(cmd, id, v, file, line);
    delete[] v;
  }
  else if (cmd != nullptr && strcmp(cmd, "assertion:[y") == 0) {
    char *v = make_val(val, minv, id, file, line);
    as.addy(cmd, id, v, file, line);
    delete[] v;
  }
  else
    page_contents->add_tag(&sbuf_style, string(s), line_number, minv, minh,
                           maxv, maxh);
}

void html_printer::apply_state_assertion(text_glob *g)
{
  assertion_fields a(g->text_string + strlen(STATE_ASSERTION));
  as.build(a.field[0], a.field[1], a.field[3], a.field[4]);
}
