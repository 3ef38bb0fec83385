/*
 * Captures what a callback writes on standard error as separate lines, and swaps fixed device
 * parameters in and out around a test.
 */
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

// The saved array is filled as res, hor, vert, sizescale; the destructor restores by the same
// indices.
test_device::test_device()
  : saved{device_desc.res, device_desc.hor, device_desc.vert,
          device_desc.sizescale}
{
  device_desc.res = 72000;
  device_desc.hor = 1;
  device_desc.vert = 1;
  device_desc.sizescale = 1000;
}

test_device::~test_device()
{
  device_desc.res = saved[0];
  device_desc.hor = saved[1];
  device_desc.vert = saved[2];
  device_desc.sizescale = saved[3];
}
