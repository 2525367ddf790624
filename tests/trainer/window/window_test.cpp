// The trainer's window driven from this separate process, as a user would drive it.
#include <windows.h>

#include <mmsystem.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "WindowDriver.h"
#include "mainform/SettingsIds.h"
#include "wave/Recording.h"
#include "morse/MorseCode.h"

using namespace std::chrono_literals;
using driver::Trainer;

namespace {

// The same key is spelled out again in RegQuery and RegAdd, so a change must be made in all three
// places.
const char* const kKey = "Software\\Quenby\\Dahdit";

std::string RegQuery() { return driver::RunAndCapture("reg.exe query \"HKCU\\Software\\Quenby\\Dahdit\""); }

// The value's data as `reg query` prints it ("0x19", "0A0B..."), or "" when it is not listed.
std::string RegData(const std::string& listing, const std::string& name) {
  // Splits a line at blanks and compares the first word with the name: "Speed REG_DWORD 0x19"
  // gives "0x19" for "Speed". Lines of fewer than three words are passed over, and data containing
  // blanks would come back cut at the first one.
  std::istringstream in(listing);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string n, type, data;
    if (words >> n >> type >> data && n == name) return data;
  }
  return {};
}

// Nothing is quoted here, so name and data must be free of blanks. The /f switch overwrites an
// existing value without asking, which would otherwise leave reg.exe waiting for an answer.
void RegAdd(const std::string& name, const std::string& type, const std::string& data) {
  driver::RunAndCapture("reg.exe add \"HKCU\\Software\\Quenby\\Dahdit\" /v " + name + " /t " + type + " /d " + data +
                        " /f");
}

// Every named value as Wine's `reg query` lists it, e.g. {"Speed", "0x19"}.
void ExpectStored(const std::vector<std::pair<std::string, std::string>>& values) {
  // Queried once for the whole list, so the values compared all come from the same moment, and the
  // listing can be shown with a failure.
  const std::string listing = RegQuery();
  for (const auto& [name, data] : values) EXPECT_EQ(RegData(listing, name), data) << name << "\n" << listing;
}

bool SoundDeviceAvailable() { return waveOutGetNumDevs() > 0; }

// Counts by prefix, so a short prefix takes in longer words: "open" also counts "open failed 2".
int CountLines(const std::string& text, const std::string& prefix) {
  int n = 0;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) ++n;
  return n;
}

// Returns the rest of each matching line in the order of the text, so back() is the latest entry
// of a trace. Callers using back() need at least one match.
std::vector<std::string> LinesWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
  return out;
}

