/*
 * Stands in for the device parameters and the message functions: each error or warning is kept as
 * its bare format string, its arguments dropped, for tests to inspect.
 */
#include "formatter_doubles.h"

#include "kmessages.h"
#include "units.h"

int units_per_inch = 72000;
int hresolution = 1;
int vresolution = 1;
int sizescale = 1000;

std::vector<std::string> reported_errors;
std::vector<std::string> reported_warnings;

void error(const char *format, const errarg &, const errarg &, const errarg &)
{
  reported_errors.push_back(format);
}

int warning(warning_type, const char *format, const errarg &, const errarg &,
            const errarg &)
{
  reported_warnings.push_back(format);
  return 1;
}
