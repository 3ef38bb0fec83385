// Requests that change characters: tr, trnt, trin, cflags, hcode, hpfcode
// and composite.
#include "charinfo.h"
#include "cset.h"
#include "expr.h"
#include "kmessages.h"
#include "request.h"
#include "token.h"

// Requests tr, trnt and trin.

static int at_line_end() { return tok.newline() || tok.eof(); }

// Takes the line in pairs: "abcd" maps a to b and c to d. Each pair takes effect as it is read, so
// a bad character ends the request but keeps the pairs before it.
static void do_translate(int transparent, int input)
{
  tok.skip();
  while (!at_line_end()) {
    if (tok.space()) {
      tok.next();
      // A space as the first of a pair sets a global flag instead of a charinfo. The flag is set
      // before the end-of-line test, so a space with no partner turns it off.
      translate_space_to_dummy = tok.dummy();
      if (at_line_end())
        break;
      tok.next();
      continue;
    }
    charinfo *ci1 = tok.get_char(1);
    if (!ci1)
      break;
    tok.next();
    if (at_line_end()) {
      // A last character without a partner maps to a space: "abc" maps a to b and c to a space.
      ci1->set_special_translation(charinfo::TRANSLATE_SPACE, transparent);
      break;
    }
    if (tok.space())
      ci1->set_special_translation(charinfo::TRANSLATE_SPACE, transparent);
    else if (tok.stretchable_space())
      ci1->set_special_translation(charinfo::TRANSLATE_STRETCHABLE_SPACE,
                                   transparent);
    else if (tok.dummy())
      ci1->set_special_translation(charinfo::TRANSLATE_DUMMY, transparent);
    else if (tok.hyphen_indicator())
      ci1->set_special_translation(charinfo::TRANSLATE_HYPHEN_INDICATOR,
                                   transparent);
    else {
      charinfo *ci2 = tok.get_char(1);
      if (!ci2)
        break;
      // A character mapped to itself gets null, that is no translation, instead of one that points
      // back at itself.
      ci1->set_translation(ci2 == ci1 ? nullptr : ci2, transparent, input);
    }
    tok.next();
  }
  skip_line();
}

static void translate() { do_translate(1, 0); }

static void translate_no_transparent() { do_translate(0, 0); }

static void translate_input() { do_translate(1, 1); }

static void char_flags()
{
  int flags;
  if (get_integer(&flags)) {
    // At the end of the input has_arg() still answers yes.
    while (has_arg() && !tok.eof()) {
      charinfo *ci = tok.get_char(1);
      if (ci) {
        // The flags go to the character that will stand in for ci, if it is translated, and ci
        // itself then keeps its own.
        charinfo *target = ci->get_translation();
        (target ? target : ci)->set_flags((unsigned char)flags);
      }
      // Runs even when get_char gave null, so an unusable token is passed over and the loop moves
      // on.
      tok.next();
    }
  }
  skip_line();
}

// Reads pairs of a character and its code, with optional spaces around each. An error ends the
// request, but codes already set stay.
static void hyphenation_code()
{
  tok.skip();
  while (!at_line_end()) {
    charinfo *ci = tok.get_char(1);
    if (!ci)
      break;
    tok.next();
    tok.skip();
    unsigned char c = tok.ch();
    if (c == 0) {
      error("hyphenation code must be ordinary character");
      break;
    }
    if (csdigit(c)) {
      error("hyphenation code cannot be digit");
      break;
    }
    ci->set_hyphenation_code(c);
    charinfo *target = ci->get_translation();
    // The target of a translation shares the code only if it is marked as an input translation;
    // otherwise it keeps its own.
    if (target && target->get_translation_input())
      target->set_hyphenation_code(c);
    tok.next();
    tok.skip();
  }
  skip_line();
}

static int get_hpf_code(int *code, const char *message)
{
  // The range check comes before the caller uses the value as a table index and narrows it to a
  // byte.
  if (!get_integer(code) || *code < 0 || *code > 255) {
    error(message);
    return 0;
  }
  return 1;
}

static void hyphenation_patterns_file_code()
{
  tok.skip();
  while (!at_line_end()) {
    int in, out;
    if (!get_hpf_code(
          &in, "input hyphenation code must be integer in the range 0..255"))
      break;
    tok.skip();
    if (at_line_end()) {
      error("missing output hyphenation code");
      break;
    }
    if (!get_hpf_code(
          &out, "output hyphenation code must be integer in the range 0..255"))
      break;
    // Stored pair by pair, so an error later in the line does not undo it.
    hpf_code_table[in] = (unsigned char)out;
    tok.skip();
  }
  skip_line();
}

// Composite glyph names.

static void composite_request()
{
  symbol from = get_name(1);
  if (!from.is_null()) {
    const char *from_value = decomposed_unicode_value(from.contents());
    if (!from_value) {
      error("invalid composite glyph name `%1'", from.contents());
      skip_line();
      return;
    }
    symbol to = get_name(1);
    // Stays null when no second name is given, and is passed on as such. Only a name that is
    // present but has no decomposition stops the request, and nothing has been mapped by then.
    const char *to_value = nullptr;
    if (!to.is_null()) {
      to_value = decomposed_unicode_value(to.contents());
      if (!to_value) {
        error("invalid composite glyph name `%1'", to.contents());
        skip_line();
        return;
      }
    }
    map_composite_component(from_value, to_value);
  }
  skip_line();
}

void init_charinfo_requests()
{
  init_request("tr", translate);
  init_request("trnt", translate_no_transparent);
  init_request("trin", translate_input);
  init_request("cflags", char_flags);
  init_request("hcode", hyphenation_code);
  init_request("hpfcode", hyphenation_patterns_file_code);
  init_request("composite", composite_request);
  // The colour requests are registered from here too, so the caller needs no separate call.
  init_color_requests();
}