// Gives each test first-run settings and a folder of its own. The settings key is shared by the
// whole user account, so two of these tests must not run at the same time, and a test that wants
// stored values has to add them after SetUp and before it creates its Trainer.
class TrainerWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    RegDeleteTreeA(HKEY_CURRENT_USER, kKey);
    folder_ = driver::TempFolder("dahdit");
  }
  // Each folder holds copies of the trainer and the encoder: kept, they pile up in the prefix run after run.
  void TearDown() override {
    // The error_code overload reports a failure instead of throwing, so a file still in use does
    // not fail the test. TearDown also runs after a skipped SetUp, with folder_ still empty.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // A text file in the test's folder, chosen through the trainer's open dialog.
  void UseTextFile(Trainer& t, const std::string& name, const std::string& text) {
    // The order matters: the file has to exist before the dialog is asked for it, and the file
    // button answers only while type 3 is selected. SelectType merely posts a click, hence the
    // wait before going on.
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
    EXPECT_TRUE(t.Enabled(driver::kStartId));
    EXPECT_FALSE(t.Enabled(driver::kPauseId));
    EXPECT_EQ(driver::WindowText(t.Control(driver::kPauseId)), "&Pause");
    EXPECT_EQ(t.TrackPos(driver::kSpeedId), 25);
    EXPECT_EQ(t.TrackPos(driver::kSpacingId), 0);
    EXPECT_EQ(t.TrackPos(driver::kPitchId), 8);
    EXPECT_EQ(t.TrackPos(driver::kVolumeId), 0);
    EXPECT_EQ(t.SelectedType(), 0);
    EXPECT_EQ(driver::WindowText(t.Control(driver::kKochId)), "2");
    EXPECT_FALSE(t.Checked(driver::kDispEndId));
    EXPECT_FALSE(t.Checked(driver::kMakeWavId));
    RECT client{};
    GetClientRect(t.Window(), &client);
    // The status line fills the bottom of this area: it starts at 316 and is 19 high, which ends
    // at 335.
    EXPECT_EQ(client.right, 544);
    EXPECT_EQ(client.bottom, 335);
    // Left, top, width, height in client coordinates (the spin edit's arrows take part of its 40).
    const struct {
      int id;
      RECT place;
    } layout[] = {
        {driver::kStartId, {8, 16, 96, 25}},       {driver::kPauseId, {8, 48, 96, 25}},
        {driver::kDispEndId, {8, 80, 96, 17}},     {driver::kMakeWavId, {8, 168, 97, 17}},
        {driver::kTextWinId, {112, 8, 422, 177}},  {driver::kSpeedId, {24, 208, 33, 98}},
        {driver::kSpacingId, {128, 208, 33, 98}},  {driver::kPitchId, {388, 208, 33, 98}},
        {driver::kVolumeId, {488, 208, 33, 98}},   {driver::kTextFileId, {320, 268, 20, 16}},
        {driver::kStatusId, {0, 316, 544, 19}},
    };
    for (const auto& l : layout) {
      RECT r{};
      GetWindowRect(t.Control(l.id), &r);
      // A null source window means screen coordinates. The RECT is passed as two points, so both
      // corners are moved into the client area in one call.
      MapWindowPoints(nullptr, t.Window(), reinterpret_cast<POINT*>(&r), 2);
      EXPECT_EQ(r.left, l.place.left) << l.id;
      EXPECT_EQ(r.top, l.place.top) << l.id;
      // The right and bottom members of place hold a width and a height, so they are compared with
      // differences and not with edges.
      EXPECT_EQ(r.right - r.left, l.place.right) << l.id;
      EXPECT_EQ(r.bottom - r.top, l.place.bottom) << l.id;
    }
    RECT koch{};
    GetWindowRect(t.Control(driver::kKochId), &koch);
    MapWindowPoints(nullptr, t.Window(), reinterpret_cast<POINT*>(&koch), 2);
    EXPECT_EQ(koch.left, 320);
    EXPECT_EQ(koch.top, 208);
    const LONG style = GetWindowLongA(t.Window(), GWL_STYLE);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    ASSERT_TRUE(t.Close());
  }
  // Settings are written when the trainer closes, so the registry is read after Close has
  // succeeded. 0x19 is the default speed of 25.
  ExpectStored({{"Speed", "0x19"}, {"Spacing", "0x0"}, {"Test", "0x0"}, {"Pitch", "0x8"}, {"Volume", "0x0"},
                {"DisplayAtEnd", "0x0"}, {"RecordToWav", "0x0"}, {"KochChars", "0x2"}});
  // reg.exe prints two hex digits a byte, so 40 digits stand for the 20-byte window-place record.
  EXPECT_EQ(RegData(RegQuery(), "WindowPos").size(), 40u);
}

TEST_F(TrainerWindow, StoredValuesGoThroughTheControlsAndAreClamped) {
  // These go in before the trainer starts, since it reads its settings at start-up. Most lie
  // outside the range of their control: type 7 ends as 4, speed 5 as 10, spacing 99 as 12 and Koch
  // 77 as 40.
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
    EXPECT_EQ(t.TrackPos(driver::kSpeedId), 10);
    EXPECT_EQ(t.Title(), "Dahdit - 10 wpm Very long spacing");
    // A stored 2 does not count as ticked; the box starts clear and 0 is written back at exit.
    EXPECT_FALSE(t.Checked(driver::kDispEndId));
    EXPECT_TRUE(t.Checked(driver::kMakeWavId));
    EXPECT_EQ(driver::WindowText(t.Control(driver::kKochId)), "40");
    EXPECT_EQ(t.TrackPos(driver::kPitchId), 8);
    EXPECT_EQ(t.TrackPos(driver::kVolumeId), 3);
    ASSERT_TRUE(t.Close());
  }
  // What is stored at exit is the controls' state and not the values read: 12 appears as 0xc, 40
  // as 0x28, and the text stored for Pitch has become the number 8.
  ExpectStored({{"Test", "0x4"}, {"Speed", "0xa"}, {"DisplayAtEnd", "0x0"}, {"RecordToWav", "0x1"},
                {"Spacing", "0xc"}, {"KochChars", "0x28"}, {"Pitch", "0x8"}, {"Volume", "0x3"}});
}

TEST_F(TrainerWindow, MinimisedCloseKeepsTheLastNormalPlace) {
  {
    Trainer t(folder_);
    ASSERT_TRUE(t.Started());
    // Moves the window to left 150, top 100. SWP_NOSIZE makes the two zero sizes count for
    // nothing.
    SetWindowPos(t.Window(), nullptr, 150, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(t.Window(), SW_MINIMIZE);
    // The window belongs to another process, so the test waits until it really is minimised; a
    // close before that would store the normal state.
    ASSERT_TRUE(driver::WaitUntil([&] { return IsIconic(t.Window()) != FALSE; }, 5s));
    ASSERT_TRUE(t.Close());
  }
  const std::string pos = RegData(RegQuery(), "WindowPos");
  ASSERT_EQ(pos.size(), 40u);
  // Two digits a byte: the state is at digit 0, the spare bytes at 2, top at 8 and left at 16. The
  // fields are little-endian, so 100, or 0x64, reads "64000000" and 150, or 0x96, reads
  // "96000000".
  EXPECT_EQ(pos.substr(0, 2), "01");                  // minimised
  EXPECT_EQ(pos.substr(8, 8), "64000000");            // top 100
  EXPECT_EQ(pos.substr(16, 8), "96000000");           // left 150
  {
    // The second start must use the stored place yet open as a normal window, although the record
    // says minimised.
    Trainer t(folder_);
    ASSERT_TRUE(t.Started());
    EXPECT_FALSE(IsIconic(t.Window()));
    RECT r{};
    GetWindowRect(t.Window(), &r);
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.top, 100);
    ASSERT_TRUE(t.Close());
  }
  // Closing from the normal state replaces the minimised mark, so it does not stick from one run
  // to the next.
  EXPECT_EQ(RegData(RegQuery(), "WindowPos").substr(0, 2), "00");
}

