#pragma once
// Everything the language core asks of the system, in one small interface. The base class does
// nothing, which is what native tests and the fuzz target need; the Windows program installs the
// Win32 implementation before the script starts. Windows-free.

#include <cstdint>
#include <string>
#include <vector>

#include "language/Settings.h"

namespace taluma {

enum class MessageKind { Info, Warning, Error };

// A window as the lookups see it: handles travel as numbers, 0 is none.
using WindowId = std::uintptr_t;

struct WindowInfo {
  WindowId handle = 0;
  std::string title;
  std::string className;
};

struct ProcessInfo {
  std::uint32_t id = 0;
  std::string name;  // the executable's base name
};

// One entry of a directory search; attributes are the system's file attribute bits.
struct DirEntry {
  std::string name;
  std::uint32_t attributes = 0;
  std::uint64_t size = 0;
  double modified = 0;  // date-time number, local time
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct LocaleDefaults {
  char decimalSep = '.';
  char timeSep = ':';
  char dateSep = '/';
  std::string shortDateFormat = "M/d/yyyy";
  DateNames dateNames;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Once before every statement: lets windows, timers and dialogs run.
  virtual void PumpMessages() {}
  virtual void ShowMessage(const std::string& /*text*/, const std::string& /*title*/, MessageKind) {}
  virtual void Beep(int /*type*/) {}
  virtual void PlaySoundFile(const std::string& /*file*/, bool /*wait*/) {}
  virtual void SetTitle(const std::string& /*title*/) {}
  virtual void SetPriority(PriorityClass) {}

  // The trace file: created empty, then opened, appended to and closed for every record.
  virtual bool CreateTraceFile(const std::string& /*name*/) { return false; }
  virtual void AppendTrace(const std::string& /*name*/, const std::string& /*record*/) {}

  // A data file named by the script: as given if it exists, else beside the program, else unchanged.
  virtual std::string ResolveDataFile(const std::string& name) { return name; }
  virtual LocaleDefaults Locale() { return {}; }

  // Time and waiting. The defaults are real (standard library), so waits work natively too.
  virtual void Sleep(int milliseconds);
  virtual double Now();  // local date-time number
  virtual std::int64_t TickMs();  // a monotonic millisecond count
  // A repeating system timer whose ticks call TimerTick(id); 0 when none can be had.
  virtual unsigned StartTimer(int /*milliseconds*/) { return 0; }
  virtual void StopTimer(unsigned /*id*/) {}

  // Files for the string lists. The defaults use the standard library; the Windows side replaces
  // the file atomically with a rename over the old one.
  virtual bool ReadWholeFile(const std::string& path, std::uint64_t offset, std::string& out);
  virtual bool WriteFileReplacing(const std::string& path, const std::string& data);
  // A resource of type "TEXT" in the program's own file.
  virtual bool ReadTextResource(const std::string& /*name*/, std::string& /*out*/) { return false; }
  virtual bool IsDirectory(const std::string& /*path*/) { return false; }
  // Every entry matching `pattern` (hidden, system and directories included): callers filter.
  virtual std::vector<DirEntry> FindFiles(const std::string& /*pattern*/) { return {}; }
  virtual std::string ShortcutTarget(const std::string& /*path*/) { return {}; }

  // Registry: names of the subkeys (or values) of root\path, opened without creating it.
  virtual bool RegistryNames(std::int64_t /*root*/, const std::string& /*path*/, bool /*values*/,
                             std::vector<std::string>& /*out*/) {
    return false;
  }
  virtual bool ReadRegistryString(std::int64_t /*root*/, const std::string& /*path*/,
                                  const std::string& /*name*/, std::string& /*out*/) {
    return false;
  }

  // Windows, processes, fonts, clipboard, screen.
  virtual std::vector<WindowInfo> TopLevelWindows() { return {}; }
  virtual bool IsWindowHandle(WindowId /*handle*/) { return false; }
  virtual WindowId DesktopWindow() { return 0; }
  virtual bool Processes(std::vector<ProcessInfo>& /*out*/) { return false; }
  virtual bool Modules(std::int64_t /*processId*/, std::vector<std::string>& /*out*/) { return false; }
  virtual std::vector<std::string> ScreenFonts() { return {}; }
  virtual bool ClipboardText(std::string& /*out*/) { return false; }
  virtual bool SetClipboardText(const std::string& /*text*/) { return false; }
  virtual Rect WorkArea() { return {}; }
  // Shows the print dialog and prints one line per item; false when cancelled or failed.
  virtual bool PrintLines(const std::vector<std::string>& /*lines*/, const std::string& /*font*/, int /*size*/) {
    return false;
  }
};

Platform& CurrentPlatform();
// Installs `platform` (not owned; must outlive the script); nullptr restores the do-nothing one.
void SetPlatform(Platform* platform);

}  // namespace taluma
