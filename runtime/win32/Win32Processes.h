/*
 * Declares the Win32 side of ProcessPlatform, covering processes, the session, windows and
 * simulated input. RunProgram closes its process handles itself, whereas ShellOpen hands out a
 * token that ProcessEnded polls without waiting and the caller must pass to CloseProcess once. The
 * one state kept between calls is the list of mutexes that TakeNamedLock adds to.
 */
#pragma once
// The process slice on Windows: programs started with or without a pipe, the shell, the session and
// other programs' windows and keyboard.

#include <string>
#include <vector>

#include "language/ProcessPlatform.h"
#include "winbase/Handle.h"

namespace taluma {

class Win32Processes final : public ProcessPlatform {
 public:
  RunOutcome RunProgram(const RunRequest& request) override;
  // Can return true with process set to 0, when the shell handled the request without giving back
  // a process handle.
  bool ShellOpen(const std::string& verb, const std::string& file, const std::string& params,
                 const std::string& folder, PriorityClass priority, ProcessToken& process) override;
  bool ProcessEnded(ProcessToken process, std::uint32_t& exitCode) override;
  void CloseProcess(ProcessToken process) override;
  bool TerminateProcessId(std::int64_t id) override;
  bool EndSession(SessionEnd how) override;
  bool ShowTaskbar(bool show) override;
  bool TakeNamedLock(const std::string& name) override;

  void ActivateWindow(WindowId window) override;
  void ShowWindowAs(WindowId window, WindowShow how) override;
  void MakeTopmost(WindowId window) override;
  void CloseWindow(WindowId window) override;
  bool WindowRect(WindowId window, Rect& screen) override;
  void MoveWindow(WindowId window, const Rect& screen) override;
  void SetWindowTitle(WindowId window, const std::string& text) override;
  void FlashWindow(WindowId window) override;

  int KeyForChar(char c) override;
  void SendKey(int virtualKey, bool up) override;
  void MoveMouseTo(int x, int y) override;
  void MouseButton(bool right, bool up) override;

 private:
  // Dropping an entry early would free its name for another program.
  std::vector<win::UniqueKernelHandle> locks_;  // released when the program ends
};

}  // namespace taluma
