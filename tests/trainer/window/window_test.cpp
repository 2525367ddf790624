// The trainer's window driven from this separate process, as a user would drive it.
#include <windows.h>

#include <mmsystem.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "WindowDriver.h"

using namespace std::chrono_literals;
using driver::Trainer;

namespace {

const char* const kKey = "Software\\Quenby\\Dahdit";

std::string RegQuery() { return driver::RunAndCapture("reg.exe query \"HKCU\\Software\\Quenby\\Dahdit\""); }

// The value's data as `reg query` prints it ("0x19", "0A0B..."), or "" when it is not listed.
std::string RegData(const std::string& listing, const std::string& name) {
  std::istringstream in(listing);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string n, type, data;
    if (words >> n >> type >> data && n == name) return data;
  }
  return {};
}

void RegAdd(const std::string& name, const std::string& type, const std::string& data) {
  driver::RunAndCapture("reg.exe add \"HKCU\\Software\\Quenby\\Dahdit\" /v " + name + " /t " + type + " /d " + data +
                        " /f");
}

bool SoundDeviceAvailable() { return waveOutGetNumDevs() > 0; }

int CountLines(const std::string& text, const std::string& prefix) {
  int n = 0;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) ++n;
  return n;
}

std::vector<std::string> LinesWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
  return out;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
  return s;
}

class TrainerWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    RegDeleteTreeA(HKEY_CURRENT_USER, kKey);
    folder_ = driver::TempFolder("dahdit");
  }
  // A text file in the test's folder, chosen through the trainer's open dialog.
  void UseTextFile(Trainer& t, const std::string& name, const std::string& text) {
    driver::WriteFile(folder_ + name, text);
    t.SelectType(3);
    ASSERT_TRUE(driver::WaitUntil([&] { return t.SelectedType() == 3; }, 5s));
    ASSERT_TRUE(t.ChooseTextFile(folder_ + name));
  }
  std::string folder_;
};

TEST_F(TrainerWindow, FirstRunShowsDefaultsAndStoresThemAtExit) {
  {
    Trainer t(folder_);
    ASSERT_TRUE(t.Started());
    EXPECT_EQ(t.Title(), "Dahdit - 25 wpm Normal spacing");
    EXPECT_EQ(t.Status(), "Dahdit 1.0 - Morse code practice");
    EXPECT_TRUE(t.Enabled(driver::kStart));
    EXPECT_FALSE(t.Enabled(driver::kPause));
    EXPECT_EQ(driver::WindowText(t.Control(driver::kPause)), "&Pause");
    EXPECT_EQ(t.TrackPos(driver::kSpeed), 25);
    EXPECT_EQ(t.TrackPos(driver::kSpacing), 0);
    EXPECT_EQ(t.TrackPos(driver::kPitch), 8);
    EXPECT_EQ(t.TrackPos(driver::kVolume), 0);
    EXPECT_EQ(t.SelectedType(), 0);
    EXPECT_EQ(driver::WindowText(t.Control(driver::kKoch)), "2");
    EXPECT_FALSE(t.Checked(driver::kDispEnd));
    EXPECT_FALSE(t.Checked(driver::kMakeWav));
    RECT client{};
    GetClientRect(t.Window(), &client);
    EXPECT_EQ(client.right, 544);
    EXPECT_EQ(client.bottom, 335);
    const LONG style = GetWindowLongA(t.Window(), GWL_STYLE);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    ASSERT_TRUE(t.Close());
  }
  const std::string reg = RegQuery();
  EXPECT_EQ(RegData(reg, "Speed"), "0x19") << reg;
  EXPECT_EQ(RegData(reg, "Spacing"), "0x0");
  EXPECT_EQ(RegData(reg, "Test"), "0x0");
  EXPECT_EQ(RegData(reg, "Pitch"), "0x8");
  EXPECT_EQ(RegData(reg, "Volume"), "0x0");
  EXPECT_EQ(RegData(reg, "DisplayAtEnd"), "0x0");
  EXPECT_EQ(RegData(reg, "RecordToWav"), "0x0");
  EXPECT_EQ(RegData(reg, "KochChars"), "0x2");
  EXPECT_EQ(RegData(reg, "WindowPos").size(), 40u) << reg;
}

