// The Win32 side of the platform interface, under Wine: the trace file, window references, saving,
// the pointer moves of WINDOW CLICK.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "dialogs/ElementTypes.h"
#include "language/Lookups.h"
#include "language/Platform.h"
#include "language/Runtime.h"
#include "language/DateTime.h"
#include "win32/Win32Files.h"
#include "win32/Win32Ui.h"
#include "win32/Win32WindowQueries.h"
#include "win32/Win32Elements.h"
#include "win32/Win32Processes.h"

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
  Win32Ui platform;
  const std::string name = (dir_ / "trace.txt").string();
  std::ofstream(name) << "old content";
  ASSERT_TRUE(platform.CreateTraceFile(name));
  EXPECT_EQ(Slurp(name), "");
  platform.AppendTrace(name, "1\tOK = true\tREM\r\n");
  platform.AppendTrace(name, "2\tOK = true\tEND\r\n");
  EXPECT_EQ(Slurp(name), "1\tOK = true\tREM\r\n2\tOK = true\tEND\r\n");
  EXPECT_FALSE(platform.CreateTraceFile((dir_ / "no such dir" / "t.txt").string()));
}

// A kind is two rows, one on each side: a kind with only its model row would read its fields and
// then fail to be made.
TEST(ElementRows, EveryKindHasAModelRowAndAFactoryRow) {
  for (int k = 0; k < static_cast<int>(ElementKind::External); ++k) {
    const auto kind = static_cast<ElementKind>(k);
    const dialogs::ElementType* type = dialogs::TypeOf(kind);
    const ElementFactory* factory = FactoryOf(kind);
    ASSERT_NE(type, nullptr) << "kind " << k;
    ASSERT_NE(factory, nullptr) << "kind " << k;
    EXPECT_EQ(type->kind, kind);
    EXPECT_EQ(factory->kind, kind);
    EXPECT_NE(type->read, nullptr) << "kind " << k;
    EXPECT_NE(factory->make, nullptr) << "kind " << k;
  }
  EXPECT_EQ(dialogs::TypeOf(ElementKind::External), nullptr);
  EXPECT_EQ(FactoryOf(ElementKind::External), nullptr);
}

TEST(Win32Lookups, WindowReferencesRoundTrip) {
  Win32Windows platform;
  Install(&platform);
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "TalumaRefTestClass";
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowExA(0, wc.lpszClassName, "Taluma reference test", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50,
                              nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(hwnd, nullptr);
  const auto id = reinterpret_cast<WindowId>(hwnd);

  TheRuntime().errorCode = 0;
  EXPECT_EQ(FindWindowRef("Taluma reference test"), id);
  EXPECT_EQ(FindWindowRef("#talumareftestclass"), id);  // class names ignore case
  EXPECT_EQ(FindWindowRef(WindowRefText(FindWindowRef("Taluma reference test"))), id);
  EXPECT_EQ(FindWindowRef("desktop"), reinterpret_cast<WindowId>(GetDesktopWindow()));
  EXPECT_EQ(TheRuntime().errorCode, 0);
  DestroyWindow(hwnd);
  EXPECT_EQ(FindWindowRef(WindowRefText(id)), 0u);  // a handle that no longer names a window
  Install(static_cast<WindowPlatform*>(nullptr));
}

TEST(Win32Lookups, ReplacingAFileKeepsTheOldOneWhenTheWriteCannotHappen) {
  Win32Files platform;
  const fs::path dir = fs::temp_directory_path() / "taluma_win32_replace";
  fs::remove_all(dir);
  fs::create_directories(dir / "blocked");
  const std::string file = (dir / "list.txt").string();
  ASSERT_TRUE(platform.WriteFileReplacing(file, "old\r\n"));
  ASSERT_TRUE(platform.WriteFileReplacing(file, "new\r\n"));
  EXPECT_EQ(Slurp(file), "new\r\n");
  // A directory where the file should go: nothing written, nothing left over.
  EXPECT_FALSE(platform.WriteFileReplacing((dir / "blocked").string(), "x"));
  EXPECT_TRUE(fs::is_directory(dir / "blocked"));
  std::size_t entries = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 2u);
  fs::remove_all(dir);
}

std::string SystemText(LCTYPE type) {
  char buffer[80] = {};
  GetLocaleInfoA(GetThreadLocale(), type, buffer, sizeof buffer);
  return buffer;
}

TEST(Win32PlatformLocale, DateNamesComeFromTheThreadLocaleSundayFirst) {
  Win32Ui platform;
  const LocaleDefaults d = platform.Locale();
  EXPECT_EQ(d.dateNames.longMonths[0], SystemText(LOCALE_SMONTHNAME1));
  EXPECT_EQ(d.dateNames.shortMonths[11], SystemText(LOCALE_SABBREVMONTHNAME12));
  EXPECT_EQ(d.dateNames.longDays[0], SystemText(LOCALE_SDAYNAME7));
  EXPECT_EQ(d.dateNames.shortDays[1], SystemText(LOCALE_SABBREVDAYNAME1));
  EXPECT_EQ(d.dateNames.amString, SystemText(LOCALE_S1159));
  EXPECT_EQ(d.dateNames.longTimeFormat.find("tt"), std::string::npos);
  // 1 January 2003 was a Wednesday: the long date names it in the user's words.
  Settings s;
  s.dateNames = d.dateNames;
  s.shortDateFormat = d.shortDateFormat;
  const auto text = FormatDateTime("dddddd", 37622, s);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find(SystemText(LOCALE_SDAYNAME3)), std::string::npos) << *text;
}

// The absolute coordinates a click sends land on the pixel asked for, at both ends of the screen.
TEST(Win32Processes, ThePointerLandsOnThePixelAskedFor) {
  Win32Processes processes;
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  for (const POINT want : {POINT{0, 0}, POINT{1, 1}, POINT{width / 2, height / 3}, POINT{width - 100, height - 7},
                           POINT{width - 1, height - 1}}) {
    processes.MoveMouseTo(want.x, want.y);
    // Wine moves the X pointer after the call returns; a busy display reports the old place for a while.
    POINT got{-1, -1};
    for (int tries = 0; tries < 50; ++tries) {
      ASSERT_TRUE(GetCursorPos(&got));
      if (got.x == want.x && got.y == want.y) break;
      Sleep(20);
    }
    EXPECT_EQ(got.x, want.x) << "screen " << width << "x" << height;
    EXPECT_EQ(got.y, want.y) << "screen " << width << "x" << height;
  }
}

}  // namespace
}  // namespace taluma
