// Drives the trainer's learning windows as a user would, for learning_test.py, which judges what
// this prints and what the trainer leaves in its record from Linux. One step per run; the trainer
// keeps its record in FOLDER\appdata\Dahdit and its settings in the registry between the steps.
//
//   learn_drive.exe STEP FOLDER
//     copy         fresh settings (60 wpm, Koch with 5 characters); a test played and paused, the
//                  copy typed with errors of every kind, checked with Ctrl+Enter
//     weighted     weighting on (Ctrl+E); a test started, paused, copied right and checked
//     adaptive     adaptive Koch on (Ctrl+L); a test played, paused, copied right and checked
//     recognition  instant recognition from the keyboard: three answers, the last one wrong, Esc
//     statistics   the statistics window (Ctrl+T)
//     damaged      a check refused by a damaged record, then the record set aside
// Lines printed: NAME text, with \, CR and LF shown as \x5C, \x0D and \x0A. "SHOT name" asks for a
// screenshot: the run waits until FOLDER\shot-name.done exists.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "WindowDriver.h"
#include "mainform/LearnIds.h"

using namespace std::chrono_literals;
using driver::Trainer;

namespace {

const char* const kKey = "Software\\Quenby\\Dahdit";

std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') out += "\\x5C";
    else if (c == '\r') out += "\\x0D";
    else if (c == '\n') out += "\\x0A";
    else out += c;
  }
  return out;
}

void Say(const std::string& name, const std::string& text) {
  std::printf("%s %s\n", name.c_str(), Escaped(text).c_str());
  std::fflush(stdout);
}

[[noreturn]] void Fail(const std::string& why) {
  Say("FAIL", why);
  std::exit(1);
}

void Expect(bool ok, const std::string& why) {
  if (!ok) Fail(why);
}

// The trace's own escapes (\xNN) undone.
std::string Unescaped(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
      out += static_cast<char>(std::strtol(text.substr(i + 2, 2).c_str(), nullptr, 16));
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

void SetRegistry(const char* name, DWORD value) {
  HKEY k = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr) != ERROR_SUCCESS) return;
  RegSetValueExA(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(k);
}

void Shot(const std::string& folder, const std::string& name) {
  Say("SHOT", name);
  const std::string done = folder + "shot-" + name + ".done";
  driver::WaitUntil([&] { return GetFileAttributesA(done.c_str()) != INVALID_FILE_ATTRIBUTES; }, 30s);
}

class Session {
 public:
  explicit Session(const std::string& folder)
      : folder_(folder), trainer_(folder, {"APPDATA=" + folder + "appdata"}) {
    Expect(trainer_.Started(), "the trainer's window did not appear");
    // The trace goes on from the earlier steps.
    doneBefore_ = CountDone();
    testsBefore_ = driver::LinesWith(trainer_.Trace(), "test ").size();
  }
  Trainer& T() { return trainer_; }

  // A window of the trainer opened with its shortcut.
  HWND Open(WORD key, const char* title) {
    Expect(driver::PressKeys(trainer_.Window(), {VK_CONTROL, key}), std::string("could not press the shortcut for ") + title);
    HWND w = nullptr;
    Expect(driver::WaitUntil([&] { return (w = trainer_.FindOwnedWindow(title)) != nullptr; }, 10s),
           std::string("no window \"") + title + "\" after its shortcut");
    return w;
  }

  void Option(WORD key, const std::string& status) {
    Expect(driver::PressKeys(trainer_.Window(), {VK_CONTROL, key}), "could not press an option's shortcut");
    Expect(driver::WaitUntil([&] { return trainer_.Status().rfind(status, 0) == 0; }, 5s),
           "the status line says \"" + trainer_.Status() + "\", not \"" + status + "\"");
  }

  // Start (unless the test runs already), then Pause once `characters` have been played; returns
  // what was heard.
  std::string PlayAndPause(int characters) {
    const std::size_t before = driver::LinesWith(trainer_.Trace(), "closed sent=").size();
    if (trainer_.Enabled(driver::kStartId)) trainer_.Click(driver::kStartId);
    Expect(driver::WaitUntil([&] { return driver::LinesWith(trainer_.Trace(), "test ").size() > testsBefore_ &&
                                          CountDone() >= characters + doneBefore_; },
                             120s),
           "the test did not play");
    trainer_.Click(driver::kPauseId);
    Expect(trainer_.WaitStatus("Test paused", 20s), "not paused: " + trainer_.Status());
    const auto closed = driver::LinesWith(trainer_.Trace(), "closed sent=");
    Expect(closed.size() > before, "no close in the trace");
    doneBefore_ = CountDone();
    std::string heard = Unescaped(closed.back());
    heard.pop_back();  // cut short by the pause, sent again on resume
    return heard;
  }