TEST_F(TrainerWindow, StoredValuesGoThroughTheControlsAndAreClamped) {
  RegAdd("Test", "REG_DWORD", "7");
  RegAdd("Speed", "REG_DWORD", "5");
  RegAdd("DisplayAtEnd", "REG_DWORD", "2");
  RegAdd("RecordToWav", "REG_DWORD", "1");
  RegAdd("Spacing", "REG_DWORD", "99");
  RegAdd("KochChars", "REG_DWORD", "77");
  RegAdd("Pitch", "REG_SZ", "5");  // not a number: the default
  RegAdd("Volume", "REG_DWORD", "3");
  {
    Trainer t(folder_);
    ASSERT_TRUE(t.Started());
    EXPECT_EQ(t.SelectedType(), 4);
    EXPECT_EQ(t.TrackPos(driver::kSpeed), 10);
    EXPECT_EQ(t.Title(), "Dahdit - 10 wpm Very long spacing");
    EXPECT_FALSE(t.Checked(driver::kDispEnd));
    EXPECT_TRUE(t.Checked(driver::kMakeWav));
    EXPECT_EQ(driver::WindowText(t.Control(driver::kKoch)), "40");
    EXPECT_EQ(t.TrackPos(driver::kPitch), 8);
    EXPECT_EQ(t.TrackPos(driver::kVolume), 3);
    ASSERT_TRUE(t.Close());
  }
  const std::string reg = RegQuery();
  EXPECT_EQ(RegData(reg, "Test"), "0x4") << reg;
  EXPECT_EQ(RegData(reg, "Speed"), "0xa");
  EXPECT_EQ(RegData(reg, "DisplayAtEnd"), "0x0");
  EXPECT_EQ(RegData(reg, "RecordToWav"), "0x1");
  EXPECT_EQ(RegData(reg, "Spacing"), "0xc");
  EXPECT_EQ(RegData(reg, "KochChars"), "0x28");
  EXPECT_EQ(RegData(reg, "Pitch"), "0x8");
  EXPECT_EQ(RegData(reg, "Volume"), "0x3");
}

TEST_F(TrainerWindow, MinimisedCloseKeepsTheLastNormalPlace) {
  {
    Trainer t(folder_);
    ASSERT_TRUE(t.Started());
    SetWindowPos(t.Window(), nullptr, 150, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(t.Window(), SW_MINIMIZE);
    ASSERT_TRUE(driver::WaitUntil([&] { return IsIconic(t.Window()) != FALSE; }, 5s));
    ASSERT_TRUE(t.Close());
  }
  const std::string pos = RegData(RegQuery(), "WindowPos");
  ASSERT_EQ(pos.size(), 40u);
  EXPECT_EQ(pos.substr(0, 2), "01");                  // minimised
  EXPECT_EQ(pos.substr(8, 8), "64000000");            // top 100
  EXPECT_EQ(pos.substr(16, 8), "96000000");           // left 150
  {
    Trainer t(folder_);
    ASSERT_TRUE(t.Started());
    EXPECT_FALSE(IsIconic(t.Window()));
    RECT r{};
    GetWindowRect(t.Window(), &r);
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.top, 100);
    ASSERT_TRUE(t.Close());
  }
  EXPECT_EQ(RegData(RegQuery(), "WindowPos").substr(0, 2), "00");
}

TEST_F(TrainerWindow, UnusableStoredPlacesAreIgnored) {
  struct Case {
    const char* record;  // state, 3 spare, top, left, width, height
    int left, top;       // where the window may be: -1 = not the stored value
  };
  // Height 40 or less: ignored entirely. Left at or beyond the screen width: top only.
  for (const Case& c : {Case{"0000000032000000C8000000260200002800000000", -1, -1},
                        Case{"00000000320000001027000026020000F0000000", -1, 50}}) {
    RegDeleteTreeA(HKEY_CURRENT_USER, kKey);
    RegAdd("WindowPos", "REG_BINARY", std::string(c.record).substr(0, 40));
    Trainer t(folder_);
    ASSERT_TRUE(t.Started());
    RECT r{};
    GetWindowRect(t.Window(), &r);
    EXPECT_NE(r.left, 200);
    EXPECT_NE(r.left, 10000);
    if (c.top >= 0) EXPECT_EQ(r.top, c.top);
    else EXPECT_NE(r.top, 50);
    ASSERT_TRUE(t.Close());
  }
}

TEST_F(TrainerWindow, TrackBarsUpdateTitleAtOnce) {
  Trainer t(folder_);
  ASSERT_TRUE(t.Started());
  t.PressKey(driver::kSpeed, VK_DOWN, 5);
  EXPECT_TRUE(driver::WaitUntil([&] { return t.Title() == "Dahdit - 30 wpm Normal spacing"; }, 5s)) << t.Title();
  t.PressKey(driver::kSpacing, VK_DOWN, 2);
  EXPECT_TRUE(driver::WaitUntil([&] { return t.Title() == "Dahdit - 30 wpm Increased spacing"; }, 5s)) << t.Title();
  t.PressKey(driver::kSpacing, VK_END);
  EXPECT_TRUE(driver::WaitUntil([&] { return t.Title() == "Dahdit - 30 wpm Very long spacing"; }, 5s)) << t.Title();
  t.PressKey(driver::kSpeed, VK_HOME);
  EXPECT_TRUE(driver::WaitUntil([&] { return t.Title() == "Dahdit - 10 wpm Very long spacing"; }, 5s)) << t.Title();
  ASSERT_TRUE(t.Close());
  EXPECT_EQ(RegData(RegQuery(), "Speed"), "0xa");
  EXPECT_EQ(RegData(RegQuery(), "Spacing"), "0xc");
}

