// Guessing a glyph's height and depth from its name.

#include <string.h>

#include <string>
#include <unordered_map>

#include "ombrel.h"

namespace {

// A name of one or two characters is looked up in a table that gives a height kind and a depth
// kind, and height_of and depth_of turn these into numbers from the font's parameters. Other
// names, and short ones not in the table, fall back on the two low bits of the glyph's type. Since
// the table holds kinds and not numbers, it is built once and serves whatever parameters are
// passed.
enum height_kind { H_ZERO, H_X, H_ASC, H_CAP, H_FIG, H_BODY, H_EM34 };
enum depth_kind { D_ZERO, D_DESC, D_COMMA, D_BODY, D_EM4, D_DESC_ITALIC };

struct rule {
  height_kind height;
  depth_kind depth;
};

struct rule_row {
  const char* names;  // separated by blanks
  rule r;
};

// A single blank separates names, also across the joined string pieces; the parser in rules()
// skips just one.
const rule_row rule_rows[] = {
  {"\\& \\^ \\| . ru", {H_ZERO, D_ZERO}},
  {"a c e i m n o r s u v w x z *a *e *i *k *n *o *p *s *t *u *w - em hy mi "
   ": = eq",
   {H_X, D_ZERO}},
  {"g j p q y *g *h *m *r *x *y ts", {H_X, D_DESC}},
  {";", {H_X, D_COMMA}},
  {"b d h k l t ff fi fl Fi Fl *d *l ! \" # $ % & * + ? ' ` ^ ~ aa ga / < > @ "
   "\\ | != ** +- -> <- <= == >= ap br bu ca ci co ct cu da dd de dg di es fm "
   "gr ib if ip lh mo mu no or pd pl pt rg rh sb sc sl sp sq ua ~=",
   {H_ASC, D_ZERO}},
  {"*b *c *f *q *z", {H_ASC, D_DESC}},
  {"f", {H_ASC, D_DESC_ITALIC}},
  {"A B C D E F G H I J K L M N O P Q R S T U V W X Y Z *A *B *C *D *E *F *G "
   "*H *I *K *L *M *N *O *P *Q *R *S *T *U *W *X *Y *Z",
   {H_CAP, D_ZERO}},
  {"0 1 2 3 4 5 6 7 8 9 12 14 34", {H_FIG, D_ZERO}},
  {"( ) [ ] { }", {H_BODY, D_BODY}},
  {",", {H_ZERO, D_COMMA}},
  {"\\_ _ ul", {H_ZERO, D_EM4}},
  {"rn", {H_EM34, D_ZERO}},
  {"is sr bv lb lc lf lk lt rb rc rf rk rt", {H_EM34, D_EM4}},
};

// The rules of the one- and two-character names, built on first use; it
// lives for the run.
const std::unordered_map<std::string, rule>& rules()
{
  // The lambda runs on the first call only, and the map is never deleted, so the returned
  // reference stays valid.
  static const auto& table = *[] {
    auto* t = new std::unordered_map<std::string, rule>;
    for (const rule_row& row : rule_rows) {
      const char* p = row.names;
      while (*p) {
        const char* end = strchr(p, ' ');
        // The last name of a row has no blank after it and runs to the end of the string.
        size_t n = end ? size_t(end - p) : strlen(p);
        // emplace keeps an existing entry, so a name listed twice would follow its earlier row.
        t->emplace(std::string(p, n), row.r);
        p += n;
        if (*p == ' ')
          p++;
      }
    }
    return t;
  }();
  return table;
}

long long height_of(height_kind k, const font_params& p)
{
  switch (k) {
  case H_ZERO:
    return 0;
  case H_X:
    return p.x_height;
  case H_ASC:
    return p.asc_height;
  case H_CAP:
    return p.cap_height;
  case H_FIG:
    return p.fig_height;
  case H_BODY:
    return p.body_height;
  case H_EM34:
    // Multiplied before dividing to keep precision: em 10 gives 7.
    return p.em * 3 / 4;
  }
  return 0;
}

long long depth_of(depth_kind k, const font_params& p)
{
  switch (k) {
  case D_ZERO:
    return 0;
  case D_DESC:
    return p.desc_depth;
  case D_COMMA:
    return p.comma_depth;
  case D_BODY:
    return p.body_depth;
  case D_EM4:
    return p.em / 4;
  case D_DESC_ITALIC:
    return p.italic ? p.desc_depth : 0;
  }
  return 0;
}

}  // namespace

// The caller sets type beforehand; only height and depth are written.
void guess(const char* name, const font_params& param, char_metric* metric)
{
  metric->height = 0;
  metric->depth = 0;
  size_t len = strlen(name);
  if (len == 1 || len == 2) {
    auto it = rules().find(name);
    if (it != rules().end()) {
      metric->height = height_of(it->second.height, param);
      metric->depth = depth_of(it->second.depth, param);
      return;
    }
  }
  // Bit 2 selects the ascender height and bit 1 the descender depth: type 3 gives asc_height and
  // desc_depth, type 0 gives x_height and no depth.
  metric->height = metric->type & 2 ? param.asc_height : param.x_height;
  metric->depth = metric->type & 1 ? param.desc_depth : 0;
}