// Both records ask for top 50. The first also asks for left 200 but has height 0x28, which is 40,
// so neither coordinate may be used. The second has height 240 and left 0x2710, which is 10000, so
// its top is taken and its left is not.
TEST_F(TrainerWindow, UnusableStoredPlacesAreIgnored) {
  struct Case {
    const char* record;  // state, 3 spare, top, left, width, height
    int left, top;       // where the window may be: -1 = not the stored value
  };
  // Height 40 or less: ignored entirely. Left at or beyond the screen width: top only.
  for (const Case& c : {Case{"0000000032000000C8000000260200002800000000", -1, -1},
                        Case{"00000000320000001027000026020000F0000000", -1, 50}}) {
    // The trainer of the round before stored its own settings at exit, so the key is cleared again
    // before the next record goes in.
    RegDeleteTreeA(HKEY_CURRENT_USER, kKey);
    // The first record is written with two digits too many; the cut brings both to 40 digits, or
    // 20 bytes.
    RegAdd("WindowPos", "REG_BINARY", std::string(c.record).substr(0, 40));
    Trainer t(folder_);
    ASSERT_TRUE(t.Started());
    RECT r{};
    GetWindowRect(t.Window(), &r);
    // Both stored left values are ruled out in both rounds, which needs no case distinction.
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
  // Each key press moves the bar one step, so five from the default 25 give 30. VK_HOME and VK_END
  // below go to the ends of a bar, 10 for speed and 12 for spacing.
  t.PressKey(driver::kSpeedId, VK_DOWN, 5);
  EXPECT_TRUE(driver::WaitUntil([&] { return t.Title() == "Dahdit - 30 wpm Normal spacing"; }, 5s)) << t.Title();
  t.PressKey(driver::kSpacingId, VK_DOWN, 2);
  EXPECT_TRUE(driver::WaitUntil([&] { return t.Title() == "Dahdit - 30 wpm Increased spacing"; }, 5s)) << t.Title();
  t.PressKey(driver::kSpacingId, VK_END);
  EXPECT_TRUE(driver::WaitUntil([&] { return t.Title() == "Dahdit - 30 wpm Very long spacing"; }, 5s)) << t.Title();
  t.PressKey(driver::kSpeedId, VK_HOME);
  EXPECT_TRUE(driver::WaitUntil([&] { return t.Title() == "Dahdit - 10 wpm Very long spacing"; }, 5s)) << t.Title();
  ASSERT_TRUE(t.Close());
  // The ends reached by keyboard are also what gets stored: 10 is 0xa and 12 is 0xc.
  EXPECT_EQ(RegData(RegQuery(), "Speed"), "0xa");
  EXPECT_EQ(RegData(RegQuery(), "Spacing"), "0xc");
}

TEST_F(TrainerWindow, FileButtonWorksOnlyForTheFileTypeAndStartNeedsAFile) {
  Trainer t(folder_);
  ASSERT_TRUE(t.Started());
  t.Click(driver::kTextFileId);
  // Success here is the wait running out, so this line costs the full 1.5 s whenever the test
  // passes.
  EXPECT_FALSE(driver::WaitUntil([&] { return t.FindOwnedWindow("Select text file for test") != nullptr; }, 1500ms));
  t.SelectType(3);
  ASSERT_TRUE(driver::WaitUntil([&] { return t.SelectedType() == 3; }, 5s));
  t.Click(driver::kStartId);
  EXPECT_TRUE(t.WaitStatus("No test file selected!", 5s)) << t.Status();
  // A refused Start must leave the buttons as they were, ready for another try after a file is
  // chosen.
  EXPECT_TRUE(t.Enabled(driver::kStartId));
  EXPECT_FALSE(t.Enabled(driver::kPauseId));
  ASSERT_TRUE(t.Close());
}

// A text file no test can be made of gets the same words in the status line as on batch mode's error
// line, and the window stays ready for the next Start.
TEST_F(TrainerWindow, BadTextFilesGetTheSameMessagesAsInBatchMode) {
  struct Case {
    std::string name;
    std::string content;
    bool goneBeforeStart;  // chosen, then removed: the dialog only offers files that exist
  };
  const Case cases[] = {
      {"empty.txt", "", false},
      {"no-code.txt", "~^{}|<>;:()[]\\_\r\n", false},
      {"long.txt", std::string(1500000, 'E'), false},  // past what a WAV file holds at 25 wpm
      {"gone.txt", "cq\r\n", true},
  };
  // One window serves all the cases, so each refusal also shows that the one before it left the
  // trainer usable.
  Trainer t(folder_);
  ASSERT_TRUE(t.Started());
  for (const Case& c : cases) {
    UseTextFile(t, c.name, c.content);
    const std::string file = folder_ + c.name;
    // Removed before batch mode runs, so that batch mode and the window both meet the file in the
    // same state.
    if (c.goneBeforeStart) DeleteFileA(file.c_str());
    // Batch mode at the window's first-run settings (25 wpm, normal spacing).
    DWORD status = 0;
    std::string line = driver::RunAndCapture(
        "\"" + folder_ + "dahdit.exe\" --out \"" + folder_ + "out\" --type file --file \"" + file + "\"", &status);
    EXPECT_EQ(status, 2u) << c.name;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // The message proper starts after the 8 characters of "dahdit: ". The expected words are taken
    // from batch mode itself, so a new wording shared by both needs no change here.
    ASSERT_EQ(line.rfind("dahdit: ", 0), 0u) << line;
    const std::string message = line.substr(8);

    t.Click(driver::kStartId);
    EXPECT_TRUE(t.WaitStatus(message, 10s)) << c.name << ": the window says \"" << t.Status() << "\"";
    EXPECT_TRUE(t.Enabled(driver::kStartId)) << c.name;
    EXPECT_FALSE(t.Enabled(driver::kPauseId)) << c.name;
  }
  ASSERT_TRUE(t.Close());
}

// Run by the ctest entry dahdit_no_sound_server, which points the sound server nowhere; with a
// working device there is nothing to see, so it skips.
class NoSoundServer : public TrainerWindow {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp, so neither the registry nor a folder is touched, and the test
    // body does not run.
    if (SoundDeviceAvailable()) GTEST_SKIP() << "a sound device is available";
    TrainerWindow::SetUp();
  }
};

