// The expressions of label specifications and what each yields for a
// reference, tentatively (to find shared labels) or finally.

#include <stdio.h>
#include <string.h>

#include <initializer_list>

#include "label.h"
#include "lib.h"
#include "token.h"

// Builds and evaluates the expression trees behind labels, short labels and date labels. Nodes
// append their text to result, while pos carries the offset and length of the first separator met,
// for the later merging of labels. A tentative evaluation leaves out serials and starred parts, so
// references that differ only there get the same text and share a label_info; the final evaluation
// reads count and total from that record to fill them in. Nodes own their operands, and a null
// operand yields nothing.
expression* parsed_label = nullptr;
expression* parsed_short_label = nullptr;
expression* parsed_date_label = nullptr;

namespace {

class at_expr : public expression {
public:
  void evaluate(int tentative, reference& ref, string& result,
                substring_position&) override
  {
    // get_authors keeps the text it builds first, and that text depends on which authors are
    // needed, so the tentative pass must not call it.
    if (tentative)
      ref.canonicalize_authors(result);
    else {
      const char* end;
      const char* start = ref.get_authors(&end);
      if (start != nullptr)
        result.append(start, int(end - start));
    }
  }
  unsigned analyze() override { return CONTAINS_VARIABLE | CONTAINS_AT; }
};

// Keeps the default analyze result of 0, so a label made of literals alone is never registered in
// the label table.
class literal_expr : public expression {
public:
  literal_expr(const char* p, int len) : s(p, len) {}
  void evaluate(int, reference&, string& result,
                substring_position&) override
  {
    result += s;
  }

private:
  string s;
};

class field_expr : public expression {
public:
  field_expr(char nm, int num) : number(num), name(nm) {}
  void evaluate(int, reference& ref, string& result,
                substring_position&) override
  {
    const char* end;
    // The cast keeps a name above 127 from turning into a negative index where char is signed.
    const char* start = ref.get_field(static_cast<unsigned char>(name), &end);
    if (start == nullptr)
      return;
    // A negative number is taken as 0. A missing field or part adds nothing.
    start = nth_field(number < 0 ? 0 : number, start, &end);
    if (start != nullptr)
      result.append(start, int(end - start));
  }
  unsigned analyze() override { return CONTAINS_VARIABLE; }

private:
  int number;
  char name;
};

class format_expr : public expression {
public:
  format_expr(char t, int w, int f) : type(t), width(w), first_number(f) {}
  void evaluate(int tentative, reference& ref, string& result,
                substring_position&) override
  {
    // The serial depends on how many references share the label, which is what the tentative pass
    // is finding out.
    if (tentative)
      return;
    const label_info* lp = ref.get_label_ptr();
    // With a record, counts the references of the same tentative label already labelled; without
    // one, uses the reference's own number.
    int num = lp == nullptr ? ref.get_number() : lp->count;
    // Type '0' gives digits: num 4, first_number 1 and width 3 yield "005", and a number wider
    // than width is kept whole. Other types ignore both settings and use num + 1, because
    // format_serial needs a positive number.
    if (type == '0') {
      char digits[32];
      // Widened before the addition, so a large first_number can't overflow an int.
      snprintf(digits, sizeof digits, "%lld",
               static_cast<long long>(num) + first_number);
      for (int n = int(strlen(digits)); n < width; n++)
        result += '0';
      result += digits;
    } else
      result += format_serial(type, num + 1);
  }
  unsigned analyze() override { return CONTAINS_FORMAT; }

private:
  char type;
  int width;
  int first_number;
};

// Base of the nodes with one operand. It owns the operand, which may be null.
class unary_expr : public expression {
public:
  explicit unary_expr(expression* e) : expr(e) {}
  ~unary_expr() override { delete expr; }
  unsigned analyze() override { return expr ? expr->analyze() : 0; }

protected:
  expression* expr;
  // The operand's text on its own, with a position of its own.
  string eval_apart(int tentative, reference& ref)
  {
    string temp;
    // Offsets into temp would not fit result, so a separator inside a mapped, extracted or
    // truncated operand is not passed on.
    substring_position temp_pos;
    eval(tentative, ref, temp, temp_pos);
    return temp;
  }
  void eval(int tentative, reference& ref, string& result,
            substring_position& pos)
  {
    if (expr != nullptr)
      expr->evaluate(tentative, ref, result, pos);
  }
};

// Works out the flags once, when built, so that repeated analyze calls don't walk the tree. The
// operand must be complete by then.
class analyzed_expr : public unary_expr {
public:
  explicit analyzed_expr(expression* e)
      : unary_expr(e), flags(e ? e->analyze() : 0)
  {
  }
  void evaluate(int tentative, reference& ref, string& result,
                substring_position& pos) override
  {
    eval(tentative, ref, result, pos);
  }
  unsigned analyze() override { return flags; }

private:
  unsigned flags;
};

// Yields its operand only when the tentative label is shared: with total 1 it adds nothing, with
// total 2 or more it adds the operand. A reference without a record gets the operand too.
class star_expr : public unary_expr {
public:
  using unary_expr::unary_expr;
  void evaluate(int tentative, reference& ref, string& result,
                substring_position& pos) override
  {
    const label_info* lp = ref.get_label_ptr();
    if (!tentative && (lp == nullptr || lp->total >= 2))
      eval(tentative, ref, result, pos);
  }
  unsigned analyze() override { return unary_expr::analyze() | CONTAINS_STAR; }
};

class separator_expr : public unary_expr {
public:
  using unary_expr::unary_expr;
  void evaluate(int tentative, reference& ref, string& result,
                substring_position& pos) override
  {
    int before = result.length();
    eval(tentative, ref, result, pos);
    // The first separator wins. The operand is evaluated before this test, so one nested inside it
    // takes precedence. After "Smith", a one-byte operand records start 5 and length 1.
    if (pos.start < 0) {
      pos.start = before;
      pos.length = result.length() - before;
    }
  }
};

class map_expr : public unary_expr {
public:
  map_expr(expression* e, map_func f) : unary_expr(e), func(f) {}
  void evaluate(int tentative, reference& ref, string& result,
                substring_position&) override
  {
    string temp = eval_apart(tentative, ref);
    func(temp.contents(), temp.contents() + temp.length(), result);
  }

private:
  map_func func;
};

// Splits the operand's text around what func finds. If func matches "cd" in "abcdef", BEFORE gives
// "ab", MATCH "cd" and AFTER "ef". Without a match, BEFORE gives the whole text and the others
// nothing.
class extractor_expr : public unary_expr {
public:
  extractor_expr(expression* e, extract_func f, int p)
      : unary_expr(e), part(p), func(f)
  {
  }
  void evaluate(int tentative, reference& ref, string& result,
                substring_position&) override
  {
    string temp = eval_apart(tentative, ref);
    const char* start = temp.contents();
    const char* end = start + temp.length();
    const char* match_end = nullptr;
    const char* match = func(start, end, &match_end);
    if (part == BEFORE)
      result.append(start, int((match ? match : end) - start));
    else if (match == nullptr)
      return;
    else if (part == MATCH)
      result.append(match, int(match_end - match));
    else
      result.append(match_end, int(end - match_end));
  }

private:
  int part;
  extract_func func;
};

// The first n tokens with a sort form, with accents that follow them.
void first_part(int n, const char* ptr, const char* end, string& result)
{
  for (;;) {
    const char* s = ptr;
    if (!get_token(&ptr, end))
      return;
    const token_info* ti = lookup_token(s, ptr);
    if (ti->sortify_non_empty(s, ptr)) {
      // The loop goes on after the n-th token to collect its accents and stops at the next token
      // with a sort form. Tokens that are neither are dropped.
      if (n <= 0)
        return;
      n--;
      result.append(s, int(ptr - s));
    } else if (ti->is_accent())
      result.append(s, int(ptr - s));
  }
}

void last_part(int n, const char* ptr, const char* end, string& result)
{
  int count = 0;
  for (const char* p = ptr, *s = p; get_token(&p, end); s = p)
    if (lookup_token(s, p)->sortify_non_empty(s, p))
      count++;
  // With five countable tokens and n 2, three are skipped. When n is at least count, nothing is
  // skipped and the text is kept from its start.
  int skip = count - n;
  while (skip > 0) {
    const char* s = ptr;
    // The result needs no test, since skip is never more than the number of tokens counted above.
    get_token(&ptr, end);
    if (lookup_token(s, ptr)->sortify_non_empty(s, ptr))
      skip--;
  }
  // Accents of the last skipped token stay behind with it.
  for (const char* p = ptr; ptr < end; ptr = p) {
    get_token(&p, end);
    if (!lookup_token(ptr, p)->is_accent())
      break;
  }
  first_part(n, ptr, end, result);
}

// Positive n keeps tokens from the front, negative n from the back, and 0 yields nothing.
class truncate_expr : public unary_expr {
public:
  truncate_expr(expression* e, int i) : unary_expr(e), n(i) {}
  void evaluate(int tentative, reference& ref, string& result,
                substring_position&) override
  {
    string temp = eval_apart(tentative, ref);
    const char* start = temp.contents();
    const char* end = start + temp.length();
    if (n > 0)
      first_part(n, start, end, result);
    else if (n < 0)
      last_part(-n, start, end, result);
  }

private:
  int n;
};

class binary_expr : public expression {
public:
  binary_expr(expression* e1, expression* e2) : expr1(e1), expr2(e2) {}
  ~binary_expr() override
  {
    delete expr1;
    delete expr2;
  }
  unsigned analyze() override
  {
    return (expr1 ? expr1->analyze() : 0) | (expr2 ? expr2->analyze() : 0);
  }

protected:
  expression* expr1;
  expression* expr2;
  static void eval(expression* e, int tentative, reference& ref,
                   string& result, substring_position& pos)
  {
    if (e != nullptr)
      e->evaluate(tentative, ref, result, pos);
  }
};

class alternative_expr : public binary_expr {
public:
  using binary_expr::binary_expr;
  void evaluate(int tentative, reference& ref, string& result,
                substring_position& pos) override
  {
    // result may already hold text from earlier nodes, so a growth in length, not emptiness, shows
    // whether expr1 gave anything.
    int before = result.length();
    eval(expr1, tentative, ref, result, pos);
    if (result.length() == before)
      eval(expr2, tentative, ref, result, pos);
  }
};

// Both operands share result and pos, so the leftmost separator is the one recorded.
class list_expr : public binary_expr {
public:
  using binary_expr::binary_expr;
  void evaluate(int tentative, reference& ref, string& result,
                substring_position& pos) override
  {
    eval(expr1, tentative, ref, result, pos);
    eval(expr2, tentative, ref, result, pos);
  }
};

class substitute_expr : public binary_expr {
public:
  using binary_expr::binary_expr;
  void evaluate(int tentative, reference& ref, string& result,
                substring_position& pos) override
  {
    int before = result.length();
    eval(expr1, tentative, ref, result, pos);
    // A final hyphen from expr1 is replaced by the text of expr2: "ab-" and "x" give "abx", while
    // "ab" stays as it is. The length test keeps a hyphen written by an earlier node from being
    // removed.
    if (result.length() > before && result[result.length() - 1] == '-') {
      result.set_length(result.length() - 1);
      eval(expr2, tentative, ref, result, pos);
    }
  }
};

class conditional_expr : public expression {
public:
  conditional_expr(expression* e1, expression* e2, expression* e3)
      : expr1(e1), expr2(e2), expr3(e3)
  {
  }
  ~conditional_expr() override
  {
    delete expr1;
    delete expr2;
    delete expr3;
  }
  void evaluate(int tentative, reference& ref, string& result,
                substring_position& pos) override
  {
    // The condition is only tested for emptiness; its text and separator are thrown away. A
    // starred or format condition is empty in the tentative pass, so expr3 is taken there.
    string temp;
    substring_position temp_pos;
    if (expr1 != nullptr)
      expr1->evaluate(tentative, ref, temp, temp_pos);
    expression* e = temp.empty() ? expr3 : expr2;
    if (e != nullptr)
      e->evaluate(tentative, ref, result, pos);
  }
  // Joins the flags of all three parts, as either branch may supply the text.
  unsigned analyze() override
  {
    unsigned f = 0;
    for (expression* e : {expr1, expr2, expr3})
      if (e != nullptr)
        f |= e->analyze();
    return f;
  }

private:
  expression* expr1;
  expression* expr2;
  expression* expr3;
};

}  // namespace

