// Hyphenation languages and the requests hw, hla, hpf and hpfa.
#include "hyphenate.h"

#include "charinfo.h"
#include "hyphen_language.h"
#include "kmessages.h"
#include "reg.h"
#include "request.h"
#include "token.h"

// Keeps one object per hyphenation language, with its patterns and exception words, and points
// current_language at the one in use. hla must select a language before hw, hpf or hpfa can add to
// it; without one they report an error and skip their line. Languages are found by name in a
// dictionary, so going back to one finds its earlier words and patterns again.
hyphenation_language *current_language = nullptr;

namespace {

dictionary &language_dictionary()
{
  // Never destroyed: languages live as long as the process.
  static dictionary &languages = *new dictionary(5);
  return languages;
}

bool have_language()
{
  if (current_language != nullptr)
    return true;
  error("no current hyphenation language");
  return false;
}

// Reads one word of "hw" into ex; false when a token is not a character
// (the rest of the line is then skipped).
bool read_exception_word(dictionary *ex)
{
  // The extra element holds the terminating zero when len reaches WORD_MAX.
  char word[WORD_MAX + 1];
  hyphen_positions p;
  int len = 0;
  while (len < WORD_MAX && !tok.space() && !tok.newline() && !tok.eof()) {
    charinfo *ci = tok.get_char(1);
    if (ci == nullptr) {
      skip_line();
      return false;
    }
    tok.next();
    // A hyphen is not stored in the word but recorded as the number of letters before it: ta-ble
    // gives position 2 and five stored codes.
    if (ci->get_ascii_code() == '-')
      p.add(len);
    else {
      unsigned char code = ci->get_hyphenation_code();
      if (code == 0)
        break;
      word[len++] = (char)code;
    }
  }
  if (len > 0) {
    word[len] = '\0';
    store_exception(ex, word, p);
  }
  return true;
}

void hyphen_word()
{
  if (!have_language()) {
    skip_line();
    return;
  }
  for (;;) {
    tok.skip();
    if (tok.newline() || tok.eof())
      break;
    // On false the line has already been skipped, and a second skip_line here would lose the next
    // one.
    if (!read_exception_word(&current_language->exceptions))
      return;
  }
  skip_line();
}

void set_hyphenation_language()
{
  symbol nm = get_name(1);
  if (!nm.is_null()) {
    auto *lang =
      static_cast<hyphenation_language *>(language_dictionary().lookup(nm));
    if (lang == nullptr) {
      lang = new hyphenation_language(nm);
      language_dictionary().lookup(nm, lang);
    }
    current_language = lang;
  }
  skip_line();
}

void do_hyphenation_patterns_file(int append)
{
  symbol nm = get_long_name(1);
  // The reader also receives the exception dictionary that hw fills for this language.
  if (!nm.is_null() && have_language())
    current_language->patterns.read_patterns_file(
      nm.contents(), append, &current_language->exceptions);
  skip_line();
}

void hyphenation_patterns_file() { do_hyphenation_patterns_file(0); }

void hyphenation_patterns_file_append() { do_hyphenation_patterns_file(1); }

// The text of register .hla.
const char *current_language_name()
{
  // The register reads as empty text until a language is chosen.
  return current_language ? current_language->name.contents() : "";
}

}  // namespace

void init_hyphen_requests()
{
  init_request("hw", hyphen_word);
  init_request("hla", set_hyphenation_language);
  init_request("hpf", hyphenation_patterns_file);
  init_request("hpfa", hyphenation_patterns_file_append);
  number_reg_dictionary.define(symbol(".hla"),
                               new computed_reg(current_language_name));
}
