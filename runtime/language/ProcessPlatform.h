#pragma once
// Other programs as the process, window and shell commands act on them: starting and ending
// processes, the session, and moving, showing and typing into windows. Every call of the base class
// does nothing and reports failure, which is what native tests and the fuzz target need. Windows-free.

#include <cstddef>
#include <cstdint>
#include <string>

#include "language/Platform.h"
#include "language/Settings.h"

namespace taluma {

enum class ShowState { Normal, Hidden, Maximized, Minimized };

// RUN keeps at most this much of a piped program's output; it reads and drops the rest, so the
// program never blocks on a full pipe, and says so (RUN then clears the OK flag). Well below the
// line-length limit, so @PIPE() always fits.
inline constexpr std::size_t kPipeCaptureLimit = std::size_t{8} << 20;
// The still-active code a program reports when it outlives RUN's time-out.
inline constexpr std::uint32_t kStillActive = 259;

struct RunRequest {
  std::string commandLine;
  ShowState show = ShowState::Normal;
  bool wait = false;
  int timeoutMs = -1;  // -1: wait for the end
  bool capture = false;
  std::string desktop;  // empty: the runtime's own
};

struct RunOutcome {
  bool started = false;
  std::uint32_t exitCode = 0;  // the system's error code when not started
  std::string output;          // with capture: standard output and error, at most kPipeCaptureLimit
  bool truncated = false;      // with capture: there was more than the limit, or some could not be kept
};

// How EXITWIN ends the session.
enum class SessionEnd { Shutdown, ForceShutdown, ForceReboot, Reboot, ForceLogoff, Logoff, ForcePoweroff, Poweroff };

enum class WindowShow { Maximize, Iconize, Normal, Hide };

// A started process that SHELL polls; 0 is none.
using ProcessToken = std::uintptr_t;

class ProcessPlatform {
 public:
  virtual ~ProcessPlatform() = default;

  // Starts the program and, when asked, waits for it (without pumping messages). A program that
  // outlives the time-out is ended and reports kStillActive.
  virtual RunOutcome RunProgram(const RunRequest& /*request*/) { return {false, 2, {}}; }
  // Opens `file` through the shell; false when the shell refused. `process` is 0 when none started.
  virtual bool ShellOpen(const std::string& /*verb*/, const std::string& /*file*/, const std::string& /*params*/,
                         const std::string& /*folder*/, PriorityClass /*priority*/, ProcessToken& process) {
    process = 0;
    return false;
  }
  // False while the process runs; then its exit code.
  virtual bool ProcessEnded(ProcessToken /*process*/, std::uint32_t& /*exitCode*/) { return true; }
  virtual void CloseProcess(ProcessToken /*process*/) {}
  virtual bool TerminateProcessId(std::int64_t /*id*/) { return false; }
  virtual bool EndSession(SessionEnd /*how*/) { return false; }
  virtual bool ShowTaskbar(bool /*show*/) { return false; }
  // Takes the named lock of the user's session and keeps it until the program ends; false when it is
  // held already, by another program or by an earlier call, or cannot be made.
  virtual bool TakeNamedLock(const std::string& /*name*/) { return false; }

  virtual void ActivateWindow(WindowId /*window*/) {}
  virtual void ShowWindowAs(WindowId /*window*/, WindowShow /*how*/) {}
  virtual void MakeTopmost(WindowId /*window*/) {}
  virtual void CloseWindow(WindowId /*window*/) {}
  virtual bool WindowRect(WindowId /*window*/, Rect& /*screen*/) { return false; }
  virtual void MoveWindow(WindowId /*window*/, const Rect& /*screen*/) {}
  virtual void SetWindowTitle(WindowId /*window*/, const std::string& /*text*/) {}
  virtual void FlashWindow(WindowId /*window*/) {}

  // The virtual key of a character in the current keyboard layout, with the shift state in bits
  // 8..10 (1 Shift, 2 Ctrl, 4 Alt); -1 when the layout cannot type it.
  virtual int KeyForChar(char /*c*/) { return -1; }
  // One key going down or up, sent with its hardware scan code.
  virtual void SendKey(int /*virtualKey*/, bool /*up*/) {}
  virtual void MoveMouseTo(int /*x*/, int /*y*/) {}
  virtual void MouseButton(bool /*right*/, bool /*up*/) {}
};

ProcessPlatform& Processes();
void Install(ProcessPlatform* slice);

}  // namespace taluma