TEST_F(TrainerWindow, FileButtonWorksOnlyForTheFileTypeAndStartNeedsAFile) {
  Trainer t(folder_);
  ASSERT_TRUE(t.Started());
  t.Click(driver::kTextFile);
  EXPECT_FALSE(driver::WaitUntil([&] { return t.FindOwnedWindow("Select text file for test") != nullptr; }, 1500ms));
  t.SelectType(3);
  ASSERT_TRUE(driver::WaitUntil([&] { return t.SelectedType() == 3; }, 5s));
  t.Click(driver::kStart);
  EXPECT_TRUE(t.WaitStatus("No test file selected!", 5s)) << t.Status();
  EXPECT_TRUE(t.Enabled(driver::kStart));
  EXPECT_FALSE(t.Enabled(driver::kPause));
  ASSERT_TRUE(t.Close());
}

// Run by the ctest entry dahdit_no_sound_server, which points the sound server nowhere; with a
// working device there is nothing to see, so it skips.
class NoSoundServer : public TrainerWindow {
 protected:
  void SetUp() override {
    if (SoundDeviceAvailable()) GTEST_SKIP() << "a sound device is available";
    TrainerWindow::SetUp();
  }
};

TEST_F(NoSoundServer, StartReportsTheErrorAndTheWindowStaysUsable) {
  Trainer t(folder_);
  ASSERT_TRUE(t.Started());
  UseTextFile(t, "cq.txt", "cq\r\n");
  t.Click(driver::kStart);
  HWND box = nullptr;
  ASSERT_TRUE(driver::WaitUntil([&] { return (box = t.FindOwnedWindow("Warning")) != nullptr; }, 15s));
  EXPECT_EQ(driver::WindowText(GetDlgItem(box, 0xFFFF)), "Error opening waveform audio!\r\ndevice ID out of range");
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(driver::WaitUntil([&] { return !IsWindow(box); }, 5s));
  EXPECT_TRUE(driver::WaitUntil([&] { return t.Enabled(driver::kStart); }, 5s));
  EXPECT_FALSE(t.Enabled(driver::kPause));
  EXPECT_EQ(t.Status(), "Test not started: sound device not available (device ID out of range)");
  // Nothing was queued and nothing is taken back: a second Start fails the same clean way.
  t.Click(driver::kStart);
  ASSERT_TRUE(driver::WaitUntil([&] { return (box = t.FindOwnedWindow("Warning")) != nullptr; }, 15s));
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(driver::WaitUntil([&] { return t.Enabled(driver::kStart); }, 5s));
  EXPECT_EQ(CountLines(t.Trace(), "open failed 2"), 2);
  ASSERT_TRUE(t.Close());
}

class TrainerSound : public TrainerWindow {
 protected:
  void SetUp() override {
    if (!SoundDeviceAvailable()) GTEST_SKIP() << "no sound device";
    TrainerWindow::SetUp();
  }
};

TEST_F(TrainerSound, ATestOfNCharactersGivesNBufferDonesAndEndsFinished) {
  const std::string text = "cq de\r\n";
  Trainer t(folder_);
  ASSERT_TRUE(t.Started());
  t.PressKey(driver::kSpeed, VK_END);  // 60 wpm keeps the test short
  UseTextFile(t, "short.txt", text);
  t.Click(driver::kStart);
  ASSERT_TRUE(t.WaitStatus("Test finished", 30s)) << t.Status() << "\n" << t.Trace();
  const std::string trace = t.Trace();
  EXPECT_EQ(CountLines(trace, "done "), static_cast<int>(text.size())) << trace;
  const auto statuses = LinesWith(trace, "status ");
  ASSERT_GE(statuses.size(), 3u);
  EXPECT_EQ(statuses[0], "Test started");
  EXPECT_EQ(statuses[statuses.size() - 2], "Test running: 100%");
  EXPECT_EQ(statuses.back(), "Test finished");
  EXPECT_EQ(LinesWith(trace, "closed sent=").back(), "CQ DE\\x0D\\x0A");
  EXPECT_EQ(t.Text(), "cq de\r\n");
  EXPECT_TRUE(t.Enabled(driver::kStart));
  EXPECT_FALSE(t.Enabled(driver::kPause));
  ASSERT_TRUE(t.Close());
}

}  // namespace
