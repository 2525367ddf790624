#pragma once
// Runs Taluma source text through the language core without a container: the text is turned into a
// line store the way the packer would store it, and a recording platform stands in for the system.

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include <map>

#include "language/DialogPlatform.h"
#include "language/Platform.h"
#include "language/ProcessPlatform.h"
#include "language/ShellPlatform.h"
#include "loader/Script.h"

namespace taluma::test {

// Suites run from other checkouts share the temporary folder: each run keeps to folders of its own.
inline const std::string kRunTag = std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());

// The system beyond the core slices, for the commands that end the session, register hot keys, talk
// DDE or show help, and dialog windows so that commands needing a dialog run. Records into `events`.
// Hot-key atoms behave as the system's do: the same name gives the same atom while it is held.
// DDE EXECUTE of a macro "busy N" is refused as busy N times, then accepted; it is recorded once.
class RecordingSystem : public ProcessPlatform, public ShellPlatform, public DialogPlatform {
 public:
  explicit RecordingSystem(std::vector<std::string>& events) : events_(events) {}
  // Installs (or, with false, removes) the three slices.
  void Install(bool on);

  bool EndSession(SessionEnd how) override;  // "endsession N", refused
  bool RegisterHotKey(WindowId window, const std::string& atomName, unsigned modifiers, int virtualKey,
                      int& id) override;
  void UnregisterHotKey(WindowId window, int id) override;
  bool DdeConnect(const std::string& service, const std::string& topic) override;
  DdeAnswer DdeExecute(const std::string& macro) override;
  void DdeDisconnect() override;
  bool LoadHtmlHelp() override { return true; }
  void ShowHtmlHelp(const std::string& target) override;  // "htmlhelp TARGET"
  void CloseHtmlHelp() override;
  DialogWindow CreateDialogWindow(const DialogFrame& frame) override;  // always window 1234

 private:
  std::vector<std::string>& events_;
  std::map<std::string, std::pair<int, int>> atoms_;  // name -> atom, references
  int nextAtom_ = 0xC000;
  std::string asked_;  // the macro being asked again while busy
  int busyLeft_ = 0;   // the busy answers still to give for it
};

// Records what a script asked of the system, one readable line per request; writes trace files for
// real so that tests read them back. Time is a fake clock that only sleeping moves, and timers tick
// while messages are pumped, so waits and timers run instantly and the same way every time. Windows,
// processes and the registry are small fixed sets.
class RecordingPlatform : public Platform {
 public:
  static constexpr double kStartDate = 45000.5;  // noon, the clock's start
  std::vector<std::string> events;
  bool overran = false;  // the script ran more statements than any test needs: stopped
  RecordingSystem system{events};  // not installed by SetPlatform: Install(true) it where wanted

  void PumpMessages() override;

  void ShowMessage(const std::string& text, const std::string& title, MessageKind kind) override;
  void Beep(int type) override;
  void PlaySoundFile(const std::string& file, bool wait) override;
  void SetTitle(const std::string& title) override;
  void SetPriority(PriorityClass priority) override;
  bool CreateTraceFile(const std::string& name) override;
  void AppendTrace(const std::string& name, const std::string& record) override;

  void Sleep(int milliseconds) override { clockMs_ += milliseconds; }
  std::int64_t TickMs() override { return clockMs_; }
  double Now() override { return kStartDate + static_cast<double>(clockMs_) / 86400000.0; }
  std::int64_t ClockMs() const { return clockMs_; }
  unsigned StartTimer(int milliseconds) override;
  void StopTimer(unsigned id) override;
  bool RegistryNames(std::int64_t root, const std::string& path, bool values, std::vector<std::string>& out) override;
  std::vector<WindowInfo> TopLevelWindows() override;
  bool IsWindowHandle(WindowId handle) override;
  bool Processes(std::vector<ProcessInfo>& out) override;
  bool Modules(std::int64_t processId, std::vector<std::string>& out) override;
  bool ClipboardText(std::string& out) override;
  bool SetClipboardText(const std::string& text) override;
  // "shell copy a|b -> t 148": the operation, its sources joined by '|', target and flags; it succeeds
  // unless a source is named "fail".
  bool ShellFileOperation(ShellOp op, const std::vector<std::string>& sources, const std::string& target,
                          unsigned flags, bool showErrors) override;

 private:
  struct FakeTimer {
    unsigned id;
    int period;
    std::int64_t next;
  };
  std::int64_t clockMs_ = 0;
  std::vector<FakeTimer> timers_;
  unsigned nextTimer_ = 1;
  std::string clipboard_;
  bool clipboardHasText_ = false;

  static constexpr long kMaxStatements = 1000000;
  long statements_ = 0;
};

// Source lines to stored lines: "%%name" becomes a one-byte global reference (the first name seen is
// slot 0, and so on), "%%#n" the reference to global slot n (two bytes from slot 64 on).
class SourceMapper {
 public:
  std::string MapLine(const std::string& source);
  // The global slot of "%%name" or "%%#n"; -1 when the name was never used.
  int SlotOf(const std::string& reference) const;

 private:
  std::vector<std::string> names_;
};

// One case of a .tal file: "=== name", the source lines, "---", the expectation lines.
struct ScriptCase {
  std::string name;
  std::vector<std::string> source;
  std::vector<std::string> expect;
};
void PrintTo(const ScriptCase& c, std::ostream* os);
// Every case of every .tal file in `dir`, files in name order.
std::vector<ScriptCase> LoadCases(const std::string& dir);

std::vector<std::string> ReadLines(const std::string& path);
std::string ReadFile(const std::string& path);
// The records of a trace file, each without its CR LF; a last record without one is marked so.
std::vector<std::string> TraceRecords(const std::string& path);
// "\t", "\r", "\n", "\"", "\\" and "\xNN" inside a double-quoted expectation value.
std::string Unescape(const std::string& quoted);
// A path the program under test can open: under Wine, Unix paths are given a drive.
std::string NativePath(const std::string& path);

}  // namespace taluma::test
