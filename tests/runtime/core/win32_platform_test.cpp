// The Win32 side of the platform interface, under Wine: the trace file.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Win32CorePlatform.h"

namespace taluma {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class Win32PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / "taluma_win32_platform";
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  fs::path dir_;
};

TEST_F(Win32PlatformTest, TraceFileIsCreatedEmptyAndAppendedTo) {
  Win32CorePlatform platform;
  const std::string name = (dir_ / "trace.txt").string();
  std::ofstream(name) << "old content";
  ASSERT_TRUE(platform.CreateTraceFile(name));
  EXPECT_EQ(Slurp(name), "");
  platform.AppendTrace(name, "1\tOK = true\tREM\r\n");
  platform.AppendTrace(name, "2\tOK = true\tEND\r\n");
  EXPECT_EQ(Slurp(name), "1\tOK = true\tREM\r\n2\tOK = true\tEND\r\n");
  EXPECT_FALSE(platform.CreateTraceFile((dir_ / "no such dir" / "t.txt").string()));
}

}  // namespace
}  // namespace taluma
