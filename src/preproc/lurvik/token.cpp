// The token table: every known special character, accent string and
// letter of field text, filled before main runs.

#include <string.h>

#include "cset.h"
#include "lib.h"
#include "token.h"

namespace {

// Classifies the tokens of field text through a fixed hash table that a static object fills once
// before main. A caller takes one token off its text with get_token, then passes that token's
// bounds to lookup_token, whose token_info gives its type, sort form and other-case form. Storing
// and finding share the same hash and the same downward probing, so the two must change together.
// Nothing is removed from the table after start-up, so the pointers handed out stay valid.
const int TOKEN_TABLE_SIZE = 1009;

struct token_table_entry {
  // Null marks a free slot and ends a probe. The pointer is stored without a copy, so the text
  // must outlive the table: a literal or a result of keep().
  const char* tok = nullptr;
  token_info ti;
};

token_table_entry token_table[TOKEN_TABLE_SIZE];
int ntokens = 0;
// The shared answer for every unknown token: TOKEN_OTHER with no sort key, so it adds nothing to a
// sort form and case changes copy it as it stands.
const token_info default_token_info;

}  // namespace

unsigned hash_string(const char* s, int len)
{
  unsigned h = 0;
  for (int i = 0; i < len; i++) {
    // The cast to signed char makes bytes from 0x80 up count as negative on every platform,
    // whether plain char is signed or not. For "ab", h is 97, then 97 * 16 + 98 = 1650, which is
    // slot 641 of 1009.
    h = (h << 4) + static_cast<unsigned>(static_cast<int>(
                       static_cast<signed char>(s[i])));
    unsigned g = h & 0xf0000000u;
    // Folds the top four bits back into the low ones and clears them, so the next shift pushes no
    // set bits out.
    if (g != 0) {
      h ^= g >> 24;
      h ^= g;
    }
  }
  return h;
}

int next_size(int n)
{
  static const int sizes[] = {
    101,     503,     1009,     2003,     3001,     4001,     5003,
    10007,   20011,   40009,    80021,    160001,   500009,   1000003,
    2000003, 4000037, 8000009,  16000057, 32000011, 64000031, 128000003, 0,
  };
  const int* p = sizes;
  // The result is strictly greater than n: 1009 gives 2003, not 1009. The closing 0 stops the
  // search, and the assertion then catches an n that no listed size exceeds.
  while (*p != 0 && *p <= n)
    p++;
  vemta_assert(*p != 0);
  return *p;
}

void token_info::set(token_type t, const char* sk, const char* oc)
{
  // Only letters have another case, because lower_case and upper_case look at other_case for those
  // two types alone.
  vemta_assert(oc == nullptr || t == TOKEN_UPPER || t == TOKEN_LOWER);
  type = t;
  sort_key = sk;
  other_case = oc;
}

void token_info::sortify(const char* start, const char* end,
                         string& result) const
{
  // An explicit key wins over the type, which is how digits get a sort form although they are
  // TOKEN_OTHER. A letter without a key yields the letters of its own spelling: \(:a gives "a".
  if (sort_key != nullptr)
    result += sort_key;
  else if (type == TOKEN_UPPER || type == TOKEN_LOWER)
    for (; start < end; start++)
      if (csalpha(static_cast<unsigned char>(*start)))
        result += char(cmlower(static_cast<unsigned char>(*start)));
}

// Answers whether sortify would append anything, without building the string; its tests must
// follow the same order as those there.
int token_info::sortify_non_empty(const char* start, const char* end) const
{
  if (sort_key != nullptr)
    return *sort_key != '\0';
  if (type != TOKEN_UPPER && type != TOKEN_LOWER)
    return 0;
  for (; start < end; start++)
    if (csalpha(static_cast<unsigned char>(*start)))
      return 1;
  return 0;
}

void token_info::lower_case(const char* start, const char* end,
                            string& result) const
{
  // Tokens that are not upper case are copied byte for byte, since lowering the letters inside an
  // escape would change its name.
  if (type != TOKEN_UPPER)
    result.append(start, int(end - start));
  else if (other_case != nullptr)
    result += other_case;
  else
    for (; start < end; start++)
      result += char(cmlower(static_cast<unsigned char>(*start)));
}

void token_info::upper_case(const char* start, const char* end,
                            string& result) const
{
  if (type != TOKEN_LOWER)
    result.append(start, int(end - start));
  else if (other_case != nullptr)
    result += other_case;
  else
    for (; start < end; start++)
      result += char(cmupper(static_cast<unsigned char>(*start)));
}