  std::string GeneratedText() { return Unescaped(driver::LinesWith(trainer_.Trace(), "test ").back()); }

  // Types the copy into the check window and checks it with Ctrl+Enter; returns the result.
  std::string Check(HWND window, const std::string& typed) {
    HWND box = GetDlgItem(window, mainform::kCopyTypedId);
    HWND result = GetDlgItem(window, mainform::kCopyResultId);
    SendMessageTimeoutA(result, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""), SMTO_ABORTIFHUNG, 5000, nullptr);
    SendMessageTimeoutA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""), SMTO_ABORTIFHUNG, 5000, nullptr);
    SetForegroundWindow(window);
    driver::TypeText(box, typed);
    Expect(driver::WaitUntil([&] { return driver::WindowText(box) == typed; }, 20s), "the copy was not typed in");
    Expect(driver::PressKeys(window, {VK_CONTROL, VK_RETURN}), "could not press Ctrl+Enter");
    Expect(driver::WaitUntil([&] { return !driver::WindowText(result).empty(); }, 20s), "no result");
    return driver::WindowText(result);
  }

 private:
  int CountDone() { return static_cast<int>(driver::LinesWith(trainer_.Trace(), "done ").size()); }
  std::string folder_;
  Trainer trainer_;
  int doneBefore_ = 0;
  std::size_t testsBefore_ = 0;
};

// Every kind of mistake, each placed so that it reads one way only: each M typed as N, the first
// character from the third on that neither is nor stands beside an M or a blank dropped, an X after
// the first character from the tenth on whose neighbours are not M either, and the second group run
// into the third.
std::string CopyWithErrors(const std::string& heard) {
  std::string typed;
  int chars = 0, blanks = 0;
  bool dropped = false, added = false;
  for (std::size_t i = 0; i < heard.size(); ++i) {
    const char c = heard[i];
    if (c == ' ') {
      if (++blanks != 2) typed += ' ';
      continue;
    }
    ++chars;
    const char before = i > 0 ? heard[i - 1] : ' ';
    const char after = i + 1 < heard.size() ? heard[i + 1] : ' ';
    const bool alone = before != 'M' && after != 'M' && before != ' ' && after != ' ';
    if (!dropped && chars >= 3 && c != 'M' && alone) {
      dropped = true;
      continue;
    }
    typed += c == 'M' ? 'n' : static_cast<char>(c - 'A' + 'a');
    if (!added && chars >= 10 && c != 'M' && after != 'M' && after != ' ') {
      added = true;
      typed += 'x';
    }
  }
  return typed;
}

int Copy(const std::string& folder) {
  RegDeleteTreeA(HKEY_CURRENT_USER, kKey);
  SetRegistry("Speed", 60);
  SetRegistry("KochChars", 5);
  Session s(folder);
  HWND check = s.Open('K', mainform::kCopyCheckTitle);
  const std::string heard = s.PlayAndPause(130);
  const std::string typed = CopyWithErrors(heard);
  Say("HEARD", heard);
  Say("TYPED", typed);
  Say("RESULT", s.Check(check, typed));
  Shot(folder, "check");
  Expect(s.T().Close(), "the trainer did not close");
  return 0;
}

int Weighted(const std::string& folder) {
  Session s(folder);
  s.Option('E', "Weak characters come more often");
  HWND check = s.Open('K', mainform::kCopyCheckTitle);
  // Copying into the box while the test plays; the check waits for its end or a pause.
  s.T().Click(driver::kStartId);
  Expect(driver::WaitUntil([&] { return s.T().Status().rfind("Test running", 0) == 0; }, 20s), "the test did not start");
  Say("EARLY", s.Check(check, "w"));
  const std::string heard = s.PlayAndPause(20);
  Say("TEST", s.GeneratedText());
  Say("RESULT", s.Check(check, heard));
  Expect(s.T().Close(), "the trainer did not close");
  return 0;
}

int Adaptive(const std::string& folder) {
  Session s(folder);
  s.Option('L', "Adaptive Koch on");
  HWND check = s.Open('K', mainform::kCopyCheckTitle);
  const std::string heard = s.PlayAndPause(130);
  Say("RESULT", s.Check(check, heard));
  Say("KOCH", driver::WindowText(s.T().Control(driver::kKochId)));
  Say("STATUS", s.T().Status());
  Expect(s.T().Close(), "the trainer did not close");
  return 0;
}

