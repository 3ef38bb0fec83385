// Scratch device directories for the font and device description tests.
#ifndef VEMTA_TEST_DEVICE_FIXTURE_H
#define VEMTA_TEST_DEVICE_FIXTURE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "error.h"
#include "font.h"

// A device directory "dev<name>" in a temporary font directory that lies
// in front of the font path; making one selects that device.
class scratch_device {
public:
  explicit scratch_device(const std::string &name) : dir(root() / ("dev" + name))
  {
    std::filesystem::create_directories(dir);
    device_name = name;
    device = device_name.c_str();
  }
  void write(const std::string &file, const std::string &text) const
  {
    std::ofstream(dir / file, std::ios::binary) << text;
  }
  std::string path(const std::string &file) const { return (dir / file).string(); }
  // Puts the scratch directory and our own data in front of the font path.
  static void use_test_font_path() { root(); }

private:
  std::filesystem::path dir;
  std::string device_name;

  struct temp_root {
    std::filesystem::path path;
    temp_root()
    {
      std::string tmpl = (std::filesystem::temp_directory_path() /
                          "vemta-font-test-XXXXXX").string();
      path = mkdtemp(tmpl.data());
      font::command_line_font_dir(path.c_str());
      // Our data also when the test runs outside ctest's environment.
      font::command_line_font_dir(VEMTA_SOURCE_DIR "/tests/fixtures/font");
      font::command_line_font_dir(VEMTA_SOURCE_DIR "/font");
    }
    ~temp_root() { std::filesystem::remove_all(path); }
  };
  static const std::filesystem::path &root()
  {
    static temp_root r;
    return r.path;
  }
};

// Resets the device parameters that load_desc keeps between readings, and
// names the program in messages.
class device_test : public ::testing::Test {
protected:
  void SetUp() override
  {
    saved_program = program_name;
    saved_device = device;
    program_name = "test";
    scratch_device::use_test_font_path();
    device_desc.is_unicode = 0;
    device_desc.unscaled_charwidths = 0;
    device_desc.tcommand = 0;
    device_desc.hor = device_desc.vert = device_desc.sizescale = 1;
    font::set_unknown_desc_command_handler(nullptr);
  }
  void TearDown() override
  {
    program_name = saved_program;
    device = saved_device;
    font::set_unknown_desc_command_handler(nullptr);
  }

  // Loads DESC of the current device, returning what it wrote on stderr.
  static std::string load_desc_messages(int *result)
  {
    ::testing::internal::CaptureStderr();
    *result = font::load_desc();
    return ::testing::internal::GetCapturedStderr();
  }

private:
  const char *saved_program;
  const char *saved_device;
};

// A DESC of a typesetter-like device for metric tests.
inline std::string typesetter_desc(int unitwidth = 1000,
                                   const std::string &extra = "")
{
  return "res 72000\nunitwidth " + std::to_string(unitwidth) +
         "\nsizescale 1000\nfonts 1 R\nsizes 1000-100000 0\n" + extra;
}

#endif
