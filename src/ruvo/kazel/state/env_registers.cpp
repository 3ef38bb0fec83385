// Registers of the current environment and the environment dump.
#include <cmath>
#include <cstdio>

#include "color.h"
#include "dictionary.h"
#include "errarg.h"
#include "env.h"
#include "env_requests.h"
#include "fonttable.h"
#include "lib.h"
#include "reg.h"
#include "startup.h"
#include "stringclass.h"
#include "tabs.h"
#include "request.h"
#include "token.h"

namespace {

// Makes the state of the current environment readable through named registers and prints
// environments on request. init_env_registers wraps getters of environment in register objects and
// enters them in number_reg_dictionary. Those objects keep just the getter, so a read goes through
// curenv at that moment and follows a switch of environment. The value_of overloads bring the
// getters' results to units and must stand ahead of env_reg, whose calls would not find them
// otherwise. The dump in env_requests::print_env goes around the registers and reads the fields
// directly.
inline units value_of(int n) { return n; }
inline units value_of(hunits h) { return h.to_units(); }
inline units value_of(vunits v) { return v.to_units(); }

// A register that reads one value of type T of whatever environment is
// current, through a getter of environment; distances read in basic units.
template <class T>
class env_reg : public reg {
public:
  // The const is part of the pointer type, so a getter that is not a const member cannot be
  // registered through this class.
  typedef T (environment::*getter)() const;
  explicit env_reg(getter f) : func(f) {}
  int get_value(units *v) override
  {
    *v = value_of((curenv->*func)());
    return 1;
  }
  const char *get_string() override
  {
    return i_to_a(value_of((curenv->*func)()));
  }

private:
  getter func;
};

typedef env_reg<int> int_env_reg;
typedef env_reg<hunits> hunits_env_reg;
typedef env_reg<vunits> vunits_env_reg;

// The text counterpart of env_reg. It overrides get_string alone, and the returned pointer comes
// straight from the getter without a copy.
class string_env_reg : public reg {
public:
  // There is no const here, unlike in env_reg. A pointer to a const member does not convert to
  // this type, so the string getters of environment have to stay non-const.
  typedef const char *(environment::*getter)();
  explicit string_env_reg(getter f) : func(f) {}
  const char *get_string() override { return (curenv->*func)(); }

private:
  getter func;
};

// Reads and writes the input line position of the current environment. It is the one register
// class here that overrides set_value, so an assignment lands in whatever environment is current
// at that time.
class horizontal_place_reg : public general_reg {
public:
  int get_value(units *v) override
  {
    *v = curenv->get_input_line_position().to_units();
    return 1;
  }
  void set_value(units n) override
  {
    curenv->set_input_line_position(hunits(n));
  }
};

}  // namespace

// Turns a size in scaled points into decimal text in points. Whole results are printed as
// integers, scales made up of the factors 2 and 5 are converted exactly in integer arithmetic, and
// the rest goes through a rounded floating-point approximation. Both sp and the scale must be
// positive.
const char *sptoa(int sp)
{
  vemta_assert(sp > 0);
  vemta_assert(device_desc.sizescale > 0);
  if (device_desc.sizescale == 1)
    return i_to_a(sp);
  if (sp % device_desc.sizescale == 0)
    return i_to_a(sp / device_desc.sizescale);
  // Split the scale into 2^a * 5^b * f. The quotient has a finite decimal expansion for any sp
  // only when f ends up as 1, and it then needs max(a, b) decimals.
  int a = 0, b = 0, f = device_desc.sizescale;
  while (f % 2 == 0) {
    f /= 2;
    a++;
  }
  while (f % 5 == 0) {
    f /= 5;
    b++;
  }
  if (f == 1) {
    int n = a > b ? a : b;
    // Raising the scale to 10^n means multiplying sp by the missing factors of 2 or 5. With a
    // scale of 4, a is 2, b is 0 and n is 2, so mul becomes 25; sp 41 gives 1025 with 2 decimals,
    // which is 10.25.
    if (n <= 10) {
      int mul = 1;
      for (int i = a; i < n; i++)
        mul *= 2;
      for (int i = b; i < n; i++)
        mul *= 5;
      // The division tests for overflow before the product is formed. A size too large for it
      // falls through to the approximation below.
      if (mul == 1 || sp <= 2147483647 / mul)
        return if_to_a(sp * mul, n);
    }
  }
  // Each round adds one decimal and rounds up, until ten decimals are reached or the scaled value
  // no longer fits an int. For sp 10 and a scale of 3, the ninth round would give 3333333334, so
  // the loop stops with 333333334 and 8 decimals, that is 3.33333334.
  double s = double(sp) / double(device_desc.sizescale);
  double factor = 10.0;
  double val = s;
  int decimals = 0;
  do {
    double v = ceil(s * factor);
    // Leaving before val and decimals change keeps the two in step. If even the first round is too
    // large, val is still s, which is then cut to a whole number with no decimals.
    if (v > 2147483647)
      break;
    val = v;
    factor *= 10.0;
  } while (++decimals < 10);
  return if_to_a(int(val), decimals);
}

