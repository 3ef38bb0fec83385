/*
 * Exercises the register classes through their common calls: a register that owns its number, one
 * that reads and writes a variable elsewhere, and two read-only kinds. The last test goes through
 * the global dictionary of registers, where a lookup can create an entry. Expected messages are
 * compared as whole lines from messages_of.
 */
#include <gtest/gtest.h>

#include "formatter_messages.h"
#include "reg.h"

namespace {

TEST(Register, NumberRegisterFormatsAndIncrements)
{
  number_reg r;
  r.set_value(5);
  r.set_increment(2);
  r.increment();
  r.increment();
  EXPECT_STREQ(r.get_string(), "9");
  // From 5, two steps of 2 gave 9; one step back leaves 7 for both formats below.
  r.decrement();
  r.alter_format('i');
  EXPECT_STREQ(r.get_string(), "vii");
  EXPECT_STREQ(r.get_format(), "i");
  r.alter_format('1', 4);
  EXPECT_STREQ(r.get_string(), "0007");
  EXPECT_STREQ(r.get_format(), "0000");
}

TEST(Register, IncrementWrapsWithoutUndefinedBehaviour)
{
  number_reg r;
  r.set_value(2147483647);
  r.set_increment(1);
  r.increment();
  units v;
  ASSERT_TRUE(r.get_value(&v));
  EXPECT_EQ(v, -2147483647 - 1);
}

TEST(Register, VariableRegisterShowsAndSetsItsVariable)
{
  units variable = 3;
  variable_reg r(&variable);
  EXPECT_STREQ(r.get_string(), "3");
  r.set_value(12);
  EXPECT_EQ(variable, 12);
  // Changed behind the register's back: the register must read through to the variable, not keep a
  // copy.
  variable = 7;
  units v;
  ASSERT_TRUE(r.get_value(&v));
  EXPECT_EQ(v, 7);
}

TEST(Register, ReadOnlyRegistersRefuseChanges)
{
  int shown = 42;
  constant_int_reg ci(&shown);
  constant_reg c("10000");
  EXPECT_STREQ(ci.get_string(), "42");
  EXPECT_STREQ(c.get_string(), "10000");
  EXPECT_STREQ(c.get_format(), "0");
  units v;
  // The register holds text, so it yields no number even though "10000" looks like one.
  EXPECT_FALSE(c.get_value(&v));
  auto messages = messages_of([&] {
    c.set_value(1);
    c.increment();
    c.decrement();
    c.set_increment(1);
    c.alter_format('i');
  });
  const std::vector<std::string> expected = {
    "can't write read-only register", "can't increment read-only register",
    "can't decrement read-only register",
    "can't auto increment read-only register",
    "can't alter format of read-only register"};
  EXPECT_EQ(messages, expected);
}

TEST(Register, LookupCreatesAnUndefinedRegisterOnce)
{
  symbol nm("unit-test-register");
  reg *r = nullptr;
  auto messages = messages_of([&] {
    r = lookup_number_reg(nm);
    // The first lookup created the register, so this one must return the same object without a
    // second warning.
    EXPECT_EQ(lookup_number_reg(nm), r);
  });
  const std::vector<std::string> expected = {
    "warning: number register `unit-test-register' not defined"};
  EXPECT_EQ(messages, expected);
  ASSERT_NE(r, nullptr);
  EXPECT_STREQ(r->get_string(), "0");
  messages = messages_of([&] {
    set_number_reg(nm, 17);
    set_number_reg("unit-test-other", 4);
  });
  EXPECT_TRUE(messages.empty());
  EXPECT_STREQ(r->get_string(), "17");
  EXPECT_STREQ(find_or_create_number_reg(symbol("unit-test-other"))->get_string(),
               "4");
  // The dictionary is global; without these removals the names would stay defined for later tests
  // in the same process.
  number_reg_dictionary.remove(nm);
  number_reg_dictionary.remove(symbol("unit-test-other"));
}

} // namespace