// The caller owns the node returned here and by the functions below. Operands pass to the new
// node, so none may be given to two nodes or deleted separately; deleting the root frees the tree.
expression* make_at_expr() { return new at_expr; }
expression* make_literal_expr(const char* s, int len)
{
  return new literal_expr(s, len);
}
expression* make_field_expr(char name, int number)
{
  return new field_expr(name, number);
}
// A type other than '0', 'a', 'A', 'i' or 'I' is not rejected here, but fails the assertion in
// format_serial at the first final evaluation.
expression* make_format_expr(char type, int width, int first_number)
{
  return new format_expr(type, width, first_number);
}
expression* make_analyzed_expr(expression* e) { return new analyzed_expr(e); }
expression* make_star_expr(expression* e) { return new star_expr(e); }
expression* make_separator_expr(expression* e)
{
  return new separator_expr(e);
}
expression* make_map_expr(expression* e, map_func f)
{
  return new map_expr(e, f);
}
expression* make_extractor_expr(expression* e, extract_func f, int part)
{
  return new extractor_expr(e, f, part);
}
expression* make_truncate_expr(expression* e, int n)
{
  return new truncate_expr(e, n);
}
expression* make_alternative_expr(expression* e1, expression* e2)
{
  return new alternative_expr(e1, e2);
}
expression* make_list_expr(expression* e1, expression* e2)
{
  return new list_expr(e1, e2);
}
expression* make_substitute_expr(expression* e1, expression* e2)
{
  return new substitute_expr(e1, e2);
}
expression* make_conditional_expr(expression* e1, expression* e2,
                                  expression* e3)
{
  return new conditional_expr(e1, e2, e3);
}

