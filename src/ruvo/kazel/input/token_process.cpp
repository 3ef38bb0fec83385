// What a token does when it is neither a control line nor plain text:
// formatting actions in the current environment, or nodes of a list.
#include "charinfo.h"
#include "env.h"
#include "input.h"
#include "kmessages.h"
#include "lib.h"
#include "mainloop.h"
#include "nodes.h"
#include "reg.h"
#include "token.h"

// Turns a token that has been read into its effect: a character's table entry, an action on the
// current environment, or a node on a list. Both process and add_to_node_list switch on the
// token's type and share make_token_node for tokens that stand for one fixed node. A node carried
// by the token itself passes to the environment or the list, and the token's pointer is cleared.
// Widths and colours come from curenv at the moment of the call.
charinfo *token::get_char(int required)
{
  switch (type) {
  case TOKEN_CHAR:
    return charset_table[c];
  case TOKEN_SPECIAL:
    return get_charinfo(nm);
  case TOKEN_NUMBERED_CHAR:
    return get_charinfo_by_number(val);
  // With no escape character this reports its error even when required is 0, and returns before
  // the general message below.
  case TOKEN_ESCAPE:
    if (escape_char != 0)
      return charset_table[(unsigned char)escape_char];
    error("`\\e' used while no current escape character");
    return nullptr;
  default:
    break;
  }
  if (required) {
    if (type == TOKEN_NEWLINE || type == TOKEN_EOF)
      warning(WARN_MISSING, "missing normal or special character");
    else
      error("normal or special character expected (got %1)", description());
  }
  return nullptr;
}

// Steps past the character only on success; otherwise tok stays on the token that ended the
// search, so the caller can still examine it.
charinfo *get_optional_char()
{
  while (tok.space())
    tok.next();
  charinfo *ci = tok.get_char();
  if (!ci)
    check_missing_character();
  else
    tok.next();
  return ci;
}

// Newline, end of input, a right brace and a tab pass silently as an absent argument; other tokens
// draw the message.
void check_missing_character()
{
  if (!tok.newline() && !tok.eof() && !tok.right_brace() && !tok.tab())
    error("normal or special character expected (got %1): treated as missing",
          tok.description());
}

// The node of a token that stands for one fixed node, or null.
static node *make_token_node(token_type type)
{
  switch (type) {
  case TOKEN_DUMMY:
    return new dummy_node;
  case TOKEN_TRANSPARENT_DUMMY:
    return new transparent_dummy_node;
  case TOKEN_STRETCHABLE_SPACE:
    return new unbreakable_space_node(curenv->get_space_width(),
                                      curenv->get_fill_color());
  case TOKEN_UNSTRETCHABLE_SPACE:
    return new space_char_hmotion_node(curenv->get_space_width(),
                                       curenv->get_fill_color());
  case TOKEN_ZERO_WIDTH_BREAK: {
    node *n = new space_node(H0, curenv->get_fill_color());
    // The width is zero, and freezing the space keeps it from being stretched later.
    n->freeze_space();
    n->is_escape_colon();
    return n;
  }
  default:
    return nullptr;
  }
}

static void set_mark_register(symbol nm)
{
  set_number_reg(nm, curenv->get_input_line_position().to_units());
}

// When the first page transition reports that it handled the matter, the token has no effect in
// this call.
void token::process()
{
  if (possibly_handle_first_page_transition())
    return;
  switch (type) {
  case TOKEN_BACKSPACE:
    curenv->add_node(
      new hmotion_node(-curenv->get_space_width(), curenv->get_fill_color()));
    break;
  case TOKEN_CHAR:
  case TOKEN_NUMBERED_CHAR:
  case TOKEN_SPECIAL:
    curenv->add_char(get_char());
    break;
  case TOKEN_ESCAPE:
    if (escape_char != 0)
      curenv->add_char(charset_table[(unsigned char)escape_char]);
    break;
  case TOKEN_DUMMY:
  case TOKEN_TRANSPARENT_DUMMY:
  case TOKEN_STRETCHABLE_SPACE:
  case TOKEN_UNSTRETCHABLE_SPACE:
  case TOKEN_ZERO_WIDTH_BREAK:
    curenv->add_node(make_token_node(type));
    break;
  case TOKEN_HYPHEN_INDICATOR:
    curenv->add_hyphen_indicator();
    break;
  case TOKEN_INTERRUPT:
    curenv->interrupt();
    break;
  case TOKEN_ITALIC_CORRECTION:
    curenv->add_italic_correction();
    break;
  case TOKEN_LEADER:
    curenv->handle_tab(1);
    break;
  case TOKEN_TAB:
    curenv->handle_tab(0);
    break;
  case TOKEN_MARK_INPUT:
    set_mark_register(nm);
    break;
  case TOKEN_NEWLINE:
    curenv->newline();
    break;
  case TOKEN_NODE:
    curenv->add_node(nd);
    // The node now belongs to the environment. A null nd also lets next() use its window short cut
    // again.
    nd = nullptr;
    break;
  case TOKEN_SPACE:
    curenv->space();
    break;
  case TOKEN_SPREAD:
    curenv->spread();
    break;
  case TOKEN_BEGIN_TRAP:
  case TOKEN_END_TRAP:
  case TOKEN_PAGE_EJECTOR:
  case TOKEN_LEFT_BRACE:
  case TOKEN_RIGHT_BRACE:
  case TOKEN_REQUEST:
  case TOKEN_TRANSPARENT:
    break;
  // Callers must deal with end of input and unread tokens before calling this.
  case TOKEN_EMPTY:
  case TOKEN_EOF:
    vemta_assert(0);
  }
}

// Returns 1 when the token was dealt with, even if it added no node, and 0 with the list untouched
// when it has no place in one. *pp must not be null for characters, since add_char is called on
// the head.
int token::add_to_node_list(node **pp)
{
  hunits w;
  int s = 0;
  node *n = nullptr;
  switch (type) {
  case TOKEN_CHAR:
  case TOKEN_NUMBERED_CHAR:
  case TOKEN_SPECIAL:
    *pp = (*pp)->add_char(get_char(), curenv, &w, &s);
    break;
  case TOKEN_ESCAPE:
    if (escape_char != 0)
      *pp = (*pp)->add_char(charset_table[(unsigned char)escape_char], curenv,
                            &w, &s);
    break;
  case TOKEN_HYPHEN_INDICATOR:
    *pp = (*pp)->add_discretionary_hyphen();
    break;
  case TOKEN_ITALIC_CORRECTION:
    *pp = (*pp)->add_italic_correction(&w);
    break;
  case TOKEN_MARK_INPUT:
    set_mark_register(nm);
    break;
  case TOKEN_NODE:
    n = nd;
    nd = nullptr;
    break;
  case TOKEN_SPACE:
    n = new hmotion_node(curenv->get_space_width(), curenv->get_fill_color());
    break;
  case TOKEN_DUMMY:
  case TOKEN_TRANSPARENT_DUMMY:
  case TOKEN_STRETCHABLE_SPACE:
  case TOKEN_UNSTRETCHABLE_SPACE:
  case TOKEN_ZERO_WIDTH_BREAK:
    n = make_token_node(type);
    break;
  case TOKEN_LEFT_BRACE:
  case TOKEN_RIGHT_BRACE:
    break;
  default:
    return 0;
  }
  // New nodes go in front, so the list runs backwards: after a dummy and then a space, *pp is the
  // space and its next is the dummy.
  if (n) {
    n->next = *pp;
    *pp = n;
  }
  return 1;
}
