// Where numeric entries align.

#include <gtest/gtest.h>

#include "table.h"

namespace {

struct alignment_case {
  const char* text;
  char point;
  const char* delim;
  int expected;
};

const char no_delim[2] = {0, 0};
const char dollars[2] = {'$', '$'};

const alignment_case cases[] = {
  {"", '.', no_delim, -1},
  {"none", '.', no_delim, -1},
  {"12", '.', no_delim, 2},
  {"1.5", '.', no_delim, 1},
  {"1.5.7", '.', no_delim, 3},     // the last point before a digit
  {"1.x", '.', no_delim, 1},       // no point before a digit: after the digit
  {"a\\&1.5", '.', no_delim, 1},   // \& wins over the point
  {"1\\&2\\&3", '.', no_delim, 1}, // the first \&
  {"1,5", ',', no_delim, 1},
  {"1.5", ',', no_delim, 3},
  {"$1.2$3", '.', dollars, 6},     // the point between the delimiters is skipped
  {"$\\&$12", '.', dollars, 6},
  {"$12$", '.', dollars, -1},
  {"$12", '.', dollars, -1},       // an unclosed stretch runs to the end
};

TEST(FindDecimalPoint, PointAmpersandDigitsAndDelimiters)
{
  for (const alignment_case& c : cases)
    EXPECT_EQ(find_decimal_point(c.text, c.point, c.delim), c.expected)
      << "text " << c.text;
}

}  // namespace