const char* format_serial(char c, int n)
{
  vemta_assert(n > 0);
  static char buf[128];
  char* p = buf;
  switch (c) {
  case 'a':
  case 'A': {
    char tmp[64];
    int len = 0;
    // Letters count without a zero, hence the n - 1: 26 is "z", 27 "aa" and 28 "ab". They come out
    // last letter first and are reversed below.
    for (; n > 0; n = (n - 1) / 26)
      tmp[len++] = char((c == 'a' ? 'a' : 'A') + (n - 1) % 26);
    while (len > 0)
      *p++ = tmp[--len];
    *p = '\0';
    break;
  }
  case 'i':
  case 'I': {
    // Larger numbers are written in decimal, which also bounds the run of leading letters to
    // three.
    if (n >= 40000) {
      snprintf(buf, sizeof buf, "%d", n);
      break;
    }
    // From 10000 down to 1. Moving two places per decade makes the ten letter of one decade the
    // one letter of the decade above.
    const char* digits = c == 'i' ? "zwmdclxvi" : "ZWMDCLXVI";
    for (; n >= 10000; n -= 10000)
      *p++ = digits[0];
    // Per decade: the one, five and ten letters.
    for (int i = 1000, d = 2; i > 0; i /= 10, d += 2) {
      // m is at most 9, since n is below 10000 here and below 10 * i in later rounds. For 1994 the
      // digits 1, 9, 9 and 4 give "m", "cm", "xc" and "iv".
      int m = n / i;
      n %= i;
      char one = digits[d], five = digits[d - 1], ten = digits[d - 2];
      if (m == 9) {
        *p++ = one;
        *p++ = ten;
      } else if (m == 4) {
        *p++ = one;
        *p++ = five;
      } else {
        if (m >= 5) {
          *p++ = five;
          // What is left is written as ones: 8 becomes "v" and three times "i".
          m -= 5;
        }
        while (m-- > 0)
          *p++ = one;
      }
    }
    *p = '\0';
    break;
  }
  default:
    vemta_assert(0);
  }
  return buf;
}
