// Character definition: char, fchar, schar and rchar.
#include <stdio.h>

#include <string>

#include "charinfo.h"
#include "definition_handlers.h"
#include "definitions.h"
#include "kmessages.h"
#include "node.h"
#include "request.h"
#include "token.h"

// Reads the rest of a request line into a new macro and hangs it on a charinfo, with the mode
// telling the kinds of definition apart; removal hangs a null macro there instead. Either way the
// macro handed back is deleted here.
void do_define_character(char_mode mode, const char *font_name)
{
  tok.skip();
  charinfo *ci = tok.get_char(1);
  if (!ci) {
    skip_line();
    return;
  }
  if (font_name) {
    // With a font, the entry is looked up under a joined name: font `TR' and symbol `hy' give `TR
    // hy'.
    std::string name =
      std::string(font_name) + ' ' + ci->get_symbol().contents();
    ci = get_charinfo(symbol(name.c_str()));
  }
  tok.next();
  node *n = nullptr;
  int c;
  if (tok.newline())
    c = '\n';
  else if (tok.space() || tok.tab()) {
    do
      c = get_copy(&n);
    while (c == ' ' || c == '\t');
    // One leading quote is dropped, so blanks after it stay in the text.
    if (c == '"')
      c = get_copy(&n);
  }
  else {
    error("bad character definition");
    skip_line();
    return;
  }
  macro *m = new macro;
  append_to_end_of_line(m, c, n);
  delete ci->setx_macro(m, mode);
  tok.next();
}

void define_character() { do_define_character(CHAR_NORMAL); }

void define_fallback_character() { do_define_character(CHAR_FALLBACK); }

void define_special_character() { do_define_character(CHAR_SPECIAL); }

void remove_character()
{
  tok.skip();
  while (!tok.newline() && !tok.eof()) {
    if (!tok.space() && !tok.tab()) {
      charinfo *ci = tok.get_char(1);
      if (!ci)
        break;
      delete ci->set_macro(nullptr);
    }
    tok.next();
  }
  skip_line();
}
