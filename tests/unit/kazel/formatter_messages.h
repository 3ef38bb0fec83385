// The formatter's messages as the tests see them, and the device the
// tests compute with.
#ifndef KAZEL_TEST_FORMATTER_MESSAGES_H
#define KAZEL_TEST_FORMATTER_MESSAGES_H

#include <functional>
#include <string>
#include <vector>

// Runs f with every warning category enabled and returns the lines it
// wrote on standard error.
std::vector<std::string> messages_of(const std::function<void()> &f);

// Sets the device parameters for the life of the object: 72000 units per
// inch, steps of one unit, 1000 scaled points per point.
struct test_device {
  int saved[4];
  test_device();
  ~test_device();
};

#endif
