/*
 * Declares the Platform through which the language core reaches Windows. The methods shown here
 * act on system state and share almost nothing: an object remembers just the time of its last
 * timed message drain. The statement count thins out the calls to the timed pump, and the timed
 * pump then decides by the clock whether to run the full one.
 */
#pragma once
// The language core's system side on Windows: message boxes, beeps, sounds, the trace file, the
// locale and message pumping.

#include <string>

#include "language/Platform.h"

namespace taluma {

class Win32CorePlatform final : public Platform {
 public:
  void PumpMessages() override;
  // `touched` skips the clock test and pumps at once.
  void PumpMessagesIfDue(bool touched) override;
  unsigned StatementsPerPumpCheck() const override { return 64; }
  void ShowMessage(const std::string& text, const std::string& title, MessageKind kind) override;
  void Beep(int type) override;
  void PlaySoundFile(const std::string& file, bool wait) override;
  void SetPriority(PriorityClass priority) override;
  bool CreateTraceFile(const std::string& name) override;
  // An empty name is ignored, and a file that cannot be opened loses the record without an error.
  void AppendTrace(const std::string& name, const std::string& record) override;
  std::string ResolveDataFile(const std::string& name) override;
  LocaleDefaults Locale() override;

  // Win32Lookups.cpp: time, timers, files, windows, processes, fonts, clipboard, printing.
  void Sleep(int milliseconds) override;
  double Now() override;
  unsigned StartTimer(int milliseconds) override;
  void StopTimer(unsigned id) override;
  bool ReadWholeFile(const std::string& path, std::uint64_t offset, std::string& out) override;
  bool WriteFileReplacing(const std::string& path, const std::string& data) override;
  bool IsDirectory(const std::string& path) override;
  std::vector<DirEntry> FindFiles(const std::string& pattern) override;
  std::string ShortcutTarget(const std::string& path) override;
  std::vector<WindowInfo> TopLevelWindows() override;
  bool IsWindowHandle(WindowId handle) override;
  WindowId DesktopWindow() override;
  bool Processes(std::vector<ProcessInfo>& out) override;
  bool Modules(std::int64_t processId, std::vector<std::string>& out) override;
  std::vector<std::string> ScreenFonts() override;
  bool ClipboardText(std::string& out) override;
  bool SetClipboardText(const std::string& text) override;
  Rect WorkArea() override;
  bool PrintLines(const std::vector<std::string>& lines, const std::string& font, int size) override;

 private:
  // Tick count in milliseconds, set by PumpMessagesIfDue alone; a direct PumpMessages call leaves
  // it as it is.
  unsigned long long lastPump_ = 0;
};

}  // namespace taluma