TEST_F(NoSoundServer, StartReportsTheErrorAndTheWindowStaysUsable) {
  Trainer t(folder_);
  ASSERT_TRUE(t.Started());
  UseTextFile(t, "cq.txt", "cq\r\n");
  t.Click(driver::kStartId);
  // The lambda assigns the handle while it polls, so the box found by the wait can be used
  // afterwards.
  HWND box = nullptr;
  ASSERT_TRUE(driver::WaitUntil([&] { return (box = t.FindOwnedWindow("Warning")) != nullptr; }, 15s));
  // 0xFFFF is the control id of the text in a standard message box.
  EXPECT_EQ(driver::WindowText(GetDlgItem(box, 0xFFFF)), "Error opening waveform audio!\r\ndevice ID out of range");
  // Posts the command the OK button would send. The trainer's click handler is still inside the
  // box at this point, so Start becomes available only once the box has gone.
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(driver::WaitUntil([&] { return !IsWindow(box); }, 5s));
  EXPECT_TRUE(driver::WaitUntil([&] { return t.Enabled(driver::kStartId); }, 5s));
  EXPECT_FALSE(t.Enabled(driver::kPauseId));
  EXPECT_EQ(t.Status(), "Test not started: sound device not available (device ID out of range)");
  // Nothing was queued and nothing is taken back: a second Start fails the same clean way.
  t.Click(driver::kStartId);
  ASSERT_TRUE(driver::WaitUntil([&] { return (box = t.FindOwnedWindow("Warning")) != nullptr; }, 15s));
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(driver::WaitUntil([&] { return t.Enabled(driver::kStartId); }, 5s));
  // One line for each of the two Starts. The 2 is the error code whose text is "device ID out of
  // range", as in the message box.
  EXPECT_EQ(CountLines(t.Trace(), "open failed 2"), 2);
  ASSERT_TRUE(t.Close());
}

class TrainerSound : public TrainerWindow {
 protected:
  void SetUp() override {
    // The mirror of NoSoundServer: these tests play real buffers and wait for the device to give
    // them back, so without a device they are skipped before anything is set up.
    if (!SoundDeviceAvailable()) GTEST_SKIP() << "no sound device";
    TrainerWindow::SetUp();
  }
};