int Recognition(const std::string& folder) {
  Session s(folder);
  HWND w = s.Open('I', mainform::kRecognitionTitle);
  HWND pad = GetDlgItem(w, mainform::kRecognitionPadId);
  auto items = [&] { return driver::LinesWith(s.T().Trace(), "recognition item "); };
  auto answers = [&] { return driver::LinesWith(s.T().Trace(), "recognition answer "); };
  SetForegroundWindow(w);
  driver::TypeText(pad, " ");  // Space starts
  for (std::size_t k = 0; k < 3; ++k) {
    Expect(driver::WaitUntil([&] { return items().size() > k; }, 20s), "no item sent");
    const std::string item = items()[k];
    // The answer counts from the end of the sound: the pad shows a blank to fill then.
    Expect(driver::WaitUntil([&] { return driver::WindowText(pad) == std::string(item.size(), '_'); }, 20s),
           "the item's sound did not end: " + driver::WindowText(pad));
    Sleep(150);
    const bool right = k < 2;
    driver::TypeText(pad, right ? item : std::string(item.size(), item[0] == 'W' ? 'b' : 'w'));
    Expect(driver::WaitUntil([&] { return answers().size() > k; }, 20s), "the answer was not taken");
    Say("ANSWER", answers()[k]);
  }
  PostMessageA(pad, WM_KEYDOWN, VK_ESCAPE, 1);  // Esc stops
  HWND status = GetDlgItem(w, mainform::kRecognitionStatusId);
  Expect(driver::WaitUntil([&] { return driver::WindowText(status).rfind("Recorded", 0) == 0; }, 20s),
         "not recorded: " + driver::WindowText(status));
  Say("STATUS", driver::WindowText(status));
  Say("PAD", driver::WindowText(pad));
  Shot(folder, "recognition");
  PostMessageA(pad, WM_KEYDOWN, VK_ESCAPE, 1);  // Esc again closes
  Expect(driver::WaitUntil([&] { return !IsWindow(w); }, 10s), "Esc did not close the window");
  Expect(s.T().Close(), "the trainer did not close");
  return 0;
}

int Statistics(const std::string& folder) {
  Session s(folder);
  HWND w = s.Open('T', mainform::kStatisticsTitle);
  HWND text = GetDlgItem(w, mainform::kStatsTextId);
  Expect(driver::WaitUntil([&] { return !driver::WindowText(text).empty(); }, 10s), "no figures");
  Say("STATS", driver::WindowText(text));
  Say("ASIDE_ENABLED", IsWindowEnabled(GetDlgItem(w, mainform::kStatsSetAsideId)) ? "1" : "0");
  Shot(folder, "statistics");
  Expect(s.T().Close(), "the trainer did not close");
  return 0;
}

int Damaged(const std::string& folder) {
  Session s(folder);
  HWND check = s.Open('K', mainform::kCopyCheckTitle);
  const std::string heard = s.PlayAndPause(10);
  Say("RESULT", s.Check(check, heard));
  HWND w = s.Open('T', mainform::kStatisticsTitle);
  HWND text = GetDlgItem(w, mainform::kStatsTextId);
  Expect(driver::WaitUntil([&] { return !driver::WindowText(text).empty(); }, 10s), "no figures");
  Say("STATS", driver::WindowText(text));
  HWND aside = GetDlgItem(w, mainform::kStatsSetAsideId);
  Expect(IsWindowEnabled(aside) != FALSE, "Set aside is not enabled for a damaged record");
  PostMessageA(aside, BM_CLICK, 0, 0);
  HWND box = nullptr;
  Expect(driver::WaitUntil([&] { return (box = s.T().FindOwnedWindow(mainform::kStatisticsTitle, "#32770")) != nullptr; },
                           10s),
         "no message after setting the record aside");
  Say("ASIDE", driver::WindowText(GetDlgItem(box, 0xFFFF)));
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  Expect(driver::WaitUntil([&] { return !IsWindow(box); }, 10s), "the message stayed");
  Expect(driver::WaitUntil([&] { return IsWindowEnabled(aside) == FALSE; }, 10s), "Set aside still enabled");
  // The check again: recorded now.
  Say("RESULT", s.Check(check, heard));
  Expect(s.T().Close(), "the trainer did not close");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: learn_drive STEP FOLDER\n");
    return 2;
  }
  const std::string step = argv[1];
  std::string folder = argv[2];
  if (folder.back() != '\\') folder += '\\';
  if (step == "copy") return Copy(folder);
  if (step == "weighted") return Weighted(folder);
  if (step == "adaptive") return Adaptive(folder);
  if (step == "recognition") return Recognition(folder);
  if (step == "statistics") return Statistics(folder);
  if (step == "damaged") return Damaged(folder);
  std::fprintf(stderr, "unknown step %s\n", step.c_str());
  return 2;
}
