// The request name space: requests, macros, strings and diversions share
// one reference-counted table. A macro body is a byte string with embedded
// nodes, shared between copies and copied only when they diverge.
#ifndef KAZEL_REQUEST_H
#define KAZEL_REQUEST_H

#include "dictionary.h"

class node;
class macro;

typedef void (*REQUEST_FUNCP)();

class request_or_macro : public object {
public:
  virtual void invoke(symbol nm, int no_next) = 0;
  virtual macro *to_macro();
};

class request : public request_or_macro {
  REQUEST_FUNCP p;

public:
  explicit request(REQUEST_FUNCP f) : p(f) {}
  void invoke(symbol, int) override;
};

struct char_block {
  enum { SIZE = 128 };
  unsigned char s[SIZE];
  char_block *next = nullptr;
};

class char_list {
public:
  unsigned char *ptr = nullptr;
  int len = 0;
  char_block *head = nullptr;
  char_block *tail = nullptr;
  char_list() = default;
  ~char_list();
  char_list(const char_list &) = delete;
  char_list &operator=(const char_list &) = delete;
  void append(unsigned char);
  void set(unsigned char, int);
  unsigned char get(int) const;
  int length() const { return len; }
};

class node_list {
public:
  node *head = nullptr;
  node *tail = nullptr;
  node_list() = default;
  ~node_list();
  node_list(const node_list &) = delete;
  node_list &operator=(const node_list &) = delete;
  void append(node *);
  int length() const;
  node *extract();
};

struct macro_header {
  int count = 1;
  int growth_refused = 0;  // the refusal to grow it has been reported
  char_list cl;
  node_list nl;
  macro_header *copy(int n) const;
};

// The most characters and nodes a macro, string or diversion holds: its
// length and positions are ints.  Unit tests lower it.
extern int macro_length_limit;

class macro : public request_or_macro {
  void prepare_for_append();
  bool refuse_growth();
  void release_body();

public:
  const char *filename;
  int lineno;
  int len;
  int empty_macro;
  int is_a_diversion;
  int is_a_string;
  macro_header *p;

  macro();
  explicit macro(int is_diversion);
  macro(const macro &);
  macro &operator=(const macro &);
  ~macro() override;
  void invoke(symbol nm, int no_next) override;  // macro calls
  macro *to_macro() override;
  void append(unsigned char c);
  void append(node *n);
  void append_str(const char *s);
  void append_unsigned(unsigned n);
  void append_int(int n);
  void set(unsigned char c, int i);
  unsigned char get(int i) const;
  int length() const { return len; }
  int empty() const { return empty_macro == 1; }
  int is_diversion() const { return is_a_diversion; }
  int is_string() const { return is_a_string; }
  void clear_string_flag() { is_a_string = 0; }
  void print_size();
};

// The name space of requests, macros, strings and diversions (macro.cpp).
extern object_dictionary &request_dictionary;

void init_request(const char *name, REQUEST_FUNCP handler);
request_or_macro *lookup_request(symbol nm);
void print_macros();  // the `pm' request

#endif
