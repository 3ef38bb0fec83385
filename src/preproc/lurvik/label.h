// Label expressions compiled into expression trees, and what labels
// share: one record per distinct tentative label.
#ifndef LURVIK_LABEL_H
#define LURVIK_LABEL_H

#include "ref.h"

// Flags of what an expression contains.
const unsigned CONTAINS_VARIABLE = 1;
const unsigned CONTAINS_STAR = 2;
const unsigned CONTAINS_FORMAT = 4;
const unsigned CONTAINS_AT = 8;

struct label_info {
  int start;   // of its text in the label pool
  int length;
  int count;   // references with this tentative label labelled so far
  int total;   // references sharing it
};

class expression {
public:
  expression() = default;
  virtual ~expression() = default;
  expression(const expression&) = delete;
  expression& operator=(const expression&) = delete;
  virtual void evaluate(int tentative, reference& ref, string& result,
                        substring_position& pos) = 0;
  virtual unsigned analyze() { return 0; }
};

// The compiled expressions; null when empty or not yet given.
extern expression* parsed_label;
extern expression* parsed_short_label;
extern expression* parsed_date_label;

// The expression kinds the grammar builds.
enum extract_part { AFTER = -1, MATCH = 0, BEFORE = 1 };
using map_func = void (*)(const char*, const char*, string&);
using extract_func = const char* (*)(const char*, const char*, const char**);

expression* make_at_expr();
expression* make_literal_expr(const char* s, int len);
expression* make_field_expr(char name, int number);
expression* make_format_expr(char type, int width = 0, int first_number = 1);
expression* make_analyzed_expr(expression* e);
expression* make_star_expr(expression* e);
expression* make_separator_expr(expression* e);
expression* make_map_expr(expression* e, map_func f);
expression* make_extractor_expr(expression* e, extract_func f, int part);
expression* make_truncate_expr(expression* e, int n);
expression* make_alternative_expr(expression* e1, expression* e2);
expression* make_list_expr(expression* e1, expression* e2);
expression* make_substitute_expr(expression* e1, expression* e2);
expression* make_conditional_expr(expression* e1, expression* e2,
                                  expression* e3);

// The text of n (positive) in the style 'a', 'A', 'i' or 'I', in a static
// buffer that the next call overwrites.
const char* format_serial(char c, int n);

// The label table.
label_info* lookup_label(const string& label);
void clear_labels();
extern string label_pool;

// All final labels of n sorted references.
void compute_labels(reference** v, int n);

#endif