const char *environment::get_name_string() { return name.contents(); }

const char *environment::get_font_family_string()
{
  return family.value->nm.contents();
}

// Passes this environment along because a style has no full name of its own; get_font_name puts
// the family of the environment in front of it.
const char *environment::get_font_name_string()
{
  return get_font_name(fontno.value, this).contents();
}

// Gives an empty string when the current position holds a real font instead of a style.
const char *environment::get_style_name_string()
{
  return get_style_name(fontno.value).contents();
}

const char *environment::get_glyph_color_string()
{
  return glyph_color.value->nm.contents();
}

const char *environment::get_fill_color_string()
{
  return fill_color.value->nm.contents();
}

// The size has to be positive, since sptoa asserts it.
const char *environment::get_point_size_string()
{
  return sptoa(get_point_size());
}

const char *environment::get_requested_point_size_string()
{
  return sptoa(get_requested_point_size());
}

const char *environment::get_tabs() { return tabs.to_string(); }

int environment::get_zoom() const
{
  // The font table reads the environment only.
  return env_get_zoom(const_cast<environment *>(this));
}

static const char *yes_no(int b) { return b ? "yes" : "no"; }

// Any value other than the three listed modes is reported as "right", so a newly added mode needs
// its own case here.
static const char *adjust_mode_name(int mode)
{
  switch (mode) {
  case ADJUST_LEFT:
    return "left";
  case ADJUST_BOTH:
    return "both";
  case ADJUST_CENTER:
    return "center";
  default:
    return "right";
  }
}

