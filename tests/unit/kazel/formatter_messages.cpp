#include "formatter_messages.h"

#include <gtest/gtest.h>

#include <sstream>

#include "kmessages.h"
#include "units.h"

std::vector<std::string> messages_of(const std::function<void()> &f)
{
  int saved_mask = warning_mask;
  warning_mask = WARN_TOTAL;
  testing::internal::CaptureStderr();
  f();
  std::istringstream text(testing::internal::GetCapturedStderr());
  warning_mask = saved_mask;
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);)
    lines.push_back(line);
  return lines;
}

test_device::test_device()
  : saved{units_per_inch, hresolution, vresolution, sizescale}
{
  units_per_inch = 72000;
  hresolution = 1;
  vresolution = 1;
  sizescale = 1000;
}

test_device::~test_device()
{
  units_per_inch = saved[0];
  hresolution = saved[1];
  vresolution = saved[2];
  sizescale = saved[3];
}
