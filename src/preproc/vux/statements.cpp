// The parse state of a picture: the name tables of labels and variables
// with their scopes, the predefined variables and their defaults, the end
// of a picture, and the text functions of the statements.

#include <stdio.h>
#include <string.h>

#include "cset.h"
#include "error.h"
#include "lib.h"
#include "stringclass.h"
#include "vux.h"

position current_position;
direction current_direction = RIGHT_DIRECTION;
place_ptable* current_table = nullptr;
saved_state* current_saved_state = nullptr;
object_list olist;

namespace {

// The outermost names; they live for the whole run.
place_ptable* top_table = nullptr;

struct default_value {
  const char* name;
  double val;
  int scaled;
};

const default_value defaults_table[] = {
  { "arcrad", 0.25, 1 },   { "arrowht", 0.1, 1 },    { "arrowwid", 0.05, 1 },
  { "circlerad", 0.25, 1 }, { "boxht", 0.5, 1 },     { "boxwid", 0.75, 1 },
  { "boxrad", 0, 1 },      { "dashwid", 0.05, 1 },   { "ellipseht", 0.5, 1 },
  { "ellipsewid", 0.75, 1 }, { "moveht", 0.5, 1 },   { "movewid", 0.5, 1 },
  { "lineht", 0.5, 1 },    { "linewid", 0.5, 1 },    { "textht", 0, 1 },
  { "textwid", 0, 1 },     { "scale", 1, 0 },        { "linethick", -1, 0 },
  { "fillval", 0.5, 0 },   { "arrowhead", 1, 0 },    { "maxpswid", 8.5, 0 },
  { "maxpsht", 11, 0 },
};

// A formatted number keeps its first 1023 characters.  A precision of
// MAX_PRECISION already writes a double's exact decimal digits, and a
// width of MAX_WIDTH pads the longest such text by more than is kept, so
// holding larger ones to these changes nothing that is kept.
const int MAX_PRECISION = 4096;
const int MAX_WIDTH = 8192;

// Holds the width and the precision of a conversion ("%", its flags and
// digits) to the limits above; the 0 flag and the digits of a precision's
// leading zeros stay as they are.
string clamp_conversion(const string& conv)
{
  string result;
  int i = 0, n = conv.length();
  while (i < n) {
    if (!csdigit(conv[i])) {
      result += conv[i++];
      continue;
    }
    int is_precision = i > 0 && conv[i - 1] == '.';
    while (i < n && conv[i] == '0')
      result += conv[i++];
    int limit = is_precision ? MAX_PRECISION : MAX_WIDTH;
    long value = 0;
    int start = i;
    for (; i < n && csdigit(conv[i]); i++)
      if (value <= limit)
        value = value * 10 + (conv[i] - '0');
    if (value > limit)
      result += i_to_a(limit);
    else
      result += string(conv.contents() + start, i - start);
  }
  return result;
}

place* new_place(object* obj, double x, double y)
{
  place* p = new place;
  p->obj = obj;
  p->x = x;
  p->y = y;
  return p;
}

} // namespace

place* lookup_label(const char* name)
{
  place* pl = current_table->lookup(name);
  for (saved_state* s = current_saved_state; pl == nullptr && s != nullptr; s = s->prev)
    pl = s->label_table->lookup(name);
  return pl;
}

void define_label(const char* name, const place* pl)
{
  current_table->define(name, new_place(pl->obj, pl->x, pl->y));
}

int lookup_variable(const char* name, double* val)
{
  place* pl = lookup_label(name);
  if (pl == nullptr)
    return 0;
  *val = pl->x;
  return 1;
}

void define_variable(const char* name, double val)
{
  current_table->define(name, new_place(nullptr, val, 0));
  if (strcmp(name, "scale") == 0)
    for (const default_value& d : defaults_table)
      if (d.scaled)
        current_table->define(d.name, new_place(nullptr, val * d.val, 0));
}

void reset(const char* name)
{
  for (const default_value& d : defaults_table)
    if (strcmp(name, d.name) == 0) {
      double val = d.val;
      if (d.scaled) {
        double scale;
        if (lookup_variable("scale", &scale))
          val *= scale;
      }
      define_variable(name, val);
      return;
    }
  lex_error("`%1' is not a predefined variable", name);
}

void reset_all()
{
  for (const default_value& d : defaults_table)
    if (!d.scaled)
      define_variable(d.name, d.val);
}

void parse_init()
{
  if (top_table == nullptr)
    top_table = new place_ptable;
  current_table = top_table;
  current_direction = RIGHT_DIRECTION;
  current_position = position(0, 0);
  reset_all();
}

void parse_cleanup()
{
  while (current_saved_state != nullptr) {
    delete current_table;
    current_table = current_saved_state->label_table;
    saved_state* s = current_saved_state;
    current_saved_state = s->prev;
    delete s;
  }
  vemta_assert(current_table == top_table);
  place_ptable_iterator iter(top_table);
  const char* key;
  place* pl;
  while (iter.next(&key, &pl))
    if (pl != nullptr && pl->obj != nullptr) {
      position pos = pl->obj->origin();
      pl->obj = nullptr;
      pl->x = pos.x;
      pl->y = pos.y;
    }
  while (olist.head != nullptr) {
    object* obj = olist.head;
    olist.head = obj->next;
    delete obj;
  }
  olist.tail = nullptr;
  current_direction = RIGHT_DIRECTION;
  current_position = position(0, 0);
}

void parse_exit()
{
  delete top_table;
  top_table = current_table = nullptr;
}

const char* ordinal_postfix(int n)
{
  if (n < 10 || n > 20)
    switch (n % 10) {
    case 1:
      return "st";
    case 2:
      return "nd";
    case 3:
      return "rd";
    }
  return "th";
}

const char* object_type_name(object_type type)
{
  switch (type) {
  case BOX_OBJECT:
    return "box";
  case CIRCLE_OBJECT:
    return "circle";
  case ELLIPSE_OBJECT:
    return "ellipse";
  case ARC_OBJECT:
    return "arc";
  case SPLINE_OBJECT:
    return "spline";
  case LINE_OBJECT:
    return "line";
  case ARROW_OBJECT:
    return "arrow";
  case MOVE_OBJECT:
    return "move";
  case TEXT_OBJECT:
    return "\"\"";
  case BLOCK_OBJECT:
    return "[]";
  default:
    return "object";
  }
}

char* format_number(const char* form, double n)
{
  return do_sprintf(form != nullptr ? form : "%g", &n, 1);
}

char* do_sprintf(const char* form, const double* v, int nv)
{
  string result;
  int i = 0;
  char sprintf_buf[1024];
  while (*form) {
    if (*form != '%') {
      result += *form++;
      continue;
    }
    string conv;
    conv += *form++;
    while (*form && strchr("#-+ 0123456789.", *form))
      conv += *form++;
    if (*form == '\0' || strchr("eEfgG%", *form) == nullptr) {
      lex_error("bad sprintf format");
      result += conv;
      result += form;
      break;
    }
    conv += *form++;
    if (conv[conv.length() - 1] == '%') {
      result += conv;
      continue;
    }
    if (i >= nv) {
      lex_error("too few arguments to snprintf");
      result += conv;
      result += form;
      break;
    }
    conv = clamp_conversion(conv);
    conv += '\0';
    snprintf(sprintf_buf, sizeof sprintf_buf, conv.contents(), v[i++]);
    result += sprintf_buf;
  }
  result += '\0';
  return strsave(result.contents());
}