TEST_F(TrainerSound, ATestOfNCharactersGivesNBufferDonesAndEndsFinished) {
  const std::string text = "cq de\r\n";
  Trainer t(folder_);
  ASSERT_TRUE(t.Started());
  t.PressKey(driver::kSpeedId, VK_END);  // 60 wpm keeps the test short
  UseTextFile(t, "short.txt", text);
  t.Click(driver::kStartId);
  ASSERT_TRUE(t.WaitStatus("Test finished", 30s)) << t.Status() << "\n" << t.Trace();
  const std::string trace = t.Trace();
  // The line end counts as two characters: "cq de" and CR LF make 7, so 7 buffers must come back.
  EXPECT_EQ(CountLines(trace, "done "), static_cast<int>(text.size())) << trace;
  const auto statuses = LinesWith(trace, "status ");
  // Guards the indexing below, which reads the first status and the last two.
  ASSERT_GE(statuses.size(), 3u);
  EXPECT_EQ(statuses[0], "Test started");
  EXPECT_EQ(statuses[statuses.size() - 2], "Test running: 100%");
  EXPECT_EQ(statuses.back(), "Test finished");
  // The trace records what was sent, in capitals and with CR and LF escaped, while the text window
  // shows the file's own small letters.
  EXPECT_EQ(LinesWith(trace, "closed sent=").back(), "CQ DE\\x0D\\x0A");
  EXPECT_EQ(t.Text(), "cq de\r\n");
  EXPECT_TRUE(t.Enabled(driver::kStartId));
  EXPECT_FALSE(t.Enabled(driver::kPauseId));
  ASSERT_TRUE(t.Close());
}

// Waits until the trace shows at least n buffer-done messages.
bool WaitDone(const Trainer& t, int n) {
  // Polls the trace, so it may return with more than n buffers done. Tests use it to act in the
  // middle of a text and must not count on an exact position.
  return driver::WaitUntil([&] { return CountLines(t.Trace(), "done ") >= n; }, 30s);
}

std::string Escaped(const std::string& text) {
  std::string out;
  // Brings a text into the form the trace uses: CR LF becomes the eight characters \x0D\x0A.
  // Backslashes are left alone, so it suits texts without them.
  for (char c : text) out += c == '\r' ? std::string("\\x0D") : c == '\n' ? std::string("\\x0A") : std::string(1, c);
  return out;
}

// Sample bytes of a text rendered at 60 wpm, normal spacing.
std::int64_t RenderedBytes(const std::string& text) {
  // Two bytes for each sample, added up character by character. The result holds for 60 wpm alone,
  // so recordings checked with it must be made at that speed.
  std::int64_t n = 0;
  for (char c : text) n += 2 * morse::CharacterSamples(static_cast<unsigned char>(c), morse::DotSamplesForWpm(60), 0);
  return n;
}

std::uint32_t Le32(const std::string& bytes, size_t at) {
  // The first byte is the lowest: 2C 01 00 00 gives 300. The cast to unsigned char keeps bytes
  // from 0x80 up from being sign-extended into the higher ones. The caller must make sure that
  // four bytes are there.
  std::uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return v;
}

TEST_F(TrainerSound, PauseAndResumeSendTheCutCharacterAgainOnce) {
  const std::string text = "paris paris paris\r\n";
  Trainer t(folder_);
  ASSERT_TRUE(t.Started());
  t.PressKey(driver::kSpeedId, VK_END);
  UseTextFile(t, "paris.txt", text);
  t.Click(driver::kStartId);
  // Five buffers back out of 19 characters puts the pause well inside the text.
  ASSERT_TRUE(WaitDone(t, 5));
  t.Click(driver::kPauseId);
  ASSERT_TRUE(t.WaitStatus("Test paused", 10s)) << t.Status();
  EXPECT_EQ(driver::WindowText(t.Control(driver::kPauseId)), "&Resume");
  EXPECT_TRUE(t.Enabled(driver::kStartId));
  EXPECT_TRUE(t.Enabled(driver::kPauseId));
  const std::string atPause = LinesWith(t.Trace(), "closed sent=").back();
  // Where the pause falls depends on timing, so the test asks just that what was sent so far is a
  // beginning of the whole text.
  EXPECT_EQ(Escaped("PARIS PARIS PARIS\r\n").rfind(atPause, 0), 0u) << atPause;

  t.Click(driver::kPauseId);
  ASSERT_TRUE(t.WaitStatus("Test finished", 30s)) << t.Status();
  const std::string trace = t.Trace();
  EXPECT_EQ(CountLines(trace, "status Test resumed"), 1);
  // The list of characters sent must equal the text exactly: the character sent again after the
  // pause may not appear in it twice.
  EXPECT_EQ(LinesWith(trace, "closed sent=").back(), Escaped("PARIS PARIS PARIS\r\n"));
  // The character cut short by the pause came back twice from the device, but is shown once.
  EXPECT_EQ(CountLines(trace, "done "), static_cast<int>(text.size()) + 1);
  EXPECT_EQ(t.Text(), text);
  ASSERT_TRUE(t.Close());
}

