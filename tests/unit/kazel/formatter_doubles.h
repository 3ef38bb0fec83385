// Test doubles of the formatter's device parameters and messages: errors
// are recorded instead of printed.
#ifndef KAZEL_TEST_FORMATTER_DOUBLES_H
#define KAZEL_TEST_FORMATTER_DOUBLES_H

#include <string>
#include <vector>

// The formats of the errors reported since the last clear.
extern std::vector<std::string> reported_errors;
// The formats of the warnings reported since the last clear (every
// category counts as enabled).
extern std::vector<std::string> reported_warnings;

#endif