int get_token(const char** ptr, const char* end)
{
  const char* p = *ptr;
  if (p >= end)
    return 0;
  char c = *p++;
  // A backslash that is the last byte is a token by itself.
  if (c == '\\' && p < end) {
    c = *p++;
    // Skips the name after \* or \f in its three forms: one character, "(" and two characters, or
    // a bracketed name. Each step stops at end, so a name cut short or a missing "]" gives a token
    // that runs to end.
    auto name = [&]() {
      if (p >= end)
        return;
      if (*p == '(') {
        p++;
        for (int i = 0; i < 2 && p < end; i++)
          p++;
      } else if (*p == '[') {
        while (p < end && *p != ']')
          p++;
        if (p < end)
          p++;
      } else
        p++;
    };
    if (c == '(') {
      for (int i = 0; i < 2 && p < end; i++)
        p++;
    } else if (c == '[') {
      while (p < end && *p != ']')
        p++;
      if (p < end)
        p++;
    } else if (c == '*' || c == 'f')
      name();
  }
  *ptr = p;
  return 1;
}

namespace {

unsigned slot_of(const char* s, size_t len)
{
  return hash_string(s, int(len)) % TOKEN_TABLE_SIZE;
}

int previous_slot(int i)
{
  return i == 0 ? TOKEN_TABLE_SIZE - 1 : i - 1;
}

}  // namespace

const token_info* lookup_token(const char* start, const char* end)
{
  size_t len = size_t(end - start);
  for (int i = int(slot_of(start, len)); token_table[i].tok != nullptr;
       i = previous_slot(i))
    if (strlen(token_table[i].tok) == len
        && memcmp(token_table[i].tok, start, len) == 0)
      return &token_table[i].ti;
  return &default_token_info;
}