// Writes the fields of this environment whether or not it is current. Settings with a previous
// value show that one first. Groups that depend on a count, a trap name or a node are left out
// while that is zero or null.
void environment::print_env()
{
  errprint("  previous line length: %1u\n", line_length.previous.to_units());
  errprint("  line length: %1u\n", line_length.value.to_units());
  errprint("  previous title length: %1u\n", title_length.previous.to_units());
  errprint("  title length: %1u\n", title_length.value.to_units());
  errprint("  previous size: %1p (%2s)\n", size.previous.to_points(),
           size.previous.to_scaled_points());
  errprint("  size: %1p (%2s)\n", size.value.to_points(),
           size.value.to_scaled_points());
  errprint("  previous requested size: %1s\n", requested_size.previous);
  errprint("  requested size: %1s\n", requested_size.value);
  errprint("  previous font number: %1\n", fontno.previous);
  errprint("  font number: %1\n", fontno.value);
  errprint("  previous family: `%1'\n", family.previous->nm.contents());
  errprint("  family: `%1'\n", family.value->nm.contents());
  errprint("  space size: %1/36 em\n", space_size);
  errprint("  sentence space size: %1/36 em\n", sentence_space_size);
  errprint("  previous line interrupted: %1\n", yes_no(prev_line_interrupted));
  errprint("  fill mode: %1\n", fill ? "on" : "off");
  errprint("  adjust mode: %1\n", adjust_mode_name(adjust_mode));
  if (center_lines)
    errprint("  lines to center: %1\n", center_lines);
  if (right_justify_lines)
    errprint("  lines to right justify: %1\n", right_justify_lines);
  errprint("  previous vertical spacing: %1u\n",
           vertical_spacing.previous.to_units());
  errprint("  vertical spacing: %1u\n", vertical_spacing.value.to_units());
  errprint("  previous post-vertical spacing: %1u\n",
           post_vertical_spacing.previous.to_units());
  errprint("  post-vertical spacing: %1u\n",
           post_vertical_spacing.value.to_units());
  errprint("  previous line spacing: %1\n", line_spacing.previous);
  errprint("  line spacing: %1\n", line_spacing.value);
  errprint("  previous indentation: %1u\n", indent.previous.to_units());
  errprint("  indentation: %1u\n", indent.value.to_units());
  errprint("  temporary indentation: %1u\n", temporary_indent.to_units());
  errprint("  have temporary indentation: %1\n", yes_no(have_temporary_indent));
  errprint("  currently used indentation: %1u\n", saved_indent.to_units());
  errprint("  target text length: %1u\n", target_text_length.to_units());
  // The saved font number and the spaces flag are shown only while lines remain to be underlined.
  if (underline_lines) {
    errprint("  lines to underline: %1\n", underline_lines);
    errprint("  font number before underlining: %1\n", pre_underline_fontno);
    errprint("  underline spaces: %1\n", yes_no(underline_spaces));
  }
  if (!input_trap.is_null()) {
    errprint("  input trap macro: `%1'\n", input_trap.contents());
    errprint("  input trap line counter: %1\n", input_trap_count);
    errprint("  continued input trap: %1\n", yes_no(continued_input_trap));
  }
  errprint("  previous text length: %1u\n", prev_text_length.to_units());
  errprint("  total width: %1u\n", width_total.to_units());
  errprint("  total number of spaces: %1\n", space_total);
  errprint("  input line start: %1u\n", input_line_start.to_units());
  errprint("  line tabs: %1\n", yes_no(line_tabs));
  errprint("  discarding: %1\n", yes_no(discarding));
  errprint("  spread flag set: %1\n", yes_no(spread_flag));
  if (margin_character_node) {
    // Indexed by the two low flag bits, so the order of the names matters: 1 is "on", 2 is "next"
    // and 3 is both. The mask keeps the index within the four entries even if higher bits are set.
    static const char *const flag_names[] = {"none", "on", "next", "on, next"};
    errprint("  margin character flags: %1\n",
             flag_names[margin_character_flags & 3]);
    errprint("  margin character distance: %1u\n",
             margin_character_distance.to_units());
  }
  if (numbering_nodes) {
    errprint("  line number digit width: %1u\n",
             line_number_digit_width.to_units());
    errprint("  separation between number and text: %1 digit spaces\n",
             number_text_separation);
    errprint("  line number indentation: %1 digit spaces\n",
             line_number_indent);
    errprint("  print line numbers every ");
    if (line_number_multiple > 1)
      errprint("%1lines\n", line_number_multiple);
    else
      errprint("line\n");
    errprint("  lines not to enumerate: %1\n", no_number_count);
  }
  // Any nonzero flag value counts as "on"; the restrictions are then appended one by one, so
  // several can show up together.
  string hf = hyphenation_flags ? "on" : "off";
  if (hyphenation_flags & HYPHEN_LAST_LINE)
    hf += ", not last line";
  if (hyphenation_flags & HYPHEN_LAST_CHARS)
    hf += ", not last two chars";
  if (hyphenation_flags & HYPHEN_FIRST_CHARS)
    hf += ", not first two chars";
  // The text is handed on as a plain C string, so the terminator has to be added after the last
  // suffix.
  hf += '\0';
  errprint("  hyphenation_flags: %1\n", hf.contents());
  errprint("  number of consecutive hyphenated lines: %1\n", hyphen_line_count);
  errprint("  maximum number of consecutive hyphenated lines: %1\n",
           hyphen_line_max);
  errprint("  hyphenation space: %1u\n", hyphenation_space.to_units());
  errprint("  hyphenation margin: %1u\n", hyphenation_margin.to_units());
}

// The current environment gets just a remark here, because env_requests::print_env has already
// printed it in full at the top.
static void print_env_entry(const char *name, environment *e)
{
  errprint("Environment %1:\n", name);
  if (e == curenv)
    errprint("  current\n");
  else
    e->print_env();
}

// Prints the current environment first, then the numbered ones from env_table, then the named ones
// from env_dictionary. Slots of env_table that are still null are skipped.
void env_requests::print_env()
{
  errprint("Current Environment:\n");
  curenv->print_env();
  for (int i = 0; i < NENVIRONMENTS; i++)
    if (env_table[i])
      print_env_entry(i_to_a(i), env_table[i]);
  dictionary_iterator iter(env_dictionary);
  symbol s;
  void *v;
  while (iter.get(&s, &v)) {
    vemta_assert(!s.is_null());
    print_env_entry(s.contents(), static_cast<environment *>(v));
  }
  // Push the dump out before processing goes on.
  fflush(stderr);
  skip_line();
}

