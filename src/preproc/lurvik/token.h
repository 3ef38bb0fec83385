// Tokens of field text: single bytes and escape sequences, with their type,
// sort form and other-case form.
#ifndef LURVIK_TOKEN_H
#define LURVIK_TOKEN_H

#include "stringclass.h"

enum token_type {
  TOKEN_OTHER,
  TOKEN_UPPER,
  TOKEN_LOWER,
  TOKEN_ACCENT,
  TOKEN_PUNCT,
  TOKEN_HYPHEN,
  TOKEN_RANGE_SEP,
};

class token_info {
public:
  token_info() = default;
  void set(token_type t, const char* sk = nullptr, const char* oc = nullptr);
  void sortify(const char* start, const char* end, string& result) const;
  int sortify_non_empty(const char* start, const char* end) const;
  void lower_case(const char* start, const char* end, string& result) const;
  void upper_case(const char* start, const char* end, string& result) const;
  int is_upper() const { return type == TOKEN_UPPER; }
  int is_lower() const { return type == TOKEN_LOWER; }
  int is_accent() const { return type == TOKEN_ACCENT; }
  int is_punct() const { return type == TOKEN_PUNCT; }
  int is_hyphen() const { return type == TOKEN_HYPHEN; }
  int is_range_sep() const { return type == TOKEN_RANGE_SEP; }

private:
  token_type type = TOKEN_OTHER;
  const char* sort_key = nullptr;
  const char* other_case = nullptr;
};

// Advances *ptr past one token; 0 when it is at end.
int get_token(const char** ptr, const char* end);
// The information of the token in [start, end).
const token_info* lookup_token(const char* start, const char* end);

// lurvik's string hash and table sizes, shared by its tables.
unsigned hash_string(const char* s, int len);
int next_size(int n);

#endif
