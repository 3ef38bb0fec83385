// Number register classes and the register name space.
#include "reg.h"

#include "kmessages.h"
#include "lib.h"

// The table lives for the run and is never destroyed, so that what it holds
// stays reachable until exit.
object_dictionary &number_reg_dictionary = *new object_dictionary(101);

// The result 0 says there is no number, and *v is left unset, so callers must test the result
// before they use it.
int reg::get_value(units *) { return 0; }

// The modifying methods of the base class report an error and change nothing. A register class
// becomes writable by overriding them, as general_reg does.
void reg::increment() { error("can't increment read-only register"); }

void reg::decrement() { error("can't decrement read-only register"); }

void reg::set_increment(units)
{
  error("can't auto increment read-only register");
}

void reg::alter_format(char, int)
{
  error("can't alter format of read-only register");
}

const char *reg::get_format() { return "0"; }

void reg::set_value(units) { error("can't write read-only register"); }

const char *general_reg::get_string()
{
  units v;
  // A register may have no value at the moment, as the line number has none outside a file; it
  // then reads as empty text.
  if (!get_value(&v))
    return "";
  return number_value_to_ascii(v, format, width);
}

void general_reg::increment()
{
  units v;
  // Goes through the virtual get_value and set_value, so one body serves stored values, variables
  // and the line number. The sum wraps on overflow, and without a value nothing is set.
  if (get_value(&v))
    set_value(wrapping_add(v, inc));
}

void general_reg::decrement()
{
  units v;
  if (get_value(&v))
    set_value(wrapping_sub(v, inc));
}

void general_reg::set_increment(units n) { inc = n; }

void general_reg::alter_format(char f, int w)
{
  format = f;
  width = w;
}

const char *general_reg::get_format()
{
  return number_format_to_ascii(format, width);
}

int number_reg::get_value(units *v)
{
  *v = value;
  return 1;
}

void number_reg::set_value(units n) { value = n; }

int variable_reg::get_value(units *v)
{
  *v = *ptr;
  return 1;
}

void variable_reg::set_value(units n) { *ptr = n; }

const char *computed_reg::get_string()
{
  // Each constructor sets one of the two getters, so a null text means that number is the one to
  // call.
  return text != nullptr ? text() : i_to_a(number());
}

int computed_units_reg::get_value(units *v)
{
  *v = func();
  return 1;
}

const char *computed_units_reg::get_string() { return i_to_a(func()); }

const char *constant_int_reg::get_string() { return i_to_a(*p); }

namespace {

reg *find_number_reg(symbol nm)
{
  // The cast relies on this dictionary holding nothing but reg objects.
  return static_cast<reg *>(number_reg_dictionary.lookup(nm));
}

reg *new_number_reg(symbol nm)
{
  reg *r = new number_reg;
  number_reg_dictionary.define(nm, r);
  return r;
}

}  // namespace

reg *lookup_number_reg(symbol nm)
{
  reg *r = find_number_reg(nm);
  if (r)
    return r;
  // The warning comes once per name, because the register created next is found by later look-ups.
  warning(WARN_REG, "number register `%1' not defined", nm.contents());
  return new_number_reg(nm);
}

reg *find_or_create_number_reg(symbol nm)
{
  reg *r = find_number_reg(nm);
  return r ? r : new_number_reg(nm);
}

void set_number_reg(symbol nm, units n)
{
  find_or_create_number_reg(nm)->set_value(n);
}

void set_number_reg(const char *nm, units n) { set_number_reg(symbol(nm), n); }
