#pragma once
// Drives a running dahdit.exe from another process, as a user would: finds its window, clicks its
// buttons and moves its track bars through window messages, and reads back title, status line and
// text window. Used by the window tests and by the sound-capture driver.
#include <windows.h>

#include "mainform/ControlIds.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace driver {

// The trainer's own control ids: the contract the tests drive the window through.
using namespace mainform;

std::string WindowText(HWND hwnd);
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& data);
std::string TempFolder(const std::string& prefix);  // a fresh empty folder, with trailing backslash
std::string ExeFolder();                              // the folder of the running test program

// Runs a program and returns what it wrote to stdout (and its exit code).
std::string RunAndCapture(const std::string& commandLine, DWORD* exitCode = nullptr);

// The lines of text that start with prefix, without it.
std::vector<std::string> LinesWith(const std::string& text, const std::string& prefix);

// Keys pressed together and released, as on the keyboard, into `window` (brought to the front
// first): {VK_CONTROL, 'K'} is Ctrl+K.
bool PressKeys(HWND window, const std::vector<WORD>& keys);
// Types text into a control, one WM_CHAR per character, as the keyboard would deliver it.
void TypeText(HWND control, const std::string& text);

class Trainer {
 public:
  // Copies dahdit.exe (from beside the test program) into `folder` and starts it there, with
  // DAHDIT_TRACE set to `folder`\trace.log and any extra "NAME=value" variables.
  Trainer(const std::string& folder, const std::vector<std::string>& extraEnv = {});
  ~Trainer();
  Trainer(const Trainer&) = delete;
  Trainer& operator=(const Trainer&) = delete;

  bool Started() const { return hwnd_ != nullptr; }
  HWND Window() const { return hwnd_; }
  HWND Control(int id) const { return GetDlgItem(hwnd_, id); }
  DWORD ProcessId() const { return pi_.dwProcessId; }
  const std::string& Folder() const { return folder_; }

  std::string Title() const { return WindowText(hwnd_); }
  std::string Status() const { return WindowText(Control(kStatusId)); }
  std::string Text() const { return WindowText(Control(kTextWinId)); }
  std::string Trace() const;
  bool Enabled(int id) const { return IsWindowEnabled(Control(id)) != FALSE; }
  bool Checked(int id) const { return SendMessageA(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  int TrackPos(int id) const { return static_cast<int>(SendMessageA(Control(id), TBM_GETPOS_, 0, 0)); }
  int SelectedType() const;

  // Posted, so the trainer's handler may run its own message loop without blocking us.
  void Click(int id) const { PostMessageA(Control(id), BM_CLICK, 0, 0); }
  // Moves a track bar with the keyboard as a user would (each key press notifies the window).
  void PressKey(int id, WORD vk, int times = 1) const;
  void SelectType(int index) const { Click(kTextTypeFirstId + index); }
  // Clicks "..." and answers the open dialog with `path`; false when no dialog appeared.
  bool ChooseTextFile(const std::string& path, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  // A window of the trainer's process with this title (a message box or dialog) and, if given,
  // this class ("#32770" for a message box), or nullptr.
  HWND FindOwnedWindow(const std::string& title, const char* windowClass = nullptr) const;

  bool WaitStatus(const std::string& text, std::chrono::milliseconds timeout) const;
  // Posts WM_CLOSE and waits for the process to end; false on time-out.
  bool Close(std::chrono::milliseconds timeout = std::chrono::seconds(30));
  // Waits for the process to end by itself.
  bool WaitExit(std::chrono::milliseconds timeout);

 private:
  static constexpr UINT TBM_GETPOS_ = WM_USER;  // TBM_GETPOS without pulling commctrl.h into every test
  std::string folder_;
  PROCESS_INFORMATION pi_{};
  HWND hwnd_ = nullptr;
};

}  // namespace driver