namespace {

// The register is allocated by the caller and handed to the dictionary; nothing here deletes it.
void define_reg(const char *name, reg *r)
{
  number_reg_dictionary.define(symbol(name), r);
}

// Makes an int_env_reg, hunits_env_reg or vunits_env_reg by the type of
// the getter.
template <class T>
void value_reg(const char *name, T (environment::*f)() const)
{
  define_reg(name, new env_reg<T>(f));
}

void string_reg(const char *name, const char *(environment::*f)())
{
  define_reg(name, new string_env_reg(f));
}

// The register works on the int behind p and not on curenv, so its value does not depend on the
// current environment. The int must outlive the register.
void variable(const char *name, int *p)
{
  define_reg(name, new variable_reg(p));
}

}  // namespace

// Reports 0 for HTML output but leaves the flags themselves alone, so print_env can still show
// hyphenation as on.
int environment::get_hyphenation_mode() const
{
  return settings.is_html ? 0 : get_hyphenation_flags();
}

// Constructing the registers stores getters and pointers without reading curenv, so no environment
// has to exist yet. The getter's return type selects the kind of register: changing it from hunits
// to int, for example, still compiles but drops the conversion to units.
void init_env_registers()
{
  value_reg(".b", &environment::get_bold);
  value_reg(".cdp", &environment::get_prev_char_depth);
  value_reg(".ce", &environment::get_center_lines);
  value_reg(".cht", &environment::get_prev_char_height);
  value_reg(".csk", &environment::get_prev_char_skew);
  string_reg(".ev", &environment::get_name_string);
  value_reg(".f", &environment::get_font);
  string_reg(".fam", &environment::get_font_family_string);
  string_reg(".fn", &environment::get_font_name_string);
  value_reg(".height", &environment::get_char_height);
  value_reg(".hlc", &environment::get_hyphen_line_count);
  value_reg(".hlm", &environment::get_hyphen_line_max);
  value_reg(".hy", &environment::get_hyphenation_mode);
  value_reg(".hym", &environment::get_hyphenation_margin);
  value_reg(".hys", &environment::get_hyphenation_space);
  value_reg(".i", &environment::get_indent);
  value_reg(".in", &environment::get_saved_indent);
  value_reg(".int", &environment::get_prev_line_interrupted);
  value_reg(".j", &environment::get_adjust_mode);
  value_reg(".k", &environment::get_text_length);
  value_reg(".L", &environment::get_line_spacing);
  value_reg(".l", &environment::get_line_length);
  value_reg(".linetabs", &environment::get_line_tabs);
  value_reg(".ll", &environment::get_saved_line_length);
  value_reg(".lt", &environment::get_title_length);
  string_reg(".M", &environment::get_fill_color_string);
  string_reg(".m", &environment::get_glyph_color_string);
  value_reg(".n", &environment::get_prev_text_length);
  // The size is offered twice: here as the plain number of scaled points, and under .s as text in
  // points. With a scale of 1000, a size of 12000 reads as 12000 here and as 12 there.
  value_reg(".ps", &environment::get_point_size);
  value_reg(".psr", &environment::get_requested_point_size);
  value_reg(".pvs", &environment::get_post_vertical_spacing);
  value_reg(".rj", &environment::get_right_justify_lines);
  string_reg(".s", &environment::get_point_size_string);
  value_reg(".slant", &environment::get_char_slant);
  string_reg(".sr", &environment::get_requested_point_size_string);
  value_reg(".ss", &environment::get_space_size);
  value_reg(".sss", &environment::get_sentence_space_size);
  string_reg(".sty", &environment::get_style_name_string);
  string_reg(".tabs", &environment::get_tabs);
  value_reg(".u", &environment::get_fill);
  value_reg(".v", &environment::get_vertical_spacing);
  value_reg(".w", &environment::get_prev_char_width);
  value_reg(".zoom", &environment::get_zoom);
  variable("ct", &ct_reg_contents);
  define_reg("hp", new horizontal_place_reg);
  variable("ln", &next_line_number);
  variable("rsb", &rsb_reg_contents);
  variable("rst", &rst_reg_contents);
  variable("sb", &sb_reg_contents);
  variable("skw", &skw_reg_contents);
  variable("ssc", &ssc_reg_contents);
  variable("st", &st_reg_contents);
}