namespace {

void store_token(const char* tok, token_type type,
                 const char* sort_key = nullptr,
                 const char* other_case = nullptr)
{
  size_t len = strlen(tok);
  int i = int(slot_of(tok, len));
  for (; token_table[i].tok != nullptr; i = previous_slot(i))
    if (strcmp(token_table[i].tok, tok) == 0)
      break;
  // A spelling stored again keeps its slot and first text, and only its information is replaced.
  // The limit leaves at least one slot free, without which a lookup of an unknown token would
  // probe forever.
  if (token_table[i].tok == nullptr) {
    vemta_assert(ntokens < TOKEN_TABLE_SIZE - 1);
    token_table[i].tok = tok;
    ntokens++;
  }
  token_table[i].ti.set(type, sort_key, other_case);
}

// A text that lives for the whole run.
const char* keep(const string& s)
{
  string t(s);
  t += '\0';
  return t.extract();
}

const char* byte_text(unsigned char c)
{
  char s[2] = {char(c), '\0'};
  return keep(string(s, 1));
}

void init_letter(const char* upper, const char* lower,
                 const char* sort_key = nullptr)
{
  // Each spelling names the other as its other case, so a case change there and back restores the
  // original.
  store_token(lower, TOKEN_LOWER, sort_key, upper);
  store_token(upper, TOKEN_UPPER, sort_key, lower);
}

void init_latin1_range(int upper_from, int upper_to, int lower_from,
                       const char* sort_key)
{
  // Pairs the bytes by their distance from the range start: with 0xc0 and 0xe0, 0xc3 goes with
  // 0xe3.
  for (int u = upper_from; u <= upper_to; u++)
    init_letter(byte_text(static_cast<unsigned char>(u)),
                byte_text(static_cast<unsigned char>(lower_from + u - upper_from)),
                sort_key);
}

// Both spellings of a two-character special character name.
void init_two_char_letter(char l1, char l2, char u1, char u2,
                          const char* sort_key = nullptr)
{
  char lower[] = {'\\', '(', l1, l2, '\0'};
  char upper[] = {'\\', '(', u1, u2, '\0'};
  // Short and bracketed forms are paired separately, so a case change keeps the form the text
  // used.
  init_letter(keep(upper), keep(lower), sort_key);
  char lower_long[] = {'\\', '[', l1, l2, ']', '\0'};
  char upper_long[] = {'\\', '[', u1, u2, ']', '\0'};
  init_letter(keep(upper_long), keep(lower_long), sort_key);
}

void init_special(const char* name, token_type type, const char* sort_key,
                  const char* other_case_short, const char* other_case_long)
{
  string s("\\(");
  s += name;
  store_token(keep(s), type, sort_key, other_case_short);
  string l("\\[");
  l += name;
  l += ']';
  store_token(keep(l), type, sort_key, other_case_long);
}

void init_string_letter(const char* lower, const char* upper,
                        const char* sort_key)
{
  string ls("\\*(");
  ls += lower;
  string us("\\*(");
  us += upper;
  init_letter(keep(us), keep(ls), sort_key);
  string ll("\\*[");
  ll += lower;
  ll += ']';
  string ul("\\*[");
  ul += upper;
  ul += ']';
  init_letter(keep(ul), keep(ll), sort_key);
}

void init_ascii()
{
  for (const char* p = "abcdefghijklmnopqrstuvwxyz"; *p; p++) {
    store_token(byte_text(static_cast<unsigned char>(*p)), TOKEN_LOWER);
    store_token(byte_text(static_cast<unsigned char>(cmupper(*p))),
                TOKEN_UPPER);
  }
  for (const char* p = "0123456789"; *p; p++) {
    // The digit is its own key; without one, a TOKEN_OTHER would vanish from the sort form.
    const char* d = byte_text(static_cast<unsigned char>(*p));
    store_token(d, TOKEN_OTHER, d);
  }
  for (const char* p = ".,:;?!"; *p; p++)
    store_token(byte_text(static_cast<unsigned char>(*p)), TOKEN_PUNCT);
  store_token("-", TOKEN_HYPHEN);
}

void init_latin1()
{
  init_latin1_range(0xc0, 0xc5, 0xe0, "a");
  init_latin1_range(0xc6, 0xc6, 0xe6, "ae");
  init_latin1_range(0xc7, 0xc7, 0xe7, "c");
  init_latin1_range(0xc8, 0xcb, 0xe8, "e");
  init_latin1_range(0xcc, 0xcf, 0xec, "i");
  init_latin1_range(0xd0, 0xd0, 0xf0, "d");
  init_latin1_range(0xd1, 0xd1, 0xf1, "n");
  init_latin1_range(0xd2, 0xd6, 0xf2, "o");
  // 0xd7 and 0xf7 are left out because they are the multiplication and division signs in Latin-1,
  // not letters.
  init_latin1_range(0xd8, 0xd8, 0xf8, "o");
  init_latin1_range(0xd9, 0xdc, 0xf9, "u");
  init_latin1_range(0xdd, 0xdd, 0xfd, "y");
  // "{" follows "z" in ASCII, so this letter sorts after the whole alphabet in a bytewise
  // comparison.
  init_latin1_range(0xde, 0xde, 0xfe, "{");
  // These two have no capital in Latin-1, so their upper case is plain ASCII, and lowering that
  // does not bring them back.
  store_token(byte_text(0xdf), TOKEN_LOWER, "ss", "SS");
  store_token(byte_text(0xff), TOKEN_LOWER, "y", "Y");
}

void init_special_chars()
{
  for (const char* a = "':^`~"; *a; a++)
    for (const char* v = "aeiouy"; *v; v++)
      init_two_char_letter(*a, *v, *a, char(cmupper(*v)));
  // Read two characters at a time, so the string must keep an even length.
  for (const char* p = "/l/o~n,coeaeij"; *p; p += 2)
    init_two_char_letter(p[0], p[1], char(cmupper(p[0])),
                         char(cmupper(p[1])));
  // The explicit key is needed because the name itself holds two letters and would otherwise sort
  // as "vs".
  init_two_char_letter('v', 's', 'v', 'S', "s");
  init_two_char_letter('v', 'z', 'v', 'Z', "z");
  init_two_char_letter('o', 'a', 'o', 'A', "a");
  init_two_char_letter('T', 'p', 'T', 'P', "{");
  init_two_char_letter('-', 'd', '-', 'D');
  init_special("ss", TOKEN_LOWER, nullptr, "SS", "SS");
  init_special("Sd", TOKEN_LOWER, "d", "\\(-D", "\\[-D]");
  init_special("hy", TOKEN_HYPHEN, nullptr, nullptr, nullptr);
  init_special("en", TOKEN_RANGE_SEP, nullptr, nullptr, nullptr);
}

void init_accent_strings()
{
  const char* accents = "'`^^,:~v_o./;";
  for (const char* c = accents; *c; c++) {
    // Searches only the characters before this one, so the second "^" is skipped.
    if (memchr(accents, *c, size_t(c - accents)) != nullptr)
      continue;  // the same tokens again
    char s[] = {'\\', '*', *c, '\0'};
    store_token(keep(s), TOKEN_ACCENT);
    char l[] = {'\\', '*', '[', *c, ']', '\0'};
    store_token(keep(l), TOKEN_ACCENT);
  }
  init_string_letter("th", "Th", "{");
  init_string_letter("d-", "D-", nullptr);
  init_string_letter("ae", "Ae", "ae");
  init_string_letter("oe", "Oe", "oe");
  store_token("\\*3", TOKEN_LOWER, "y", "Y");
  store_token("\\*8", TOKEN_LOWER, "ss", "SS");
  store_token("\\*q", TOKEN_LOWER, "o", "O");
}

// Static objects in other source files may be constructed earlier, and a lookup from one of those
// could still find the table empty.
struct token_table_initializer {
  token_table_initializer()
  {
    init_ascii();
    init_latin1();
    init_special_chars();
    init_accent_strings();
  }
} the_token_table_initializer;

}  // namespace