TEST_F(TrainerSound, DisplayAtEndShowsNothingUntilTheLastCharacterIsQueued) {
  const std::string text = "paris paris\r\n";
  Trainer t(folder_);
  ASSERT_TRUE(t.Started());
  t.PressKey(driver::kSpeedId, VK_END);
  t.Click(driver::kDispEndId);
  // The click is posted, so the box has to be seen ticked before the test is started with it.
  ASSERT_TRUE(driver::WaitUntil([&] { return t.Checked(driver::kDispEndId); }, 5s));
  UseTextFile(t, "paris.txt", text);
  t.Click(driver::kStartId);
  // With 8 of the 13 characters played the window must still be empty; without the option they
  // would show by now.
  ASSERT_TRUE(WaitDone(t, 8));
  EXPECT_EQ(t.Text(), "");
  ASSERT_TRUE(t.WaitStatus("Test finished", 30s)) << t.Status();
  EXPECT_EQ(t.Text(), text);
  ASSERT_TRUE(t.Close());
  EXPECT_EQ(RegData(RegQuery(), "DisplayAtEnd"), "0x1");
}

// Adds an encoder beside the trainer and switches recording on. The file names the helpers read
// are built from the text file's name and the speed, so tests here must use story.txt at 60 wpm.
class TrainerRecording : public TrainerSound {
 protected:
  void SetUp() override {
    TrainerSound::SetUp();
    // A skip in the base SetUp returns from that function alone. Without this check the set-up
    // would go on with an empty folder_.
    if (IsSkipped()) return;
    CopyFileA((driver::ExeFolder() + "fake_lame.exe").c_str(), (folder_ + "lame.exe").c_str(), FALSE);
    // Added after the base SetUp, which deletes the whole key.
    RegAdd("RecordToWav", "REG_DWORD", "1");
    RegAdd("Speed", "REG_DWORD", "60");
  }
  std::string Wav() const { return driver::ReadFile(folder_ + "wavfiles\\story.txt_60wpm.wav"); }
  std::string Txt() const { return driver::ReadFile(folder_ + "wavfiles\\story.txt_60wpm.txt"); }
  std::string LameArgs() const { return driver::ReadFile(folder_ + "lame-args.txt"); }
  std::string ExpectedArgs() const {
    const std::string f = folder_ + "wavfiles";
    return "\"" + f + "\\story.txt_60wpm.wav\" \"" + f +
           "\\story.txt_60wpm.mp3\" -b 32 --resample 16 --lowpass 1000 --ta \"Dahdit\" --tt\"story.txt_60wpm\"\nshow=0\n";
  }
  // Checks the header and the length of the recording, not its samples. The header takes 46 bytes:
  // 12 for RIFF and WAVE, 8 plus 18 for the format chunk and 8 for the data chunk's name and size.
  // That puts "data" at 38, its size at 42 and the first sample at 46.
  void ExpectWavHolds(const std::string& sent) const {
    const std::string wav = Wav();
    // Fatal, because the reads below would run past the end of a shorter file.
    ASSERT_GE(wav.size(), 46u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // The RIFF size leaves out the name and the size field themselves, hence 8 bytes less than the
    // file.
    EXPECT_EQ(Le32(wav, 4), wav.size() - 8);
    EXPECT_EQ(wav.substr(38, 4), "data");
    EXPECT_EQ(Le32(wav, 42), wav.size() - 46);
    EXPECT_EQ(static_cast<std::int64_t>(wav.size()) - 46, RenderedBytes(sent));
  }
};

TEST_F(TrainerRecording, EndOfTestFinishesWavTextAndStartsTheEncoder) {
  const std::string text = "cq de test\r\n";
  Trainer t(folder_);
  ASSERT_TRUE(t.Started());
  ASSERT_TRUE(t.Checked(driver::kMakeWavId));
  UseTextFile(t, "story.txt", text);
  t.Click(driver::kStartId);
  ASSERT_TRUE(t.WaitStatus("Test finished", 30s)) << t.Status();
  ASSERT_TRUE(driver::WaitUntil([&] { return !LameArgs().empty(); }, 10s));
  EXPECT_EQ(LameArgs(), ExpectedArgs());
  // The length is worked out from the text as sent, line end included, so a lost or doubled
  // character would show.
  ExpectWavHolds("CQ DE TEST\r\n");
  EXPECT_EQ(Txt(), "cq de test\r\n");
  ASSERT_TRUE(t.Close());
}

TEST_F(TrainerRecording, APauseEndsTheRecordingAndResumeRecordsNoMore) {
  const std::string text = "cq cq cq de test test\r\n";
  Trainer t(folder_);
  ASSERT_TRUE(t.Started());
  UseTextFile(t, "story.txt", text);
  t.Click(driver::kStartId);
  // Seven of 23 characters: enough for a recording with content, with plenty left to play after
  // the resume.
  ASSERT_TRUE(WaitDone(t, 7));
  t.Click(driver::kPauseId);
  ASSERT_TRUE(t.WaitStatus("Test paused", 10s)) << t.Status();
  ASSERT_TRUE(driver::WaitUntil([&] { return !LameArgs().empty(); }, 10s));
  EXPECT_EQ(LameArgs(), ExpectedArgs());
  // Everything queued up to the pause, the cut-off character included.
  std::string sent = LinesWith(t.Trace(), "closed sent=").back();
  // Needs a pause before the line end. The trace escapes CR and LF, and an escaped line end would
  // be counted as eight ordinary characters.
  ExpectWavHolds(sent);
  EXPECT_EQ(Txt(), wave::TextFileContent(t.Text()));
  // Kept to compare after the resume: the finished file must stay the same to the byte.
  const std::string wavAtPause = Wav();
  DeleteFileA((folder_ + "lame-args.txt").c_str());

  t.Click(driver::kPauseId);
  ASSERT_TRUE(t.WaitStatus("Test finished", 30s)) << t.Status();
  // Leaves time for a second encoder run to show itself before the checks that nothing was added.
  Sleep(500);
  EXPECT_EQ(LameArgs(), "");  // no second encoder run
  EXPECT_EQ(Wav(), wavAtPause);
  ASSERT_TRUE(t.Close());
}

TEST_F(TrainerSound, ClosingDuringTheLeadInOpensNoDeviceAndSavesSettings) {
  Trainer t(folder_);
  ASSERT_TRUE(t.Started());
  UseTextFile(t, "cq.txt", "cq cq\r\n");
  t.Click(driver::kStartId);
  // Start turning grey is the sign that the test has begun. Closing at once then falls before the
  // first sound is due.
  ASSERT_TRUE(driver::WaitUntil([&] { return !t.Enabled(driver::kStartId); }, 5s));
  ASSERT_TRUE(t.Close(15s));
  // The prefix covers failed attempts too, so not even a try to open the device is allowed.
  EXPECT_EQ(CountLines(t.Trace(), "open"), 0) << t.Trace();
  // The file type chosen in UseTextFile is kept although the test was cut off.
  EXPECT_EQ(RegData(RegQuery(), "Test"), "0x3");
}

TEST_F(TrainerSound, ClosingWhilePlayingStopsTheDeviceFirst) {
  Trainer t(folder_);
  ASSERT_TRUE(t.Started());
  UseTextFile(t, "cq.txt", "cq cq cq cq cq cq\r\n");
  t.Click(driver::kStartId);
  // Two buffers back prove that the device is open and playing when the close arrives.
  ASSERT_TRUE(WaitDone(t, 2));
  ASSERT_TRUE(t.Close(15s));
  const std::string trace = t.Trace();
  // Exactly one close: the device is neither left open at exit nor closed a second time.
  EXPECT_EQ(CountLines(trace, "closed"), 1) << trace;
  EXPECT_EQ(RegData(RegQuery(), "Test"), "0x3");
}

// The settings window, opened from the menu bar: its choices are stored beside the other settings
// and shown again at the next start; Cancel keeps what was there.
HWND OpenSettings(const Trainer& t) {
  // Posted, because the settings window is modal and a sent message might not return until it is
  // closed. Gives nullptr when no window appears within 10 s.
  PostMessageA(t.Window(), WM_COMMAND, MAKEWPARAM(mainform::kSettingsMenuId, 0), 0);
  HWND form = nullptr;
  driver::WaitUntil([&] { return (form = t.FindOwnedWindow(mainform::kSettingsTitle)) != nullptr; }, 10s);
  return form;
}

bool Ticked(HWND form, int id) { return SendMessageA(GetDlgItem(form, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void Press(HWND form, int id) {
  // Posts the notification a clicked button sends to its parent, then waits for the window to go.
  // The handle must not be used after this, and the main window can be looked at again.
  PostMessageA(form, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(form, id)));
  ASSERT_TRUE(driver::WaitUntil([&] { return !IsWindow(form); }, 10s));
}

TEST_F(TrainerWindow, SettingsWindowKeepsItsChoicesBesideTheOtherSettings) {
  {
    Trainer t(folder_);
    ASSERT_TRUE(t.Started());
    HWND form = OpenSettings(t);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(IsWindowEnabled(t.Window()));  // modal
    // Fresh settings leave these boxes clear, so one click ticks each. The material buttons are
    // numbered from kMaterialFirstId, so the second one is stored as GroupMaterial 1.
    for (int id : std::initializer_list<int>{mainform::kStandardTimingId, mainform::kFarnsworthId, mainform::kCosineId, mainform::kNoiseId,
                   mainform::kChirpId, mainform::kProsignsId, mainform::kMaterialFirstId + 1})
      SendMessageA(GetDlgItem(form, id), BM_CLICK, 0, 0);
    SetWindowTextA(GetDlgItem(form, mainform::kEffectiveWpmId), "8");
    SetWindowTextA(GetDlgItem(form, mainform::kSnrId), "99");  // clamped to 40
    Press(form, mainform::kSettingsOkId);
    EXPECT_TRUE(IsWindowEnabled(t.Window()));

    // Cancel keeps what OK stored.
    form = OpenSettings(t);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(Ticked(form, mainform::kStandardTimingId));
    // Unticks the box and then cancels. StandardTiming must still be stored as 1 after the close,
    // which fails if Cancel lets the change through.
    SendMessageA(GetDlgItem(form, mainform::kStandardTimingId), BM_CLICK, 0, 0);
    Press(form, mainform::kSettingsCancelId);
    ASSERT_TRUE(t.Close());
  }
  ExpectStored({{"StandardTiming", "0x1"}, {"Farnsworth", "0x1"}, {"EffectiveSpeed", "0x8"}, {"CosineEnvelope", "0x1"},
                {"RiseTime", "0x5"}, {"Noise", "0x1"}, {"NoiseSnr", "0x28"}, {"Qsb", "0x0"}, {"Qrm", "0x0"},
                {"Chirp", "0x1"}, {"GroupMaterial", "0x1"}, {"Prosigns", "0x1"}, {"Accents", "0x0"}, {"Speed", "0x19"}});
  // Added while no trainer runs: one that was still open would write its own value over it at
  // exit.
  RegAdd("QsbDepth", "REG_DWORD", "500");  // out of range: clamped
  Trainer t(folder_);
  ASSERT_TRUE(t.Started());
  HWND form = OpenSettings(t);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(Ticked(form, mainform::kFarnsworthId));
  EXPECT_TRUE(Ticked(form, mainform::kMaterialFirstId + 1));
  EXPECT_FALSE(Ticked(form, mainform::kQrmId));
  EXPECT_EQ(driver::WindowText(GetDlgItem(form, mainform::kEffectiveWpmId)), "8");
  EXPECT_EQ(driver::WindowText(GetDlgItem(form, mainform::kQsbDepthId)), "100");
  Press(form, mainform::kSettingsCancelId);
  ASSERT_TRUE(t.Close());
}

// Live play records the very samples batch mode renders for the same settings. At 60 wpm with
// Farnsworth spacing at 2 wpm and 50 extra dots a blank lasts over 7 s, more than one sound buffer:
// each line end goes out in two pieces, and is counted, shown and recorded once.
TEST_F(TrainerRecording, LivePlayRecordsWhatBatchModeRendersLongGapsIncluded) {
  // Each value has its counterpart on the batch command line below, such as EffectiveSpeed 2 and
  // --farnsworth 2, or RiseTime 3 and cosine:3. The two lists must be changed together.
  for (const auto& [name, data] : std::vector<std::pair<std::string, std::string>>{
           {"StandardTiming", "1"}, {"Farnsworth", "1"}, {"EffectiveSpeed", "2"}, {"WordSpace", "50"},
           {"CosineEnvelope", "1"}, {"RiseTime", "3"}, {"Chirp", "1"}})
    RegAdd(name, "REG_DWORD", data);
  Trainer t(folder_);
  ASSERT_TRUE(t.Started());
  // The lone LF in the file is played and shown as CR LF, which makes three characters in all.
  UseTextFile(t, "story.txt", "e\n");
  t.Click(driver::kStartId);
  ASSERT_TRUE(t.WaitStatus("Test finished", 60s)) << t.Status();
  EXPECT_EQ(CountLines(t.Trace(), "done "), 5);  // E, then CR and LF in two pieces each
  EXPECT_EQ(t.Text(), "e\r\n");
  ASSERT_TRUE(t.Close());

  // Batch mode gives its recording the same file name, so a folder of its own keeps the live one
  // from being overwritten.
  const std::string batch = folder_ + "batch";
  // Starts as a failure, so a program that could not be run does not pass for exit code 0.
  DWORD code = 1;
  const std::string out = driver::RunAndCapture(
      "\"" + folder_ + "dahdit.exe\" --out \"" + batch + "\" --type file --file \"" + folder_ +
          "story.txt\" --wpm 60 --timing standard --farnsworth 2 --word-space 50 --envelope cosine:3 --chirp",
      &code);
  ASSERT_EQ(code, 0u) << out;
  const std::string rendered = driver::ReadFile(batch + "\\story.txt_60wpm.wav");
  // At least 112046 bytes, which makes sure the long gaps were really rendered; two equally short
  // files would prove nothing about them.
  EXPECT_GT(rendered.size(), 46u + 2 * 56000);
  // Compared inside EXPECT_TRUE so that a mismatch prints the two sizes and not the whole binary
  // contents.
  EXPECT_TRUE(Wav() == rendered) << Wav().size() << " bytes recorded, " << rendered.size() << " rendered";
}

}  // namespace
